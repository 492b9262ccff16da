// engine.h - internal interface of the stream engine and the block chain.
#ifndef AZ_ENGINE_ENGINE_H
#define AZ_ENGINE_ENGINE_H

#include <cstdint>

#include "tovelin_audiozoom.h"

namespace az {

// Process-wide block work buffers: a full input carry (255) plus the largest
// call (2048) fit in 2304 words. One set per process (see the threading rule).
constexpr int kBlockBufWords = 2304;
extern int32_t blockbuf_left[kBlockBufWords];
extern int32_t blockbuf_right[kBlockBufWords];
extern int32_t blockbuf_cntr[kBlockBufWords];

// The block chain run on every complete block while the channel buffers
// point at it (count = 256), with the call's two zoom gains.
using BlockChainFn = void (*)(AudioZoomInstance *inst, float centre_gain, float ambient_gain);

// The library's block chain: stage driver, then conditioning and mix.
void block_chain(AudioZoomInstance *inst, float centre_gain, float ambient_gain);

// The stream engine with a given block chain (TavoAudioZoom_Exe passes
// block_chain; tests pass stand-ins to observe the framing alone).
void stream_process(AudioZoomInstance *inst, BlockChainFn chain);

// Process-wide centre block written by the centre extraction.
extern int32_t cntr_block[256];

// Block conditioning and zoom mix of one 256-sample block (buffers->count =
// 256): to 16-bit units, 100 Hz high-pass of the three channels, the
// single-precision mix, back to 32-bit, limiter pair 0, headroom
// compensation, to output units. Left and right leave as sign-extended
// 16-bit output samples; the centre leaves at 16-bit units x 8.
void condition_and_mix_block(AudioZoomInstance *inst, float centre_gain, float ambient_gain);

// One output sample of the mix: ambience v x ambient gain + centre c x centre
// gain in single precision, truncated toward zero, saturated to 16 bits.
int32_t mix_sample(int32_t v, int32_t c, float ambient_gain, float centre_gain);

// The mix of n samples in 16-bit units, in place: left[i] =
// mix_sample(left[i], cntr[i]), right[i] likewise; cntr is not changed.
void mix_block(int32_t *left, int32_t *right, const int32_t *cntr, int32_t n, float centre_gain,
               float ambient_gain);

}  // namespace az

#endif
