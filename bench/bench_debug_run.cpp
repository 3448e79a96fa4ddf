// The debugger's Run over the instruction mix: the described Run, and the
// Run with further breakpoints and watchpoints, none of which stops it, so
// that the figures show what checking them costs.
#include <benchmark/benchmark.h>

#include "bench/workloads.h"
#include "debugger/breakpoints.h"
#include "debugger/execution.h"
#include "debugger/run_control.h"
#include "files/transfer.h"

namespace zantrel::bench {
namespace {

constexpr int kDebugSlices = 20;

void report_tstates(benchmark::State& state) {
    state.counters["Tstates/s"] = benchmark::Counter(double(state.iterations()) * kDebugSlices * kRunSlice,
                                                     benchmark::Counter::kIsRate);
}

// The described Run, as the window calls it.
void BM_DebugRunDescribed(benchmark::State& state) {
    auto m = mix_machine();
    Transfer xfer;
    for (auto _ : state) {
        debug_run(*m, xfer, kDebugSlices);
        benchmark::DoNotOptimize(m->regs());
    }
    report_tstates(state);
}
BENCHMARK(BM_DebugRunDescribed)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Arg 0: how many breakpoints, at addresses the mix never reaches; arg 1:
// 1 puts one more on the mix's inner loop with a condition that never
// holds (evaluated about every 20 instructions); arg 2: 1 adds a watchpoint
// on RAM the mix never touches.
void BM_DebugRunPoints(benchmark::State& state) {
    auto m = mix_machine();
    Transfer xfer;
    DebugPoints points;
    for (int i = 0; i < state.range(0); ++i) points.add_breakpoint(uint32_t(0x1000 + 0x10 * i), false);
    if (state.range(1) != 0) points.add_breakpoint(0x000E, false, *Condition::parse("A=3 && B=$FF", 1).condition);
    if (state.range(2) != 0) points.add_watchpoint(0xE000, 0xE0FF, WatchAccess::read_write);
    for (auto _ : state) {
        const RunReport r = debug_run(*m, xfer, points, kDebugSlices);
        if (r.end != RunEnd::passes) state.SkipWithError("a point stopped the run");
        benchmark::DoNotOptimize(m->regs());
    }
    report_tstates(state);
}
BENCHMARK(BM_DebugRunPoints)
    ->Args({0, 0, 0})
    ->Args({10, 0, 0})
    ->Args({10, 1, 0})
    ->Args({0, 0, 1})
    ->Args({10, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace zantrel::bench
