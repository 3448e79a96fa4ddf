// Emulation speed: emulated T-states and Z80 instructions per host second.
// Instruction counts come from a separate counting run of the same workload,
// so that the measured runs use the production slice loop untouched.
#include <benchmark/benchmark.h>

#include "bench/workloads.h"

namespace zantrel::bench {
namespace {

void report(benchmark::State& state, int64_t tstates, int64_t instructions) {
    const double runs = double(state.iterations());
    state.counters["Tstates/s"] = benchmark::Counter(runs * double(tstates), benchmark::Counter::kIsRate);
    state.counters["instr/s"] = benchmark::Counter(runs * double(instructions), benchmark::Counter::kIsRate);
}

// (1) The first 200 million T-states of zexdoc on the flat bus.
void BM_ZexdocFlatBus(benchmark::State& state) {
    const std::vector<uint8_t> program = zexdoc_program();
    int64_t instructions;
    {
        cpm::Machine counting(program, kZexSlice);
        instructions = count_steps(counting.cpu, kZexTstates);
    }
    for (auto _ : state) {
        cpm::Machine m(program, kZexSlice);
        run_zexdoc(m, kZexTstates);
        benchmark::DoNotOptimize(m.cpu.regs);
    }
    report(state, kZexTstates, instructions);
}
BENCHMARK(BM_ZexdocFlatBus)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// (2) An instruction mix in run-mode slices of 100,000 T-states on the TI-86 map.
void BM_MixRunSlices(benchmark::State& state) {
    constexpr int kSlices = 100;
    int64_t instructions;
    {
        auto counting = mix_machine();
        instructions = count_steps(counting->cpu, int64_t(kSlices) * kRunSlice);
    }
    auto m = mix_machine();
    for (auto _ : state) {
        for (int i = 0; i < kSlices; ++i) m->run_slice();
        benchmark::DoNotOptimize(m->regs());
    }
    report(state, int64_t(kSlices) * kRunSlice, instructions);
}
BENCHMARK(BM_MixRunSlices)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace zantrel::bench

BENCHMARK_MAIN();
