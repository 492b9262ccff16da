// forms.h - benchmarks run once per tier: the portable kernels (argument
// fast:0), then each tier of this build up to the highest this CPU runs
// (fast:1, ...); the label names the instruction set that ran.
#ifndef AZ_BENCH_FORMS_H
#define AZ_BENCH_FORMS_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "fast_forms.h"

namespace azbench {

// The tier arguments of one benchmark: 0 (portable) up to the CPU's tier.
inline std::vector<int64_t> tiers() {
    std::vector<int64_t> t;
    for (int i = 0; i <= static_cast<int>(az_cpu_tier()); ++i) t.push_back(i);
    return t;
}

// Registers a benchmark once per tier (argument "fast").
inline void every_tier(benchmark::internal::Benchmark *b) { b->ArgName("fast")->ArgsProduct({tiers()}); }

// Selects the forms named by the benchmark argument at index arg for the
// scope of one benchmark, then returns to the fastest forms.
class FormsScope {
public:
    explicit FormsScope(benchmark::State &state, int arg = 0) {
        az_select_tier(static_cast<AzTier>(state.range(arg)));
        state.SetLabel(az_fast_forms().isa);
    }
    ~FormsScope() { az_select_tier(kAzTopTier); }
    FormsScope(const FormsScope &) = delete;
    FormsScope &operator=(const FormsScope &) = delete;
};

}  // namespace azbench

#endif  // AZ_BENCH_FORMS_H
