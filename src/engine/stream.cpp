// stream.cpp - the stream engine: host buffers of any length to 256-sample
// blocks and back, through an input carry and an output FIFO.
//
// Latency: 256 samples. The FIFO starts with 256 zero samples and every call
// is answered with exactly as many samples as it brought, so the invariant
// in_fill + out_pending = 256 holds at every call boundary.
#include <cstring>

#include "engine/engine.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

// The process-wide working state (see the threading rule of the public
// header); iir32str is defined with the biquad.
int32_t blockbuf_left[kBlockBufWords];
int32_t blockbuf_right[kBlockBufWords];
int32_t blockbuf_cntr[kBlockBufWords];
int32_t cntr_block[kBlock];

void copy_words(int32_t *dst, const int32_t *src, int32_t n) {
    if (n > 0) std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(int32_t));
}

}  // namespace

const WorkContext process_context = {blockbuf_left,
                                     blockbuf_right,
                                     blockbuf_cntr,
                                     cntr_block,
                                     {&iir32str[kHighpassLeft], &iir32str[kHighpassRight], &iir32str[kHighpassCentre]}};

void stream_process(AudioZoomInstance *inst, const WorkContext &ctx, BlockChainFn chain) {
    AzChannelBuffers *b = inst->buffers;
    int32_t *const left = b->left;
    int32_t *const right = b->right;
    int32_t *const cntr = b->cntr;
    const int32_t n = b->count;

    const float cg = centre_gain(inst->zoom_max, inst->zoom_pos);
    const float ag = ambient_gain(inst->zoom_max, inst->zoom_pos);

    const int32_t F = inst->in_fill;
    const int32_t O = inst->out_pending;
    int32_t *const block_left = ctx.block_left;
    int32_t *const block_right = ctx.block_right;
    int32_t *const block_cntr = ctx.block_cntr;

    if (F + n <= 255) {
        // Case A: no block completes; append, answer from the FIFO.
        copy_words(inst->in_carry_left + F, left, n);
        copy_words(inst->in_carry_right + F, right, n);
        inst->in_fill = F + n;
        copy_words(left, inst->out_carry_left + (256 - O), n);
        copy_words(right, inst->out_carry_right + (256 - O), n);
        inst->out_pending = O - n;
        return;
    }

    // Case B: at least one block completes.
    const int32_t T = F + n;
    const int32_t B = T & ~255;
    const int32_t m = B - F;
    copy_words(block_left, inst->in_carry_left, F);
    copy_words(block_right, inst->in_carry_right, F);
    copy_words(block_left + F, left, m);
    copy_words(block_right + F, right, m);
    inst->in_fill = n - m;
    copy_words(inst->in_carry_left, left + m, n - m);
    copy_words(inst->in_carry_right, right + m, n - m);

    for (int32_t j = 0; j <= B - kBlock; j += kBlock)
        chain(inst, ctx, block_left + j, block_right + j, block_cntr + j, cg, ag);

    // Answer: the O pending samples first, then the oldest of this call's
    // blocks (n >= O by the invariant).
    copy_words(left, inst->out_carry_left + (256 - O), O);
    copy_words(right, inst->out_carry_right + (256 - O), O);
    copy_words(cntr, inst->out_carry_cntr + (256 - O), O);
    copy_words(left + O, block_left, n - O);
    copy_words(right + O, block_right, n - O);
    copy_words(cntr + O, block_cntr, n - O);

    // Refill the FIFO with the rest of the blocks, right-aligned.
    const int32_t O2 = B - (n - O);
    inst->out_pending = O2;
    copy_words(inst->out_carry_left + (256 - O2), block_left + (n - O), O2);
    copy_words(inst->out_carry_right + (256 - O2), block_right + (n - O), O2);
    copy_words(inst->out_carry_cntr + (256 - O2), block_cntr + (n - O), O2);
}

}  // namespace az

extern "C" void TavoAudioZoom_Exe(AudioZoomInstance *inst) {
    az::stream_process(inst, az::process_context, &az::block_chain);
}
