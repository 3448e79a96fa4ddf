// The seven handler tables, decoded at compile time from the opcode fields
// x = op>>6, y = (op>>3)&7, z = op&7, p = y>>1, q = y&1. Every slot holds one
// instantiation of a family handler, behind the slot's T-state charge;
// undefined slots hold the no-operations of the prefix rules.
#pragma once
#include <array>
#include <utility>

#include "z80/alu.h"
#include "z80/bits.h"
#include "z80/block_io.h"
#include "z80/common.h"
#include "z80/control.h"
#include "z80/loads.h"
#include "z80/prefixes.h"

namespace zantrel {
namespace z80 {

template <class Cpu>
using Handler = typename Cpu::Handler;

// The prefix slots: CB, DD, ED, FD of the main table and CB of the DD/FD
// tables. (Told by opcode, not by comparing handler addresses, which some
// compilers do not take as constant expressions under the sanitizers.)
constexpr bool main_prefix(int op) { return op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD; }
constexpr bool xy_prefix(int op) { return op == 0xCB; }

// A table slot: charges the slot's T-state cost, then runs its handler. The
// cost is a constant of each slot (its entry in T0..T4), so that charging it
// is one instruction and not a second table lookup. A slot of cost 0 that
// completes an instruction counts towards the bound on zero-cost runs; a
// prefix only passes on to the slot that completes it.
template <class Cpu, int32_t Cost, Handler<Cpu> H, bool Prefix = false>
void slot(Cpu& c) {
    if constexpr (Cost != 0) c.budget -= Cost;
    else if constexpr (!Prefix) c.count_free();
    H(c);
}

// H and L fields, which a DD/FD prefix turns into the index register halves.
constexpr bool names_hl(int r) { return r == kH || r == kL; }

// ---- main table: every slot defined.
template <class Cpu, int Op>
constexpr Handler<Cpu> main_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;
    if constexpr (x == 0) {
        if constexpr (z == 0) {
            if constexpr (y == 0) return nop<Cpu>;
            else if constexpr (y == 1) return ex_af_af<Cpu>;
            else if constexpr (y == 2) return djnz_e<Cpu>;
            else if constexpr (y == 3) return jr_e<Cpu>;
            else return jr_cc_e<Cpu, y - 4>;
        } else if constexpr (z == 1) {
            if constexpr (q == 0) return ld_rr_nn<Cpu, p, kHL>;
            else return add_xy_rr<Cpu, p, kHL>;
        } else if constexpr (z == 2) {
            if constexpr (p < 2) {
                if constexpr (q == 0) return ld_irr_a<Cpu, p>;
                else return ld_a_irr<Cpu, p>;
            } else if constexpr (p == 2) {
                if constexpr (q == 0) return ld_inn_rr<Cpu, 2, kHL>;
                else return ld_rr_inn<Cpu, 2, kHL>;
            } else {
                if constexpr (q == 0) return ld_inn_a<Cpu>;
                else return ld_a_inn<Cpu>;
            }
        } else if constexpr (z == 3) {
            if constexpr (q == 0) return inc_rr<Cpu, p, kHL>;
            else return dec_rr<Cpu, p, kHL>;
        } else if constexpr (z == 4) {
            if constexpr (y == kMem) return inc_mem<Cpu, kHL>;
            else return inc_r<Cpu, y, kHL>;
        } else if constexpr (z == 5) {
            if constexpr (y == kMem) return dec_mem<Cpu, kHL>;
            else return dec_r<Cpu, y, kHL>;
        } else if constexpr (z == 6) {
            if constexpr (y == kMem) return ld_mem_n<Cpu, kHL>;
            else return ld_r_n<Cpu, y, kHL>;
        } else {
            constexpr Handler<Cpu> acc[8] = {rlca<Cpu>, rrca<Cpu>, rla<Cpu>, rra<Cpu>,
                                             daa<Cpu>,  cpl<Cpu>,  scf<Cpu>, ccf<Cpu>};
            return acc[y];
        }
    } else if constexpr (x == 1) {
        if constexpr (Op == 0x76) return halt<Cpu>;
        else if constexpr (y == kMem) return ld_mem_r<Cpu, z, kHL>;
        else if constexpr (z == kMem) return ld_r_mem<Cpu, y, kHL>;
        else return ld_r_r<Cpu, y, z, kHL>;
    } else if constexpr (x == 2) {
        if constexpr (z == kMem) return alu_mem<Cpu, y, kHL>;
        else return alu_r<Cpu, y, z, kHL>;
    } else {
        if constexpr (z == 0) return ret_cc<Cpu, y>;
        else if constexpr (z == 1) {
            if constexpr (q == 0) return pop_qq<Cpu, p, kHL>;
            else if constexpr (p == 0) return ret<Cpu>;
            else if constexpr (p == 1) return exx<Cpu>;
            else if constexpr (p == 2) return jp_xy<Cpu, kHL>;
            else return ld_sp_xy<Cpu, kHL>;
        } else if constexpr (z == 2) return jp_cc_nn<Cpu, y>;
        else if constexpr (z == 3) {
            if constexpr (y == 0) return jp_nn<Cpu>;
            else if constexpr (y == 1) return prefix_cb<Cpu>;
            else if constexpr (y == 2) return out_n_a<Cpu>;
            else if constexpr (y == 3) return in_a_n<Cpu>;
            else if constexpr (y == 4) return ex_isp_xy<Cpu, kHL>;
            else if constexpr (y == 5) return ex_de_hl<Cpu>;
            else if constexpr (y == 6) return di<Cpu>;
            else return ei<Cpu>;
        } else if constexpr (z == 4) return call_cc_nn<Cpu, y>;
        else if constexpr (z == 5) {
            if constexpr (q == 0) return push_qq<Cpu, p, kHL>;
            else if constexpr (p == 0) return call_nn<Cpu>;
            else if constexpr (p == 1) return prefix_xy<Cpu, kIX>;
            else if constexpr (p == 2) return prefix_ed<Cpu>;
            else return prefix_xy<Cpu, kIY>;
        } else if constexpr (z == 6) return alu_n<Cpu, y>;
        else return rst<Cpu, Op & 0x38>;
    }
}

// ---- CB table: every slot defined; bits 6-7 group, 3-5 operation or bit, 0-2 operand.
template <class Cpu, int Op>
constexpr Handler<Cpu> cb_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7;
    if constexpr (z == kMem) {
        if constexpr (x == 0) return rot_mem<Cpu, y, kHL>;
        else if constexpr (x == 1) return bit_mem<Cpu, y, kHL>;
        else if constexpr (x == 2) return res_mem<Cpu, y, kHL>;
        else return set_mem<Cpu, y, kHL>;
    } else {
        if constexpr (x == 0) return rot_r<Cpu, y, z>;
        else if constexpr (x == 1) return bit_r<Cpu, y, z>;
        else if constexpr (x == 2) return res_r<Cpu, y, z>;
        else return set_r<Cpu, y, z>;
    }
}

