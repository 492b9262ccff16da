/*
 * tovelin_audiozoom.h - public interface of lib_Tovelin_AudioZoom_v102.so
 *
 * A bit-exact fixed-point stereo audio-zoom effect. The host hands interleaved
 * stereo signed 16-bit PCM (left first) to a processing call and receives the
 * same number of frames back. Zoom positions up to 1.0 pass the audio through
 * untouched; above 1.0 the common (centre) component is raised and the
 * ambience lowered, and the stream is delayed by exactly 768 frames.
 *
 * Two host layers exist: the instance layer (Orvalis_AudioZoom_*) with an
 * explicit handle, and the wrapper layer (Tovelin_AudioZoom_wrapper_*) with
 * one process-wide instance, the only way to set zoom_max.
 *
 * Threads: no call takes a lock. Several buffers and the high-pass filter
 * memories (iir32str) are process-wide, so only one instance may be inside a
 * processing call at any time in a process, and instances processed one
 * after another share the high-pass filter memories.
 *
 * Number formats: "Q31" words carry value / 2^31, "Q15" value / 2^15,
 * "Q30" (filter coefficients) value / 2^30. Right shifts are arithmetic
 * (round toward minus infinity); sums on the sample path wrap at 32 bits.
 *
 * Besides the host calls every processing stage and kernel is exported under
 * its own name. Kernels check nothing: the preconditions given here are the
 * caller's to respect.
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

/** Sampling rate in Hz that a rate code selects: 1 44100, 2 32000, 3 24000,
 *  4 22050, 5 16000, any other code (0 by convention) 48000. */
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

/** The rate code 0..5 that selects rate_hz (0 for 48000), or -1 for a rate
 *  no code selects. */
AZ_INLINE int32_t az_rate_code(int32_t rate_hz) {
    for (int32_t code = 0; code <= 5; ++code) {
        if (az_rate_hz(code) == rate_hz) return code;
    }
    return -1;
}

/** 1 if a processing call at this zoom position passes the audio through
 *  untouched and without delay: every position up to and including 1.0, and
 *  -infinity. 0 above 1.0 and for a NaN (which is processed). */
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
    int32_t coef_target; /* Q31 weight of the target gain */
    int32_t coef_prev;   /* Q31 weight of the previous gain */
    int32_t reserved0;   /* neither read nor written */
    int32_t reserved1;   /* neither read nor written */
    int32_t gain_out;    /* written: last gain, Q31 */
    int32_t peak_out;    /* written: largest output magnitude */
} AzCompGainParams;

/* ------------------------------------------------------------------------ */
/* Host interface: instance layer.                                          */
/* ------------------------------------------------------------------------ */

/** Creates a zeroed instance with its channel buffers (five allocations).
 *  Returns null, with nothing leaked, when memory cannot be obtained. The
 *  instance must be configured with Orvalis_AudioZoom_SamplingRateConfig
 *  before processing; zoom_max stays 0.0. */
AZ_API AudioZoomInstance *Orvalis_AudioZoom_Init(void);

/** Selects the rate by code (1 44100, 2 32000, 3 24000, 4 22050, 5 16000,
 *  any other 48000 Hz), runs every stage set-up and restarts the stream with
 *  256 zero frames pending. Returns 0 (AZ_ERR_RATE in theory only), or
 *  AZ_ERR_NO_INSTANCE for a null instance. */
AZ_API int32_t Orvalis_AudioZoom_SamplingRateConfig(AudioZoomInstance *inst, int32_t code);

/** Stores the zoom position, used from the next processing call. Returns
 *  AZ_ZOOM_BELOW_ONE below 1.0 (stored all the same), 0 otherwise (NaN
 *  included), AZ_ERR_NO_INSTANCE for a null instance. */
AZ_API int32_t Orvalis_AudioZoom_ZoomPosConfig(AudioZoomInstance *inst, float zoom);

/** Processes count / 2 interleaved stereo frames from src into dst (dst may
 *  equal src). count is the number of 16-bit values; an odd final value is
 *  neither read nor written; a count below 2 writes nothing. Counts above
 *  4096 are processed in consecutive chunks of 2048 frames. Returns 0, or
 *  AZ_ERR_NO_INSTANCE (nothing touched) for a null instance, src or dst. */
AZ_API int32_t Orvalis_AudioZoom_Exe(AudioZoomInstance *inst, const int16_t *src, int16_t *dst,
                                     int32_t count);

/** Releases an instance and its buffers. A null instance is a no-op. */
AZ_API void Orvalis_AudioZoom_DeInit(AudioZoomInstance *inst);

