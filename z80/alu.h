// 8-bit arithmetic and logic: ADD ADC SUB SBC AND XOR OR CP on every operand
// form, INC and DEC of 8-bit operands, DAA, CPL, SCF, CCF, NEG.
#pragma once
#include "z80/common.h"
#include "z80/daa.h"

namespace zantrel::z80 {

// The eight operations of opcode bits 3-5 in the 80-BF and C6-FE rows.
enum AluOp : int { kAdd, kAdc, kSub, kSbc, kAnd, kXor, kOr, kCp };

// ---- ALU core: A op b, F formed afresh (bits 5 and 3 left 0).
//   ADD/ADC: H = carry out of bit 3, P/V = signed overflow, N = 0, C = carry.
//   SUB/SBC/CP: the same for the difference, N = 1, C = borrow; CP keeps A.
//   (H, P/V and C come from the carry bits through hvctable.)
//   AND: P/V = parity, H = 1; XOR/OR: P/V = parity, H = 0; N = C = 0.
template <int Op, class Cpu>
inline void alu(Cpu& c, uint8_t b) {
    const int a = c.a();
    if constexpr (Op == kAdd || Op == kAdc) {
        const int res = a + b + (Op == kAdc ? (c.regs.af & C) : 0);
        const int f = sztable[res & 0xFF] | hvctable[((a ^ b ^ res) >> 4) & 0x1F];
        c.regs.af = ((res & 0xFF) << 8) | f;
    } else if constexpr (Op == kSub || Op == kSbc || Op == kCp) {
        const int res = a - b - (Op == kSbc ? (c.regs.af & C) : 0);
        const int f = sztable[res & 0xFF] | hvctable[((a ^ b ^ res) >> 4) & 0x1F] | N;
        if constexpr (Op == kCp) c.regs.af = (a << 8) | f;
        else c.regs.af = ((res & 0xFF) << 8) | f;
    } else {
        int res;
        if constexpr (Op == kAnd) res = a & b;
        else if constexpr (Op == kXor) res = a ^ b;
        else res = a | b;
        c.regs.af = (res << 8) | szptable[res] | (Op == kAnd ? H : 0);
    }
}

// ALU A,r (80-BF but the 6 column) 4; DD/FD xyH/xyL forms (84 85 8C ...) 9.
template <class Cpu, int Op, int R, int X>
void alu_r(Cpu& c) { alu<Op>(c, c.template get8<R, X>()); }

// ALU A,(HL) (86 8E ... BE) 7; ALU A,(xy+d) (DD/FD 86 ...) 19: d, then the byte.
template <class Cpu, int Op, int X>
void alu_mem(Cpu& c) { alu<Op>(c, c.rd(c.template mem_operand_address<X>())); }

// ALU A,n (C6 CE ... FE) 7.
template <class Cpu, int Op>
void alu_n(Cpu& c) { alu<Op>(c, c.fetch()); }

// ---- INC / DEC of a byte: C kept, S Z from the result, N = 0 / 1;
//   INC: P/V when the result is 0x80, H when its low nibble is 0.
//   DEC: P/V when the operand was 0x80, H when its low nibble was 0.
// (inctable and dectable hold these by result.)
template <class Cpu>
inline uint8_t inc8(Cpu& c, uint8_t s) {
    const uint8_t v = uint8_t(s + 1);
    c.regs.af = (c.regs.af & 0xFF01) | inctable[v];
    return v;
}

template <class Cpu>
inline uint8_t dec8(Cpu& c, uint8_t s) {
    const uint8_t v = uint8_t(s - 1);
    c.regs.af = (c.regs.af & 0xFF01) | dectable[v];
    return v;
}

// INC r / DEC r (04 0C ... 3C / 05 0D ... 3D) 4; xyH/xyL (DD/FD 24 2C / 25 2D) 9.
template <class Cpu, int R, int X>
void inc_r(Cpu& c) { c.template set8<R, X>(inc8(c, c.template get8<R, X>())); }

template <class Cpu, int R, int X>
void dec_r(Cpu& c) { c.template set8<R, X>(dec8(c, c.template get8<R, X>())); }

// INC (HL) / DEC (HL) (34 / 35) 11; (xy+d) (DD/FD 34 / 35) 23: one read, one write.
template <class Cpu, int X>
void inc_mem(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, inc8(c, c.rd(at)));
}

template <class Cpu, int X>
void dec_mem(Cpu& c) {
    const int32_t at = c.template mem_operand_address<X>();
    c.wr(at, dec8(c, c.rd(at)));
}

// ---- DAA (27) 4: A and F at once from the DAA table.
template <class Cpu>
void daa(Cpu& c) {
    const int32_t af = c.regs.af;
    const int index = ((af >> 8) & 0xFF) | ((af & C) << 8) | ((af & H) << 5) | ((af & N) << 9);
    c.regs.af = daatable[index];
}

// ---- CPL (2F) 4: A inverted; H and N set, the rest of F unchanged.
template <class Cpu>
void cpl(Cpu& c) { c.regs.af = (c.regs.af ^ 0xFF00) | H | N; }

// ---- SCF (37) 4: C set, H and N cleared, the rest unchanged.
template <class Cpu>
void scf(Cpu& c) { c.regs.af = (c.regs.af & 0xFFEC) | C; }

// ---- CCF (3F) 4: H = old C, C inverted, N cleared, the rest unchanged.
template <class Cpu>
void ccf(Cpu& c) {
    const int32_t af = c.regs.af;
    c.regs.af = ((af & 0xFFED) | ((af & C) << 4)) ^ C;
}

// ---- NEG (ED 44, and ED 4C 54 5C 64 6C 74 7C) 8: SUB with a = 0, b = A.
template <class Cpu>
void neg(Cpu& c) {
    const int b = c.a();
    c.regs.af = 0;
    alu<kSub>(c, uint8_t(b));
}

}  // namespace zantrel::z80
