// forms.h - benchmarks run once with the portable kernels (argument fast:0)
// and once with the fastest forms of this build and CPU (fast:1); the label
// names the instruction set that ran.
#ifndef AZ_BENCH_FORMS_H
#define AZ_BENCH_FORMS_H

#include <benchmark/benchmark.h>

#include "fast_forms.h"

namespace azbench {

// Selects the forms named by the benchmark argument at index arg for the
// scope of one benchmark, then returns to the fastest forms.
class FormsScope {
public:
    explicit FormsScope(benchmark::State &state, int arg = 0) {
        az_select_portable_forms(state.range(arg) == 0);
        state.SetLabel(az_fast_forms().isa);
    }
    ~FormsScope() { az_select_portable_forms(false); }
    FormsScope(const FormsScope &) = delete;
    FormsScope &operator=(const FormsScope &) = delete;
};

}  // namespace azbench

#endif  // AZ_BENCH_FORMS_H
