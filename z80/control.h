// Control flow: jumps, calls, returns, RST, HALT, DI, EI, IM, NOP.
// No handler here changes F. Extra T-states of taken branches are charged here.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

// NOP (00; also every undefined ED slot). 4 T-states.
template <class Cpu>
void nop(Cpu&) {}

// ---- JP nn (C3) 10; JP cc,nn (C2 + 8cc) 10 taken or not; not taken reads nothing.
template <class Cpu>
void jp_nn(Cpu& c) { c.regs.pc = c.fetch16(); }

template <class Cpu, int CC>
void jp_cc_nn(Cpu& c) {
    if (condition<CC>(c)) c.regs.pc = c.fetch16();
    else c.regs.pc = (c.regs.pc + 2) & 0xFFFF;
}

// JP (HL) / (IX) / (IY): E9, DD E9, FD E9. 4 / 8 / 8; reads no memory.
template <class Cpu, int X>
void jp_xy(Cpu& c) { c.regs.pc = c.template xy<X>(); }

// ---- JR e (18) 7+5; JR cc,e (20/28/30/38) 7+5 taken; DJNZ (10) 8+5 taken.
// Taken: read e, PC = PC + 1 + e. Not taken: skip e without reading it.
template <class Cpu>
void jump_relative(Cpu& c) {
    const int8_t e = int8_t(c.rd(c.regs.pc));
    c.regs.pc = (c.regs.pc + 1 + e) & 0xFFFF;
    c.budget -= 5;
}

template <class Cpu>
void jr_e(Cpu& c) { jump_relative(c); }

template <class Cpu, int CC>
void jr_cc_e(Cpu& c) {
    if (condition<CC>(c)) jump_relative(c);
    else c.regs.pc = (c.regs.pc + 1) & 0xFFFF;
}

template <class Cpu>
void djnz_e(Cpu& c) {
    const uint8_t b = uint8_t(c.template get8<kB>() - 1);
    c.template set8<kB>(b);
    if (b != 0) jump_relative(c);
    else c.regs.pc = (c.regs.pc + 1) & 0xFFFF;
}

// ---- CALL nn (CD) 10+7; CALL cc,nn (C4 + 8cc) 10+7 taken.
// Operand read low then high, then the push; not taken reads nothing.
template <class Cpu>
void call_nn(Cpu& c) {
    const int32_t target = c.fetch16();
    c.push(c.regs.pc);
    c.regs.pc = target;
    c.budget -= 7;
}

template <class Cpu, int CC>
void call_cc_nn(Cpu& c) {
    if (condition<CC>(c)) call_nn(c);
    else c.regs.pc = (c.regs.pc + 2) & 0xFFFF;
}

// ---- RET (C9) 4+6; RET cc (C0 + 8cc) 5+6 taken; not taken touches no memory.
template <class Cpu>
void ret(Cpu& c) {
    c.regs.pc = c.pop();
    c.budget -= 6;
}

template <class Cpu, int CC>
void ret_cc(Cpu& c) {
    if (condition<CC>(c)) ret(c);
}

// RETN (ED 45/55/65/75): IFF1 = IFF2, then RET. RETI (ED 4D/5D/6D/7D): RET. 8+6.
template <class Cpu>
void retn(Cpu& c) {
    c.regs.iff1 = c.regs.iff2;
    ret(c);
}

template <class Cpu>
void reti(Cpu& c) { ret(c); }

// ---- RST p (C7 + p): push PC, PC = p. 11.
template <class Cpu, int P>
void rst(Cpu& c) {
    c.push(c.regs.pc);
    c.regs.pc = P;
}

// ---- HALT (76) 4: PC back onto the HALT; a positive budget ends the slice.
template <class Cpu>
void halt(Cpu& c) {
    c.regs.pc = (c.regs.pc - 1) & 0xFFFF;
    c.regs.halted = 1;
    if (c.budget > 0) c.budget = 0;
}

// ---- DI (F3) 4.
template <class Cpu>
void di(Cpu& c) {
    c.regs.iff1 = 0;
    c.regs.iff2 = 0;
}

// ---- EI (FB) 4. When it enables interrupts it runs the next instruction
// itself, so no interrupt can be taken between EI and that instruction.
template <class Cpu>
void ei(Cpu& c) {
    if (c.regs.iff1 == 1) {
        c.regs.iff2 = 1;
        return;
    }
    c.regs.iff1 = 1;
    c.regs.iff2 = 1;
    c.step();
}

// ---- IM 0/1/2 (ED 46 4E 66 6E / 56 76 / 5E 7E) 8.
template <class Cpu, int M>
void im(Cpu& c) { c.regs.im = M; }

}  // namespace zantrel::z80
