/*
 * tovelin_audiozoom.h - public interface of lib_Tovelin_AudioZoom_v102.so
 *
 * A bit-exact fixed-point stereo audio-zoom effect. The host hands interleaved
 * stereo signed 16-bit PCM (left first) to a processing call and receives the
 * same number of frames back. Zoom positions up to 1.0 pass the audio through
 * untouched and undelayed; above 1.0 the common (centre) component is raised
 * and the ambience lowered, and the stream is delayed by exactly 768 frames.
 *
 * Two host layers exist: the instance layer (Orvalis_AudioZoom_*) with an
 * explicit handle, and the wrapper layer (Tovelin_AudioZoom_wrapper_*) with
 * one process-wide instance, the only layer that sets zoom_max.
 *
 * Start-up. After a rate configuration (Orvalis_AudioZoom_SamplingRateConfig,
 * or Tovelin_AudioZoom_wrapper_Init) a processed stream is zero for its first
 * 512 frames, whatever the input: 256 frames from the primed output FIFO and
 * 256 from the limiter's reset state. Input frame t comes out at output frame
 * t + 768 (an impulse peaks there exactly). The centre is estimated on
 * 512-point frames, so an impulse also shows before its peak: measured on
 * every rate at zooms 1.05 to 4, output starts up to 507 frames early, with
 * at most 32 units (16-bit) and 40 dB or more below the peak.
 *
 * Pause and resume. Pass-through calls leave the whole processing state as it
 * was. When a stream that was processed is passed through (zoom <= 1.0) and
 * then processed again, the first output replays what the pipeline held when
 * the pause began: the pending FIFO, delay line, overlap history and limiter,
 * at their old level. Measured with full-scale noise before the pause and
 * silence after it: up to full scale, above 64 units for up to 1300 frames,
 * small values for up to 3700. This is the library's behaviour and stays.
 * Remedy, either of:
 *   - run the rate configuration before the first processed call after the
 *     pause (the output is then 512 zero frames and a fresh stream), and, as
 *     the high-pass memories iir32str are process-wide and survive it, clear
 *     records 0, 7 and 14 of iir32str too (without that, the first processed
 *     block carries the filters' step from the last sample before the pause:
 *     measured up to 9300 units, above 64 for up to 920 frames);
 *   - or never set a zoom <= 1.0 while a stream is live (a position just
 *     above 1.0, e.g. 1 + 2^-23, is processed and close to neutral).
 * The C++ wrapper (tovelin_audiozoom.hpp) does the first on resume.
 *
 * Threads: no call takes a lock. Several buffers and the high-pass filter
 * memories (iir32str) are process-wide, so only one instance may be inside a
 * processing call at any time in a process, and instances processed one
 * after another share the high-pass filter memories. (A host that embeds the
 * static library may instead create instances that own that state, any
 * number of them, concurrently: tovelin_audiozoom_multi.h.)
 *
 * Notation used in every block below.
 *   Qn      a signed word w that stands for w / 2^n: Q31 and Q15 factors,
 *           Q30 filter coefficients. A "Q31 gain" of 0x7FFFFFFF is 1 - 2^-31.
 *   x*2^k   a sample word holding host sample x (the 16-bit value) times
 *           2^k: x*2^16 entering the chain ("full scale"), x*2^13 after the
 *           headroom. "16-bit units": the value x itself in a 32-bit word.
 *   a >> n  arithmetic shift: floor(a / 2^n), rounding toward minus infinity,
 *           of a 64-bit product where a product is involved.
 *   wraps   taken modulo 2^32 (two's complement); nothing saturates unless a
 *           block says so.
 *   [in], [out], [in,out]  whether the function reads, writes, or both.
 *
 * Besides the host calls every processing stage and kernel is exported under
 * its own name. Kernels check nothing: the conditions given in each block
 * are the caller's to respect. Buffers of one call must not overlap unless a
 * block says they may.
 */
#ifndef TOVELIN_AUDIOZOOM_H
#define TOVELIN_AUDIOZOOM_H

#include <stdint.h>

#if defined(AZ_BUILDING_LIBRARY) && defined(__GNUC__)
#define AZ_API __attribute__((visibility("default")))
#else
#define AZ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Status codes (signed 32-bit).                                            */
/* ------------------------------------------------------------------------ */

/** Success. Every valid processing call returns it. */
#define AZ_OK 0
/** No instance: a null handle, src or dst was given, or a wrapper call was
 *  made while the wrapper holds no instance. Nothing was touched. */
#define AZ_ERR_NO_INSTANCE (-1)
/** Tovelin_AudioZoom_wrapper_Init could not obtain memory; the wrapper's
 *  previous state is unchanged. */
#define AZ_ERR_NO_MEMORY (-2)
/** Orvalis_AudioZoom_Exe was asked to process (a zoom position that does not
 *  pass through) on an instance whose rate was never configured. Nothing
 *  was touched. */
#define AZ_ERR_NOT_CONFIGURED (-3)
/** The zoom position given is below 1.0 (it is stored all the same). This is
 *  also the normal result of Tovelin_AudioZoom_wrapper_Init. */
#define AZ_ZOOM_BELOW_ONE (-5)
/** The configured sampling rate lies outside 16000..48000 Hz (no rate code
 *  produces such a rate). */
#define AZ_ERR_RATE (-7)

/** Version returned by obx_az_check_version. */
#define AZ_VERSION 2

/** Largest number of frames handled in one block chain pass by the engine. */
#define AZ_MAX_FRAMES 2048
/** Fixed latency of a processed stream, in frames. */
#define AZ_LATENCY_FRAMES 768

/* ------------------------------------------------------------------------ */
/* Rate codes and the pass-through rule (inline: no library symbol).       */
/* ------------------------------------------------------------------------ */

#if defined(__cplusplus) && __cplusplus >= 201402L
#define AZ_INLINE static constexpr
#else
#define AZ_INLINE static inline
#endif

/** The sampling rate a rate code selects.
 *  @param[in] code  any value
 *  Returns:    Hz: 1 44100, 2 32000, 3 24000, 4 22050, 5 16000, any other
 *              code (0 by convention) 48000. */
