// fft_wasm.cpp - WebAssembly SIMD forms of the 512-point radix-2
// transforms, equal bit for bit to az_fft_radix2_dit_sp and
// az_ifft_radix2_dif_sp (same butterflies, same stage order, same twiddle
// rounding); any other length or twiddle table goes to the portable kernels.
//
// Every twiddle product is formed in 32-bit lanes by 16-bit dot products
// (twiddle_wasm.h), which asks that no twiddle part be -32768; those by the
// unit twiddles (32767, 0) and (0, 32767), entries 0 and 1, which a third
// of the butterflies use, by shifts and subtractions instead. The library's
// table is checked for both when the module loads. Butterfly sums wrap at
// 32 bits, as in the portable kernels.
//
// Within one call the buffer holds its words de-interleaved per four complex
// words (four re, then four im), so that a twiddle product's operands and
// results need no regrouping: the first pass reads the interleaved words
// and the last one writes them back. The nine stages run as three passes of
// two (spans 256/128, 64/32, 16/8, four words of each of four quarter-groups
// per turn) and one pass of three (spans 4/2/1, eight words per turn,
// regrouped in registers); the inverse runs the same passes in the reverse
// order.
#if defined(AZ_WASM_SIMD_FAST_FORMS)

#include "kernels.h"
#include "spectral/twiddle_wasm.h"
#include "tovelin_audiozoom.h"

