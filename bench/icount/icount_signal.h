/* icount_signal.h - the deterministic stereo scene of the instruction-count
 * drivers, made with integer arithmetic only so that every target processes
 * the same samples: a centre source of two triangle tones (432 Hz and
 * 1097.6 Hz at 48 kHz) common to both channels plus independent uniform
 * noise per channel; peaks near -12 dBFS. */
#ifndef AZ_BENCH_ICOUNT_SIGNAL_H
#define AZ_BENCH_ICOUNT_SIGNAL_H

#include <stdint.h>

typedef struct AzScene {
    uint32_t noise_state;
    uint32_t phase1, phase2;
} AzScene;

/* Uniform noise in [-2048, 2047]. */
static inline int32_t az_scene_noise(AzScene *s) {
    s->noise_state = s->noise_state * 1664525u + 1013904223u;
    return (int32_t)(s->noise_state >> 20) - 2048;
}

/* Triangle wave of amplitude 4096 from a 32-bit phase. */
static inline int32_t az_scene_triangle(uint32_t phase) {
    const int32_t p = (int32_t)(phase >> 18); /* 0 .. 16383 */
    return p < 8192 ? p - 4096 : 12287 - p;
}

/* frames interleaved stereo frames of the scene into buf. */
static inline void az_scene_fill(AzScene *s, int16_t *buf, int frames) {
    for (int i = 0; i < frames; ++i) {
        s->phase1 += 38654705u;
        s->phase2 += 98209443u;
        const int32_t centre = az_scene_triangle(s->phase1) + az_scene_triangle(s->phase2) / 2;
        buf[2 * i] = (int16_t)(centre + az_scene_noise(s));
        buf[2 * i + 1] = (int16_t)(centre + az_scene_noise(s));
    }
}

#endif