AZ_INLINE int32_t az_rate_hz(int32_t code) {
    switch (code) {
    case 1: return 44100;
    case 2: return 32000;
    case 3: return 24000;
    case 4: return 22050;
    case 5: return 16000;
    default: return 48000;
    }
}

/** The rate code that selects a sampling rate.
 *  @param[in] rate_hz  any value
 *  Returns:    0..5 (0 for 48000), or -1 for a rate no code selects. */
AZ_INLINE int32_t az_rate_code(int32_t rate_hz) {
    for (int32_t code = 0; code <= 5; ++code) {
        if (az_rate_hz(code) == rate_hz) return code;
    }
    return -1;
}

/** Whether a processing call at this zoom position passes the audio through
 *  untouched and without delay.
 *  @param[in] zoom  any value
 *  Returns:    1 for every position up to and including 1.0 (-infinity
 *              included), 0 above 1.0 and for a NaN (which is processed). */
AZ_INLINE int az_zoom_passes_through(float zoom) { return zoom <= 1.0f ? 1 : 0; }

/* ------------------------------------------------------------------------ */
/* Record types.                                                            */
/* ------------------------------------------------------------------------ */

/** One complex value of the spectral path: two signed 32-bit words, real part
 *  first. The kernels attach no format; the framing sets the scales. */
typedef struct ComplexQ31 {
    int32_t re;
    int32_t im;
} ComplexQ31;

/** One twiddle factor: a unit phasor scaled by 32767 (Q15), real part first. */
typedef struct ComplexQ15 {
    int16_t re;
    int16_t im;
} ComplexQ15;

/** Biquad coefficients, Q30. y = b0 x + b1 x1 + b2 x2 + fb1 y1 + fb2 y2:
 *  fb1, fb2 carry the sign opposite to the usual a1, a2. */
typedef struct AzBiquadCoef {
    int32_t b0;
    int32_t b1;
    int32_t b2;
    int32_t fb1;
    int32_t fb2;
} AzBiquadCoef;

/** Biquad section memory. x1, x2: previous inputs x 64. y1, y2: previous
 *  internal outputs (accumulator high word x 4). residue: low 32 bits of the
 *  previous accumulator, added back unsigned. All zero is the filter at rest. */
typedef struct AzBiquadState {
    int32_t x1;
    int32_t x2;
    int32_t y1;
    int32_t y2;
    int32_t residue;
} AzBiquadState;

/** The channel buffers a stage works on: left, right and the centre channel,
 *  signed 32-bit samples, and count, the samples per channel of the current
 *  stage. During the block loop the pointers address the current block. */
typedef struct AzChannelBuffers {
    int32_t *left;
    int32_t *right;
    int32_t *cntr;
    int32_t count;
} AzChannelBuffers;

/** The seven constant-table pointers of an instance, filled by az_Table_init. */
typedef struct AzTableSet {
    const ComplexQ15 *twiddle_tab; /* az_fft_radix2_sp_twiddle_512 */
    const int32_t *bitrev_tab;     /* az_bit_rev_table */
    const int32_t *erb32k_tab;     /* az_sfERB32k */
    const int32_t *erb48k_tab;     /* az_sfERB48k */
    const int32_t *sin_tab;        /* az_sinTab */
    const int16_t *hann_tab;       /* az_hann_LIMIT */
    const int32_t *sqrt_tab;       /* square-root table of az_fsqrt */
} AzTableSet;

/** Number of separation averages kept per array (one per band, at most 38). */
#define AZ_MAX_BANDS 38

/** Centre-extraction state: separation averages, synthesis history, the
 *  three spectra, the limiter state and the separation's output scale. */
typedef struct AzCntrState {
    int32_t band_count;                  /* 37 or 38 */
    const int32_t *band_edges;           /* band_count + 1 bin indices */
    int64_t avg_pow_left[AZ_MAX_BANDS];  /* smoothed |SL|^2 per band */
    int64_t avg_pow_right[AZ_MAX_BANDS]; /* smoothed |SR|^2 per band */
    int64_t avg_cross_re[AZ_MAX_BANDS];  /* smoothed Re(SL conj SR) */
    int64_t avg_cross_im[AZ_MAX_BANDS];  /* smoothed Im(SL conj SR) */
    int32_t overlab_hist[256];           /* windowed second half of last inverse frame */
    ComplexQ31 cpxbuf_left[512];         /* analysis frame, then left spectrum */
    ComplexQ31 cpxbuf_right[512];        /* right spectrum */
    ComplexQ31 cpxbuf_cntr[512];         /* centre spectrum, then inverse frame */
    int32_t lim_peak_hist[2][32];        /* limiter frame-peak rings per pair */
    int32_t lim_ola_left[2][256];        /* limiter overlap-add accumulators */
    int32_t lim_ola_right[2][256];
    int32_t lim_tail_left[2][128];       /* second half of previous limiter input */
    int32_t lim_tail_right[2][128];
    int32_t lim_hist_pos[2];             /* next write position in each peak ring */
    int32_t lim_hold_frames;             /* peak-hold length in frames (by rate) */
    int32_t out_scale;                   /* Q31 copy of cntr_scale for the separation */
} AzCntrState;

/** All per-instance state. Created zeroed by Orvalis_AudioZoom_Init. */
typedef struct AudioZoomInstance {
    AzChannelBuffers *buffers;     /* owned channel buffers */
    int32_t sample_rate;           /* Hz */
    float zoom_pos;                /* current zoom position */
    float zoom_max;                /* position of full effect; 0.0 unless set by the wrapper */
    const AzBiquadCoef *hpf_coef;  /* 100 Hz high-pass set of the rate */
    int32_t zoom_active;           /* 1 when zoom_pos >= 1.0 */
    int32_t cntr_scale;            /* Q31 centre output scale, 0x7FFFFFFF */
    AzCntrState cntr;              /* centre extraction and limiter */
    int32_t delay_idx;             /* shared ring position 0..255 */
    int32_t delay_left[256];
    int32_t delay_right[256];
    int32_t out_carry_left[256];   /* output FIFO, out_pending right-aligned */
    int32_t out_carry_right[256];
    int32_t out_carry_cntr[256];
    int32_t in_carry_left[256];    /* input carry, in_fill from index 0 */
    int32_t in_carry_right[256];
    int32_t in_fill;               /* 0..255 */
    int32_t out_pending;           /* 1..256; in_fill + out_pending = 256 */
    AzTableSet tables;
} AudioZoomInstance;