namespace az {

namespace {

using wasm::Factors;
using wasm::Quad;
using wasm::V;

constexpr int32_t kN = 512;

// The library's table: every part in [-32767, 32767], entries 0 and 1 the
// unit twiddles (checked at load).
bool table_usable() noexcept {
    for (int32_t g = 0; g < kN / 2; ++g) {
        const ComplexQ15 w = az_fft_radix2_sp_twiddle_512[g];
        if (w.re == -32768 || w.im == -32768) return false;
    }
    const ComplexQ15 *t = az_fft_radix2_sp_twiddle_512;
    return t[0].re == 32767 && t[0].im == 0 && t[1].re == 0 && t[1].im == 32767;
}
const bool g_usable = table_usable();

// Four complex words at p, de-interleaved (the four re words first, then
// the four im words) or interleaved as the caller's buffer holds them.
Quad load_quad(const ComplexQ31 *p) { return {wasm_v128_load(p), wasm_v128_load(p + 2)}; }
void store_quad(ComplexQ31 *p, Quad x) {
    wasm_v128_store(p, x.re);
    wasm_v128_store(p + 2, x.im);
}
Quad load_interleaved(const ComplexQ31 *p) {
    const V v0 = wasm_v128_load(p), v1 = wasm_v128_load(p + 2);
    return {wasm_i32x4_shuffle(v0, v1, 0, 2, 4, 6), wasm_i32x4_shuffle(v0, v1, 1, 3, 5, 7)};
}
void store_interleaved(ComplexQ31 *p, Quad x) {
    wasm_v128_store(p, wasm_i32x4_shuffle(x.re, x.im, 0, 4, 1, 5));
    wasm_v128_store(p + 2, wasm_i32x4_shuffle(x.re, x.im, 2, 6, 3, 7));
}

Quad add(Quad a, Quad b) { return {wasm_i32x4_add(a.re, b.re), wasm_i32x4_add(a.im, b.im)}; }
Quad sub(Quad a, Quad b) { return {wasm_i32x4_sub(a.re, b.re), wasm_i32x4_sub(a.im, b.im)}; }

// Regroupings of two quads lane by lane (the same for re and im).
template <int kA, int kB, int kC, int kD>
Quad shuffle(Quad x, Quad y) {
    return {wasm_i32x4_shuffle(x.re, y.re, kA, kB, kC, kD), wasm_i32x4_shuffle(x.im, y.im, kA, kB, kC, kD)};
}

// The factors of one twiddle in every lane, of twiddles g, g, g+1, g+1 and
// of g, g+2, g+1, g+3.
template <bool kForward>
Factors factors_of(V t) {
    return kForward ? wasm::conj_factors(t) : wasm::factors(t);
}
template <bool kForward>
Factors factors1(const ComplexQ15 *t) {
    return factors_of<kForward>(wasm_v128_load32_splat(t));
}
template <bool kForward>
Factors factors2(const ComplexQ15 *t) {
    const V w = wasm_v128_load64_zero(t);
    return factors_of<kForward>(wasm_i32x4_shuffle(w, w, 0, 0, 1, 1));
}
template <bool kForward>
Factors factors4(const ComplexQ15 *t) {
    const V w = wasm_v128_load(t);
    return factors_of<kForward>(wasm_i32x4_shuffle(w, w, 0, 2, 1, 3));
}

// The twiddles whose product needs no dot products: entries 0 and 1 of
// the library's table, (32767, 0) and (0, 32767).
enum class Kind { kGeneral, kUnitRe, kUnitIm };

// x conj(w) (forward) or x w (inverse) for a twiddle of kind K (its
// factors f serve the general kind only).
template <Kind K, bool kForward>
Quad product(Quad x, const Factors &f) {
    if constexpr (K == Kind::kUnitRe) return {wasm::times_unit(x.re), wasm::times_unit(x.im)};
    else if constexpr (K == Kind::kUnitIm && kForward) return {wasm::times_unit(x.im), wasm::times_neg_unit(x.re)};
    else if constexpr (K == Kind::kUnitIm) return {wasm::times_neg_unit(x.im), wasm::times_unit(x.re)};
    else return wasm::rotate(x, f);
}

// Forward butterfly: t = b conj(w), then a + t, a - t.
template <Kind K = Kind::kGeneral>
void forward_pair(Quad &a, Quad &b, const Factors &f) {
    const Quad t = product<K, true>(b, f);
    b = sub(a, t);
    a = add(a, t);
}
// Inverse butterfly: a + b, then (a - b) w.
template <Kind K = Kind::kGeneral>
void inverse_pair(Quad &a, Quad &b, const Factors &f) {
    const Quad d = sub(a, b);
    a = add(a, b);
    b = product<K, false>(d, f);
}

template <bool kInterleaved>
Quad load_as(const ComplexQ31 *p) {
    return kInterleaved ? load_interleaved(p) : load_quad(p);
}
template <bool kInterleaved>
void store_as(ComplexQ31 *p, Quad x) {
    if constexpr (kInterleaved) store_interleaved(p, x);
    else store_quad(p, x);
}

// One group of span `wide` at p (twiddle w, of kind KW) and its halves
// (span q = wide/2, twiddles u and v), on the words j, j + q, j + 2q, j + 3q
// four at a time: the forward transform runs the wide span first, the
// inverse the halves.
template <bool kForward, bool kInterleavedIn, bool kInterleavedOut, Kind KW, Kind KU, Kind KV>
void wide_group(ComplexQ31 *p, int32_t q, const Factors &w, const Factors &u, const Factors &v) {
    for (int32_t j = 0; j < q; j += 4) {
        ComplexQ31 *p0 = p + j, *p1 = p0 + q, *p2 = p1 + q, *p3 = p2 + q;
        Quad x0 = load_as<kInterleavedIn>(p0), x1 = load_as<kInterleavedIn>(p1), x2 = load_as<kInterleavedIn>(p2),
             x3 = load_as<kInterleavedIn>(p3);
        if constexpr (kForward) {
            forward_pair<KW>(x0, x2, w);
            forward_pair<KW>(x1, x3, w);
            forward_pair<KU>(x0, x1, u);
            forward_pair<KV>(x2, x3, v);
        } else {
            inverse_pair<KU>(x0, x1, u);
            inverse_pair<KV>(x2, x3, v);
            inverse_pair<KW>(x0, x2, w);
            inverse_pair<KW>(x1, x3, w);
        }
        store_as<kInterleavedOut>(p0, x0);
        store_as<kInterleavedOut>(p1, x1);
        store_as<kInterleavedOut>(p2, x2);
        store_as<kInterleavedOut>(p3, x3);
    }
}

// Two stages in one pass over the groups of span `wide` (twiddle g) and
// their halves (twiddles 2g and 2g + 1). Group 0 takes entries 0, 0, 1 and
// group 1 entries 1, 2, 3, with their unit twiddles' products. The first
// pass reads interleaved words, the inverse's last writes them.
template <bool kForward, bool kInterleavedIn, bool kInterleavedOut>
void wide_stages2(ComplexQ31 *buf, int32_t wide, int32_t groups, const ComplexQ15 *twiddle) {
    using K = Kind;
    const int32_t q = wide / 2;
    for (int32_t g = 0; g < groups; ++g) {
        const Factors w = factors1<kForward>(twiddle + g), u = factors1<kForward>(twiddle + 2 * g),
                      v = factors1<kForward>(twiddle + 2 * g + 1);
        ComplexQ31 *p = buf + 2 * wide * g;
        if (g == 0) wide_group<kForward, kInterleavedIn, kInterleavedOut, K::kUnitRe, K::kUnitRe, K::kUnitIm>(p, q, w, u, v);
        else if (g == 1) wide_group<kForward, kInterleavedIn, kInterleavedOut, K::kUnitIm, K::kGeneral, K::kGeneral>(p, q, w, u, v);
        else wide_group<kForward, kInterleavedIn, kInterleavedOut, K::kGeneral, K::kGeneral, K::kGeneral>(p, q, w, u, v);
    }
}

// The spans 4, 2 and 1, eight words e0..e3 f0..f3 (span-4 group k) per turn.
// Span 4 pairs the quads e and f; span 2 regroups them into [e0 e1 f0 f1]
// and [e2 e3 f2 f3] (twiddles 2k, 2k, 2k+1, 2k+1), span 1 those into
// [e0 f0 e2 f2] and [e1 f1 e3 f3] (twiddles 4k, 4k+2, 4k+1, 4k+3): every
// regrouping a 64-bit or 32-bit unpack or a two-lane pick from each
// operand, which engines compile to one instruction. The forward transform
// runs them in this order and writes the words interleaved: a 4 x 4
// transposition of the last two quads' re and im.
void forward_narrow(ComplexQ31 *buf, const ComplexQ15 *twiddle) {
    for (int32_t k = 0; 8 * k < kN; ++k) {
        ComplexQ31 *p = buf + 8 * k;
        Quad e = load_quad(p), f = load_quad(p + 4);
        forward_pair(e, f, factors1<true>(twiddle + k));
        Quad a = shuffle<0, 1, 4, 5>(e, f), b = shuffle<2, 3, 6, 7>(e, f);
        forward_pair(a, b, factors2<true>(twiddle + 2 * k));
        Quad x = shuffle<0, 2, 4, 6>(a, b), y = shuffle<1, 3, 5, 7>(a, b);
        forward_pair(x, y, factors4<true>(twiddle + 4 * k));
        const V s0 = wasm_i32x4_shuffle(x.re, x.im, 0, 4, 1, 5), s1 = wasm_i32x4_shuffle(x.re, x.im, 2, 6, 3, 7);
        const V s2 = wasm_i32x4_shuffle(y.re, y.im, 0, 4, 1, 5), s3 = wasm_i32x4_shuffle(y.re, y.im, 2, 6, 3, 7);
        wasm_v128_store(p, wasm_i64x2_shuffle(s0, s2, 0, 2));
        wasm_v128_store(p + 4, wasm_i64x2_shuffle(s0, s2, 1, 3));
        wasm_v128_store(p + 2, wasm_i64x2_shuffle(s1, s3, 0, 2));
        wasm_v128_store(p + 6, wasm_i64x2_shuffle(s1, s3, 1, 3));
    }
}

// The inverse: the same regroupings undone in reverse, spans 1, 2, 4, from
// interleaved words.
void inverse_narrow(ComplexQ31 *buf, const ComplexQ15 *twiddle) {
    for (int32_t k = 0; 8 * k < kN; ++k) {
        ComplexQ31 *p = buf + 8 * k;
        const V v0 = wasm_v128_load(p), v1 = wasm_v128_load(p + 2), v2 = wasm_v128_load(p + 4),
                v3 = wasm_v128_load(p + 6);
        const V s0 = wasm_i64x2_shuffle(v0, v2, 0, 2), s1 = wasm_i64x2_shuffle(v0, v2, 1, 3);
        const V s2 = wasm_i64x2_shuffle(v1, v3, 0, 2), s3 = wasm_i64x2_shuffle(v1, v3, 1, 3);
        Quad x = {wasm_i32x4_shuffle(s0, s2, 0, 2, 4, 6), wasm_i32x4_shuffle(s0, s2, 1, 3, 5, 7)};
        Quad y = {wasm_i32x4_shuffle(s1, s3, 0, 2, 4, 6), wasm_i32x4_shuffle(s1, s3, 1, 3, 5, 7)};
        inverse_pair(x, y, factors4<false>(twiddle + 4 * k));
        Quad a = shuffle<0, 4, 1, 5>(x, y), b = shuffle<2, 6, 3, 7>(x, y);
        inverse_pair(a, b, factors2<false>(twiddle + 2 * k));
        Quad e = shuffle<0, 1, 4, 5>(a, b), f = shuffle<2, 3, 6, 7>(a, b);
        inverse_pair(e, f, factors1<false>(twiddle + k));
        store_quad(p, e);
        store_quad(p + 4, f);
    }
}

bool fast_case(int32_t n, const ComplexQ15 *twiddle) {
    return n == kN && twiddle == az_fft_radix2_sp_twiddle_512 && g_usable;
}

}  // namespace

// Forward DIT, spans 256 .. 1.
void fft_forward_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_fft_radix2_dit_sp(buf, n, twiddle);
        return;
    }
    wide_stages2<true, true, false>(buf, 256, 1, twiddle);
    wide_stages2<true, false, false>(buf, 64, 4, twiddle);
    wide_stages2<true, false, false>(buf, 16, 16, twiddle);
    forward_narrow(buf, twiddle);
}

// Inverse DIF, spans 1 .. 256.
void fft_inverse_wasm(ComplexQ31 *buf, int32_t n, const ComplexQ15 *twiddle) {
    if (!fast_case(n, twiddle)) {
        az_ifft_radix2_dif_sp(buf, n, twiddle);
        return;
    }
    inverse_narrow(buf, twiddle);
    wide_stages2<false, false, false>(buf, 16, 16, twiddle);
    wide_stages2<false, false, false>(buf, 64, 4, twiddle);
    wide_stages2<false, false, true>(buf, 256, 1, twiddle);
}

}  // namespace az

#endif  // AZ_WASM_SIMD_FAST_FORMS
