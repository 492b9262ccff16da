/* icount_marks.h - interval markers for the instruction-count drivers.
 * Under qemu with tools/icount/icount_plugin.c, reaching az_icount_stop
 * prints the guest instructions executed since the last az_icount_start. */
#ifndef AZ_BENCH_ICOUNT_MARKS_H
#define AZ_BENCH_ICOUNT_MARKS_H

#ifdef __cplusplus
extern "C" {
#endif

void az_icount_start(void);
void az_icount_stop(void);

/* Labels the next interval on stderr (the stream the plugin prints to),
 * then starts it: the label's own output lies outside the interval. */
void az_icount_begin(const char *label);

#ifdef __cplusplus
}
#endif

#endif
