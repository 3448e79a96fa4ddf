// What every instruction handler shares.
//
// Legend of handler names (they line up with the tables and the disassembly):
//   r      8-bit register by the opcode's 3-bit field (B C D E H L - A)
//   ihl    the memory operand (HL)
//   ixd    the memory operand (IX+d) or (IY+d); X selects IX or IY
//   xyh    IXH/IYH, xyl IXL/IYL
//   n, nn  immediate byte, immediate word (low byte first)
//   e      signed relative displacement
//   cc     condition code by opcode bits 3-5 (NZ Z NC C PO PE P M)
//   rr     register pair by opcode bits 4-5 (BC DE HL SP), qq the same with AF for SP
// A handler is entered with PC past its opcode byte(s), its table cost already
// subtracted from the budget and R already counted; it touches memory only
// through rd/wr (which carry the memory trap) and ports only through in/out.
#pragma once
#include <cstdint>

#include "core/engine.h"

namespace zantrel::z80 {

using namespace zantrel::flags;

// Condition code cc of JP/JR/CALL/RET.
template <int CC, class Cpu>
bool condition(const Cpu& c) {
    const uint8_t f = c.f();
    if constexpr (CC == 0) return !(f & Z);
    else if constexpr (CC == 1) return f & Z;
    else if constexpr (CC == 2) return !(f & C);
    else if constexpr (CC == 3) return f & C;
    else if constexpr (CC == 4) return !(f & PV);
    else if constexpr (CC == 5) return f & PV;
    else if constexpr (CC == 6) return !(f & S);
    else return f & S;
}

// Register pair rr by opcode bits 4-5: BC DE HL(or IX/IY) SP.
template <int P, int X, class Cpu>
int32_t& pair(Cpu& c) {
    if constexpr (P == 0) return c.regs.bc;
    else if constexpr (P == 1) return c.regs.de;
    else if constexpr (P == 2) return c.template xy<X>();
    else return c.regs.sp;
}

}  // namespace zantrel::z80