// ---- ED table: 40-7F but 77 and 7F, and the block rows; the rest are NOPs.
template <class Cpu, int Op>
constexpr Handler<Cpu> ed_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;
    if constexpr (x == 1) {
        if constexpr (z == 0) return in_r_c<Cpu, y>;
        else if constexpr (z == 1) return out_c_r<Cpu, y>;
        else if constexpr (z == 2) {
            if constexpr (q == 0) return sbc_hl_rr<Cpu, p>;
            else return adc_hl_rr<Cpu, p>;
        } else if constexpr (z == 3) {
            if constexpr (q == 0) return ld_inn_rr<Cpu, p, kHL>;
            else return ld_rr_inn<Cpu, p, kHL>;
        } else if constexpr (z == 4) return neg<Cpu>;
        else if constexpr (z == 5) {
            if constexpr (q == 0) return retn<Cpu>;
            else return reti<Cpu>;
        } else if constexpr (z == 6) {
            constexpr int mode = (y & 3) == 2 ? 1 : (y & 3) == 3 ? 2 : 0;
            return im<Cpu, mode>;
        } else {
            constexpr Handler<Cpu> misc[8] = {ld_i_a<Cpu>, ld_r_a<Cpu>, ld_a_i<Cpu>, ld_a_r<Cpu>,
                                              rrd<Cpu>,    rld<Cpu>,    nop<Cpu>,    nop<Cpu>};
            return misc[y];
        }
    } else if constexpr (x == 2 && y >= 4 && z <= 3) {
        constexpr int dir = (y & 1) ? -1 : 1;
        constexpr bool rep = y >= 6;
        if constexpr (z == 0) return ld_block<Cpu, dir, rep>;
        else if constexpr (z == 1) return cp_block<Cpu, dir, rep>;
        else if constexpr (z == 2) return in_block<Cpu, dir, rep>;
        else return out_block<Cpu, dir, rep>;
    } else if constexpr (Op == 0xFE) return ed_hook<Cpu>;
    else return nop<Cpu>;
}

