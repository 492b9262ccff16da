// Every fast form of every tier this CPU runs against the portable kernel,
// bit for bit, the way checkasm checks optimised functions: for each kernel
// of the list (kernels.h) a case below calls both forms on the same random
// and extreme words, over the lengths and arguments the kernel accepts, and
// compares every output word and every state word. Each fast form is called
// through the checked-call trampoline (checked_call.h), so a form that
// leaves a callee-saved register or the stack pointer changed fails here
// even where its outputs are right; on ARMv5TE every assembly entry is
// checked so on each call, and must have been called.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "checked_call/checked_call.h"
#include "engine/engine.h"
#include "fast_forms.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"
#if defined(AZ_CHECKED_ASM_ENTRIES)
#include "engine/mix_exact.h"
#include "separation/separation_frame.h"
#endif

namespace {

using aztest::checked;
using aztest::Rng;

// Random words, a quarter of them extremes, all shifted right by shift so
// that sums and products wrap often (shift 0) or seldom.
void fill_words(Rng &rng, int32_t *w, std::size_t n, int shift) {
    // 0x0FFFFFFF and 0xF0000000 are 2^28 - 1 and -2^28, the ends of the range in which the top
    // four bits of a word are all copies of its sign. They hit code that tests for headroom, where
    // the limits of int32_t hit wrap-around.
    constexpr int32_t kExtremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                     0, -1, 1, 0x10000, -0x10000, 0x0FFFFFFF, static_cast<int32_t>(0xF0000000)};
    for (std::size_t i = 0; i < n; ++i) {
        // The extremes are shifted too, so one range holds for the whole array: at shift 16 the
        // minimum becomes -32768 and the maximum 32767, while -1 stays -1 at any count.
        w[i] = (rng.below(4) == 0 ? kExtremes[rng.below(std::size(kExtremes))] : rng.i32()) >> shift;
    }
}

// Advances rng, so a second call gives other words. The cases therefore draw an input once for the
// portable side and copy it for the fast side.
std::vector<int32_t> words(Rng &rng, std::size_t n, int shift) {
    std::vector<int32_t> v(n);
    fill_words(rng, v.data(), n, shift);
    return v;
}

// Fills the array as 2 * n plain words, which relies on ComplexQ31 being two adjacent int32_t. The
// real and imaginary parts are drawn separately, so an extreme in one can meet a small value in
// the other.
std::vector<ComplexQ31> spectrum(Rng &rng, std::size_t n, int shift) {
    std::vector<ComplexQ31> v(n);
    fill_words(rng, reinterpret_cast<int32_t *>(v.data()), 2 * n, shift);
    return v;
}

// Shift 0 comes up in about 7 calls of 18: a third of them directly, plus a twelfth of the other
// two thirds. The rest spread over 1 to 11.
int shift_of(Rng &rng) { return rng.below(3) == 0 ? 0 : static_cast<int>(rng.below(12)); }

// One instance per side, configured for a rate, for the kernels that work
// on the instance's state.
struct Twins {
    // Separate instances, because these kernels carry state from call to call: each side must go
    // on from what its own form left, so an early difference is not overwritten by the other side.
    aztest::InstancePtr port = aztest::make_instance(), fast = aztest::make_instance();
    explicit Twins(int32_t code) {
        Orvalis_AudioZoom_SamplingRateConfig(port.get(), code);
        Orvalis_AudioZoom_SamplingRateConfig(fast.get(), code);
    }
    // Compares bytes of cntr only. This covers history that has not reached an output yet, and
    // leaves out the buffers pointer, which differs between two instances.
    bool same_state() const { return std::memcmp(&port->cntr, &fast->cntr, sizeof(AzCntrState)) == 0; }
};

using Forms = AzFastForms;

// --- One case per kernel of AZ_KERNELS -------------------------------------

void check_fill(const Forms &p, const Forms &f, Rng &rng) {
    // Left and right share one shift, so a round is loud or quiet as a whole. The window words
    // keep their full range in each round.
    for (int round = 0; round < 8; ++round) {
        const int s = shift_of(rng);
        const auto l = words(rng, 256, s), r = words(rng, 256, s), win = words(rng, 256, 0);
        std::vector<ComplexQ31> want(256), got(256);
        p.fill(l.data(), r.data(), want.data(), win.data());
        checked(f.fill, l.data(), r.data(), got.data(), win.data());
        ASSERT_EQ(want, got) << "round " << round;
    }
}

