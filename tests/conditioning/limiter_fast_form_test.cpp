// The copy-free two-pass limiter (limiter_fused.h, the shape of the ARM
// builds' forms, here with its C++ passes on every target) and the selected
// form (az_fast_forms().limiter) against limiter_portable, bit for bit: outputs and the whole limiter state over runs
// of calls on both pairs, with block lengths from 0 to 256, quiet blocks
// that pass unscaled, loud ones that set one or both frame gains, and
// extreme words (-2^31 included).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "conditioning/conditioning.h"
#include "conditioning/limiter_fused.h"
#include "fast_forms.h"
#include "test_util.h"

namespace {

using aztest::Rng;

// The fused limiter's C++ passes alone.
struct CppPasses {
    static bool overlap_unscaled(const int16_t *, int32_t *, int32_t *, int32_t *, int32_t) { return false; }
    static int32_t peak(const int32_t *yl, const int32_t *yr, int32_t n) { return az::fused::peak_of(yl, yr, n); }
};

TEST(LimiterFastForm, RunsOfCallsEqualPortable) {
    for (const int32_t rate : {48000, 16000, 32000, 44100}) {
        // 44100: quiet blocks only, so both frames stay unscaled throughout.
        const bool quiet_only = rate == 44100;
        auto want = std::make_unique<AzCntrState>(), got = std::make_unique<AzCntrState>();
        auto sel = std::make_unique<AzCntrState>();
        std::memset(want.get(), 0, sizeof *want);
        az::limiter_init(*want, rate);
        std::memcpy(got.get(), want.get(), sizeof *want);
        std::memcpy(sel.get(), want.get(), sizeof *want);
        Rng rng(static_cast<uint32_t>(rate));
        for (int call = 0; call < 120; ++call) {
            const int32_t n = rng.below(8) == 0 ? 2 * static_cast<int32_t>(rng.below(129)) : 256;
            const int32_t pair = static_cast<int32_t>(rng.below(4) == 0);
            // Loudness: quiet (unscaled), around the ceiling, or full words.
            const int shift = quiet_only || rng.below(3) == 0
                                  ? 8
                                  : static_cast<int>(rng.below(3)) * 2 + static_cast<int>(rng.below(2));
            // 256 words each, n of them used (no null buffer for n = 0).
            std::vector<int32_t> l(256), r(256);
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                l[i] = rng.i32() >> shift;
                r[i] = rng.i32() >> (shift + 3);
                if (!quiet_only && rng.below(64) == 0) l[i] = std::numeric_limits<int32_t>::min();
                if (!quiet_only && rng.below(64) == 0) r[i] = std::numeric_limits<int32_t>::min();
            }
            std::vector<int32_t> wl = l, wr = r, gl = l, gr = r, sl = l, sr = r;
            az::limiter_portable(*want, az_hann_LIMIT, wl.data(), wr.data(), n, pair);
            az::fused::limit_block<CppPasses>(*got, az_hann_LIMIT, gl.data(), gr.data(), n, pair);
            az_fast_forms().limiter(*sel, az_hann_LIMIT, sl.data(), sr.data(), n, pair);
            ASSERT_EQ(wl, gl) << rate << " call " << call;
            ASSERT_EQ(wr, gr) << rate << " call " << call;
            ASSERT_EQ(0, std::memcmp(want.get(), got.get(), sizeof *want)) << rate << " call " << call;
            ASSERT_EQ(wl, sl) << rate << " call " << call;
            ASSERT_EQ(wr, sr) << rate << " call " << call;
            ASSERT_EQ(0, std::memcmp(want.get(), sel.get(), sizeof *want)) << rate << " call " << call;
        }
    }
}

// A record set by hand to hold no frames leaves every frame unscaled, however
// loud: the selected form, fed -2^31 against a window word of -1 (-32768),
// must still equal limiter_portable (a saturating multiply would not).
TEST(LimiterFastForm, NoHoldFramesWithExtremeWordsAndWindow) {
    auto want = std::make_unique<AzCntrState>(), sel = std::make_unique<AzCntrState>();
    std::memset(want.get(), 0, sizeof *want);
    az::limiter_init(*want, 48000);
    want->lim_hold_frames = 0;
    std::memcpy(sel.get(), want.get(), sizeof *want);
    std::vector<int16_t> window(az_hann_LIMIT, az_hann_LIMIT + 256);
    for (std::size_t i = 0; i < window.size(); i += 5) window[i] = std::numeric_limits<int16_t>::min();
    Rng rng(7);
    for (int call = 0; call < 4; ++call) {
        std::vector<int32_t> l(256), r(256);
        for (std::size_t i = 0; i < l.size(); ++i) {
            l[i] = i % 3 == 0 ? std::numeric_limits<int32_t>::min() : rng.i32();
            r[i] = i % 2 == 0 ? std::numeric_limits<int32_t>::min() : rng.i32();
        }
        std::vector<int32_t> wl = l, wr = r;
        az::limiter_portable(*want, window.data(), wl.data(), wr.data(), 256, 0);
        az_fast_forms().limiter(*sel, window.data(), l.data(), r.data(), 256, 0);
        ASSERT_EQ(wl, l) << "call " << call;
        ASSERT_EQ(wr, r) << "call " << call;
        ASSERT_EQ(0, std::memcmp(want.get(), sel.get(), sizeof *want)) << "call " << call;
    }
}

}  // namespace
