// Prefix dispatchers and the handlers of undefined slots.
//
// CB, ED, DD, FD: count a fetch in R, fetch the next byte and call that
// table's slot, which charges its cost from the table that serves it (T1, T4,
// T3). DD CB d op / FD CB d op: PC is on d; op is read at PC + 1 without
// moving PC, its slot (charged from T2) reads d; then PC moves past op. No R step.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

template <class Cpu>
void prefix_cb(Cpu& c) {
    c.count_fetch();
    const uint8_t op = c.fetch();
    HandlerTables<Cpu>::cb[op](c);
}

template <class Cpu>
void prefix_ed(Cpu& c) {
    c.count_fetch();
    const uint8_t op = c.fetch();
    HandlerTables<Cpu>::ed[op](c);
}

template <class Cpu, int X>
void prefix_xy(Cpu& c) {
    c.count_fetch();
    const uint8_t op = c.fetch();
    if constexpr (X == kIX) HandlerTables<Cpu>::dd[op](c);
    else HandlerTables<Cpu>::fd[op](c);
}

template <class Cpu, int X>
void prefix_xycb(Cpu& c) {
    const uint8_t op = c.rd(c.regs.pc + 1);
    if constexpr (X == kIX) HandlerTables<Cpu>::ddcb[op](c);
    else HandlerTables<Cpu>::fdcb[op](c);
    c.regs.pc = (c.regs.pc + 1) & 0xFFFF;
}

// A DD/FD slot without an index form: the prefix was a no-op, and the byte
// after it is fetched again as the first byte of an instruction of its own.
template <class Cpu>
void xy_fallback(Cpu& c) { c.regs.pc = (c.regs.pc - 1) & 0xFFFF; }

// An undefined DD CB d op / FD CB d op slot: step over d; nothing else.
template <class Cpu>
void xycb_nop(Cpu& c) { c.regs.pc = (c.regs.pc + 1) & 0xFFFF; }

// ED FE: hands the processor state to a hook that does nothing, so it acts
// like every other undefined ED slot.
template <class Cpu>
void ed_hook(Cpu&) {}

}  // namespace zantrel::z80