/** Parameters of az_Limiter_Apply_CompGain_arm. */
typedef struct AzCompGainParams {
    int32_t coef_target; /* [in] Q31 weight of the target gain */
    int32_t coef_prev;   /* [in] Q31 weight of the previous gain */
    int32_t reserved0;   /* neither read nor written */
    int32_t reserved1;   /* neither read nor written */
    int32_t gain_out;    /* [out] last gain, Q31 */
    int32_t peak_out;    /* [out] largest output magnitude */
} AzCompGainParams;

/* ------------------------------------------------------------------------ */
/* Host interface: instance layer.                                          */
/* ------------------------------------------------------------------------ */

/** Creates a zeroed instance with its channel buffers (five allocations).
 *  Returns:    the instance, or null (nothing leaked) when memory cannot be
 *              obtained.
 *  Conditions: configure it with Orvalis_AudioZoom_SamplingRateConfig before
 *              processing (until then processed calls return
 *              AZ_ERR_NOT_CONFIGURED). zoom_max stays 0.0, which reverses the zoom law
 *              (see getCenterGain): the wrapper layer sets it, an
 *              instance-layer host writes the field. */
AZ_API AudioZoomInstance *Orvalis_AudioZoom_Init(void);

/** Selects the rate by code and restarts the stream: every stage set-up runs
 *  and 256 zero frames are pending output (so a processed stream starts
 *  with 512 zero frames; see Start-up above). zoom_pos, zoom_active,
 *  zoom_max and the process-wide iir32str are left alone.
 *  @param[in,out] inst  instance
 *  @param[in]     code  1 44100, 2 32000, 3 24000, 4 22050, 5 16000 Hz; any
 *                       other value 48000 Hz
 *  Returns:    0 (AZ_ERR_RATE in theory only), AZ_ERR_NO_INSTANCE for a null
 *              instance.
 *  Conditions: not during a processing call of this instance. */
AZ_API int32_t Orvalis_AudioZoom_SamplingRateConfig(AudioZoomInstance *inst, int32_t code);

/** Stores the zoom position, used from the next processing call; sets
 *  zoom_active when zoom >= 1.0.
 *  @param[in,out] inst  instance
 *  @param[in]     zoom  position; up to 1.0 passes through, above it is
 *                       processed (also between 1.0 and 1.1, with the law
 *                       extended)
 *  Returns:    AZ_ZOOM_BELOW_ONE below 1.0 (stored all the same), otherwise 0,
 *              AZ_ERR_NO_INSTANCE for a null instance.
 *  Conditions: any value. A NaN returns 0 and clears zoom_active, yet is
 *              processed (not passed through): the centre stage is skipped
 *              and the mix of NaN gains is 0, so the output is silence, with
 *              status 0, for as long as the NaN is set. */
AZ_API int32_t Orvalis_AudioZoom_ZoomPosConfig(AudioZoomInstance *inst, float zoom);

/** Processes count / 2 interleaved stereo frames from src into dst.
 *  @param[in,out] inst   instance, rate-configured for processed calls
 *  @param[in]     src    count 16-bit values, left first in each frame
 *  @param[out]    dst    count 16-bit values; may equal src (all input is
 *                        read before output is written)
 *  @param[in]     count  16-bit values (both channels); an odd final value is
 *                        neither read nor written; below 2 writes nothing;
 *                        above 4096 is processed in chunks of 2048 frames
 *  Returns:    0; AZ_ERR_NO_INSTANCE (nothing touched) for a null instance,
 *              src or dst; AZ_ERR_NOT_CONFIGURED (nothing touched) for a
 *              processed call on an instance whose rate was never configured
 *              (pass-through works on any instance).
 *  Scaling and overflow: pass-through (zoom <= 1.0) copies bit for bit. A
 *              processed stream is delayed by 768 frames; the mix saturates
 *              to 16 bits and the limiter holds a ceiling below full scale.
 *              See Start-up and Pause and resume above. */
AZ_API int32_t Orvalis_AudioZoom_Exe(AudioZoomInstance *inst, const int16_t *src, int16_t *dst,
                                     int32_t count);

/** Releases an instance and its buffers. A null instance is a no-op.
 *  Samples still inside the latency are dropped (there is no flush).
 *  @param[in] inst  instance, or null */
AZ_API void Orvalis_AudioZoom_DeInit(AudioZoomInstance *inst);

/* ------------------------------------------------------------------------ */
/* Host interface: wrapper layer (one process-wide instance).               */
/* ------------------------------------------------------------------------ */

/** Creates the wrapper instance, stores zoom_max, configures the rate code and
 *  sets the zoom to -1.0 (pass-through). A live previous wrapper instance is
 *  released first.
 *  @param[in] code      rate code as for Orvalis_AudioZoom_SamplingRateConfig
 *  @param[in] zoom_max  position of full effect (centre gain 4.0, ambient 0.0)
 *  Returns:    AZ_ZOOM_BELOW_ONE on success, AZ_ERR_NO_MEMORY if no memory
 *              (previous instance kept).
 *  Conditions: zoom_max is taken as given and the zoom law is evaluated as
 *              written (see getCenterGain); the front ends (the C++ wrapper
 *              and the tool) accept only 1.2..1000, where all its terms are
 *              finite. Outside that range:
 *                - 1.1 divides by zero: both gains infinite, the output
 *                  zeros and samples near full scale (at the limiter's
 *                  ceiling);
 *                - above FLT_MAX / 1.1 (about 3.09e38) zoom_max * 1.1
 *                  overflows: centre gain +inf, the output a square wave
 *                  near full scale following the sign of the centre;
 *                - NaN or +-inf: NaN gains, permanent silence with status 0;
 *                - near 1.1 the slope 2.9 / (zoom_max - 1.1) grows without
 *                  bound; below 1.1 it is negative and the law reversed
 *                  (as for the instance layer's default 0.0). */
AZ_API int32_t Tovelin_AudioZoom_wrapper_Init(int32_t code, float zoom_max);