// A 512-point buffer at an address 4 mod 8: the ARMv5TE transforms pair
// stages by LDRD/STRD only on 8-byte aligned buffers and run them one by one
// otherwise.
struct OddBuffer {
    // The 64-bit member puts pad at offset 8 and v at offset 12, which is 4 mod 8 as long as the
    // object itself starts on an 8-byte boundary.
    int64_t align;
    int32_t pad;
    ComplexQ31 v[512];
};
// Guards the layout: if ComplexQ31 gained 8-byte alignment, v would move to offset 16 and the
// misaligned rounds would silently test the aligned path again.
static_assert(offsetof(OddBuffer, v) % 8 == 4);

void check_fft(const Forms &p, const Forms &f, Rng &rng, bool inverse) {
    const auto odd = std::make_unique<OddBuffer>();
    // Starts at the degenerate length 1. The twiddle table is the 512-point one at every length,
    // so the forms must derive their stride through it from n.
    for (int32_t n = 1; n <= 512; n *= 2) {
        for (int round = 0; round < 5; ++round) {
            // Rounds 0 to 2 run at each length on the vector's own storage; rounds 3 and 4 exist
            // only for n = 512 and use the odd buffer.
            if (n < 512 && round >= 3) break;
            // The array has 512 points even for a short transform, and all of them are compared
            // below, so a form that writes beyond n is caught.
            auto want = spectrum(rng, 512, shift_of(rng)), got = want;
            ComplexQ31 *buf = got.data();
            // std::copy returns the end of what it wrote; stepping back 512 elements gives odd->v,
            // where the fast form then works in place.
            if (round >= 3) buf = std::copy(got.begin(), got.end(), odd->v) - 512;
            if (inverse) {
                p.fft_inverse(want.data(), n, az_fft_radix2_sp_twiddle_512);
                checked(f.fft_inverse, buf, n, az_fft_radix2_sp_twiddle_512);
            } else {
                p.fft_forward(want.data(), n, az_fft_radix2_sp_twiddle_512);
                checked(f.fft_forward, buf, n, az_fft_radix2_sp_twiddle_512);
            }
            // Brings the result back from the odd buffer, so that one comparison serves both
            // placements.
            std::copy(buf, buf + 512, got.begin());
            ASSERT_EQ(want, got) << "n " << n << (buf == odd->v ? " at 4 mod 8" : "");
        }
    }
}
void check_fft_forward(const Forms &p, const Forms &f, Rng &rng) { check_fft(p, f, rng, false); }
void check_fft_inverse(const Forms &p, const Forms &f, Rng &rng) { check_fft(p, f, rng, true); }

// Moves whole elements and does no arithmetic, so full-range words are enough and no shift is
// drawn. Comparing all 512 points for a short n also shows a swap that strays past the length.
void check_bit_reverse(const Forms &p, const Forms &f, Rng &rng) {
    for (int32_t n = 1; n <= 512; n *= 2) {
        auto want = spectrum(rng, 512, 0), got = want;
        p.bit_reverse(want.data(), n, az_bit_rev_table);
        checked(f.bit_reverse, got.data(), n, az_bit_rev_table);
        ASSERT_EQ(want, got) << "n " << n;
    }
}

// The second array starts with random words on both sides, not zeros, so an element that one form
// writes and the other leaves alone shows up. The first is compared as well, in case a form
// changes its input.
void check_split(const Forms &p, const Forms &f, Rng &rng) {
    for (int round = 0; round < 8; ++round) {
        auto wz = spectrum(rng, 512, shift_of(rng)), wy = spectrum(rng, 512, 0), gz = wz, gy = wy;
        p.split(wz.data(), wy.data());
        checked(f.split, gz.data(), gy.data());
        ASSERT_EQ(wz, gz) << "round " << round;
        ASSERT_EQ(wy, gy) << "round " << round;
    }
}

