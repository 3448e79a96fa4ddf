// Control flow: jumps, calls, returns, RST, HALT, DI/EI, IM.
#include "z80_rig.h"

namespace zantrel::test {
namespace {

// Relative jumps count from the address after the instruction, with a signed operand: JR NZ with
// 80 goes to 0102 - 128 = 0082, and FE lands on the jump itself. From FFFE the next address wraps
// to 0000, so +5 gives 0005. CALL pushes 0103, and with SP=0001 its two bytes straddle the wrap at
// FFFF and 0000.
TEST(Z80Control, BranchesAndCosts) {
    // An untaken JP costs the same 10 as a taken one, while JR, DJNZ, CALL and RET are cheaper
    // when they fall through. EI that turns interrupts on runs the next instruction within the
    // same step, so its cost is a sum: 4 + 14 = 18 with LD IX,nn. If IFF1 is already 1, EI stands
    // alone at 4.
    check_cases({
        {"NOP", {0x00}, "", "", 4},
        {"JP nn", {0xC3, 0x34, 0x12}, "", "PC=1234", 10},
        {"JP Z,nn taken", {0xCA, 0x34, 0x12}, "F=40", "PC=1234", 10},
        {"JP Z,nn not taken", {0xCA, 0x34, 0x12}, "F=00", "", 10},
        {"JP PE,nn taken", {0xEA, 0x34, 0x12}, "F=04", "PC=1234", 10},
        {"JP M,nn not taken", {0xFA, 0x34, 0x12}, "F=7F", "", 10},
        {"JR e to itself", {0x18, 0xFE}, "", "PC=0100", 12},
        {"JR NZ taken backwards", {0x20, 0x80}, "F=00", "PC=0082", 12},
        {"JR C not taken", {0x38, 0x10}, "F=00", "", 7},
        {"JR +5 from 0xFFFE wraps", {}, "PC=FFFE (FFFE)=18 (FFFF)=05", "PC=0005", 12},
        {"DJNZ falls through at B=1", {0x10, 0x10}, "B=01", "B=00", 8},
        {"DJNZ from B=0 jumps", {0x10, 0x10}, "B=00", "B=FF PC=0112", 13},
        {"JP (HL)", {0xE9}, "HL=1234", "PC=1234", 4},
        {"JP (IX)", {0xDD, 0xE9}, "IX=1234", "PC=1234", 8},
        {"JP (IY)", {0xFD, 0xE9}, "IY=1234", "PC=1234", 8},
        {"CALL nn with SP wrapping", {0xCD, 0x34, 0x12}, "SP=0001", "PC=1234 SP=FFFF (FFFF)=03 (0000)=01", 17},
        {"CALL NC,nn not taken", {0xD4, 0x34, 0x12}, "F=01 SP=4000", "SP=4000", 10},
        {"CALL P,nn taken", {0xF4, 0x34, 0x12}, "F=00 SP=4000", "PC=1234 SP=3FFE", 17},
        {"RET", {0xC9}, "SP=4000 (4000)=34 (4001)=12", "PC=1234 SP=4002", 10},
        {"RET NZ not taken", {0xC0}, "F=40 SP=4000", "SP=4000", 5},
        {"RET Z taken", {0xC8}, "F=40 SP=4000 (4000)=34 (4001)=12", "PC=1234 SP=4002", 11},
        {"RST 38H", {0xFF}, "SP=4000", "PC=0038 SP=3FFE (3FFE)=01 (3FFF)=01", 11},
        {"RST 08H", {0xCF}, "SP=4000", "PC=0008", 11},
        {"RETN copies IFF2", {0xED, 0x45}, "IFF1=0 IFF2=1 SP=4000 (4000)=34 (4001)=12", "IFF1=1 PC=1234", 14},
        {"RETN mirror ED 75", {0xED, 0x75}, "IFF1=1 IFF2=0 SP=4000", "IFF1=0 PC=0000", 14},
        {"RETI keeps IFF1", {0xED, 0x4D}, "IFF1=0 IFF2=1 SP=4000 (4000)=34 (4001)=12", "IFF1=0 PC=1234", 14},
        {"RETI mirror ED 5D", {0xED, 0x5D}, "IFF1=0 IFF2=1 SP=4000", "IFF1=0 PC=0000", 14},
        {"DI", {0xF3}, "IFF1=1 IFF2=1", "IFF1=0 IFF2=0", 4},
        {"EI then DI in one step", {0xFB, 0xF3}, "IFF1=0 IFF2=0", "IFF1=0 IFF2=0", 8},
        {"EI with interrupts on only sets IFF2", {0xFB}, "IFF1=1 IFF2=0", "IFF1=1 IFF2=1", 4},
        {"EI runs a prefixed instruction whole", {0xFB, 0xDD, 0x21, 0x34, 0x12}, "", "IFF1=1 IX=1234", 18},
        {"IM 0 at ED 6E", {0xED, 0x6E}, "IM=2", "IM=0", 8},
        {"IM 1 at ED 76", {0xED, 0x76}, "IM=0", "IM=1", 8},
        {"IM 2 at ED 5E", {0xED, 0x5E}, "IM=0", "IM=2", 8},
    });
}

// An untaken branch shows its opcode fetch and nothing else: operand bytes are skipped unread, and
// RET NZ leaves the stack alone.
TEST(Z80Control, UntakenBranchesReadNoOperand) {
    check_orders({
        {"JP Z not taken", {0xCA, 0x34, 0x12}, "F=00", "R0100:CA"},
        {"JR C not taken", {0x38, 0x10}, "F=00", "R0100:38"},
        {"CALL NZ not taken", {0xC4, 0x34, 0x12}, "F=40", "R0100:C4"},
        {"RET NZ not taken", {0xC0}, "F=40 SP=4000", "R0100:C0"},
        {"CALL: operand, then the push low byte first", {0xCD, 0x34, 0x12}, "SP=4000",
         "R0100:CD R0101:34 R0102:12 W3FFE:03 W3FFF:01"},
    });
}

TEST(Z80Control, HaltEndsTheSliceOnlyWithBudgetLeft) {
    Z80Rig z;
    z.code({0x76});
    z.cpu.budget = 1000;  // 996 after its charge
    z.cpu.step();
    // PC stays on the HALT opcode instead of moving past it.
    EXPECT_TRUE(z.state("PC=0100 HALTED=1"));
    // HALT gives up the 996 T-states that remained, so the slice ends here.
    EXPECT_EQ(z.cpu.budget, 0);
    z.cpu.budget = -3;  // -7 after its charge
    z.cpu.step();
    // A budget already below zero is kept: raising it to 0 would lose the 7 T-states of overrun.
    EXPECT_EQ(z.cpu.budget, -7);
    EXPECT_TRUE(z.state("PC=0100 HALTED=1"));
}

}  // namespace
}  // namespace zantrel::test