/** Orvalis_AudioZoom_ZoomPosConfig on the wrapper instance.
 *  @param[in] zoom  position
 *  Returns:    as Orvalis_AudioZoom_ZoomPosConfig; AZ_ERR_NO_INSTANCE without
 *              a wrapper instance. */
AZ_API int32_t Tovelin_AudioZoom_wrapper_SetPar(float zoom);

/** Orvalis_AudioZoom_Exe on the wrapper instance. Note the order: dst first.
 *  @param[out] dst    count 16-bit values; may equal src
 *  @param[in]  src    count 16-bit values
 *  @param[in]  count  as for Orvalis_AudioZoom_Exe
 *  Returns:    as Orvalis_AudioZoom_Exe; AZ_ERR_NO_INSTANCE without a wrapper
 *              instance. */
AZ_API int32_t Tovelin_AudioZoom_wrapper_Exe(int16_t *dst, const int16_t *src, int32_t count);

/** Releases the wrapper instance and clears the slot; a no-op without one. */
AZ_API void Tovelin_AudioZoom_wrapper_DeInit(void);

/** Returns AZ_VERSION (2). */
AZ_API int32_t obx_az_check_version(void);

/* ------------------------------------------------------------------------ */
/* Engine stages.                                                           */
/* ------------------------------------------------------------------------ */

/** Stream engine: regroups frames into 256-sample blocks, runs the block
 *  chain on every complete block and answers with as many frames from the
 *  output FIFO.
 *  @param[in,out] inst  configured instance; buffers->count = n frames;
 *                       buffers->left/right: [in] n samples x*2^16, [out] n
 *                       output samples in 16-bit units (sign-extended);
 *                       buffers->cntr: [out] n centre samples when a block
 *                       completes
 *  Scaling and overflow: adds 256 frames of framing delay (768 in all with
 *              the chain). Gains from getCenterGain / getAmbientGain, once
 *              per call.
 *  Conditions: configured instance (table pointers set), 0 <= n <= 2048. */
AZ_API void TavoAudioZoom_Exe(AudioZoomInstance *inst);

/** Centre gain of the zoom law, (2.9 b + 1.1 a - 4.4) / (a - 1.1) for
 *  a = zoom_max, b = zoom: 1.1 at zoom 1.1, 4.0 at zoom_max.
 *  @param[in] zoom_max  a
 *  @param[in] zoom      b
 *  Returns:    the gain, every step one single-precision operation in the
 *              order t1 = a - 1.1, t2 = 2.9 / t1, t3 = t2 b, t4 = a 1.1,
 *              t5 = 4.4 - t4, t6 = 1.1 - a, result t3 + t5 / t6; bit-exact on
 *              every target.
 *  Scaling and overflow: unclamped (above zoom_max the centre gain exceeds
 *              4.0). a = 1.1 divides by zero (+inf); a * 1.1 overflows above
 *              about 3.09e38 (+inf); a NaN or infinite a, or a NaN b, gives
 *              NaN, which the mix turns into silence. a = 0 (an instance
 *              layer instance, whose zoom_max stays 0.0) reverses the law:
 *              centre gain 4 - 2.636 b, falling (negative above zoom 1.517)
 *              while the ambient gain b / 1.1 rises. */
AZ_API float getCenterGain(float zoom_max, float zoom);
/** Ambient gain of the zoom law, (a - b) / (a - 1.1): 1.0 at zoom 1.1, 0.0 at
 *  zoom_max.
 *  @param[in] zoom_max  a
 *  @param[in] zoom      b
 *  Returns:    the gain, step by step in single precision: t1 = a - 1.1,
 *              t2 = -1 / t1, t3 = t2 b, t5 = 0 - a, t6 = 1.1 - a,
 *              result t3 + t5 / t6.
 *  Scaling and overflow: unclamped (negative above zoom_max, above 1.0
 *              below zoom 1.1). a = 1.1 gives -inf; NaN or infinite a, or a
 *              NaN b, gives NaN. */
AZ_API float getAmbientGain(float zoom_max, float zoom);

/** Block-chain entry for the current block: when zoom_active, headroom
 *  (left, right >> 3) and audio_zoom_proc; otherwise nothing.
 *  @param[in,out] inst  instance; buffers point at one 256-sample block,
 *                       left/right x*2^16 in, x*2^13 ambience out
 *                       (unchanged when not zoom_active)
 *  Conditions: buffers->count = 256; configured instance. */
AZ_API void AudioZoom_proc(AudioZoomInstance *inst);
/** Centre extraction (az_mkcntr_proc), 256-sample delay of left and right,
 *  centre subtraction, centre copied to buffers->cntr.
 *  @param[in,out] inst  instance; buffers point at one block, left/right
 *                       x*2^13 in, ambience (delayed side minus centre) out;
 *                       cntr [out] the centre, x*2^13
 *  Scaling and overflow: subtractions wrap; the headroom keeps them in range.
 *  Conditions: buffers->count = 256; configured instance. */
AZ_API void audio_zoom_proc(AudioZoomInstance *inst);
/** Sets delay_idx to 0 and clears both delay rings.
 *  @param[in,out] inst  instance */
AZ_API void az_doDelay_init(AudioZoomInstance *inst);
/** Delay line: swaps each sample with the ring word at idx, so every sample
 *  leaves exactly 256 samples after it entered, whatever the call sizes.
 *  @param[in,out] x       count samples
 *  @param[in,out] y       count samples (mode 1 only; otherwise not touched)
 *  @param[in,out] ring_x  256 words
 *  @param[in,out] ring_y  256 words (mode 1 only)
 *  @param[in]     idx     ring position 0..255
 *  @param[in]     count   samples; <= 0 moves nothing
 *  @param[in]     mode    1: x and y; any other value: x only
 *  Returns:    the new position: (idx + count) & 255, or idx for count <= 0. */
AZ_API int32_t az_Delay_frame_proc(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y,
                                   int32_t idx, int32_t count, int32_t mode);
/** dst[i] = src[i] >> 16 (arithmetic), i < n. Not used by the chain.
 *  @param[out] dst  n words (may equal src)
 *  @param[in]  src  n words
 *  @param[in]  n    at least 1 */
AZ_API void Orvalis_sh16bitright(int32_t *dst, const int32_t *src, int32_t n);
/** dst[i] = src[i] << 16, the upper 16 bits lost (wraps), i < n. Not used
 *  by the chain.
 *  @param[out] dst  n words (may equal src)
 *  @param[in]  src  n words
 *  @param[in]  n    at least 1 */
