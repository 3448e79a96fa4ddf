// Block transfer, compare and I/O (LDI..OTDR) and the single I/O instructions.
//
// A repeating form does one step per execution; to repeat it charges 5 more
// T-states and moves PC back onto the ED prefix, so that the engine fetches
// it again as a new instruction (R + 2, the table cost again, and a slice may
// end between any two iterations). Ports are numbered by C or by n alone.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

// Step +1 for LDI CPI INI OUTI and their repeats, -1 for the D forms.
template <int Dir>
inline int32_t step16(int32_t v) { return (v + Dir) & 0xFFFF; }

template <class Cpu>
inline void repeat(Cpu& c) {
    c.regs.pc = (c.regs.pc - 2) & 0xFFFF;
    c.budget -= 5;
}

// ---- LDI LDD (ED A0 A8) 16; LDIR LDDR (ED B0 B8) 16 +5 repeating.
// (DE) = (HL); DE, HL step; BC - 1. H = N = 0, P/V = BC not 0; S Z C and
// bits 5 and 3 unchanged. Repeats while BC is not 0.
template <class Cpu, int Dir, bool Rep>
void ld_block(Cpu& c) {
    c.wr(c.regs.de, c.rd(c.regs.hl));
    c.regs.de = step16<Dir>(c.regs.de);
    c.regs.hl = step16<Dir>(c.regs.hl);
    const int32_t bc = (c.regs.bc - 1) & 0xFFFF;
    c.regs.bc = bc;
    c.regs.af = (c.regs.af & 0xFFE9) | (bc != 0 ? PV : 0);
    if constexpr (Rep) {
        if (bc != 0) repeat(c);
    }
}

// ---- CPI CPD (ED A1 A9) 16; CPIR CPDR (ED B1 B9) 16 +5 repeating.
// Compares A with (HL); HL steps; BC - 1. S Z H of A - m, P/V = BC not 0,
// N = 1, C kept; A unchanged. Repeats while BC is not 0 and there is no match.
template <class Cpu, int Dir, bool Rep>
void cp_block(Cpu& c) {
    const int32_t m = c.rd(c.regs.hl);
    c.regs.hl = step16<Dir>(c.regs.hl);
    const int32_t bc = (c.regs.bc - 1) & 0xFFFF;
    c.regs.bc = bc;
    const int32_t a = c.a();
    const int32_t res = a - m;
    const int32_t f = (c.regs.af & C) | sztable[res & 0xFF] | ((a ^ m ^ res) & H) | (bc != 0 ? PV : 0) | N;
    c.regs.af = (a << 8) | f;
    if constexpr (Rep) {
        if (bc != 0 && res != 0) repeat(c);
    }
}

// Flags of the block I/O steps: Z when B reached 0, N = 1, every other bit 0.
template <class Cpu>
inline void set_block_io_flags(Cpu& c, int32_t b) {
    c.set_f(b == 0 ? Z | N : N);
}

// ---- INI IND (ED A2 AA) 16; INIR INDR (ED B2 BA) 16 +5 repeating.
// B - 1; port C read; the byte stored at HL; HL steps. Repeats while B is not 0.
template <class Cpu, int Dir, bool Rep>
void in_block(Cpu& c) {
    const int32_t b = (c.template get8<kB>() - 1) & 0xFF;
    c.template set8<kB>(uint8_t(b));
    const uint8_t v = c.in(c.template get8<kC>());
    c.wr(c.regs.hl, v);
    c.regs.hl = step16<Dir>(c.regs.hl);
    set_block_io_flags(c, b);
    if constexpr (Rep) {
        if (b != 0) repeat(c);
    }
}

// ---- OUTI OUTD (ED A3 AB) 16; OTIR OTDR (ED B3 BB) 16 +5 repeating.
// B - 1; the byte at HL written to port C; HL steps. Repeats while B is not 0.
template <class Cpu, int Dir, bool Rep>
void out_block(Cpu& c) {
    const int32_t b = (c.template get8<kB>() - 1) & 0xFF;
    c.template set8<kB>(uint8_t(b));
    const uint8_t v = c.rd(c.regs.hl);
    c.out(c.template get8<kC>(), v);
    c.regs.hl = step16<Dir>(c.regs.hl);
    set_block_io_flags(c, b);
    if constexpr (Rep) {
        if (b != 0) repeat(c);
    }
}

// ---- IN A,(n) (DB) 11: F unchanged. OUT (n),A (D3) 11.
template <class Cpu>
void in_a_n(Cpu& c) { c.set_a(c.in(c.fetch())); }

template <class Cpu>
void out_n_a(Cpu& c) { c.out(c.fetch(), c.a()); }

// ---- IN r,(C) (ED 40 48 50 58 60 68 78) 12: F = C kept | szptable[v].
// IN (C) (ED 70, the r field 6) sets F alike and stores the value nowhere.
template <class Cpu, int R>
void in_r_c(Cpu& c) {
    const uint8_t v = c.in(c.template get8<kC>());
    if constexpr (R != kMem) c.template set8<R>(v);
    c.set_f(uint8_t((c.regs.af & C) | szptable[v]));
}

// ---- OUT (C),r (ED 41 49 51 59 61 69 79) 12; OUT (C),0 (ED 71, the r field 6) 12.
template <class Cpu, int R>
void out_c_r(Cpu& c) {
    if constexpr (R == kMem) c.out(c.template get8<kC>(), 0);
    else c.out(c.template get8<kC>(), c.template get8<R>());
}

}  // namespace zantrel::z80
