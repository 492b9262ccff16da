/*
 * tovelin_audiozoom_multi.h - any number of audio-zoom instances in one
 * process, for hosts that embed the static library (libtovelin_audiozoom.a).
 *
 * The shared library's C ABI (tovelin_audiozoom.h) keeps some working state
 * process-wide: the block work buffers, the centre block and the high-pass
 * memories iir32str. That is why only one of its instances may be inside a
 * processing call at a time. An instance created here owns its own copy of
 * that state (about 29 KB besides the instance record), so:
 *
 *   - instances run in any order, and concurrently, each from its own
 *     thread; calls on one instance must not overlap;
 *   - each instance's output is bit-identical to what a lone instance of the
 *     shared library gives on the same stream, with the same calls, started
 *     with iir32str records 0, 7 and 14 at zero (as at load);
 *   - they do not read or write iir32str, nor the wrapper layer's instance,
 *     and the shared library's instances do not touch theirs.
 *
 * The calls mirror the instance layer (Orvalis_AudioZoom_*): the same
 * arguments after the handle, the same status codes, the same stream, and
 * the same instance record, which tovelin_audiozoom_record exposes (zoom_max
 * is written there, as with the instance layer). Creation and destruction
 * allocate and free; the other calls allocate nothing, take no lock and make
 * no system call. None of these names is exported by
 * lib_Tovelin_AudioZoom_v102.so.
 *
 *     TovelinAudioZoom *az = tovelin_audiozoom_create();
 *     tovelin_audiozoom_record(az)->zoom_max = 4.0f;
 *     tovelin_audiozoom_rate_config(az, az_rate_code(48000));
 *     tovelin_audiozoom_zoom_config(az, 2.0f);
 *     tovelin_audiozoom_exe(az, in, out, 2 * frames);
 *     tovelin_audiozoom_destroy(az);
 */
#ifndef TOVELIN_AUDIOZOOM_MULTI_H
#define TOVELIN_AUDIOZOOM_MULTI_H

#include <stdint.h>

#include "tovelin_audiozoom.h"

#ifdef __cplusplus
extern "C" {
#endif

/** An instance with its own working state. Opaque. */
typedef struct TovelinAudioZoom TovelinAudioZoom;

/** Records at tovelin_audiozoom_highpass: left, right, centre. */
#define TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS 3

/** Creates an instance as Orvalis_AudioZoom_Init does, with its own block
 *  buffers, centre block and three high-pass sections (at rest).
 *  Returns:    the instance, or null (nothing leaked) when memory cannot be
 *              obtained.
 *  Conditions: configure the rate before processing, as with the instance
 *              layer. Safe to call from any thread. */
TovelinAudioZoom *tovelin_audiozoom_create(void);

/** Releases the instance and everything it owns; null is ignored.
 *  Conditions: not during a call on this instance. */
void tovelin_audiozoom_destroy(TovelinAudioZoom *az);

/** The instance record (the fields of AudioZoomInstance), for zoom_max and
 *  for reading the state between calls; null for a null az. The record must
 *  not be released by itself: tovelin_audiozoom_destroy releases it. */
AudioZoomInstance *tovelin_audiozoom_record(TovelinAudioZoom *az);

/** The instance's high-pass sections of left, right and the centre channel
 *  (TOVELIN_AUDIOZOOM_HIGHPASS_SECTIONS records), its counterpart of iir32str records 0, 7 and 14: zero
 *  at creation, left alone by the rate configuration, so a host that
 *  restarts a stream clears them itself (between calls); null for a null
 *  az. */
AzBiquadState *tovelin_audiozoom_highpass(TovelinAudioZoom *az);

/** Orvalis_AudioZoom_SamplingRateConfig on the instance: selects the rate by
 *  code and restarts the stream; the high-pass sections are left alone.
 *  Returns the same codes (AZ_ERR_NO_INSTANCE for a null az). */
int32_t tovelin_audiozoom_rate_config(TovelinAudioZoom *az, int32_t code);

/** Orvalis_AudioZoom_ZoomPosConfig on the instance. */
int32_t tovelin_audiozoom_zoom_config(TovelinAudioZoom *az, float zoom);

/** Orvalis_AudioZoom_Exe on the instance, with its own working state:
 *  count / 2 interleaved stereo frames from src into dst (may be the same
 *  buffer). Returns the same codes (AZ_ERR_NO_INSTANCE for a null az, src
 *  or dst). */
int32_t tovelin_audiozoom_exe(TovelinAudioZoom *az, const int16_t *src, int16_t *dst, int32_t count);

#ifdef __cplusplus
}
#endif

#endif /* TOVELIN_AUDIOZOOM_MULTI_H */
