/* icount_marks.c - the two marker functions whose entry addresses the
 * counting plugin watches. Out of line and with a memory clobber, so no work
 * moves across them; the drivers are linked without PIE, so the addresses
 * that nm shows are the ones the guest runs at. */
#include "icount_marks.h"

#include <stdio.h>

__attribute__((noinline)) void az_icount_start(void) { __asm__ volatile("" ::: "memory"); }

__attribute__((noinline)) void az_icount_stop(void) { __asm__ volatile("" ::: "memory"); }

void az_icount_begin(const char *label) {
    fprintf(stderr, "label %s\n", label);
    fflush(stderr);
    az_icount_start();
}
