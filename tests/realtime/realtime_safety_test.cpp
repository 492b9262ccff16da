// Real-time safety of the processing calls: this executable interposes the
// allocator (malloc, calloc, realloc, free, aligned forms, every operator
// new and delete) and the pthread lock calls, and counts every call made
// while a processing call of the shipped library is running. Every layer
// (instance, wrapper, C++ wrapper), every rate, pass-through and processed,
// counts from 0 to well above 4096, must make none. A positive control shows
// that the interposer sees such calls everywhere else, the library's own
// creation call included. Built twice: on the shared library, and on the
// static library (TOVELIN_AUDIOZOOM_MULTI_INSTANCE), where the instances of
// tovelin_audiozoom_multi.h and the C++ wrapper over them are checked too.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tovelin_audiozoom.h"
#include "tovelin_audiozoom.hpp"
#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
#include "tovelin_audiozoom_multi.h"
#endif

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}

namespace {

std::atomic<bool> g_armed{false};
std::atomic<int> g_calls{0};
std::atomic<const char *> g_first{nullptr};

void seen(const char *what) {
    if (!g_armed.load(std::memory_order_relaxed)) return;
    const char *none = nullptr;
    g_first.compare_exchange_strong(none, what);
    g_calls.fetch_add(1, std::memory_order_relaxed);
}

// Counts the interposed calls made inside one scope.
struct Watch {
    Watch() {
        g_calls = 0;
        g_first = nullptr;
        g_armed = true;
    }
    ~Watch() { g_armed = false; }
    int calls() const { return g_calls; }
    std::string first() const {
        const char *f = g_first;
        return f ? f : "";
    }
};

template <typename Fn>
Fn next_symbol(const char *name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// ---- the interposers --------------------------------------------------------

extern "C" {
void *malloc(std::size_t n) {
    seen("malloc");
    return __libc_malloc(n);
}
void *calloc(std::size_t k, std::size_t n) {
    seen("calloc");
    return __libc_calloc(k, n);
}
void *realloc(void *p, std::size_t n) {
    seen("realloc");
    return __libc_realloc(p, n);
}
void free(void *p) {
    seen("free");
    __libc_free(p);
}
void *aligned_alloc(std::size_t a, std::size_t n) {
    seen("aligned_alloc");
    return __libc_memalign(a, n);
}
int posix_memalign(void **p, std::size_t a, std::size_t n) {
    seen("posix_memalign");
    *p = __libc_memalign(a, n);
    return *p ? 0 : ENOMEM;
}

// The real functions are looked up on first use through plain pointers: a
// function-local static would take the C++ run-time's guard lock, itself a
// pthread mutex on some targets, from inside the interposer.
#define AZ_INTERPOSE_LOCK(name, type)                                          \
    int name(type *m) {                                                        \
        seen(#name);                                                           \
        static int (*real)(type *) = nullptr;                                  \
        if (real == nullptr) real = next_symbol<int (*)(type *)>(#name);       \
        return real(m);                                                        \
    }
AZ_INTERPOSE_LOCK(pthread_mutex_lock, pthread_mutex_t)
AZ_INTERPOSE_LOCK(pthread_mutex_trylock, pthread_mutex_t)
AZ_INTERPOSE_LOCK(pthread_mutex_unlock, pthread_mutex_t)
AZ_INTERPOSE_LOCK(pthread_rwlock_rdlock, pthread_rwlock_t)
AZ_INTERPOSE_LOCK(pthread_rwlock_wrlock, pthread_rwlock_t)
AZ_INTERPOSE_LOCK(pthread_rwlock_unlock, pthread_rwlock_t)
AZ_INTERPOSE_LOCK(pthread_spin_lock, pthread_spinlock_t)
AZ_INTERPOSE_LOCK(pthread_spin_unlock, pthread_spinlock_t)
#undef AZ_INTERPOSE_LOCK
int pthread_mutex_timedlock(pthread_mutex_t *m, const struct timespec *t) {
    seen("pthread_mutex_timedlock");
    static int (*real)(pthread_mutex_t *, const struct timespec *) = nullptr;
    if (real == nullptr)
        real = next_symbol<int (*)(pthread_mutex_t *, const struct timespec *)>("pthread_mutex_timedlock");
    return real(m, t);
}
int pthread_cond_wait(pthread_cond_t *c, pthread_mutex_t *m) {
    seen("pthread_cond_wait");
    static int (*real)(pthread_cond_t *, pthread_mutex_t *) = nullptr;
    if (real == nullptr) real = next_symbol<int (*)(pthread_cond_t *, pthread_mutex_t *)>("pthread_cond_wait");
    return real(c, m);
}
}  // extern "C"

void *operator new(std::size_t n) {
    seen("operator new");
    if (void *p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    seen("operator new[]");
    if (void *p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    seen("operator new(nothrow)");
    return __libc_malloc(n ? n : 1);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    seen("operator new[](nothrow)");
    return __libc_malloc(n ? n : 1);
}
void *operator new(std::size_t n, std::align_val_t a) {
    seen("operator new(align)");
    if (void *p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n, std::align_val_t a) {
    seen("operator new[](align)");
    if (void *p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    seen("operator delete");
    __libc_free(p);
}
void operator delete[](void *p) noexcept {
    seen("operator delete[]");
    __libc_free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    seen("operator delete(sized)");
    __libc_free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    seen("operator delete[](sized)");
    __libc_free(p);
}
void operator delete(void *p, std::align_val_t) noexcept {
    seen("operator delete(align)");
    __libc_free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept {
    seen("operator delete[](align)");
    __libc_free(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept {
    seen("operator delete(sized, align)");
    __libc_free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept {
    seen("operator delete[](sized, align)");
    __libc_free(p);
}

namespace {

// Calls through volatile pointers, so the compiler cannot elide a pair.
void *(*volatile g_malloc)(std::size_t) = malloc;
void (*volatile g_free)(void *) = free;

TEST(RealtimeSafety, InterposerSeesCallsOutsideProcessing) {
    struct Probe {
        const char *name;
        void (*run)();
    };
    const Probe probes[] = {
        {"malloc", [] { g_free(g_malloc(64)); }},
        {"calloc", [] {
             void *(*volatile c)(std::size_t, std::size_t) = calloc;
             g_free(c(4, 16));
         }},
        {"realloc", [] {
             void *(*volatile r)(void *, std::size_t) = realloc;
             g_free(r(nullptr, 32));
         }},
        {"operator new", [] { delete new std::vector<int>(3); }},
        {"pthread_mutex_lock", [] {
             static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
             pthread_mutex_lock(&m);
             pthread_mutex_unlock(&m);
         }},
    };
    for (const Probe &p : probes) {
        Watch w;
        p.run();
        EXPECT_GE(w.calls(), 2) << p.name;
        EXPECT_EQ(w.first(), p.name);
    }
    // The library's own creation: five allocations, seen as such.
    AudioZoomInstance *inst = nullptr;
    {
        Watch w;
        inst = Orvalis_AudioZoom_Init();
        EXPECT_EQ(w.calls(), 5);
        EXPECT_EQ(w.first(), "malloc");
    }
    ASSERT_NE(inst, nullptr);
    Watch w;
    Orvalis_AudioZoom_DeInit(inst);
    EXPECT_EQ(w.calls(), 5) << "five frees";
}

// Counts in 16-bit values: 0 to well above 4096 (the library cuts those
// into 2048-frame chunks), odd ones included.
constexpr int32_t kCounts[] = {0, 1, 2, 3, 5, 510, 512, 514, 1023, 2048, 4094, 4096, 4097, 4098, 8192, 12001};

struct Stream {
    std::vector<int16_t> in = std::vector<int16_t>(12002), out = std::vector<int16_t>(12002);
    Stream() {
        uint32_t s = 12345;
        for (auto &v : in) {
            s = s * 1664525u + 1013904223u;
            v = static_cast<int16_t>(s >> 17);
        }
    }
};

// Zoom positions: pass-through, processed, and the switch between them.
constexpr float kZooms[] = {1.0f, 2.0f, 0.5f, 3.5f, 1.05f};

TEST(RealtimeSafety, InstanceLayerProcessingMakesNoCalls) {
    Stream s;
    for (int32_t code = 0; code <= 5; ++code) {
        AudioZoomInstance *inst = Orvalis_AudioZoom_Init();
        ASSERT_NE(inst, nullptr);
        inst->zoom_max = 4.0f;
        for (int pass = 0; pass < 2; ++pass) {  // the second after a reconfiguration
            {
                Watch w;
                Orvalis_AudioZoom_SamplingRateConfig(inst, code);
                EXPECT_EQ(w.calls(), 0) << "rate configuration, code " << code << ": " << w.first();
            }
            for (float zoom : kZooms) {
                Orvalis_AudioZoom_ZoomPosConfig(inst, zoom);
                for (int32_t count : kCounts) {
                    Watch w;
                    Orvalis_AudioZoom_Exe(inst, s.in.data(), s.out.data(), count);
                    Orvalis_AudioZoom_Exe(inst, s.out.data(), s.out.data(), count);  // in place
                    EXPECT_EQ(w.calls(), 0) << "code " << code << " zoom " << zoom << " count "
                                            << count << ": " << w.first();
                }
            }
        }
        Orvalis_AudioZoom_DeInit(inst);
    }
}

#if defined(TOVELIN_AUDIOZOOM_MULTI_INSTANCE)
// Instances with their own working state: six allocations at creation (the
// instance layer's five and the working state), none afterwards.
TEST(RealtimeSafety, OwnInstanceProcessingMakesNoCalls) {
    Stream s;
    for (int32_t code = 0; code <= 5; ++code) {
        TovelinAudioZoom *az = nullptr;
        {
            Watch w;
            az = tovelin_audiozoom_create();
            EXPECT_EQ(w.calls(), 6);
        }
        ASSERT_NE(az, nullptr);
        tovelin_audiozoom_record(az)->zoom_max = 4.0f;
        for (int pass = 0; pass < 2; ++pass) {
            {
                Watch w;
                tovelin_audiozoom_rate_config(az, code);
                EXPECT_EQ(w.calls(), 0) << "rate configuration, code " << code << ": " << w.first();
            }
            for (float zoom : kZooms) {
                tovelin_audiozoom_zoom_config(az, zoom);
                for (int32_t count : kCounts) {
                    Watch w;
                    tovelin_audiozoom_exe(az, s.in.data(), s.out.data(), count);
                    tovelin_audiozoom_exe(az, s.out.data(), s.out.data(), count);
                    EXPECT_EQ(w.calls(), 0) << "code " << code << " zoom " << zoom << " count "
                                            << count << ": " << w.first();
                }
            }
        }
        Watch w;
        tovelin_audiozoom_destroy(az);
        EXPECT_EQ(w.calls(), 6) << "six frees";
    }
}
#endif

TEST(RealtimeSafety, WrapperLayerProcessingMakesNoCalls) {
    Stream s;
    for (int32_t code = 0; code <= 5; ++code) {
        ASSERT_EQ(Tovelin_AudioZoom_wrapper_Init(code, 4.0f), AZ_ZOOM_BELOW_ONE);
        for (float zoom : kZooms) {
            for (int32_t count : kCounts) {
                Watch w;
                Tovelin_AudioZoom_wrapper_SetPar(zoom);
                Tovelin_AudioZoom_wrapper_Exe(s.out.data(), s.in.data(), count);
                EXPECT_EQ(w.calls(), 0) << "code " << code << " zoom " << zoom << " count " << count
                                        << ": " << w.first();
            }
        }
        Tovelin_AudioZoom_wrapper_DeInit();
    }
}

// The C++ wrapper's real-time calls: process_frames (any length), reset,
// drain, set_zoom and set_zoom_max with valid values, in both modes.
TEST(RealtimeSafety, CppWrapperProcessingMakesNoCalls) {
    Stream s;
    for (int rate : tovelin::audiozoom_rates) {
        for (auto mode : {tovelin::AudioZoom::Mode::constant_latency,
                          tovelin::AudioZoom::Mode::pass_through}) {
            tovelin::AudioZoom az(rate, 4.0f, mode);
            std::vector<int16_t> tail(2 * tovelin::AudioZoom::latency_frames);
            for (float zoom : kZooms) {
                for (int32_t count : kCounts) {
                    Watch w;
                    az.set_zoom(zoom);
                    az.process_frames(s.in.data(), s.out.data(), static_cast<std::size_t>(count) / 2);
                    EXPECT_EQ(w.calls(), 0) << rate << " Hz zoom " << zoom << " count " << count
                                            << ": " << w.first();
                }
            }
            Watch w;
            az.set_zoom_max(3.0f);
            az.drain(tail);
            az.reset();
            EXPECT_EQ(w.calls(), 0) << rate << " Hz drain/reset: " << w.first();
        }
    }
}

}  // namespace
