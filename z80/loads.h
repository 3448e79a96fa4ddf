// Loads, exchanges, stack and 16-bit arithmetic. Only POP AF and EX AF,AF'
// change F among the loads; the I/R transfers set it from the value moved.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

// ---- LD r,r' (40-7F but 76) 4; with DD/FD the H/L fields name the index halves (9).
template <class Cpu, int Dst, int Src, int X>
void ld_r_r(Cpu& c) { c.template set8<Dst, X>(c.template get8<Src, X>()); }

// ---- LD r,n (06 0E 16 1E 26 2E 3E) 7; LD xyh,n / xyl,n (DD/FD 26/2E) 9.
template <class Cpu, int R, int X>
void ld_r_n(Cpu& c) { c.template set8<R, X>(c.fetch()); }

// ---- LD rr,nn (01 11 21 31) 10; LD xy,nn (DD/FD 21) 14.
template <class Cpu, int P, int X>
void ld_rr_nn(Cpu& c) { pair<P, X>(c) = c.fetch16(); }

// ---- LD I,A (ED 47) 9; LD R,A (ED 4F) 9: R goes to both the counter and rlast.
template <class Cpu>
void ld_i_a(Cpu& c) { c.regs.i = c.a(); }

template <class Cpu>
void ld_r_a(Cpu& c) {
    c.regs.r = c.a();
    c.regs.rlast = c.a();
}

// ---- LD A,I (ED 57) 9; LD A,R (ED 5F) 9: F = C kept, S Z from A, P/V = IFF2.
template <class Cpu>
void set_ir_flags(Cpu& c) {
    c.set_f(uint8_t((c.f() & C) | sztable[c.a()] | (c.regs.iff2 == 1 ? PV : 0)));
}

template <class Cpu>
void ld_a_i(Cpu& c) {
    c.set_a(uint8_t(c.regs.i));
    set_ir_flags(c);
}

template <class Cpu>
void ld_a_r(Cpu& c) {
    c.set_a(uint8_t((c.regs.r & 0x7F) | (c.regs.rlast & 0x80)));
    set_ir_flags(c);
}

}  // namespace zantrel::z80
