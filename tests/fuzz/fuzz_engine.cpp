// Random memory, random registers and random port writes, run for a few
// slices: no access may leave the image and the register pairs stay 16-bit.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/machine.h"

using namespace zantrel;

namespace {

void check_invariants(const Machine& m) {
    const Z80Registers& r = m.cpu.regs;
    for (int32_t v : {r.af, r.bc, r.de, r.hl, r.ix, r.iy, r.pc, r.sp, r.afp, r.bcp, r.dep, r.hlp})
        if (v < 0 || v > 0xFFFF) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Machine* m = new Machine();  // 400 KB: reuse it across inputs
    if (size < 48) return 0;
    set_workspace_defaults(m->ws);
    m->ws.waitstates = 0;
    m->ws.execmode = data[0] & 1;
    m->ws.breakaddr = data[1] | (data[2] << 8);
    m->ws.trapenabled = data[3] & 1;
    m->ws.trapaddr = data[4] | (data[5] << 8);
    // Registers: pairs from the input, within 16 bits.
    int32_t* slots = &m->cpu.regs.af;
    for (int i = 0; i < 12; ++i) slots[i] = data[6 + 2 * i] | (data[7 + 2 * i] << 8);
    m->cpu.regs.iff1 = data[30] & 1;
    m->cpu.regs.iff2 = data[31] & 1;
    m->cpu.regs.im = data[32] % 3;
    m->cpu.regs.i = data[33];
    m->cpu.regs.halted = 0;
    // Memory: the rest of the input tiled over ROM and RAM; random latches.
    std::memcpy(&m->img().page5, data + 34, 4);
    std::memcpy(&m->img().page6, data + 38, 4);
    m->img().model = data[42] & 1;
    m->detect_model();
    const uint8_t* body = data + 43;
    const size_t body_size = size - 43;
    for (uint32_t v = 0; v < kVirtualSize; ++v) m->img().mem[v] = body[v % body_size];
    // Port writes chosen by the input before the run.
    for (size_t k = 0; k + 1 < body_size && k < 16; k += 2) m->port_out(body[k], body[k + 1]);
    m->cpu.slice_length = 2000;
    m->cpu.budget = 2000;
    m->cpu.int_period = 1;
    m->cpu.int_countdown = 1;
    m->lcd_build();
    for (int s = 0; s < 4; ++s) {
        if (data[0] & 2) m->run_slice_debug();
        else m->run_slice();
        check_invariants(*m);
    }
    return 0;
}
