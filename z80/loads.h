// Loads, exchanges, stack and 16-bit arithmetic. Only POP AF and EX AF,AF'
// change F among the loads; the I/R transfers set it from the value moved.
// Words in memory are little-endian, read and written low byte first.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

// ---- LD r,r' (40-7F but 76) 4; with DD/FD the H/L fields name the index halves (9).
template <class Cpu, int Dst, int Src, int X>
void ld_r_r(Cpu& c) { c.template set8<Dst, X>(c.template get8<Src, X>()); }

// ---- LD r,(HL) (46 4E ... 7E) 7; LD r,(xy+d) (DD/FD 46 ...) 19, plain H and L.
template <class Cpu, int R, int X>
void ld_r_mem(Cpu& c) { c.template set8<R>(c.rd(c.template mem_operand_address<X>())); }

// ---- LD (HL),r (70-75 77) 7; LD (xy+d),r (DD/FD 70-75 77) 19, plain H and L.
template <class Cpu, int R, int X>
void ld_mem_r(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, c.template get8<R>());
}

// ---- LD r,n (06 0E 16 1E 26 2E 3E) 7; LD xyh,n / xyl,n (DD/FD 26/2E) 9.
template <class Cpu, int R, int X>
void ld_r_n(Cpu& c) { c.template set8<R, X>(c.fetch()); }

// ---- LD (HL),n (36) 10; LD (xy+d),n (DD/FD 36) 19: d first, then n.
template <class Cpu, int X>
void ld_mem_n(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, c.fetch());
}

// ---- LD A,(BC) / LD A,(DE) (0A / 1A) 7; LD (BC),A / LD (DE),A (02 / 12) 7.
template <class Cpu, int P>
void ld_a_irr(Cpu& c) { c.set_a(c.rd(pair<P, kHL>(c))); }

template <class Cpu, int P>
void ld_irr_a(Cpu& c) { c.wr(pair<P, kHL>(c), c.a()); }

// ---- LD A,(nn) / LD (nn),A (3A / 32) 13.
template <class Cpu>
void ld_a_inn(Cpu& c) { c.set_a(c.rd(c.fetch16())); }

template <class Cpu>
void ld_inn_a(Cpu& c) { c.wr(c.fetch16(), c.a()); }

// ---- LD rr,nn (01 11 21 31) 10; LD xy,nn (DD/FD 21) 14.
template <class Cpu, int P, int X>
void ld_rr_nn(Cpu& c) { pair<P, X>(c) = c.fetch16(); }

// ---- LD rr,(nn) / LD (nn),rr: HL (2A / 22) 16, xy (DD/FD 2A / 22) 20,
// ED 4B 5B 6B 7B / ED 43 53 63 73 20 (ED 6B and 63 are the HL forms again).
template <class Cpu, int P, int X>
void ld_rr_inn(Cpu& c) { pair<P, X>(c) = c.rd16(c.fetch16()); }

template <class Cpu, int P, int X>
void ld_inn_rr(Cpu& c) { c.wr16(c.fetch16(), pair<P, X>(c)); }

// ---- LD SP,HL (F9) 6; LD SP,xy (DD/FD F9) 10.
template <class Cpu, int X>
void ld_sp_xy(Cpu& c) { c.regs.sp = c.template xy<X>(); }

// ---- PUSH qq (C5 D5 E5 F5) 11, xy (DD/FD E5) 15; POP qq (C1 D1 E1 F1) 10, xy 14.
// POP AF replaces all eight bits of F.
template <class Cpu, int P, int X>
void push_qq(Cpu& c) { c.push(pair_af<P, X>(c)); }

template <class Cpu, int P, int X>
void pop_qq(Cpu& c) { pair_af<P, X>(c) = c.pop(); }

// ---- EX DE,HL (EB) 4; EX AF,AF' (08) 4; EXX (D9) 4.
template <class Cpu>
void ex_de_hl(Cpu& c) {
    const int32_t t = c.regs.de;
    c.regs.de = c.regs.hl;
    c.regs.hl = t;
}

template <class Cpu>
void ex_af_af(Cpu& c) {
    const int32_t t = c.regs.af;
    c.regs.af = c.regs.afp;
    c.regs.afp = t;
}

