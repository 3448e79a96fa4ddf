// The seven handler tables, decoded at compile time from the opcode fields
// x = op>>6, y = (op>>3)&7, z = op&7, p = y>>1, q = y&1. Every slot holds one
// instantiation of a family handler; undefined slots hold the no-operations
// of the prefix rules.
#pragma once
#include <array>
#include <utility>

#include "z80/common.h"
#include "z80/control.h"
#include "z80/loads.h"
#include "z80/prefixes.h"

namespace zantrel {
namespace z80 {

template <class Cpu, int Op>
constexpr typename Cpu::Handler main_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;
    (void)p; (void)q;
    if constexpr (Op == 0x00) return nop<Cpu>;
    else if constexpr (Op == 0x76) return halt<Cpu>;
    else if constexpr (Op == 0xCB) return prefix_cb<Cpu>;
    else if constexpr (Op == 0xED) return prefix_ed<Cpu>;
    else if constexpr (Op == 0xDD) return prefix_xy<Cpu, kIX>;
    else if constexpr (Op == 0xFD) return prefix_xy<Cpu, kIY>;
    else if constexpr (Op == 0xF3) return di<Cpu>;
    else if constexpr (Op == 0xFB) return ei<Cpu>;
    else if constexpr (Op == 0xC3) return jp_nn<Cpu>;
    else if constexpr (Op == 0xE9) return jp_ixy<Cpu, kHL>;
    else if constexpr (Op == 0x18) return jr_e<Cpu>;
    else if constexpr (Op == 0x10) return djnz_e<Cpu>;
    else if constexpr (Op == 0xCD) return call_nn<Cpu>;
    else if constexpr (Op == 0xC9) return ret<Cpu>;
    else if constexpr (x == 0 && z == 0 && y >= 4) return jr_cc_e<Cpu, y - 4>;
    else if constexpr (x == 0 && z == 1 && q == 0) return ld_rr_nn<Cpu, p, kHL>;
    else if constexpr (x == 0 && z == 6 && y != kMem) return ld_r_n<Cpu, y, kHL>;
    else if constexpr (x == 1 && y != kMem && z != kMem) return ld_r_r<Cpu, y, z, kHL>;
    else if constexpr (x == 3 && z == 0) return ret_cc<Cpu, y>;
    else if constexpr (x == 3 && z == 2) return jp_cc_nn<Cpu, y>;
    else if constexpr (x == 3 && z == 4) return call_cc_nn<Cpu, y>;
    else if constexpr (x == 3 && z == 7) return rst<Cpu, Op & 0x38>;
    else return nop<Cpu>;
}

template <class Cpu, int Op>
constexpr typename Cpu::Handler cb_op() {
    return nop<Cpu>;
}

template <class Cpu, int Op>
constexpr typename Cpu::Handler ed_op() {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7;
    if constexpr (Op == 0x47) return ld_i_a<Cpu>;
    else if constexpr (Op == 0x4F) return ld_r_a<Cpu>;
    else if constexpr (Op == 0x57) return ld_a_i<Cpu>;
    else if constexpr (Op == 0x5F) return ld_a_r<Cpu>;
    else if constexpr (x == 1 && z == 5) {
        if constexpr ((y & 1) == 0) return retn<Cpu>;
        else return reti<Cpu>;
    } else if constexpr (x == 1 && z == 6) {
        constexpr int mode = (y & 3) == 2 ? 1 : (y & 3) == 3 ? 2 : 0;
        return im<Cpu, mode>;
    } else if constexpr (Op == 0xFE) return ed_hook<Cpu>;
    else return nop<Cpu>;
}

template <class Cpu, int X, int Op>
constexpr typename Cpu::Handler xy_op() {
    if constexpr (Op == 0xCB) return prefix_xycb<Cpu, X>;
    else if constexpr (Op == 0x21) return ld_rr_nn<Cpu, 2, X>;
    else if constexpr (Op == 0xE9) return jp_ixy<Cpu, X>;
    else return xy_fallback<Cpu>;
}

template <class Cpu, int X, int Op>
constexpr typename Cpu::Handler xycb_op() {
    return xycb_nop<Cpu>;
}

template <class Cpu, size_t... I>
constexpr std::array<typename Cpu::Handler, 256> main_table(std::index_sequence<I...>) {
    return {{main_op<Cpu, int(I)>()...}};
}
template <class Cpu, size_t... I>
constexpr std::array<typename Cpu::Handler, 256> cb_table(std::index_sequence<I...>) {
    return {{cb_op<Cpu, int(I)>()...}};
}
template <class Cpu, size_t... I>
constexpr std::array<typename Cpu::Handler, 256> ed_table(std::index_sequence<I...>) {
    return {{ed_op<Cpu, int(I)>()...}};
}
template <class Cpu, int X, size_t... I>
constexpr std::array<typename Cpu::Handler, 256> xy_table(std::index_sequence<I...>) {
    return {{xy_op<Cpu, X, int(I)>()...}};
}
template <class Cpu, int X, size_t... I>
constexpr std::array<typename Cpu::Handler, 256> xycb_table(std::index_sequence<I...>) {
    return {{xycb_op<Cpu, X, int(I)>()...}};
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
