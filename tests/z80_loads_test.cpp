// Loads, exchanges, stack and 16-bit arithmetic.
#include "z80_rig.h"

namespace zantrel::test {
namespace {

// With a displacement, H and L keep their plain meaning, since IX or IY is already used for the
// address; without one, DD and FD turn them into the index halves, at a cost of 9. The
// displacement is signed: 80 takes 4080 down to 4000, and FE takes 4002 to 4000. Word loads,
// pushes and pops carry on from FFFF to 0000 between their two bytes.
TEST(Z80Loads, ResultsFlagsAndCosts) {
    check_cases({
        {"LD B,C", {0x41}, "BC=0012 F=FF", "BC=1212 F=FF", 4},
        {"LD H,(HL)", {0x66}, "HL=4000 (4000)=99", "HL=9900", 7},
        {"LD (HL),L stores HL's own byte", {0x75}, "HL=4010", "(4010)=10", 7},
        {"LD E,n", {0x1E, 0x5A}, "", "E=5A", 7},
        {"LD (HL),n", {0x36, 0x5A}, "HL=4000", "(4000)=5A", 10},
        {"LD A,(BC)", {0x0A}, "BC=4000 (4000)=77", "A=77", 7},
        {"LD (DE),A", {0x12}, "A=66 DE=4000", "(4000)=66", 7},
        {"LD A,(nn)", {0x3A, 0x34, 0x12}, "(1234)=AB", "A=AB", 13},
        {"LD (nn),A", {0x32, 0x34, 0x12}, "A=CD", "(1234)=CD", 13},
        {"LD H,(IX+d) uses plain H", {0xDD, 0x66, 0x01}, "IX=4000 (4001)=99", "H=99 IX=4000", 19},
        {"LD (IY+d),L uses plain L", {0xFD, 0x75, 0xFE}, "IY=4002 HL=0077", "(4000)=77 IY=4002", 19},
        {"LD (IX+d),n", {0xDD, 0x36, 0x80, 0x42}, "IX=4080", "(4000)=42", 19},
        {"LD IXH,n", {0xDD, 0x26, 0x12}, "IX=0034", "IX=1234", 9},
        {"LD IYL,n", {0xFD, 0x2E, 0x12}, "IY=3400", "IY=3412", 9},
        {"LD B,IXL", {0xDD, 0x45}, "IX=1234", "B=34", 9},
        {"LD IYH,A", {0xFD, 0x67}, "A=AA IY=0011", "IY=AA11", 9},
        {"LD IXH,IXL", {0xDD, 0x65}, "IX=1234", "IX=3434", 9},
        {"LD IYL,IYL", {0xFD, 0x6D}, "IY=1234", "IY=1234", 9},
        {"LD DE,nn", {0x11, 0x34, 0x12}, "", "DE=1234", 10},
        {"LD IX,nn", {0xDD, 0x21, 0x34, 0x12}, "", "IX=1234", 14},
        {"LD HL,(nn)", {0x2A, 0x00, 0x40}, "(4000)=34 (4001)=12", "HL=1234", 16},
        {"LD (nn),HL wraps", {0x22, 0xFF, 0xFF}, "HL=1234", "(FFFF)=34 (0000)=12", 16},
        {"LD IY,(nn)", {0xFD, 0x2A, 0x00, 0x40}, "(4000)=34 (4001)=12", "IY=1234", 20},
        {"LD (nn),IX", {0xDD, 0x22, 0x00, 0x40}, "IX=1234", "(4000)=34 (4001)=12", 20},
        {"LD SP,(nn)", {0xED, 0x7B, 0x00, 0x40}, "(4000)=34 (4001)=12", "SP=1234", 20},
        {"LD (nn),BC", {0xED, 0x43, 0x00, 0x40}, "BC=1234", "(4000)=34 (4001)=12", 20},
        {"LD (nn),HL at ED 63", {0xED, 0x63, 0x00, 0x40}, "HL=1234", "(4000)=34 (4001)=12", 20},
        {"LD HL,(nn) at ED 6B", {0xED, 0x6B, 0x00, 0x40}, "(4000)=34 (4001)=12", "HL=1234", 20},
        {"LD SP,HL", {0xF9}, "HL=1234", "SP=1234", 6},
        {"LD SP,IY", {0xFD, 0xF9}, "IY=1234", "SP=1234", 10},
        {"PUSH BC wraps SP", {0xC5}, "SP=0000 BC=1234", "SP=FFFE (FFFE)=34 (FFFF)=12", 11},
        {"PUSH IX", {0xDD, 0xE5}, "SP=4002 IX=1234", "SP=4000 (4000)=34 (4001)=12", 15},
        {"POP AF takes all of F", {0xF1}, "SP=4000 (4000)=FF (4001)=12", "AF=12FF SP=4002", 10},
        {"POP IY", {0xFD, 0xE1}, "SP=FFFF (FFFF)=34 (0000)=12", "IY=1234 SP=0001", 14},
        {"EX DE,HL", {0xEB}, "DE=1111 HL=2222", "DE=2222 HL=1111", 4},
        {"EX AF,AF'", {0x08}, "AF=1234 AF'=5678", "AF=5678 AF'=1234", 4},
        {"EXX", {0xD9}, "BC=1 DE=2 HL=3 BC'=4 DE'=5 HL'=6 AF=7", "BC=4 DE=5 HL=6 BC'=1 DE'=2 HL'=3 AF=7", 4},
        {"EX (SP),HL wraps", {0xE3}, "SP=FFFF HL=1234 (FFFF)=78 (0000)=56",
         "HL=5678 (FFFF)=34 (0000)=12 SP=FFFF", 19},
        {"EX (SP),IX", {0xDD, 0xE3}, "SP=4000 IX=1234 (4000)=78 (4001)=56", "IX=5678 (4000)=34 (4001)=12", 23},
        {"ADD HL,BC half carry, S Z P/V kept", {0x09}, "HL=0FFF BC=0001 F=FF", "HL=1000 F=D4", 11},
        {"ADD HL,BC carry, Z not set", {0x09}, "HL=FFFF BC=0001 F=00", "HL=0000 F=11", 11},
        {"ADD HL,HL", {0x29}, "HL=8000 F=00", "HL=0000 F=01", 11},
        {"ADD IX,IX", {0xDD, 0x29}, "IX=4000 HL=1111 F=00", "IX=8000 HL=1111 F=00", 15},
        {"ADD IY,SP", {0xFD, 0x39}, "IY=0001 SP=FFFF F=00", "IY=0000 F=11", 15},
        {"ADC HL,BC overflow", {0xED, 0x4A}, "HL=7FFF BC=0000 F=01", "HL=8000 F=94", 15},
        {"ADC HL,HL to zero", {0xED, 0x6A}, "HL=8000 F=00", "HL=0000 F=45", 15},
        {"SBC HL,DE overflow", {0xED, 0x52}, "HL=8000 DE=0001 F=00", "HL=7FFF F=16", 15},
        {"SBC HL,DE borrow", {0xED, 0x52}, "HL=0000 DE=0001 F=00", "HL=FFFF F=93", 15},
        {"SBC HL,HL with carry", {0xED, 0x62}, "HL=1234 F=01", "HL=FFFF F=93", 15},
        {"SBC HL,HL without carry", {0xED, 0x62}, "HL=1234 F=00", "HL=0000 F=42", 15},
        {"INC BC wraps", {0x03}, "BC=FFFF F=00", "BC=0000 F=00", 6},
        {"DEC SP wraps", {0x3B}, "SP=0000", "SP=FFFF", 6},
        {"INC IX", {0xDD, 0x23}, "IX=FFFF", "IX=0000", 10},
        {"DEC IY", {0xFD, 0x2B}, "IY=0000", "IY=FFFF", 10},
        {"LD I,A", {0xED, 0x47}, "A=12", "I=12", 9},
        {"LD A,I with IFF2", {0xED, 0x57}, "I=00 IFF2=1 F=01 A=55", "A=00 F=45", 9},
        {"LD R,A", {0xED, 0x4F}, "A=80 R=5", "R=80 RLAST=80", 9},
        {"LD A,R: bit 7 from rlast", {0xED, 0x5F}, "R=7D RLAST=80 F=00", "A=FF F=80", 9},
    });
}

// Checks that R is held in two parts: a running counter, and rlast, which remembers the last value
// loaded and supplies bit 7 on reading.
TEST(Z80Loads, RefreshCounterRoundTrip) {
    Z80Rig z;
    z.code({0xED, 0x4F, 0xED, 0x5F});  // LD R,A; LD A,R
    z.set("A=7F R=0");
    z.step(2);
    // LD R,A stores 7F in both, then the two fetches of LD A,R take the counter to 81. A gets its
    // low seven bits, 01, and bit 7 of rlast, 0. The counter itself is not cut to seven bits, so R
    // still shows 81.
    EXPECT_TRUE(z.state("A=01 RLAST=7F R=81"));
}

// Fixes the order of the bytes, which the final memory cannot reveal. Words go low byte first,
// also when pushed and across the wrap from FFFF to 0000. EX (SP),HL must finish both reads before
// it writes, and LD (IX+d),n fetches d and n before it stores.
TEST(Z80Loads, MemoryOrder) {
    check_orders({
        {"LD (IX+d),n: d before n", {0xDD, 0x36, 0x01, 0x42}, "IX=4000",
         "R0100:DD R0101:36 R0102:01 R0103:42 W4001:42"},
        {"PUSH BC: low byte first", {0xC5}, "SP=0000 BC=1234", "R0100:C5 WFFFE:34 WFFFF:12"},
        {"POP DE: low byte first", {0xD1}, "SP=4000 (4000)=34 (4001)=12", "R0100:D1 R4000:34 R4001:12"},
        {"LD (nn),HL: low byte first, wrapping", {0x22, 0xFF, 0xFF}, "HL=1234",
         "R0100:22 R0101:FF R0102:FF WFFFF:34 W0000:12"},
        {"EX (SP),HL: both reads, then both writes", {0xE3}, "SP=FFFF HL=1234 (FFFF)=78 (0000)=56",
         "R0100:E3 RFFFF:78 R0000:56 WFFFF:34 W0000:12"},
    });
}

}  // namespace
}  // namespace zantrel::test