template <class Cpu>
void exx(Cpu& c) {
    int32_t t = c.regs.bc;
    c.regs.bc = c.regs.bcp;
    c.regs.bcp = t;
    t = c.regs.de;
    c.regs.de = c.regs.dep;
    c.regs.dep = t;
    t = c.regs.hl;
    c.regs.hl = c.regs.hlp;
    c.regs.hlp = t;
}

// ---- EX (SP),HL (E3) 19; EX (SP),xy (DD/FD E3) 23: read low, high; write low, high.
template <class Cpu, int X>
void ex_isp_xy(Cpu& c) {
    const int32_t sp = c.regs.sp;
    const int32_t v = c.rd16(sp);
    c.wr16(sp, c.template xy<X>());
    c.template xy<X>() = v;
}

// ---- ADD xy,rr (09 19 29 39) 11; (DD/FD 09 19 29 39) 15.
// S, Z, P/V kept; H = carry out of bit 11; N = 0; C = carry out of bit 15.
template <class Cpu, int P, int X>
void add_xy_rr(Cpu& c) {
    int32_t& d = c.template xy<X>();
    const int32_t a = d, b = pair<P, X>(c);
    const int32_t res = a + b;
    d = res & 0xFFFF;
    c.regs.af = (c.regs.af & 0xFFC4) | (((a ^ b ^ res) >> 8) & H) | (res >> 16);
}

// ---- ADC HL,rr (ED 4A 5A 6A 7A) 15; SBC HL,rr (ED 42 52 62 72) 15.
// F afresh: S, Z of the 16-bit result, H from bit 11, P/V = overflow, C.
template <class Cpu, int P>
void adc_hl_rr(Cpu& c) {
    const int32_t a = c.regs.hl, b = pair<P, kHL>(c);
    const int32_t res = a + b + (c.regs.af & C);
    const int32_t w = res & 0xFFFF;
    c.regs.hl = w;
    const int32_t f = ((w >> 8) & S) | (w == 0 ? Z : 0) | (((a ^ b ^ res) >> 8) & H) |
                      ((((a ^ res) & (b ^ res)) >> 13) & PV) | (res >> 16);
    c.regs.af = (c.regs.af & 0xFF00) | f;
}

template <class Cpu, int P>
void sbc_hl_rr(Cpu& c) {
    const int32_t a = c.regs.hl, b = pair<P, kHL>(c);
    const int32_t res = a - b - (c.regs.af & C);
    const int32_t w = res & 0xFFFF;
    c.regs.hl = w;
    const int32_t f = ((w >> 8) & S) | (w == 0 ? Z : 0) | (((a ^ b ^ res) >> 8) & H) |
                      ((((a ^ b) & (a ^ res)) >> 13) & PV) | N | ((res >> 16) & C);
    c.regs.af = (c.regs.af & 0xFF00) | f;
}

// ---- INC rr / DEC rr (03 13 23 33 / 0B 1B 2B 3B) 6; xy (DD/FD 23 / 2B) 10. F unchanged.
template <class Cpu, int P, int X>
void inc_rr(Cpu& c) {
    int32_t& d = pair<P, X>(c);
    d = (d + 1) & 0xFFFF;
}

template <class Cpu, int P, int X>
void dec_rr(Cpu& c) {
    int32_t& d = pair<P, X>(c);
    d = (d - 1) & 0xFFFF;
}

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
inline void set_ir_flags(Cpu& c) {
    c.set_f(uint8_t((c.f() & C) | sztable[c.a()] | (c.regs.iff2 == 1 ? PV : 0)));
}

template <class Cpu>
void ld_a_i(Cpu& c) {
    c.set_a(uint8_t(c.regs.i));
    set_ir_flags(c);
}

// Bits 0-6 follow the refresh counter, bit 7 is the one LD R,A stored.
template <class Cpu>
void ld_a_r(Cpu& c) {
    c.set_a(uint8_t((c.regs.r & 0x7F) | (c.regs.rlast & 0x80)));
    set_ir_flags(c);
}

}  // namespace zantrel::z80
