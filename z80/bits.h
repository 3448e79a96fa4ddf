// Rotates, shifts and bit operations: the accumulator rotates, the whole CB
// table, the indexed DD CB d op / FD CB d op forms and RLD / RRD.
//
// DD CB d op / FD CB d op reach the (xy+d) handlers below with PC on d
// (see z80/prefixes.h); the handler reads d like any (xy+d) operand, and the
// dispatcher then steps past op. Nothing is ever copied into a register.
#pragma once
#include "z80/common.h"

namespace zantrel::z80 {

// ---- RLCA RRCA RLA RRA (07 0F 17 1F) 4: A rotated, C = the bit shifted out,
// H and N cleared; S, Z, P/V and bits 5 and 3 unchanged.
template <class Cpu>
void rlca(Cpu& c) {
    const int32_t a = c.a();
    const int32_t out = a >> 7;
    c.regs.af = ((((a << 1) | out) & 0xFF) << 8) | (c.regs.af & 0xEC) | out;
}

template <class Cpu>
void rrca(Cpu& c) {
    const int32_t a = c.a();
    const int32_t out = a & 1;
    c.regs.af = (((a >> 1) | (out << 7)) << 8) | (c.regs.af & 0xEC) | out;
}

template <class Cpu>
void rla(Cpu& c) {
    const int32_t a = c.a();
    c.regs.af = ((((a << 1) | (c.regs.af & C)) & 0xFF) << 8) | (c.regs.af & 0xEC) | (a >> 7);
}

template <class Cpu>
void rra(Cpu& c) {
    const int32_t a = c.a();
    c.regs.af = (((a >> 1) | ((c.regs.af & C) << 7)) << 8) | (c.regs.af & 0xEC) | (a & 1);
}

// The eight rotates and shifts of CB rows 0x-3x by opcode bits 3-5.
enum RotOp : int { kRlc, kRrc, kRl, kRr, kSla, kSra, kSll, kSrl };

// ---- Rotate or shift v; F = szptable[result] | C (H = N = 0, bits 5 and 3 = 0).
template <int Op, class Cpu>
inline uint8_t rot(Cpu& c, uint8_t v) {
    int res, carry;
    if constexpr (Op == kRlc || Op == kRl || Op == kSla || Op == kSll) {
        carry = v >> 7;
        if constexpr (Op == kRlc) res = (v << 1) | carry;
        else if constexpr (Op == kRl) res = (v << 1) | (c.regs.af & C);
        else if constexpr (Op == kSla) res = v << 1;
        else res = (v << 1) | 1;
        res &= 0xFF;
    } else {
        carry = v & 1;
        if constexpr (Op == kRrc) res = (v >> 1) | (carry << 7);
        else if constexpr (Op == kRr) res = (v >> 1) | ((c.regs.af & C) << 7);
        else if constexpr (Op == kSra) res = (v >> 1) | (v & 0x80);
        else res = v >> 1;
    }
    c.set_f(uint8_t(szptable[res] | carry));
    return uint8_t(res);
}

// RLC..SRL r (CB 00-3F but the 6 column) 8.
template <class Cpu, int Op, int R>
void rot_r(Cpu& c) { c.template set8<R>(rot<Op>(c, c.template get8<R>())); }

// RLC..SRL (HL) (CB 06 0E ... 3E) 15; (xy+d) (DD/FD CB d 06 ... 3E) 23: read once, write once.
template <class Cpu, int Op, int X>
void rot_mem(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, rot<Op>(c, c.rd(at)));
}

// ---- BIT b,s: H = 1, N = 0, P/V = 0, bits 5 and 3 = 0, C kept; Z when the bit
// is 0; S only for BIT 7 with bit 7 set.
template <int B, class Cpu>
inline void bit(Cpu& c, uint8_t v) {
    const int32_t t = v & (1 << B);
    c.set_f(uint8_t((c.regs.af & C) | H | (t == 0 ? Z : 0) | (t & S)));
}

// BIT b,r (CB 40-7F but the 6 column) 8.
template <class Cpu, int B, int R>
void bit_r(Cpu& c) { bit<B>(c, c.template get8<R>()); }

// BIT b,(HL) (CB 46 ... 7E) 12; BIT b,(xy+d) (all of DD/FD CB d 40-7F) 20. No write.
template <class Cpu, int B, int X>
void bit_mem(Cpu& c) { bit<B>(c, c.rd(c.template mem_operand_address<X>())); }

// ---- RES b / SET b (CB 80-BF / C0-FF) r 8, (HL) 15, (xy+d) 23. F unchanged.
template <class Cpu, int B, int R>
void res_r(Cpu& c) { c.template set8<R>(uint8_t(c.template get8<R>() & ~(1 << B))); }

template <class Cpu, int B, int R>
void set_r(Cpu& c) { c.template set8<R>(uint8_t(c.template get8<R>() | (1 << B))); }

template <class Cpu, int B, int X>
void res_mem(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, uint8_t(c.rd(at) & ~(1 << B)));
}

template <class Cpu, int B, int X>
void set_mem(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, uint8_t(c.rd(at) | (1 << B)));
}

// ---- RRD / RLD (ED 67 / 6F) 18: the low nibble of A and the byte at HL rotate
// as three digits. F = C kept | szptable[A] (H = N = 0). One read, one write.
template <class Cpu>
void rrd(Cpu& c) {
    const int32_t at = c.regs.hl;
    const int32_t m = c.rd(at);
    const int32_t a = c.a();
    c.wr(at, uint8_t((a << 4) | (m >> 4)));
    const int32_t na = (a & 0xF0) | (m & 0x0F);
    c.regs.af = (na << 8) | (c.regs.af & C) | szptable[na];
}

template <class Cpu>
void rld(Cpu& c) {
    const int32_t at = c.regs.hl;
    const int32_t m = c.rd(at);
    const int32_t a = c.a();
    c.wr(at, uint8_t((m << 4) | (a & 0x0F)));
    const int32_t na = (a & 0xF0) | (m >> 4);
    c.regs.af = (na << 8) | (c.regs.af & C) | szptable[na];
}

}  // namespace zantrel::z80