// Any of the three arrays may be changed by the kernel, so each is copied before the call and
// compared after it.
void check_cpx_conj(const Forms &p, const Forms &f, Rng &rng) {
    for (int round = 0; round < 8; ++round) {
        const int s = shift_of(rng);
        auto w1 = spectrum(rng, 512, s), w2 = spectrum(rng, 512, s), w3 = spectrum(rng, 512, s);
        auto g1 = w1, g2 = w2, g3 = w3;
        p.cpx_conj(w1.data(), w2.data(), w3.data());
        checked(f.cpx_conj, g1.data(), g2.data(), g3.data());
        ASSERT_EQ(w1, g1);
        ASSERT_EQ(w2, g2);
        ASSERT_EQ(w3, g3);
    }
}

void check_overlap_add(const Forms &p, const Forms &f, Rng &rng) {
    for (int round = 0; round < 8; ++round) {
        // Even rounds pass null for the second output and its companion array, odd rounds pass
        // both, since the kernel accepts one or two channels. In even rounds wb and whb are out of
        // the kernel's reach and their comparisons hold by themselves.
        const bool two = round % 2 == 1;
        const auto frame = spectrum(rng, 512, shift_of(rng));
        const auto win = words(rng, 512, 0);
        auto wa = words(rng, 256, 0), wb = wa, wha = words(rng, 256, 0), whb = words(rng, 256, 0);
        auto ga = wa, gb = wb, gha = wha, ghb = whb;
        p.overlap_add(wa.data(), two ? wb.data() : nullptr, wha.data(), two ? whb.data() : nullptr, frame.data(),
                      win.data());
        checked(f.overlap_add, ga.data(), two ? gb.data() : nullptr, gha.data(), two ? ghb.data() : nullptr,
                frame.data(), win.data());
        ASSERT_EQ(wa, ga);
        ASSERT_EQ(wb, gb);
        ASSERT_EQ(wha, gha);
        ASSERT_EQ(whb, ghb);
    }
}

void check_separation(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t code : {0, 3, 5}) {
        Twins t(code);
        // Only the two spectra and out_scale are renewed per frame; the rest of cntr carries over.
        // A wrong word in a running average can thus surface in a later frame, although same_state
        // normally finds it in the frame where it arises.
        for (int frame = 0; frame < 6; ++frame) {
            const int s = frame < 2 ? 0 : shift_of(rng);
            fill_words(rng, reinterpret_cast<int32_t *>(t.port->cntr.cpxbuf_left), 1024, s);
            fill_words(rng, reinterpret_cast<int32_t *>(t.port->cntr.cpxbuf_right), 1024, s);
            // Frame 0 combines the largest scale with unshifted spectra, the strongest case for
            // overflow. Later frames take any word, negative ones included.
            t.port->cntr.out_scale = frame == 0 ? std::numeric_limits<int32_t>::max() : rng.i32();
            // The fast side gets a copy instead of its own draw, which would differ.
            std::memcpy(t.fast->cntr.cpxbuf_left, t.port->cntr.cpxbuf_left, sizeof t.port->cntr.cpxbuf_left);
            std::memcpy(t.fast->cntr.cpxbuf_right, t.port->cntr.cpxbuf_right, sizeof t.port->cntr.cpxbuf_right);
            t.fast->cntr.out_scale = t.port->cntr.out_scale;
            p.separation(&t.port->cntr, &t.port->tables);
            checked(f.separation, &t.fast->cntr, &t.fast->tables);
            ASSERT_TRUE(t.same_state()) << "rate code " << code << " frame " << frame;
        }
    }
}

