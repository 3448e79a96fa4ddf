// The two measured workloads, shared by the benchmark and the profiling
// driver: the zexdoc exerciser on the flat bus, and a mix of ordinary
// instructions in run-mode slices on the calculator's memory map.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/cpm_shim.h"
#include "core/machine.h"

namespace zantrel::bench {

// ---- zexdoc on the flat bus, in slices of a million T-states.
inline constexpr int32_t kZexSlice = 1'000'000;
inline constexpr int64_t kZexTstates = 200'000'000;

inline std::vector<uint8_t> zexdoc_program() {
    const auto p = cpm::read_program(ZANTREL_TESTDATA "/z80/zexdoc.com");
    if (!p) {
        std::fprintf(stderr, "could not read %s; it comes with the project in tests/data\n",
                     ZANTREL_TESTDATA "/z80/zexdoc.com");
        std::exit(1);
    }
    return *p;
}

// Runs the first `tstates` T-states through the production slice loop.
inline void run_zexdoc(cpm::Machine& m, int64_t tstates) {
    for (int64_t done = 0; done < tstates && !m.finished(); done += kZexSlice) m.cpu.run_slice();
}

// Engine steps in the first `tstates` T-states, counted one step at a time
// apart from the measured runs.
template <class CpuT>
int64_t count_steps(CpuT& cpu, int64_t tstates) {
    int64_t steps = 0;
    for (int64_t done = 0; done < tstates; ++steps) {
        const int32_t before = cpu.budget;
        cpu.step();
        done += before - cpu.budget;
    }
    return steps;
}

// ---- the instruction mix on a TI-86, program in ROM page 0, data in RAM.
inline constexpr int32_t kRunSlice = 100'000;

// clang-format off
inline constexpr uint8_t kMixProgram[] = {
    0x31, 0x00, 0xF0,        // 0000 LD SP,F000
    0xDD, 0x21, 0x00, 0xD0,  // 0003 LD IX,D000
    0x21, 0x00, 0xD1,        // 0007 LD HL,D100
    0x0E, 0x5A,              // 000A LD C,5A
    0x06, 0x10,              // 000C loop: LD B,16
    0x7E,                    // 000E inner: LD A,(HL)
    0x80,                    // 000F ADD A,B
    0xA9,                    // 0010 XOR C
    0x77,                    // 0011 LD (HL),A
    0x2C,                    // 0012 INC L
    0xDD, 0x86, 0x03,        // 0013 ADD A,(IX+3)
    0xDD, 0x77, 0x05,        // 0016 LD (IX+5),A
    0xCB, 0x01,              // 0019 RLC C
    0xCB, 0x3E,              // 001B SRL (HL)
    0xCB, 0x5F,              // 001D BIT 3,A
    0xC5,                    // 001F PUSH BC
    0xCD, 0x2B, 0x00,        // 0020 CALL 002B
    0xC1,                    // 0023 POP BC
    0x57,                    // 0024 LD D,A
    0x5D,                    // 0025 LD E,L
    0x13,                    // 0026 INC DE
    0x10, 0xE5,              // 0027 DJNZ inner
    0x18, 0xE1,              // 0029 JR loop
    0xE6, 0x7F,              // 002B sub: AND 7F
    0xB3,                    // 002D OR E
    0xFE, 0x40,              // 002E CP 40
    0xC9,                    // 0030 RET
};
// clang-format on

// A fresh TI-86 with the mix at 0x0000, set up as the run-mode loop does.
inline std::unique_ptr<Machine> mix_machine() {
    auto m = std::make_unique<Machine>();
    set_workspace_defaults(m->ws);
    for (uint32_t at : {0x5C14u, 0x5C19u, 0x5C22u}) std::memcpy(m->img().rom() + at, "Asm", 3);
    m->detect_model();
    m->reset_latches();
    m->clear_ram();
    m->seed_random(1);
    m->reset_cpu();
    for (size_t i = 0; i < sizeof kMixProgram; ++i) m->mem_poke(uint16_t(i), kMixProgram[i]);
    m->cpu.slice_length = kRunSlice;
    m->cpu.budget = kRunSlice;
    m->cpu.int_period = 1;
    m->cpu.int_countdown = 1;
    return m;
}

}  // namespace zantrel::bench
