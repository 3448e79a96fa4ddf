// Rotates, shifts, BIT/RES/SET, the indexed DD CB / FD CB forms, RLD/RRD.
#include "z80_rig.h"

namespace zantrel::test {
namespace {

// Runs each row's opcode bytes from 0100 and gives the start state, the end state and the T-state
// cost. F is spelled out in full so that kept flags are tested too. RLCA from F=FF must give ED,
// because only H (10) and N (02) drop out and C is set again by bit 7 of 81. The CB form also
// derives S, Z and parity: SRA B turns 81 into C0, so F=85 is S, even parity and the bit shifted
// out.
TEST(Z80Bits, ResultsFlagsAndCosts) {
    // BIT leaves P/V at 0, so a clear bit gives 50 (Z and H) plus the old carry. RLD rotates three
    // nibbles: A=12 with 34 in memory gives A=13 and 42.
    check_cases({
        {"RLCA keeps S Z P/V and bits 5 3", {0x07}, "A=81 F=FF", "A=03 F=ED", 4},
        {"RRCA", {0x0F}, "A=01 F=00", "A=80 F=01", 4},
        {"RLA", {0x17}, "A=80 F=FF", "A=01 F=ED", 4},
        {"RRA", {0x1F}, "A=01 F=00", "A=00 F=01", 4},
        {"RLC B", {0xCB, 0x00}, "B=80 F=00", "B=01 F=01", 8},
        {"RRC C", {0xCB, 0x09}, "C=01 F=00", "C=80 F=81", 8},
        {"RL D takes the carry", {0xCB, 0x12}, "D=00 F=01", "D=01 F=00", 8},
        {"RR B", {0xCB, 0x18}, "B=01 F=01", "B=80 F=81", 8},
        {"SLA E", {0xCB, 0x23}, "E=C0 F=00", "E=80 F=81", 8},
        {"SRA B keeps the sign", {0xCB, 0x28}, "B=81 F=00", "B=C0 F=85", 8},
        {"SLL B shifts in a one", {0xCB, 0x30}, "B=80 F=00", "B=01 F=01", 8},
        {"SRL B to zero", {0xCB, 0x38}, "B=01 F=00", "B=00 F=45", 8},
        {"RLC (HL)", {0xCB, 0x06}, "HL=4000 (4000)=80", "(4000)=01 F=01", 15},
        {"BIT 7,A set", {0xCB, 0x7F}, "A=80 F=00", "F=90", 8},
        {"BIT 7,A clear, C kept", {0xCB, 0x7F}, "A=00 F=01", "F=51", 8},
        {"BIT 3,H ignores S", {0xCB, 0x5C}, "H=88 F=FF", "F=11", 8},
        {"BIT 0,(HL)", {0xCB, 0x46}, "HL=4000 (4000)=01 F=00", "F=10", 12},
        {"RES 7,L", {0xCB, 0xBD}, "L=FF F=AA", "L=7F F=AA", 8},
        {"SET 0,A", {0xCB, 0xC7}, "A=00 F=55", "A=01 F=55", 8},
        {"RES 1,(HL)", {0xCB, 0x8E}, "HL=4000 (4000)=FF", "(4000)=FD", 15},
        {"SET 6,(HL)", {0xCB, 0xF6}, "HL=4000 (4000)=00", "(4000)=40", 15},
        {"RLC (IX+5)", {0xDD, 0xCB, 0x05, 0x06}, "IX=4000 (4005)=80 F=00", "(4005)=01 F=01", 23},
        {"SRL (IY+1)", {0xFD, 0xCB, 0x01, 0x3E}, "IY=4000 (4001)=01 F=00", "(4001)=00 F=45", 23},
        {"BIT 0,(IX+5) in slot 41", {0xDD, 0xCB, 0x05, 0x41}, "IX=4000 (4005)=00 F=00 BC=0000",
         "F=50 BC=0000", 20},
        {"BIT 7,(IY+0)", {0xFD, 0xCB, 0x00, 0x7E}, "IY=4000 (4000)=80 F=00", "F=90", 20},
        {"SET 0,(IX-1)", {0xDD, 0xCB, 0xFF, 0xC6}, "IX=4001 (4000)=00", "(4000)=01", 23},
        {"RES 7,(IY+2)", {0xFD, 0xCB, 0x02, 0xBE}, "IY=4000 (4002)=FF", "(4002)=7F", 23},
        {"DD CB d 00 is a no-op", {0xDD, 0xCB, 0x05, 0x00}, "IX=4000 (4005)=80 B=12 F=00",
         "(4005)=80 B=12 F=00", 0},
        {"DD CB d C7 does not load A", {0xDD, 0xCB, 0x05, 0xC7}, "IX=4000 (4005)=00 A=00",
         "(4005)=00 A=00", 0},
        {"RLD", {0xED, 0x6F}, "A=12 HL=4000 (4000)=34 F=00", "A=13 (4000)=42 F=00", 18},
        {"RRD", {0xED, 0x67}, "A=12 HL=4000 (4000)=34 F=00", "A=14 (4000)=23 F=04", 18},
        {"RLD keeps C", {0xED, 0x6F}, "A=80 HL=4000 (4000)=00 F=01", "A=80 (4000)=00 F=81", 18},
    });
}

// The op at 0103 is read before d at 0102, so a no-op slot ends without fetching d or touching
// 4005.
TEST(Z80Bits, IndexedFormsAndMemoryOrder) {
    check_orders({
        {"RLC (HL): one read, one write", {0xCB, 0x06}, "HL=4000 (4000)=80",
         "R0100:CB R0101:06 R4000:80 W4000:01"},
        {"BIT 0,(HL) writes nothing", {0xCB, 0x46}, "HL=4000", "R0100:CB R0101:46 R4000:00"},
        {"DD CB: op, then d, then the operand", {0xDD, 0xCB, 0x05, 0x06}, "IX=4000 (4005)=80",
         "R0100:DD R0101:CB R0103:06 R0102:05 R4005:80 W4005:01"},
        {"DD CB no-op reads no operand", {0xDD, 0xCB, 0x05, 0x00}, "IX=4000",
         "R0100:DD R0101:CB R0103:00"},
        {"RRD: one read, one write", {0xED, 0x67}, "A=12 HL=4000 (4000)=34",
         "R0100:ED R0101:67 R4000:34 W4000:23"},
    });
}

TEST(Z80Bits, IndexedFormsCountTwoFetches) {
    Z80Rig z;
    z.code({0xDD, 0xCB, 0x05, 0x06, 0xFD, 0xCB, 0x05, 0x00});
    // Four bytes long, but the op and d are plain reads, so R moves by 2.
    EXPECT_EQ(z.step().r, 2);
    EXPECT_EQ(z.cpu.regs.pc, 0x104);
    EXPECT_EQ(z.step().r, 2);
    // The no-op slot must still step over all four bytes; stopping short would run 05 or 00 as an
    // opcode.
    EXPECT_EQ(z.cpu.regs.pc, 0x108);
}

}  // namespace
}  // namespace zantrel::test