void check_highpass3(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : {1, 2, 3, 7, 8, 64, 255, 256}) {
        AzBiquadState ws[3], gs[3];
        // Counts the three records in words and shifts by 16, so the starting memories hold 16-bit
        // values like the samples below.
        fill_words(rng, reinterpret_cast<int32_t *>(ws), 3 * (sizeof(AzBiquadState) / sizeof(int32_t)), 16);
        std::memcpy(gs, ws, sizeof ws);
        AzBiquadCoef coef;
        // Shift 1 keeps the random coefficients within -2^30 to 2^30 - 1. They need not form a
        // stable filter, as only equality of the two forms matters.
        fill_words(rng, reinterpret_cast<int32_t *>(&coef), sizeof(coef) / sizeof(int32_t), 1);
        // The full block uses a real coefficient set in place of the random one. The random words
        // are still drawn, so the sequence of rng is the same either way.
        if (n == 256) coef = fCoeff_HPF_48k;
        std::vector<int32_t> wc[3], gc[3];
        for (int c = 0; c < 3; ++c) {
            wc[c] = words(rng, static_cast<std::size_t>(n), 16);  // 16-bit values
            gc[c] = wc[c];
        }
        int32_t *const wch[3] = {wc[0].data(), wc[1].data(), wc[2].data()};
        int32_t *const gch[3] = {gc[0].data(), gc[1].data(), gc[2].data()};
        AzBiquadState *const wst[3] = {&ws[0], &ws[1], &ws[2]}, *const gst[3] = {&gs[0], &gs[1], &gs[2]};
        p.highpass3(wch, n, &coef, wst);
        checked(f.highpass3, gch, n, &coef, gst);
        for (int c = 0; c < 3; ++c) ASSERT_EQ(wc[c], gc[c]) << "n " << n;
        ASSERT_EQ(0, std::memcmp(ws, gs, sizeof ws)) << "n " << n;
    }
}

// Both mixes take 16-bit values only here, the bounded form's
// precondition; the last rounds take gains next to 256 (where the ARMv5TE
// bound falls back on the block's magnitudes) and tiny and negative ones.
void check_mix(const Forms &p, const Forms &f, Rng &rng, az::kernel::mix_block *Forms::*mix) {
    // The mix argument selects a member of Forms, so one body serves both kernels, which share a
    // signature. Rounds 0 to 4 take a full block and the gains of the real law at zoom_max 4, one
    // zoom each.
    const float zooms[] = {1.0f, 1.5f, 2.2f, 3.0f, 4.0f};
    // The first value is the largest float below 256, about 255.99998. 0x1.8p-140 is subnormal,
    // below the smallest normal float 2^-126, so a form that flushes such values to zero can
    // differ here.
    const float edge_gains[][2] = {{0x1.fffffep7f, -0x1p-20f}, {-3.0f, 0x1.8p-140f}};
    for (int round = 0; round < 12; ++round) {
        const int32_t n = round < 5 ? 256 : static_cast<int32_t>(rng.below(300));
        const float zoom = zooms[round % 5];
        // From round 5 on the gains are multiples of 1/65536: the centre gain lies in [0, 16) and
        // the ambient gain in [0, 1).
        float cg = round < 5 ? az::centre_gain(4.0f, zoom) : static_cast<float>(rng.below(1 << 20)) / 65536.0f;
        float ag = round < 5 ? az::ambient_gain(4.0f, zoom) : static_cast<float>(rng.below(1 << 16)) / 65536.0f;
        if (round >= 10) {
            cg = edge_gains[round - 10][0];
            ag = edge_gains[round - 10][1];
        }
        // Shift 16 gives the full 16-bit range and shift 23, the largest, gives -256 to 255.
        const int s = 16 + static_cast<int>(rng.below(8));  // 16-bit values, quiet or loud
        // One word more than n: it reveals a write past the end, and it keeps data() pointing at
        // real storage when n is 0.
        const auto c = words(rng, static_cast<std::size_t>(n) + 1, s);
        auto wl = words(rng, static_cast<std::size_t>(n) + 1, s), wr = words(rng, static_cast<std::size_t>(n) + 1, s);
        auto gl = wl, gr = wr;
        (p.*mix)(wl.data(), wr.data(), c.data(), n, cg, ag);
        checked(f.*mix, gl.data(), gr.data(), c.data(), n, cg, ag);
        ASSERT_EQ(wl, gl) << "n " << n << " gains " << cg << " " << ag;
        ASSERT_EQ(wr, gr) << "n " << n << " gains " << cg << " " << ag;
    }
}

void check_mix_block(const Forms &p, const Forms &f, Rng &rng) { check_mix(p, f, rng, &Forms::mix_block); }
void check_mix_block16(const Forms &p, const Forms &f, Rng &rng) { check_mix(p, f, rng, &Forms::mix_block16); }