// ---- DD / FD table: the forms that name HL, H, L or (HL) take the index
// register; every other slot falls back to the unprefixed instruction.
template <class Cpu, int X, int Op>
constexpr Handler<Cpu> xy_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;
    if constexpr (Op == 0xCB) return prefix_xycb<Cpu, X>;
    else if constexpr (x == 0) {
        if constexpr (z == 1 && q == 1) return add_xy_rr<Cpu, p, X>;
        else if constexpr (Op == 0x21) return ld_rr_nn<Cpu, 2, X>;
        else if constexpr (Op == 0x22) return ld_inn_rr<Cpu, 2, X>;
        else if constexpr (Op == 0x2A) return ld_rr_inn<Cpu, 2, X>;
        else if constexpr (Op == 0x23) return inc_rr<Cpu, 2, X>;
        else if constexpr (Op == 0x2B) return dec_rr<Cpu, 2, X>;
        else if constexpr (z == 4 && y == kMem) return inc_mem<Cpu, X>;
        else if constexpr (z == 5 && y == kMem) return dec_mem<Cpu, X>;
        else if constexpr (z == 6 && y == kMem) return ld_mem_n<Cpu, X>;
        else if constexpr (z == 4 && names_hl(y)) return inc_r<Cpu, y, X>;
        else if constexpr (z == 5 && names_hl(y)) return dec_r<Cpu, y, X>;
        else if constexpr (z == 6 && names_hl(y)) return ld_r_n<Cpu, y, X>;
        else return xy_fallback<Cpu>;
    } else if constexpr (x == 1) {
        if constexpr (Op == 0x76) return xy_fallback<Cpu>;
        else if constexpr (y == kMem) return ld_mem_r<Cpu, z, X>;
        else if constexpr (z == kMem) return ld_r_mem<Cpu, y, X>;
        else if constexpr (names_hl(y) || names_hl(z)) return ld_r_r<Cpu, y, z, X>;
        else return xy_fallback<Cpu>;
    } else if constexpr (x == 2) {
        if constexpr (z == kMem) return alu_mem<Cpu, y, X>;
        else if constexpr (names_hl(z)) return alu_r<Cpu, y, z, X>;
        else return xy_fallback<Cpu>;
    } else {
        if constexpr (Op == 0xE1) return pop_qq<Cpu, 2, X>;
        else if constexpr (Op == 0xE5) return push_qq<Cpu, 2, X>;
        else if constexpr (Op == 0xE3) return ex_isp_xy<Cpu, X>;
        else if constexpr (Op == 0xE9) return jp_xy<Cpu, X>;
        else if constexpr (Op == 0xF9) return ld_sp_xy<Cpu, X>;
        else return xy_fallback<Cpu>;
    }
}

// ---- DDCB / FDCB table: rotates, RES and SET in the 6 column, BIT on every
// slot of 40-7F; the forms that would also load a register are no-ops.
template <class Cpu, int X, int Op>
constexpr Handler<Cpu> xycb_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7;
    if constexpr (x == 1) return bit_mem<Cpu, y, X>;
    else if constexpr (z != kMem) return xycb_nop<Cpu>;
    else if constexpr (x == 0) return rot_mem<Cpu, y, X>;
    else if constexpr (x == 2) return res_mem<Cpu, y, X>;
    else return set_mem<Cpu, y, X>;
}

template <class Cpu, size_t... I>
constexpr std::array<Handler<Cpu>, 256> main_table(std::index_sequence<I...>) {
    return {{slot<Cpu, tstates::T0[I], main_op<Cpu, int(I)>(), main_prefix(int(I))>...}};
}
template <class Cpu, size_t... I>
constexpr std::array<Handler<Cpu>, 256> cb_table(std::index_sequence<I...>) {
    return {{slot<Cpu, tstates::T1[I], cb_op<Cpu, int(I)>()>...}};
}
template <class Cpu, size_t... I>
constexpr std::array<Handler<Cpu>, 256> ed_table(std::index_sequence<I...>) {
    return {{slot<Cpu, tstates::T4[I], ed_op<Cpu, int(I)>()>...}};
}
template <class Cpu, int X, size_t... I>
constexpr std::array<Handler<Cpu>, 256> xy_table(std::index_sequence<I...>) {
    return {{slot<Cpu, tstates::T3[I], xy_op<Cpu, X, int(I)>(), xy_prefix(int(I))>...}};
}
template <class Cpu, int X, size_t... I>
constexpr std::array<Handler<Cpu>, 256> xycb_table(std::index_sequence<I...>) {
    return {{slot<Cpu, tstates::T2[I], xycb_op<Cpu, X, int(I)>()>...}};
}

}  // namespace z80

template <class Cpu>
struct HandlerTables {
    using H = typename Cpu::Handler;
    using Seq = std::make_index_sequence<256>;
    static constexpr std::array<H, 256> main = z80::main_table<Cpu>(Seq{});
    static constexpr std::array<H, 256> cb = z80::cb_table<Cpu>(Seq{});
    static constexpr std::array<H, 256> ed = z80::ed_table<Cpu>(Seq{});
    static constexpr std::array<H, 256> dd = z80::xy_table<Cpu, kIX>(Seq{});
    static constexpr std::array<H, 256> fd = z80::xy_table<Cpu, kIY>(Seq{});
    static constexpr std::array<H, 256> ddcb = z80::xycb_table<Cpu, kIX>(Seq{});
    static constexpr std::array<H, 256> fdcb = z80::xycb_table<Cpu, kIY>(Seq{});
};

}  // namespace zantrel