AZ_API void Orvalis_sh16bitleft(int32_t *dst, const int32_t *src, int32_t n);

/** Level tables (exported data, read by no operation). */
AZ_API extern const float level_cnt_table[30]; /* 1.1, 1.2, ... 4.0 */
AZ_API extern const float level_amb_table[30]; /* 1.0, 0.96, ... 0.0 */
AZ_API extern int32_t level_enf_table[30];     /* writable, zero at load */

/* ------------------------------------------------------------------------ */
/* Spectral kernels.                                                        */
/* ------------------------------------------------------------------------ */

/** Forward radix-2 decimation-in-time transform in place, X[k] =
 *  sum x[m] e^(-j 2 pi k m / n); natural-order input, bit-reversed output.
 *  @param[in,out] buf      n elements
 *  @param[in]     n        a power of two, <= 512; n <= 1 returns at once
 *  @param[in]     twiddle  Q15 table in bit-reversed order, entries
 *                          0..n/2-1 read (az_fft_radix2_sp_twiddle_512)
 *  Scaling and overflow: no scaling (gain up to n); twiddle terms are
 *              (b.re w.re + b.im w.im) >> 15 with 64-bit products, so a
 *              unit twiddle multiplies by 32767/32768; butterflies wrap.
 *  Conditions: none beyond n; keeping the stages inside 32 bits is the
 *              caller's (the chain's frames stay below 2^22). */
AZ_API void az_fft_radix2_dit_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Inverse radix-2 decimation-in-frequency transform in place, y[m] =
 *  sum X[k] e^(+j 2 pi k m / n); bit-reversed input, natural output.
 *  @param[in,out] buf      n elements
 *  @param[in]     n        a power of two, <= 512; n <= 1 returns at once
 *  @param[in]     twiddle  as for az_fft_radix2_dit_sp
 *  Scaling and overflow: no 1/n (gain up to n); the difference branch is
 *              multiplied by the twiddle, (d w) >> 15; butterflies wrap. */
AZ_API void az_ifft_radix2_dif_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Bit-reversal permutation: swaps element i with element rev(i).
 *  @param[in,out] buf    n elements
 *  @param[in]     n      a power of two, <= 512; n <= 2 returns at once
 *  @param[in]     table  not read (any pointer) */
AZ_API void az_bit_rev(ComplexQ31 *buf, int32_t n, const int32_t *table);
/** Forward transform as az_fft_radix2_dit_sp, with the twiddle terms of the
 *  ARM multiply: t.re = 2 (((b.re w.re) >> 16) + ((b.im w.im) >> 16)), t.im
 *  likewise; always even, within 3 units of the plain form's term.
 *  @param[in,out] buf      n elements
 *  @param[in]     n        a power of two, >= 32 and <= 512
 *  @param[in]     twiddle  as for az_fft_radix2_dit_sp
 *  Scaling and overflow: as az_fft_radix2_dit_sp. */
AZ_API void az_fft_radix2_dit_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Inverse transform of 512 points with the twiddle terms of
 *  az_fft_radix2_dit_sp_arm.
 *  @param[in,out] buf      512 elements
 *  @param[in]     n        not read: always 512 points
 *  @param[in]     twiddle  256 entries, as for az_fft_radix2_dit_sp
 *  Scaling and overflow: as az_ifft_radix2_dif_sp. */
AZ_API void az_ifft_radix2_dif_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** 512-point bit reversal by the 240 swaps of az_bit_rev_table, in table
 *  order; equals az_bit_rev with n = 512.
 *  @param[in,out] buf  512 elements */
AZ_API void az_bit_rev_arm(ComplexQ31 *buf);

/** Splits the spectrum of left + j right into the two real-channel spectra.
 *  @param[in,out] Z  [in] 512 bins of the transform of left + j right,
 *                    natural order; [out] the complete left spectrum
 *  @param[out]    Y  512 bins: the complete right spectrum (every bin written)
 *  Scaling and overflow: keeps the transform's scale: bins 1..255 are half a
 *              sum or difference of two bins (halving truncates toward zero,
 *              sums wrap), bins 0 and 256 are taken whole; bins 257..511 are
 *              the conjugates of bins 255..1.
 *  Conditions: Z and Y must not overlap. */
AZ_API void az_doubleDFT(ComplexQ31 *Z, ComplexQ31 *Y);
/** Merges two real-signal spectra into W = Z + j Y, the spectrum of
 *  first + j second.
 *  @param[in,out] Z  [in] first spectrum, bins 0..256 read; [out] W, 512 bins
 *  @param[in]     Y  second spectrum, bins 0..256 read (of bins 0 and 256
 *                    only the real part)
 *  Scaling and overflow: no scaling; sums wrap.
 *  Conditions: Z and Y must not overlap. */
AZ_API void az_doubleIDFT(ComplexQ31 *Z, const ComplexQ31 *Y);
/** As az_doubleDFT, halving by arithmetic shift (one lower than
 *  az_doubleDFT on a negative odd sum). Arguments as az_doubleDFT. */
AZ_API void az_doubleDFT_arm(ComplexQ31 *Z, ComplexQ31 *Y);
/** Identical results to az_doubleIDFT. Arguments as az_doubleIDFT. */
AZ_API void az_doubleIDFT_arm(ComplexQ31 *Z, const ComplexQ31 *Y);

/** Centre frame of one block: windows the current block into the second
 *  half of the 512-point frame, transforms, splits, runs the separation,
 *  synthesises by inverse transform and overlap-add, and windows the block
 *  into the first half of the next frame.
 *  @param[in,out] inst  instance: buffers->left/right [in] the current
 *                       block, 256 samples x*2^13; cntr state updated
 *  @param[out]    out   256 samples: the centre of the previous block, x*2^13
 *  Scaling and overflow: output on the scale of the input: the inverse
 *              transform's gain of 512 cancels the /64 of the framing and
 *              the /8 before the inverse. The overlap-add wraps; inputs up
 *              to 2^28 keep it in range.
 *  Conditions: az_depth_init has run; buffers->count is not read. */