void check_limiter(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t code : {0, 4}) {
        Twins t(code);
        for (int call = 0; call < 24; ++call) {
            // Calls 5, 11, 17 and 23 take an even length from 0 to 256. These calls also have pair
            // 1, because 6k + 5 leaves 2 when divided by 3; pair 0 is run with 256 only.
            const int32_t n = call % 6 == 5 ? 2 * static_cast<int32_t>(rng.below(129)) : 256;
            const int32_t pair = call % 3 == 2 ? 1 : 0;
            // The first four calls stay within 2^23 in magnitude, so the limiter's history starts
            // quiet and the louder calls after them make it react.
            const int s = call < 4 ? 8 : static_cast<int>(rng.below(5));  // quiet, or loud enough to scale
            auto wl = words(rng, 256, s), wr = words(rng, 256, s), gl = wl, gr = wr;
            p.limiter(t.port->cntr, az_hann_LIMIT, wl.data(), wr.data(), n, pair);
            checked(f.limiter, t.fast->cntr, az_hann_LIMIT, gl.data(), gr.data(), n, pair);
            ASSERT_EQ(wl, gl) << "call " << call;
            ASSERT_EQ(wr, gr) << "call " << call;
            ASSERT_TRUE(t.same_state()) << "call " << call;
        }
    }
}

// The word shifts: lengths around the forms' turns, every shift count.
const int32_t kLengths[] = {0, 1, 7, 8, 9, 31, 256, 300};

void check_shift_right_pair(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : kLengths) {
        // The step depends on the length: 0, 9 and 300 divide by 3 and run through all 32 counts,
        // 1, 7, 31 and 256 take the even counts, and 8 takes the multiples of 3.
        for (int s = 0; s < 32; s += 1 + (n % 3)) {
            auto wl = words(rng, 301, 0), wr = words(rng, 301, 0), gl = wl, gr = wr;
            p.shift_right_pair(wl.data(), wr.data(), n, s);
            checked(f.shift_right_pair, gl.data(), gr.data(), n, s);
            ASSERT_EQ(wl, gl) << n << " " << s;
            ASSERT_EQ(wr, gr) << n << " " << s;
        }
    }
}

void check_shift_left_pair(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : kLengths) {
        for (int s = 0; s < 32; s += 1 + (n % 3)) {
            // 301 words exceed the longest length by one, so even at n = 300 a guard word follows
            // the data.
            auto wl = words(rng, 301, 0), wr = words(rng, 301, 0), gl = wl, gr = wr;
            p.shift_left_pair(wl.data(), wr.data(), n, s);
            checked(f.shift_left_pair, gl.data(), gr.data(), n, s);
            ASSERT_EQ(wl, gl) << n << " " << s;
            ASSERT_EQ(wr, gr) << n << " " << s;
        }
    }
}

void check_shift_right(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : kLengths) {
        for (int s = 0; s < 32; s += 1 + (n % 3)) {
            auto w = words(rng, 301, 0), g = w;
            p.shift_right(w.data(), n, s);
            checked(f.shift_right, g.data(), n, s);
            ASSERT_EQ(w, g) << n << " " << s;
        }
    }
}

void check_shift_left(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : kLengths) {
        for (int s = 0; s < 32; s += 1 + (n % 3)) {
            auto w = words(rng, 301, 0), g = w;
            p.shift_left(w.data(), n, s);
            checked(f.shift_left, g.data(), n, s);
            ASSERT_EQ(w, g) << n << " " << s;
        }
    }
}

void check_delay_subtract_to16(const Forms &p, const Forms &f, Rng &rng) {
    // The two 256-word rings and the index live outside the loop: each call continues at the
    // position the previous one returned, as in a running stream.
    auto wrl = words(rng, 256, 0), wrr = words(rng, 256, 0), grl = wrl, grr = wrr;
    int32_t widx = static_cast<int32_t>(rng.below(256)), gidx = widx;
    for (int call = 0; call < 40; ++call) {
        // Lengths go up to 511, more than a ring holds, so a single call can wrap and then read
        // back words it stored itself.
        const auto n = static_cast<int32_t>(call % 4 == 0 ? 256 : rng.below(512));
        const auto len = static_cast<std::size_t>(n) + 1;
        const auto c = words(rng, len, 0);
        auto wl = words(rng, len, 0), wr = words(rng, len, 0), wc = words(rng, len, 0);
        auto gl = wl, gr = wr, gc = wc;
        // The returned index is part of the result: a form with right samples but a wrong index
        // would go astray on the next call.
        widx = p.delay_subtract_to16(wl.data(), wr.data(), wc.data(), c.data(), wrl.data(), wrr.data(), widx, n);
        gidx = checked(f.delay_subtract_to16, gl.data(), gr.data(), gc.data(), c.data(), grl.data(), grr.data(),
                       gidx, n);
        ASSERT_EQ(widx, gidx) << "call " << call;
        ASSERT_EQ(wl, gl) << "call " << call;
        ASSERT_EQ(wr, gr) << "call " << call;
        ASSERT_EQ(wc, gc) << "call " << call;
        ASSERT_EQ(wrl, grl) << "call " << call;
        ASSERT_EQ(wrr, grr) << "call " << call;
    }
}