/* ------------------------------------------------------------------------ */
/* Host interface: wrapper layer (one process-wide instance).               */
/* ------------------------------------------------------------------------ */

/** Creates the wrapper instance with zoom_max, configures the rate code and
 *  sets the zoom to -1.0 (pass-through). Returns AZ_ZOOM_BELOW_ONE on
 *  success, AZ_ERR_NO_MEMORY if no memory (previous instance kept). A live
 *  previous wrapper instance is released first. zoom_max must not be 1.1. */
AZ_API int32_t Tovelin_AudioZoom_wrapper_Init(int32_t code, float zoom_max);

/** Orvalis_AudioZoom_ZoomPosConfig on the wrapper instance. */
AZ_API int32_t Tovelin_AudioZoom_wrapper_SetPar(float zoom);

/** Orvalis_AudioZoom_Exe on the wrapper instance. Note the order: dst first. */
AZ_API int32_t Tovelin_AudioZoom_wrapper_Exe(int16_t *dst, const int16_t *src, int32_t count);

/** Releases the wrapper instance and clears the slot; a no-op without one. */
AZ_API void Tovelin_AudioZoom_wrapper_DeInit(void);

/** Returns AZ_VERSION (2). */
AZ_API int32_t obx_az_check_version(void);

/* ------------------------------------------------------------------------ */
/* Engine stages.                                                           */
/* ------------------------------------------------------------------------ */

/** Stream engine: regroups buffers->count frames of left/right (Q31 samples,
 *  host value x 65536) into 256-sample blocks, runs the block chain, and
 *  answers with as many frames (sign-extended 16-bit values) from the FIFO.
 *  Precondition: configured instance, 0 <= count <= 2048. */
AZ_API void TavoAudioZoom_Exe(AudioZoomInstance *inst);

/** Centre gain for zoom b given zoom_max a: (2.9 b + 1.1 a - 4.4)/(a - 1.1),
 *  evaluated step by step in single precision. Unclamped. */
AZ_API float getCenterGain(float zoom_max, float zoom);
/** Ambient gain (a - b)/(a - 1.1), step by step in single precision. */
AZ_API float getAmbientGain(float zoom_max, float zoom);

/** Block-chain entry: headroom (/8) and centre extraction when zoom_active. */
AZ_API void AudioZoom_proc(AudioZoomInstance *inst);
/** Centre extraction, 256-sample delay of left/right and centre subtraction. */
AZ_API void audio_zoom_proc(AudioZoomInstance *inst);
/** Delay index 0; both delay rings cleared. */
AZ_API void az_doDelay_init(AudioZoomInstance *inst);
/** Swaps count samples of x (and of y in mode 1) through 256-word rings at
 *  idx; returns the new index. The delay is 256 samples. */
AZ_API int32_t az_Delay_frame_proc(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y,
                                   int32_t idx, int32_t count, int32_t mode);
/** dst[i] = src[i] >> 16 (arithmetic), n >= 1. */
AZ_API void Orvalis_sh16bitright(int32_t *dst, const int32_t *src, int32_t n);
/** dst[i] = src[i] << 16 (upper bits lost), n >= 1. */
AZ_API void Orvalis_sh16bitleft(int32_t *dst, const int32_t *src, int32_t n);

/** Level tables (exported data, read by no operation). */
AZ_API extern const float level_cnt_table[30]; /* 1.1, 1.2, ... 4.0 */
AZ_API extern const float level_amb_table[30]; /* 1.0, 0.96, ... 0.0 */
AZ_API extern int32_t level_enf_table[30];     /* writable, zero at load */

/* ------------------------------------------------------------------------ */
/* Spectral kernels.                                                        */
/* ------------------------------------------------------------------------ */

/** Forward radix-2 DIT transform of n points in place (n a power of two,
 *  <= 512), natural-order input, bit-reversed output, no scaling. Twiddle
 *  products: 32x16 in 64 bits, >> 15. n <= 1 returns at once. */
AZ_API void az_fft_radix2_dit_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Inverse radix-2 DIF transform, bit-reversed input, natural output, no 1/n. */
AZ_API void az_ifft_radix2_dif_sp(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Bit-reversal permutation of n elements (n <= 2 returns); table not read. */
AZ_API void az_bit_rev(ComplexQ31 *buf, int32_t n, const int32_t *table);
/** Forward transform with twiddle terms 2*(hi16 products); n >= 32. */
AZ_API void az_fft_radix2_dit_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** Inverse transform of 512 points (n ignored), twiddle terms as above. */
AZ_API void az_ifft_radix2_dif_sp_arm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle);
/** 512-point bit reversal by the 240 swaps of az_bit_rev_table. */
AZ_API void az_bit_rev_arm(ComplexQ31 *buf);

