// The C++ wrapper as built against the shared library's C ABI (without
// TOVELIN_AUDIOZOOM_MULTI_INSTANCE): one live object per process, since the
// block buffers and filter memories of that ABI are process-wide. Objects of
// the static library's build live beside it.
#undef TOVELIN_AUDIOZOOM_MULTI_INSTANCE
#include "tovelin_audiozoom.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tovelin_audiozoom_multi.h"

namespace {

using tovelin::shared_abi::AudioZoom;

TEST(CppWrapperSharedAbi, OneLiveInstancePerProcess) {
    static_assert(AudioZoom::one_instance_per_process);
    {
        AudioZoom first(48000, 4.0f);
        EXPECT_THROW(AudioZoom(44100, 4.0f), std::logic_error);
        EXPECT_EQ(first.zoom(), 1.0f);  // the failed second one left the first alone
        TovelinAudioZoom *own = tovelin_audiozoom_create();  // unaffected by the rule
        EXPECT_NE(own, nullptr);
        tovelin_audiozoom_destroy(own);
    }
    AudioZoom again(16000, 4.0f);  // the slot is free once the first is gone
    EXPECT_EQ(again.rate_hz(), 16000);
}

}  // namespace