AZ_API void az_mkcntr_proc(AudioZoomInstance *inst, int32_t *out);
/** Separation set-up (az_direct_ambient_seperation_init with the instance's
 *  rate, band fields, state and tables) and az_overlabadd_init.
 *  @param[in,out] inst  instance with sample_rate and table pointers set */
AZ_API void az_mkcntr_init(AudioZoomInstance *inst);
/** az_mkcntr_init, then clears cpxbuf_left and cpxbuf_right (cpxbuf_cntr is
 *  not cleared: it is written before it is read in every frame).
 *  @param[in,out] inst  instance; az_Table_init has run */
AZ_API void az_depth_init(AudioZoomInstance *inst);
/** Windows two channels into one complex frame half:
 *  dst[i].re = (left[i] win[i]) >> 37, dst[i].im = (right[i] win[i]) >> 37,
 *  i < 256, 64-bit products.
 *  @param[in]  left   256 samples
 *  @param[in]  right  256 samples
 *  @param[out] dst    256 elements
 *  @param[in]  win    256 window words, Q31 (a half of az_sinTab)
 *  Scaling and overflow: the window as a Q31 factor, then /64: samples up
 *              to 2^28 give values below 2^22; no overflow possible. */
AZ_API void az_fill_cpxbuf(const int32_t *left, const int32_t *right, ComplexQ31 *dst,
                           const int32_t *win);
/** Completes three spectra: in each array bins 0..256 (both parts) >> 3,
 *  then bins 257..511 = conjugates of bins 255..1.
 *  @param[in,out] s1  512 bins
 *  @param[in,out] s2  512 bins
 *  @param[in,out] s3  512 bins
 *  Scaling and overflow: /8 rounding toward minus infinity; negating
 *              -2^31 wraps to itself. */
AZ_API void az_get_cpx_conj(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
/** As az_get_cpx_conj on s1, and on s2 unless it is null.
 *  @param[in,out] s1  512 bins
 *  @param[in,out] s2  512 bins, or null */
AZ_API void az_get_cpx_conj2(ComplexQ31 *s1, ComplexQ31 *s2);
/** Clears overlab_hist (256 words).
 *  @param[in,out] st  centre-extraction state */
AZ_API void az_overlabadd_init(AzCntrState *st);
/** Overlap-add of one inverse frame, for i < 256 in increasing order:
 *  outA[i] = histA[i] + (win[i] spectrum[i].re) >> 31, then
 *  histA[i] = (win[256+i] spectrum[256+i].re) >> 31; when outB is not null
 *  the same for outB/histB from the imaginary parts, in the same pass.
 *  @param[out]    outA      256 samples
 *  @param[out]    outB      256 samples, or null (then histB and the
 *                           imaginary parts are not read)
 *  @param[in,out] histA     256 words
 *  @param[in,out] histB     256 words (used only with outB)
 *  @param[in]     spectrum  512 elements: the inverse frame
 *  @param[in]     win       512 window words, Q31 (az_sinTab)
 *  Scaling and overflow: 64-bit products, low 32 bits kept; the addition
 *              wraps (the chain's centre stays below 2^31). */
AZ_API void az_overlabadd(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                          const ComplexQ31 *spectrum, const int32_t *win);
/** az_fill_cpxbuf with the window's upper 16 bits and a chosen shift:
 *  dst[i].re = ((left[i] (win[i] >> 16)) >> 16) >> (shift - 32), .im from
 *  right[i] likewise.
 *  @param[in]  left   256 samples
 *  @param[in]  right  256 samples
 *  @param[out] dst    256 elements
 *  @param[in]  win    256 window words (only the upper halves, Q15, are used)
 *  @param[in]  shift  32..63; 37 gives the scale of az_fill_cpxbuf
 *  Scaling and overflow: within |x| 2^-21 + 2 of az_fill_cpxbuf at shift 37
 *              (the lost low window half and two floors). */
AZ_API void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst,
                                     const int32_t *win, int32_t shift);
/** Identical results to az_get_cpx_conj. Arguments as az_get_cpx_conj. */
AZ_API void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
/** az_overlabadd with a Q15 window: every product is 2 ((y w) >> 16) (lowest
 *  bit clear); both outputs in one pass.
 *  @param[out]    outA      256 samples
 *  @param[out]    outB      256 samples, or null
 *  @param[in,out] histA     256 words
 *  @param[in,out] histB     256 words (used only with outB)
 *  @param[in]     spectrum  512 elements
 *  @param[in]     win       512 window values, Q15 (the caller's: no such
 *                           table is exported)
 *  Scaling and overflow: products and sums wrap. */
AZ_API void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                                    const ComplexQ31 *spectrum, const int16_t *win);
/** az_overlabadd with the window's upper 16 bits: every product is
 *  2 ((y (w >> 16)) >> 16); first the pass for outA/histA, then, with outB,
 *  one for outB/histB.
 *  @param[out]    outA      256 samples
 *  @param[out]    outB      256 samples, or null
 *  @param[in,out] histA     256 words
 *  @param[in,out] histB     256 words (used only with outB)
 *  @param[in]     spectrum  512 elements
 *  @param[in]     win       512 window words (upper halves used, Q15)
 *  Scaling and overflow: products and sums wrap. */
AZ_API void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                               const ComplexQ31 *spectrum, const int32_t *win);

/** 256 twiddles, Q15 (x 32767, truncated), in bit-reversed order: entry g is
 *  the phasor at 2 pi k / 512, k = g with its 8 bits reversed. */
AZ_API extern const ComplexQ15 az_fft_radix2_sp_twiddle_512[256];
/** 240 index pairs (i, j = rev9(i) > i), increasing i, as 480 words. */
AZ_API extern const int32_t az_bit_rev_table[480];
/** Sine window, Q31: 2^31 sin((pi n + 1)/512), n < 512; the two halves
 *  satisfy w[n]^2 + w[n+256]^2 = 2^62 (relative 1.1e-8). */
AZ_API extern const int32_t az_sinTab[512];

/* ------------------------------------------------------------------------ */
/* Direct/ambient separation.                                               */
/* ------------------------------------------------------------------------ */

/** Stores the seven table pointers in inst->tables.
 *  @param[in,out] inst  instance */