/** Splits the 512-bin spectrum of left + j right in Z into the left (Z) and
 *  right (Y) spectra; halving truncates toward zero. */
AZ_API void az_doubleDFT(ComplexQ31 *Z, ComplexQ31 *Y);
/** Merges real-signal spectra Z and Y (bins 0..256) into Z + jY. */
AZ_API void az_doubleIDFT(ComplexQ31 *Z, const ComplexQ31 *Y);
/** As az_doubleDFT, halving by arithmetic shift (one lower on negative odd). */
AZ_API void az_doubleDFT_arm(ComplexQ31 *Z, ComplexQ31 *Y);
/** Identical results to az_doubleIDFT. */
AZ_API void az_doubleIDFT_arm(ComplexQ31 *Z, const ComplexQ31 *Y);

/** Centre frame: windows the current block into the 512-point frame,
 *  transforms, splits, separates and synthesises the centre block of the
 *  previous input block into out[256]. */
AZ_API void az_mkcntr_proc(AudioZoomInstance *inst, int32_t *out);
/** Separation set-up and overlap-history clearing. */
AZ_API void az_mkcntr_init(AudioZoomInstance *inst);
/** az_mkcntr_init, then clears cpxbuf_left and cpxbuf_right. */
AZ_API void az_depth_init(AudioZoomInstance *inst);
/** dst[i] = (left[i] * win[i]) >> 37 (re) and from right[i] (im), i < 256. */
AZ_API void az_fill_cpxbuf(const int32_t *left, const int32_t *right, ComplexQ31 *dst,
                           const int32_t *win);
