// engine.h - internal interface of the stream engine and the block chain.
#ifndef AZ_ENGINE_ENGINE_H
#define AZ_ENGINE_ENGINE_H

#include <cstdint>

#include "tovelin_audiozoom.h"

namespace az {

// Samples per channel of one block of the chain.
constexpr int32_t kBlock = 256;

// Words of each block work buffer: a full input carry (255) plus the
// largest call (2048) fit in 2304.
constexpr int kBlockBufWords = 2304;

// The records of iir32str that hold the 100 Hz high-passes of left, right
// and the centre channel.
constexpr int kHighpassLeft = 0;
constexpr int kHighpassRight = 7;
constexpr int kHighpassCentre = 14;

// Where the working state of the stream engine and the block chain lives
// that is not in the instance record: the block work buffers (kBlockBufWords
// words each; they hold the complete blocks of one call while the chain runs
// on them in place), the centre block the centre synthesis writes (kBlock
// words) and the high-pass sections of left, right and centre. Nothing of it
// carries over between calls but the high-pass memories. One context may be
// inside one processing call at a time; calls with different contexts are
// independent.
struct WorkContext {
    int32_t *block_left;
    int32_t *block_right;
    int32_t *block_cntr;
    int32_t *cntr_block;
    AzBiquadState *highpass[3];  // left, right, centre
};

// The process-wide context the exported entry points use: the library's one
// set of block buffers and centre block, and iir32str records
// kHighpassLeft, kHighpassRight and kHighpassCentre.
extern const WorkContext process_context;

// The block chain run on every complete block: 256 samples of left, right
// and the centre channel, in place, with the call's two zoom gains.
using BlockChainFn = void (*)(AudioZoomInstance *inst, const WorkContext &ctx, int32_t *left, int32_t *right,
                              int32_t *cntr, float centre_gain, float ambient_gain);

// The library's block chain (block_chain.cpp). Left and right enter at host
// value x 65536 and leave as sign-extended 16-bit output samples; the centre
// leaves at 16-bit units x 8. The centre block and the high-pass sections
// are ctx's.
void block_chain(AudioZoomInstance *inst, const WorkContext &ctx, int32_t *left, int32_t *right, int32_t *cntr,
                 float centre_gain, float ambient_gain);

// The stream engine with a given block chain (TavoAudioZoom_Exe passes
// block_chain; tests pass stand-ins to observe the framing alone), on the
// block buffers of ctx. Reads and answers inst->buffers (count frames);
// never re-points them.
void stream_process(AudioZoomInstance *inst, const WorkContext &ctx, BlockChainFn chain);

// az_Delay_frame_proc: swaps count samples of x (and of y in mode 1)
// through the 256-word rings at idx; returns the new index.
int32_t delay_frame(int32_t *x, int32_t *y, int32_t *ring_x, int32_t *ring_y, int32_t idx, int32_t count,
                    int32_t mode);

// Centre gain and ambient gain of getCenterGain / getAmbientGain.
float centre_gain(float zoom_max, float zoom);
float ambient_gain(float zoom_max, float zoom);

// One output sample of the mix: ambience v x ambient gain + centre c x centre
// gain in single precision, truncated toward zero, saturated to 16 bits.
int32_t mix_sample(int32_t v, int32_t c, float ambient_gain, float centre_gain);


}  // namespace az

#endif