void check_restore_to_output(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : kLengths) {
        auto wl = words(rng, 301, 0), wr = words(rng, 301, 0), gl = wl, gr = wr;
        p.restore_to_output(wl.data(), wr.data(), n);
        checked(f.restore_to_output, gl.data(), gr.data(), n);
        ASSERT_EQ(wl, gl) << n;
        ASSERT_EQ(wr, gr) << n;
    }
}

// Host buffers word-aligned and not (the ARMv5TE form takes words where it
// can).
void check_from_host16(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : {0, 1, 3, 4, 5, 8, 256, 2048}) {
        for (const std::size_t offset : {0u, 1u}) {
            // Two spare samples leave room for the offset: with offset 1 the 2 * n samples still
            // end inside the vector. Offset 1 moves the start by two bytes, off a word boundary.
            std::vector<int16_t> src(2 * static_cast<std::size_t>(n) + 2);
            for (auto &v : src) v = static_cast<int16_t>(rng.i32());
            auto wl = words(rng, static_cast<std::size_t>(n) + 1, 0), wr = words(rng, wl.size(), 0);
            auto gl = wl, gr = wr;
            p.from_host16(src.data() + offset, wl.data(), wr.data(), n);
            checked(f.from_host16, src.data() + offset, gl.data(), gr.data(), n);
            ASSERT_EQ(wl, gl) << n << " " << offset;
            ASSERT_EQ(wr, gr) << n << " " << offset;
        }
    }
}

void check_to_host16(const Forms &p, const Forms &f, Rng &rng) {
    for (const int32_t n : {0, 1, 3, 4, 5, 8, 256, 2048}) {
        for (const std::size_t offset : {0u, 1u}) {
            const auto l = words(rng, static_cast<std::size_t>(n), 0), r = words(rng, l.size(), 0);
            // The filler marks what must stay untouched: the last two samples at offset 0, the
            // first and the last at offset 1. A form that rounds its store out to whole words
            // would overwrite one of them.
            std::vector<int16_t> want(2 * static_cast<std::size_t>(n) + 2, 0x5A5A), got = want;
            p.to_host16(l.data(), r.data(), want.data() + offset, n);
            checked(f.to_host16, l.data(), r.data(), got.data() + offset, n);
            ASSERT_EQ(want, got) << n << " " << offset;
        }
    }
}

// The cases by kernel, from the list: a kernel without its case above does
// not link.
struct KernelCase {
    const char *stem;
    void (*check)(const Forms &, const Forms &, Rng &);
};
// Uses only the stem of a list entry: for fill it yields {"fill", &check_fill}. The function name
// must therefore be check_ followed by the exact stem.
#define AZ_KERNEL_CASE(stem, ret, params, portable) {#stem, &check_##stem},
constexpr KernelCase kCases[] = {AZ_KERNELS(AZ_KERNEL_CASE)};
#undef AZ_KERNEL_CASE