AZ_API void az_Table_init(AudioZoomInstance *inst);
/** Separation set-up: selects the band table and clears the four averages.
 *  @param[in]  rate        Hz: 16000, 22050, 24000, 32000 select 37 bands
 *                          (az_sfERB32k); any other rate 38 (az_sfERB48k)
 *  @param[out] band_count  37 or 38
 *  @param[out] band_edges  the selected table
 *  @param[out] st          its four average arrays are cleared
 *  @param[in]  tables      band tables (erb32k_tab, erb48k_tab) */
AZ_API void az_direct_ambient_seperation_init(int32_t rate, int32_t *band_count,
                                              const int32_t **band_edges, AzCntrState *st,
                                              const AzTableSet *tables);
/** Table-driven square root: interpolates between the 2049 entries at x >> 20.
 *  @param[in] x      Q31, 0..0x7FFFFFFF
 *  @param[in] table  2049 words (inst->tables.sqrt_tab)
 *  Returns:    the root, Q31. Not monotonic within one table interval (the
 *              weight uses bits 1..12 of x only).
 *  Conditions: x outside 0..0x7FFFFFFF reads outside the table. */
AZ_API int32_t az_fsqrt(int32_t x, const int32_t *table);
/** Per-frame centre spectrum: from bins 0..256 of cpxbuf_left and
 *  cpxbuf_right, updates the band averages (weight 0.9 on the past) and
 *  writes bins 0..256 of cpxbuf_cntr: per band g (left + right) / 2 times
 *  out_scale, with the Q31 gain g the root of similarity^2 x coherence^2,
 *  floored at 0.3 (0x26666666).
 *  @param[in,out] st      band table, averages (updated), spectra, out_scale
 *  @param[in]     tables  sqrt_tab
 *  @param[in]     scale   not read (out_scale is)
 *  Scaling and overflow: the centre on the scale of the channel spectra;
 *              sums wrap; the quotient is the only saturation.
 *  Conditions: az_direct_ambient_seperation_init has run. */
AZ_API void az_direct_ambient_seperation_proc(AzCntrState *st, const AzTableSet *tables,
                                              int32_t scale);
/** Second form of the separation, bands 0..34: as
 *  az_direct_ambient_seperation_proc but with normalising shifts in
 *  multiples of 3, no gain floor (0 for a silent band), a finer square-root
 *  step and the output rounding of az_Write_cpxC_DAS_arm; also returns a
 *  level balance.
 *  @param[out]    cntr           centre bins of bands 0..34
 *  @param[in]     left           left spectrum
 *  @param[in]     right          right spectrum
 *  @param[in]     edges          band-edge table
 *  @param[in,out] avg_pow_left   smoothed powers and cross spectrum, one
 *  @param[in,out] avg_pow_right  per band (bands 0..34 updated)
 *  @param[in,out] avg_cross_re
 *  @param[in,out] avg_cross_im
 *  @param[in]     band_count     at least 35; returned unchanged
 *  @param[out]    balance        mean over bands 0..34 of (AR - AL) /
 *                                (AL + AR), Q31: positive when the right
 *                                averaged power is the larger
 *  @param[in]     sqrt_tab       2049 words
 *  @param[in]     scale          Q31 output scale, read once per band
 *  Returns:    band_count.
 *  Scaling and overflow: sums wrap; an empty band still writes one bin,
 *              which the next band overwrites. */
AZ_API int32_t az_direct_ambient_seperation_proc_arm(
    ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges,
    int64_t *avg_pow_left, int64_t *avg_pow_right, int64_t *avg_cross_re, int64_t *avg_cross_im,
    int32_t band_count, int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale);
/** Output writer of the second form, per bin:
 *  dst.re = 2 ((((gain (l.re + r.re)) >> 32) scale) >> 32), .im likewise.
 *  @param[in]  n      bins; n <= 0 writes one bin
 *  @param[out] dst    n elements
 *  @param[in]  left   n elements
 *  @param[in]  right  n elements
 *  @param[in]  gain   Q31
 *  @param[in]  scale  Q31
 *  Scaling and overflow: l + r wraps; only upper product words go on, so
 *              bit 0 of every output is 0. */
AZ_API void az_Write_cpxC_DAS_arm(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left,
                                  const ComplexQ31 *right, int32_t gain, int32_t scale);

/** Band-edge tables (bin indices, from 0, ending at 257); band b covers bins
 *  edge[b] <= k < edge[b+1]. az_sfERB44k equals az_sfERB48k and is used by
 *  no rate. */
AZ_API extern const int32_t az_sfERB48k[39];
AZ_API extern const int32_t az_sfERB44k[39];
AZ_API extern const int32_t az_sfERB32k[38];

/* ------------------------------------------------------------------------ */
/* Output conditioning.                                                     */
/* ------------------------------------------------------------------------ */

/** Headroom: left and right samples 0..2m-1 (m = count / 2, toward zero)
 *  >> 3, in place; cntr not touched.
 *  @param[in,out] inst  instance; buffers->left/right x*2^16 in, x*2^13 out */
AZ_API void az_apply_headroom(AudioZoomInstance *inst);
/** Headroom compensation: left, right and cntr samples 0..2m-1 << 3, in
 *  place.
 *  @param[in,out] inst  instance; buffers x*2^13 in, x*2^16 out
 *  Scaling and overflow: not saturated: the top three bits are lost (the
 *              limiter's ceiling keeps left and right in range). */
AZ_API void az_cmpns_headroom(AudioZoomInstance *inst);
/** left and right samples 0..2m-1 >> shift (m = count / 2), in place.
 *  @param[in,out] inst   instance (buffers->left/right)
 *  @param[in]     shift  0..31
 *  Conditions: m a positive multiple of 8 (16 samples per pass). */
AZ_API void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift);
/** left and right samples 0..2m-1 << shift, in place; wraps.
 *  @param[in,out] inst   instance (buffers->left/right)
 *  @param[in]     shift  0..31
 *  Conditions: m a positive multiple of 8 (16 samples per pass). */