/** For each array: bins 0..256 >> 3, bins 257..511 = conj of bins 255..1. */
AZ_API void az_get_cpx_conj(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
/** As az_get_cpx_conj on s1, and on s2 unless it is null. */
AZ_API void az_get_cpx_conj2(ComplexQ31 *s1, ComplexQ31 *s2);
/** Clears overlab_hist. */
AZ_API void az_overlabadd_init(AzCntrState *st);
/** outA[i] = histA[i] + (win[i]*spec[i].re >> 31); histA[i] = win[256+i] *
 *  spec[256+i].re >> 31; the same for outB/histB from .im when outB != 0. */
AZ_API void az_overlabadd(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                          const ComplexQ31 *spec, const int32_t *win);
/** az_fill_cpxbuf with the window's upper 16 bits and a shift of 32..63. */
AZ_API void az_fill_cpxbuf_16bit_arm(const int32_t *left, const int32_t *right, ComplexQ31 *dst,
                                     const int32_t *win, int32_t shift);
/** Identical results to az_get_cpx_conj. */
AZ_API void az_get_cpx_conj_arm(ComplexQ31 *s1, ComplexQ31 *s2, ComplexQ31 *s3);
/** az_overlabadd with a Q15 window; products 2*((y*w) >> 16). */
AZ_API void az_overlabadd_16bit_asm(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                                    const ComplexQ31 *spec, const int16_t *win);
/** az_overlabadd with the window's upper 16 bits; products 2*((y*(w>>16)) >> 16). */
AZ_API void az_overlabadd_asm3(int32_t *outA, int32_t *outB, int32_t *histA, int32_t *histB,
                               const ComplexQ31 *spec, const int32_t *win);

/** 256 twiddles, Q15 (x 32767), in bit-reversed order. */
AZ_API extern const ComplexQ15 az_fft_radix2_sp_twiddle_512[256];
/** 240 index pairs (i, j = rev9(i) > i) as 480 words. */
AZ_API extern const int32_t az_bit_rev_table[480];
/** Sine window, Q31: 2^31 sin((pi n + 1)/512). */
AZ_API extern const int32_t az_sinTab[512];

/* ------------------------------------------------------------------------ */
/* Direct/ambient separation.                                               */
/* ------------------------------------------------------------------------ */

/** Stores the seven table pointers in inst->tables. */
AZ_API void az_Table_init(AudioZoomInstance *inst);
/** Chooses 37 bands (az_sfERB32k) for 16000/22050/24000/32000 Hz, else 38
 *  (az_sfERB48k); clears the four averages of st. */
AZ_API void az_direct_ambient_seperation_init(int32_t rate, int32_t *band_count,
                                              const int32_t **band_edges, AzCntrState *st,
                                              const AzTableSet *tables);
/** Table-driven square root of a Q31 value 0..0x7FFFFFFF; result Q31. */
AZ_API int32_t az_fsqrt(int32_t x, const int32_t *table);
/** Per-frame centre spectrum (bins 0..256 of cpxbuf_cntr) from the left and
 *  right spectra; scale is not read (out_scale is). */
AZ_API void az_direct_ambient_seperation_proc(AzCntrState *st, const AzTableSet *tables,
                                              int32_t scale);
/** Second form with a Q31 level balance over bands 0..34; no gain floor.
 *  Returns band_count (>= 35). */
AZ_API int32_t az_direct_ambient_seperation_proc_arm(
    ComplexQ31 *cntr, const ComplexQ31 *left, const ComplexQ31 *right, const int32_t *edges,
    int64_t *avg_pow_left, int64_t *avg_pow_right, int64_t *avg_cross_re, int64_t *avg_cross_im,
    int32_t band_count, int32_t *balance, const int32_t *sqrt_tab, const int32_t *scale);
/** Writes n bins (one if n <= 0): dst = 2*(((gain*(l+r)) >> 32) * scale >> 32). */
AZ_API void az_Write_cpxC_DAS_arm(int32_t n, ComplexQ31 *dst, const ComplexQ31 *left,
                                  const ComplexQ31 *right, int32_t gain, int32_t scale);

/** Band-edge tables (bin indices, ending at 257). */
AZ_API extern const int32_t az_sfERB48k[39];
AZ_API extern const int32_t az_sfERB44k[39];
AZ_API extern const int32_t az_sfERB32k[38];

/* ------------------------------------------------------------------------ */
/* Output conditioning.                                                     */
/* ------------------------------------------------------------------------ */

/** left/right samples 0..2m-1 (m = count/2) >> 3, in place. */
AZ_API void az_apply_headroom(AudioZoomInstance *inst);
/** left/right/cntr samples 0..2m-1 << 3, unsaturated. */
AZ_API void az_cmpns_headroom(AudioZoomInstance *inst);
/** left/right >> shift; m must be a positive multiple of 8, shift 0..31. */
AZ_API void az_apply_headroom_arm(AudioZoomInstance *inst, int32_t shift);
/** left/right << shift; m must be a positive multiple of 8, shift 0..31. */
AZ_API void az_cmpns_headroom_arm(AudioZoomInstance *inst, int32_t shift);
/** Biquad on n >= 1 16-bit samples held in 32-bit words, in place; Q30
 *  coefficients, 64-bit accumulator with fraction saving; output saturated
 *  to 16 bits, recursion unsaturated. */
AZ_API void Tavo_BQ_narrow_sh2sh(int32_t *samples, int32_t n, const AzBiquadCoef *coef,
                                 AzBiquadState *state);

/** Process-wide filter memories: records 0, 7, 14 are the high-passes of
 *  left, right and centre. Zero at load, never reset. */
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

/** Limiter reset: positions, accumulators, tails; hold length by rate. The
 *  peak rings survive. */
AZ_API void az_limiter_init(AudioZoomInstance *inst);
/** Look-ahead limiter of one block (N = buffers->count, even, <= 256) on
 *  pair 0 or 1; output is the previous call's input, |out| <= 0x0FFFFFFF. */
AZ_API void tq_limiter_proc(AudioZoomInstance *inst, int32_t *left, int32_t *right, int32_t pair);
/** outA[i] += 2*((a[i]*window[i]) >> 16), same for B; n a positive multiple
 *  of 4, window 4-byte aligned. */
AZ_API void az_Limiter_Windowing_arm(const int16_t *window, const int32_t *a, const int32_t *b,
                                     int32_t *outA, int32_t *outB, int32_t unused, int32_t n);
/** outA[i] = 2*((a[i]*window[i]) >> 16), same for B. */
AZ_API void az_Limiter_Windowing_arm2(const int16_t *window, const int32_t *a, const int32_t *b,
                                      int32_t *outA, int32_t *outB, int32_t unused, int32_t n);
/** a[i] = 2*((a[i]*(gain >> 16)) >> 16), same for b. */
AZ_API void az_Limiter_Windowing_arm3(int32_t gain, int32_t *a, int32_t *b, int32_t unused,
                                      int32_t n);
/** Per-sample first-order gain toward target, applied to a and b. */
AZ_API void az_Limiter_Apply_CompGain_arm(int32_t *a, int32_t *b, int32_t target, int32_t gain,
                                          int32_t n, AzCompGainParams *params);

/** Limiter window, Q15: sin^2 rising half, cos^2 falling half. */
AZ_API extern const int16_t az_hann_LIMIT[256];

#ifdef __cplusplus
}
#endif

#endif /* TOVELIN_AUDIOZOOM_H */