TEST(KernelForms, EveryFormOfEveryTierEqualsPortableAndKeepsRegisters) {
    const Forms portable = az_tier_forms(AzTier::portable);
    // Starts above the portable tier, which is the reference. A tier keeps the forms of the one
    // below where it has none of its own, so those run again here.
    for (int t = 1; t <= static_cast<int>(az_cpu_tier()); ++t) {
        const Forms fast = az_tier_forms(static_cast<AzTier>(t));
        for (const KernelCase &k : kCases) {
            SCOPED_TRACE(std::string(fast.isa) + " " + k.stem);
            // Seeded by tier alone, so each kernel starts from the same sequence and a failure
            // does not depend on which cases ran before it.
            Rng rng(0xC0FFEEu + static_cast<uint32_t>(t));
            az_checked_fault = 0;
            k.check(portable, fast, rng);
            // An ASSERT inside a check returns from that check only; without this line the loop
            // would go on to the next kernel.
            if (HasFatalFailure()) return;
            EXPECT_EQ(az_checked_fault, 0u) << "a callee-saved register or the stack pointer changed";
        }
    }
    // Outside a template the branch not taken must still compile, hence the preprocessor guard
    // inside it around names that exist only in that build.
    if constexpr (aztest::kCheckedAsmEntries) {
#if defined(AZ_CHECKED_ASM_ENTRIES)
        // The entries no form calls from C++ (the separation's and the
        // mix's assembly reach them themselves); their own tests are
        // SeparationFastForm's QuotientEqualsPortable, BinLoopsEqualPortable
        // and DivisionEqualsRestoringLoop, and MixExact.
        const az::BandStats none{};
        (void)az::gain_quotient_armv5e(none, none);
        ComplexQ31 bin{1, 2};
        az::BandStats stats[2];
        int64_t avg[4 * AZ_MAX_BANDS] = {};
        (void)az_sep_band_stats_armv5e(&bin, &bin, 1, avg, stats);
        az_sep_centre_bins_armv5e(&bin, &bin, &bin, 1, 1, 1);
        // The quotient is in Q31: 1/2 times 2^31 is 0x40000000.
        EXPECT_EQ(az_sep_div31_armv5e(1, 2), 0x40000000);
        const az::ExactGain gains[2] = {az::exact_gain(0.5f), az::exact_gain(3.0f)};
        // -7 * 0.5 + 5 * 3.0 = 11.5, and the fraction is dropped; rounding to nearest would give
        // 12.
        EXPECT_EQ(az_mix_exact_armv5e(-7, 5, gains), 11);
        EXPECT_EQ(az_checked_fault, 0u);
#endif
        // The counters are not cleared in this test. They rely on the kernel loop above for most
        // entries and on the direct calls for the others.
        for (uint32_t e = 0; e < az_checked_entry_count; ++e) {
            EXPECT_NE(az_checked_entry_calls[e], 0u) << az_checked_entry_names[e] << " never called";
        }
    }
}

// The trampoline itself: a function that changes a callee-saved register
// is caught; one that keeps them is not, and gets its stack arguments.
TEST(KernelForms, TrampolineCatchesAClobberedRegister) {
    // GTEST_SKIP returns from the test, so nothing below runs without a trampoline.
    if constexpr (!aztest::kCheckedCall) GTEST_SKIP() << "no checked-call trampoline for this processor";
    az_checked_fault = 0;
    aztest::trampolined(&az_checked_clobber);
    EXPECT_NE(az_checked_fault, 0u);
    // The deliberate clobber left the flag set; it must be cleared or the good call below would
    // appear to fail.
    az_checked_fault = 0;
    const Forms portable = az_tier_forms(AzTier::portable);
    // One block per side holds six slices of 256 words: the two channels, the centre output, the
    // centre input and the two rings.
    auto want = std::make_unique<int32_t[]>(6 * 256), got = std::make_unique<int32_t[]>(6 * 256);
    Rng rng(7);
    fill_words(rng, want.get(), 6 * 256, 0);
    std::memcpy(got.get(), want.get(), 6 * 256 * sizeof(int32_t));
    int32_t *w = want.get(), *g = got.get();
    // This kernel takes eight arguments, more than the common calling conventions pass in
    // registers, so the last ones travel on the stack. The same portable function runs directly
    // and through the trampoline, so a difference can come only from the trampoline.
    const int32_t wi = portable.delay_subtract_to16(w, w + 256, w + 512, w + 768, w + 1024, w + 1280, 17, 256);
    const int32_t gi = aztest::trampolined(portable.delay_subtract_to16, g, g + 256, g + 512, g + 768, g + 1024,
                                           g + 1280, 17, 256);
    EXPECT_EQ(az_checked_fault, 0u);
    EXPECT_EQ(wi, gi);
    EXPECT_EQ(0, std::memcmp(w, g, 6 * 256 * sizeof(int32_t)));
}

}  // namespace
