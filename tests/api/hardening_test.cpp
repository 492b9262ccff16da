// Host-layer misuse gets a defined answer instead of a crash, a leak or a
// buffer overrun.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "alloc_fault.h"
#include "test_util.h"
#include "tovelin_audiozoom.h"

namespace {

using aztest::make_instance;
using aztest::stereo_noise;

TEST(Hardening, NullPointersReturnNoInstanceAndTouchNothing) {
    auto inst = make_instance();
    // A zoom above 1 selects processing rather than plain copying, so the buffer counts checked
    // below belong to the path in use.
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.0f);
    int16_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int16_t out[8] = {};
    EXPECT_EQ(Orvalis_AudioZoom_Exe(nullptr, in, out, 8), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Orvalis_AudioZoom_Exe(inst.get(), nullptr, out, 8), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Orvalis_AudioZoom_Exe(inst.get(), in, nullptr, 8), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Orvalis_AudioZoom_SamplingRateConfig(nullptr, 0), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Orvalis_AudioZoom_ZoomPosConfig(nullptr, 2.0f), AZ_ERR_NO_INSTANCE);
    for (int16_t v : out) EXPECT_EQ(v, 0);
    // No Exe call has been accepted by now, so 0 and 256 are the counts of an instance that has
    // not yet taken audio.
    EXPECT_EQ(inst->in_fill, 0);
    EXPECT_EQ(inst->out_pending, 256);
    Orvalis_AudioZoom_DeInit(nullptr);  // no-op
}

TEST(Hardening, NegativeCountReadsAndWritesNothing) {
    auto inst = make_instance();
    Orvalis_AudioZoom_ZoomPosConfig(inst.get(), 2.0f);
    // 123 is a marker: if the call wrote this field, the check below would notice.
    inst->cntr_scale = 123;
    int16_t buf[4] = {9, 9, 9, 9};
    // The same buffer serves as input and output, so the 9s show that nothing was written. A
    // negative count is answered with AZ_OK, not with an error code.
    EXPECT_EQ(Orvalis_AudioZoom_Exe(inst.get(), buf, buf, -6), AZ_OK);
    for (int16_t v : buf) EXPECT_EQ(v, 9);
    EXPECT_EQ(inst->cntr_scale, 123);
    EXPECT_EQ(inst->in_fill, 0);
    EXPECT_EQ(inst->buffers->count, 0);
}

// A long pass-through call copies everything, the odd value excepted.
// (Processed long calls: CallSizes in chain_test.cpp.)
TEST(Hardening, LongPassThroughCallCopiesAllFrames) {
    // 6661 frames are 13322 values, and the extra 5 appended to src makes the count odd at 13323.
    // No zoom is set, so the instance stays in pass-through.
    const std::size_t frames = 2048 * 3 + 517;
    auto in = stereo_noise(frames, 31);
    auto c = make_instance();
    std::vector<int16_t> out(in.size() + 1, 77);
    std::vector<int16_t> src = in;
    src.push_back(5);
    Orvalis_AudioZoom_Exe(c.get(), src.data(), out.data(), static_cast<int32_t>(src.size()));
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.end() - 1), in);
    // Only whole stereo frames are copied, so the unpaired last value leaves the 77 that out was
    // filled with.
    EXPECT_EQ(out.back(), 77);
}

TEST(Hardening, WrapperSlotAfterDeInit) {
    int16_t in[4] = {1, 2, 3, 4};
    int16_t out[4] = {};
    Tovelin_AudioZoom_wrapper_DeInit();  // no instance: no-op
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.0f), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out, in, 4), AZ_ERR_NO_INSTANCE);

    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(0, 4.0f), AZ_ZOOM_BELOW_ONE);
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(1, 4.0f), AZ_ZOOM_BELOW_ONE);  // releases the first
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out, in, 4), AZ_OK);
    EXPECT_EQ(std::memcmp(in, out, sizeof(in)), 0);
    Tovelin_AudioZoom_wrapper_DeInit();
    Tovelin_AudioZoom_wrapper_DeInit();
    // The successful call above left a copy of in here. Clearing it lets the final check on out[0]
    // show that the rejected call wrote nothing, since in[0] is 1.
    std::memset(out, 0, sizeof(out));
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.0f), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out, in, 4), AZ_ERR_NO_INSTANCE);
    EXPECT_EQ(out[0], 0);
}

// Five allocations at creation; failing any one gives null with nothing
// leaked (the sanitizer build's leak check sees a leak).
TEST(Hardening, AllocationFailureAtEachStep) {
    for (int k = 0; k < 5; ++k) {
        // Each pass restarts the call counter, so k = 0 fails the first allocation and k = 4 the
        // last. The destructor disarms the injection at the end of the pass.
        aztest::MallocFailure fail(k);
        EXPECT_EQ(Orvalis_AudioZoom_Init(), nullptr) << k;
    }
    // Calls are counted only while a failure index is armed. Index 5 lies just past the calls
    // numbered 0 to 4, so creation succeeds and the counter ends at 5. Adding or removing an
    // allocation in Init means changing this number and the loop bound.
    aztest::MallocFailure none(5);
    AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
    EXPECT_NE(inst, nullptr);
    EXPECT_EQ(aztest::g_malloc_calls, 5);
    Orvalis_AudioZoom_DeInit(inst);
}

TEST(Hardening, WrapperInitFailureKeepsTheLiveInstance) {
    ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(0, 4.0f), AZ_ZOOM_BELOW_ONE);
    {
        // The third allocation fails, so the new instance is abandoned half built. The inner scope
        // ends the injection before the live instance is used again.
        aztest::MallocFailure fail(2);
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_Init(1, 4.0f), AZ_ERR_NO_MEMORY);
    }
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.0f), AZ_OK);
    int16_t in[600], out[600];
    // The largest value is 599 * 37 = 22163, which fits in int16_t.
    for (int i = 0; i < 600; ++i) in[i] = static_cast<int16_t>(i * 37);
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_Exe(out, in, 600), AZ_OK);
    Tovelin_AudioZoom_wrapper_DeInit();
    {
        // This time the slot is empty beforehand, and the failed Init has to leave it empty, as
        // the SetPar result below confirms.
        aztest::MallocFailure fail(0);
        EXPECT_EQ(Tovelin_AudioZoom_wrapper_Init(1, 4.0f), AZ_ERR_NO_MEMORY);
    }
    EXPECT_EQ(Tovelin_AudioZoom_wrapper_SetPar(2.0f), AZ_ERR_NO_INSTANCE);
}

}  // namespace