AZ_API void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift);
/** Biquad section on 16-bit samples held in 32-bit words, in place:
 *  y = b0 x + b1 x1 + b2 x2 + fb1 y1 + fb2 y2, with fraction saving.
 *  @param[in,out] samples  n words, each a 16-bit value in and out
 *  @param[in]     n        at least 1
 *  @param[in]     coef     Q30 coefficients
 *  @param[in,out] state    section memory; consecutive calls continue one
 *                          filter seamlessly
 *  Scaling and overflow: inputs enter as x << 6, so the 64-bit accumulator
 *              is Q36 in sample units; output acc >> 36 saturated to
 *              -32768..32767; the recursion keeps the unsaturated high word
 *              (acc >> 32) << 2; the low word is fed back unsigned. Sums wrap
 *              at 64 bits, state words at 32. */
AZ_API void Tavo_BQ_narrow_sh2sh(int32_t *samples, int32_t n, const AzBiquadCoef *coef,
                                 AzBiquadState *state);

/** Process-wide filter memories: records 0, 7, 14 are the high-passes of
 *  left, right and centre. Zero at load, never reset by the library (a host
 *  may clear them while no processing call runs; see Pause and resume). */
AZ_API extern AzBiquadState iir32str[28];
/** Writable block, 560 bytes, zero at load. */
AZ_API extern int32_t iir32micCal[140];

/** 100 Hz Butterworth high-passes, Q30. */
AZ_API extern const AzBiquadCoef fCoeff_HPF_8k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_16k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_22k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_24k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_32k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_44k;
AZ_API extern const AzBiquadCoef fCoeff_HPF_48k;
/** 4000-6000 Hz band-passes, six Q30 sections each. */
AZ_API extern const AzBiquadCoef fCoeff_BPF_16k[6];
AZ_API extern const AzBiquadCoef fCoeff_BPF_22k[6];
AZ_API extern const AzBiquadCoef fCoeff_BPF_24k[6];
AZ_API extern const AzBiquadCoef fCoeff_BPF_32k[6];
AZ_API extern const AzBiquadCoef fCoeff_BPF_44k[6];
AZ_API extern const AzBiquadCoef fCoeff_BPF_48k[6];

/** Limiter reset of both pairs: ring positions 0, accumulators and tails
 *  cleared, hold length from sample_rate (16000 7, 22050/24000 9, 32000 12,
 *  44100/48000 17 frames; unchanged for another rate). The peak rings are
 *  kept: their old entries take part in the first frames' hold.
 *  @param[in,out] inst  instance */
AZ_API void az_limiter_init(AudioZoomInstance *inst);
/** Look-ahead limiter of one block: windowed frames of N samples (hop N/2)
 *  scaled by a peak-held gain and overlap-added; the output is the previous
 *  call's input on the same pair, limited.
 *  @param[in,out] inst   instance: buffers->count = N; cntr limiter state
 *  @param[in,out] left   N samples, x*2^13 (32-bit words)
 *  @param[in,out] right  N samples
 *  @param[in]     pair   0 or 1 (two independent limiter states)
 *  Scaling and overflow: |out| <= 0x0FFFFFFF whatever the input (for
 *              N = 256): when the largest of the last lim_hold_frames frame
 *              peaks exceeds it, the frame is scaled by the Q15 gain
 *              ((2^28 - 1) 2^31 / held peak) >> 16.
 *  Conditions: N even, at most 256. */
AZ_API void tq_limiter_proc(AudioZoomInstance *inst, int32_t *left, int32_t *right, int32_t pair);
/** Windowing with add: outA[i] += 2 ((a[i] window[i]) >> 16), outB from b.
 *  @param[in]     window  n values, Q15
 *  @param[in]     a       n words
 *  @param[in]     b       n words
 *  @param[in,out] outA    n words
 *  @param[in,out] outB    n words
 *  @param[in]     unused  not read
 *  @param[in]     n       a positive multiple of 4
 *  Scaling and overflow: the Q15 product with its lowest bit clear; sums wrap.
 *  Conditions: window 4-byte aligned (read two entries at a time). */
AZ_API void az_Limiter_Windowing_arm(const int16_t *window, const int32_t *a, const int32_t *b,
                                     int32_t *outA, int32_t *outB, int32_t unused, int32_t n);
/** Windowing with store: outA[i] = 2 ((a[i] window[i]) >> 16), outB from b.
 *  Arguments and conditions as az_Limiter_Windowing_arm; outA, outB [out]. */
AZ_API void az_Limiter_Windowing_arm2(const int16_t *window, const int32_t *a, const int32_t *b,
                                      int32_t *outA, int32_t *outB, int32_t unused, int32_t n);
/** Frame gain: a[i] = 2 ((a[i] (gain >> 16)) >> 16), b likewise.
 *  @param[in]     gain    Q31; only its upper half (Q15) is used
 *  @param[in,out] a       n words
 *  @param[in,out] b       n words
 *  @param[in]     unused  not read
 *  @param[in]     n       a positive multiple of 4
 *  Scaling and overflow: the doubling wraps (a = -2^31 with an
 *              upper gain half of -2^15 gives -2^31). */
AZ_API void az_Limiter_Windowing_arm3(int32_t gain, int32_t *a, int32_t *b, int32_t unused,
                                      int32_t n);
/** Per-sample gain smoothing: before each sample the gain moves toward the
 *  target, gain = (coef_target target + coef_prev gain) >> 31 (64-bit sum,
 *  low 32 bits kept), then a[i] = (gain a[i]) >> 31, b likewise.
 *  @param[in,out] a       n words
 *  @param[in,out] b       n words
 *  @param[in]     target  Q31 target gain
 *  @param[in]     gain    Q31 starting gain
 *  @param[in]     n       a positive multiple of 4
 *  @param[in,out] params  [in] coef_target, coef_prev (Q31); [out] gain_out
 *                         (last gain), peak_out (largest output magnitude,
 *                         -2^31 counted as 2^31 - 1; 0 if all outputs are 0)
 *  Scaling and overflow: the gain recursion wraps at 32 bits. */
AZ_API void az_Limiter_Apply_CompGain_arm(int32_t *a, int32_t *b, int32_t target, int32_t gain,
                                          int32_t n, AzCompGainParams *params);

/** Limiter window, Q15: sin^2 rising half, cos^2 falling half. */
AZ_API extern const int16_t az_hann_LIMIT[256];

#ifdef __cplusplus
}
#endif

#endif /* TOVELIN_AUDIOZOOM_H */
