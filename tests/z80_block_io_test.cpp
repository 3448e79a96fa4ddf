// Block transfer, compare and I/O, and the single I/O instructions.
#include "z80_rig.h"

namespace zantrel::test {
namespace {

// Repeating forms cost 21 and put PC back on 0100 while work is left, and cost 16 on the last
// pass. The counter is decremented before it is tested, so BC=0000 becomes FFFF and goes on, and
// B=00 does the same in INIR. Pointers wrap at 16 bits: LDDR takes HL from 0000 to FFFF.
TEST(Z80BlockIo, SingleStepsFlagsAndCosts) {
    // In the transfer and compare rows P/V means that BC is still nonzero. CPD with A=00 against
    // 01 gives F=96: S from the result FF, H from the borrow, P/V because BC is 1, and N. Compares
    // leave C alone, so CPI starting with F=01 ends at 47. Block I/O instead rewrites F whole: 02
    // while B is nonzero, 42 once it reaches 0. IN r,(C) sets flags from the value and keeps C,
    // while IN A,(n) leaves F untouched.
    check_cases({
        {"LDI keeps S Z C and bits 5 3", {0xED, 0xA0}, "HL=4000 DE=5000 BC=0002 (4000)=AA F=FF",
         "HL=4001 DE=5001 BC=0001 (5000)=AA F=ED", 16},
        {"LDD to BC 0", {0xED, 0xA8}, "HL=4000 DE=5000 BC=0001 (4000)=AA F=00",
         "HL=3FFF DE=4FFF BC=0000 (5000)=AA F=00", 16},
        {"LDIR with BC 1 does not repeat", {0xED, 0xB0}, "HL=4000 DE=5000 BC=0001 F=04", "BC=0000 F=00", 16},
        {"LDIR with BC 2 repeats", {0xED, 0xB0}, "HL=4000 DE=5000 BC=0002", "BC=0001 F=04 PC=0100", 21},
        {"LDIR with BC 0 runs 65536 times", {0xED, 0xB0}, "HL=4000 DE=5000 BC=0000", "BC=FFFF F=04 PC=0100",
         21},
        {"LDDR wraps HL", {0xED, 0xB8}, "HL=0000 DE=5000 BC=0003", "HL=FFFF DE=4FFF BC=0002 PC=0100", 21},
        {"CPI match", {0xED, 0xA1}, "A=42 HL=4000 BC=0005 (4000)=42 F=01", "HL=4001 BC=0004 A=42 F=47", 16},
        {"CPI half borrow", {0xED, 0xA1}, "A=10 HL=4000 BC=0001 (4000)=01 F=00", "BC=0000 F=12", 16},
        {"CPD", {0xED, 0xA9}, "A=00 HL=4000 BC=0002 (4000)=01", "HL=3FFF BC=0001 F=96", 16},
        {"CPIR stops on a match", {0xED, 0xB1}, "A=42 HL=4000 BC=0005 (4000)=42", "HL=4001 BC=0004 F=46", 16},
        {"CPIR repeats on no match", {0xED, 0xB1}, "A=42 HL=4000 BC=0005 (4000)=00", "HL=4001 BC=0004 PC=0100",
         21},
        {"CPIR stops when BC runs out", {0xED, 0xB1}, "A=42 HL=4000 BC=0001 (4000)=00", "BC=0000 F=02", 16},
        {"CPDR repeats", {0xED, 0xB9}, "A=42 HL=4000 BC=0005", "HL=3FFF BC=0004 PC=0100", 21},
        {"INI clears C", {0xED, 0xA2}, "B=02 C=10 HL=4000 IN(10)=5A F=FF", "B=01 HL=4001 (4000)=5A F=02", 16},
        {"IND to B 0", {0xED, 0xAA}, "B=01 C=10 HL=4000 IN(10)=5A F=00", "B=00 HL=3FFF (4000)=5A F=42", 16},
        {"INIR with B 1 ends", {0xED, 0xB2}, "B=01 C=10 HL=4000 IN(10)=5A", "B=00 F=42", 16},
        {"INIR with B 0 repeats", {0xED, 0xB2}, "B=00 C=10 HL=4000", "B=FF F=02 PC=0100", 21},
        {"OUTI", {0xED, 0xA3}, "B=02 C=10 HL=4000 F=FF", "B=01 HL=4001 F=02", 16},
        {"OTDR repeats", {0xED, 0xBB}, "B=02 C=10 HL=4000", "B=01 HL=3FFF PC=0100", 21},
        {"OTIR ends", {0xED, 0xB3}, "B=01 C=10 HL=4000", "B=00 HL=4001 F=42", 16},
        {"IN A,(n) keeps F", {0xDB, 0x10}, "IN(10)=00 F=FF A=01", "A=00 F=FF", 11},
        {"OUT (n),A", {0xD3, 0x10}, "A=12", "", 11},
        {"IN D,(C)", {0xED, 0x50}, "C=10 IN(10)=00 F=01", "D=00 F=45", 12},
        {"IN A,(C)", {0xED, 0x78}, "C=10 IN(10)=80 F=00", "A=80 F=80", 12},
        {"IN (C) stores nothing", {0xED, 0x70}, "C=10 IN(10)=00 HL=1234 F=00", "HL=1234 F=44", 12},
        {"OUT (C),r", {0xED, 0x41}, "BC=1210", "", 12},
    });
}

// Pins which side is accessed first, which the end state cannot show. Only the low byte reaches
// the port: with B=05 and C=10, INI reads port 10, not 0510. OUT (C),0 must send 00 although B
// holds 12 and A holds 55.
TEST(Z80BlockIo, AccessOrderAndPorts) {
    check_orders({
        {"LDI: read HL, write DE", {0xED, 0xA0}, "HL=4000 DE=5000 BC=1 (4000)=AA",
         "R0100:ED R0101:A0 R4000:AA W5000:AA"},
        {"CPI reads HL only", {0xED, 0xA1}, "HL=4000 BC=1", "R0100:ED R0101:A1 R4000:00"},
        {"INI: port C, then HL", {0xED, 0xA2}, "B=05 C=10 HL=4000 IN(10)=5A",
         "R0100:ED R0101:A2 I10:5A W4000:5A"},
        {"OUTD: HL, then port C", {0xED, 0xAB}, "B=05 C=10 HL=4000 (4000)=77",
         "R0100:ED R0101:AB R4000:77 O10:77"},
        {"IN A,(n): the port is n alone", {0xDB, 0x10}, "A=FF", "R0100:DB R0101:10 I10:00"},
        {"OUT (n),A", {0xD3, 0x10}, "A=12", "R0100:D3 R0101:10 O10:12"},
        {"OUT (C),B: the port is C alone", {0xED, 0x41}, "BC=1210", "R0100:ED R0101:41 O10:12"},
        {"OUT (C),0", {0xED, 0x71}, "BC=1210 A=55", "R0100:ED R0101:71 O10:00"},
    });
}

// A repeating instruction is one engine step per iteration: R + 2 and the
// table cost each time, PC back on the prefix until the last.
TEST(Z80BlockIo, LdirIteratesAsSeparateSteps) {
    Z80Rig z;
    z.code({0xED, 0xB0});
    // Three different bytes, so a skipped or repeated copy shows up in the target.
    z.load(0x4000, {1, 2, 3});
    z.set("HL=4000 DE=5000 BC=0003");
    int32_t tstates = 0, r = 0;
    for (int i = 0; i < 3; ++i) {
        const Cost c = z.step();
        tstates += c.tstates;
        r += c.r;
    }
    // HL and DE end one past the last byte, and PC finally moves beyond the two-byte instruction.
    EXPECT_TRUE(z.state("(5000)=01 (5001)=02 (5002)=03 BC=0000 HL=4003 DE=5003 PC=0102"));
    // Two passes that repeat and one that ends: 58 T-states.
    EXPECT_EQ(tstates, 21 + 21 + 16);
    // ED and B0 are fetched again on each of the three passes, two R steps apiece.
    EXPECT_EQ(r, 6);
}

}  // namespace
}  // namespace zantrel::test
