// 8-bit arithmetic and logic: results, flags, T-states and memory order.
#include <bit>

#include "core/flat_bus.h"
#include "z80/daa.h"
#include "z80/tables.h"
#include "z80_rig.h"

namespace zantrel::test {
namespace {

TEST(Z80Alu, ResultsFlagsAndCosts) {
    check_cases({
        {"ADD A,B to 0x80 overflows", {0x80}, "A=7F B=01 F=00", "A=80 F=94", 4},
        {"ADD A,B wraps to zero", {0x80}, "A=FF B=01 F=00", "A=00 F=51", 4},
        {"ADD A,B of two negatives", {0x80}, "A=80 B=80 F=00", "A=00 F=45", 4},
        {"ADD leaves bits 5 and 3 clear", {0x80}, "A=28 B=00 F=FF", "A=28 F=00", 4},
        {"ADC A,B adds the carry", {0x88}, "A=0F B=00 F=01", "A=10 F=10", 4},
        {"ADC A,B carry wraps", {0x88}, "A=FF B=00 F=01", "A=00 F=51", 4},
        {"SUB B overflows", {0x90}, "A=80 B=01 F=00", "A=7F F=16", 4},
        {"SUB B into negative", {0x90}, "A=7F B=FF F=00", "A=80 F=87", 4},
        {"SUB B borrows", {0x90}, "A=00 B=01 F=00", "A=FF F=93", 4},
        {"SBC A,B borrows through zero", {0x98}, "A=00 B=FF F=01", "A=00 F=53", 4},
        {"SBC A,A with carry", {0x9F}, "A=55 F=01", "A=FF F=93", 4},
        {"SBC A,A without carry", {0x9F}, "A=55 F=00", "A=00 F=42", 4},
        {"CP B keeps A", {0xB8}, "A=10 B=20 F=00", "A=10 F=83", 4},
        {"CP A", {0xBF}, "A=9C F=00", "A=9C F=42", 4},
        {"AND B sets H", {0xA0}, "A=F0 B=0F F=FF", "A=00 F=54", 4},
        {"OR B parity", {0xB0}, "A=01 B=02 F=FF", "A=03 F=04", 4},
        {"XOR A", {0xAF}, "A=5A F=FF", "A=00 F=44", 4},
        {"ADD A,n", {0xC6, 0x01}, "A=7F F=00", "A=80 F=94", 7},
        {"SUB n", {0xD6, 0x01}, "A=00 F=00", "A=FF F=93", 7},
        {"CP n", {0xFE, 0x20}, "A=10 F=00", "A=10 F=83", 7},
        {"ADD A,(HL)", {0x86}, "A=7F HL=4000 (4000)=01 F=00", "A=80 F=94", 7},
        {"XOR (IX+d)", {0xDD, 0xAE, 0x05}, "A=FF IX=3FFB (4000)=0F", "A=F0 F=84", 19},
        {"SUB (IY-1)", {0xFD, 0x96, 0xFF}, "A=00 IY=4001 (4000)=01", "A=FF F=93", 19},
        {"ADD A,IXH", {0xDD, 0x84}, "A=01 IX=7F00 F=00", "A=80 F=94", 9},
        {"SUB IYL", {0xFD, 0x95}, "A=00 IY=0001 F=00", "A=FF F=93", 9},
        {"CP IXL", {0xDD, 0xBD}, "A=10 IX=1220 F=00", "A=10 F=83", 9},
        {"NEG of 0x80", {0xED, 0x44}, "A=80 F=00", "A=80 F=87", 8},
        {"NEG of 0", {0xED, 0x44}, "A=00 F=FF", "A=00 F=42", 8},
        {"NEG of 1", {0xED, 0x44}, "A=01 F=00", "A=FF F=93", 8},
        {"NEG mirror ED 7C", {0xED, 0x7C}, "A=01 F=00", "A=FF F=93", 8},
        {"INC B to 0x80", {0x04}, "B=7F F=00", "B=80 F=94", 4},
        {"INC B wraps, C kept", {0x04}, "B=FF F=01", "B=00 F=51", 4},
        {"DEC B from 0x80", {0x05}, "B=80 F=00", "B=7F F=16", 4},
        {"DEC B to zero", {0x05}, "B=01 F=00", "B=00 F=42", 4},
        {"DEC B wraps, C kept clear", {0x05}, "B=00 F=00", "B=FF F=92", 4},
        {"INC A", {0x3C}, "A=0F F=01", "A=10 F=11", 4},
        {"INC (HL)", {0x34}, "HL=4000 (4000)=7F F=00", "(4000)=80 F=94", 11},
        {"DEC (IX+d)", {0xDD, 0x35, 0x02}, "IX=4000 (4002)=01 F=01", "(4002)=00 F=43", 23},
        {"INC IXH", {0xDD, 0x24}, "IX=7F55 F=00", "IX=8055 F=94", 9},
        {"DEC IYL", {0xFD, 0x2D}, "IY=1200 F=00", "IY=12FF F=92", 9},
        {"DAA after 9A", {0x27}, "A=9A F=00", "A=00 F=55", 4},
        {"DAA on 0F", {0x27}, "A=0F F=00", "A=15 F=10", 4},
        {"DAA after subtraction copies bit 3", {0x27}, "A=0F F=12", "A=09 F=0E", 4},
        {"CPL", {0x2F}, "A=5A F=00", "A=A5 F=12", 4},
        {"SCF", {0x37}, "F=FF", "F=ED", 4},
        {"CCF moves C to H", {0x3F}, "F=01", "F=10", 4},
        {"CCF keeps bits 5 and 3", {0x3F}, "F=28", "F=29", 4},
    });
}

TEST(Z80Alu, MemoryOperandsAreReadOnceAndWrittenOnce) {
    check_orders({
        {"ADD A,(HL)", {0x86}, "HL=4000 (4000)=11", "R0100:86 R4000:11"},
        {"INC (HL)", {0x34}, "HL=4000 (4000)=11", "R0100:34 R4000:11 W4000:12"},
        {"INC (IX+d): d, then the byte", {0xDD, 0x34, 0x05}, "IX=4000 (4005)=7F",
         "R0100:DD R0101:34 R0102:05 R4005:7F W4005:80"},
        {"CP n", {0xFE, 0x20}, "", "R0100:FE R0101:20"},
    });
}

// Every operation on every A, operand and carry against the rules as written
// (the handlers take H, P/V and C from a table of carry bits instead).
TEST(Z80Alu, EightBitOperationsMatchTheRulesForAllInputs) {
    FlatMemory mem;
    Cpu<FlatBus> cpu{FlatBus{&mem}};
    auto sz = [](int v) { return (v & 0x80) | (v == 0 ? 0x40 : 0); };
    auto szp = [&](int v) { return sz(v) | (std::popcount(unsigned(v)) % 2 == 0 ? 4 : 0); };
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 2; ++c) {
                const int f_in = 0xFE | c;  // every other flag set, so none may leak through
                const auto run = [&](auto op) {
                    cpu.regs.af = (a << 8) | f_in;
                    op(cpu, uint8_t(b));
                    return cpu.regs.af;
                };
                const int sum = a + b, sumc = a + b + c, diff = a - b, diffc = a - b - c;
                auto add_f = [&](int r) {
                    return sz(r & 0xFF) | ((a ^ b ^ r) & 0x10) | ((((a ^ r) & (b ^ r)) >> 7 & 1) ? 4 : 0) | (r >> 8 & 1);
                };
                auto sub_f = [&](int r) {
                    return sz(r & 0xFF) | ((a ^ b ^ r) & 0x10) | ((((a ^ b) & (a ^ r)) >> 7 & 1) ? 4 : 0) | 2 | (r < 0 ? 1 : 0);
                };
                ASSERT_EQ(run(z80::alu<z80::kAdd, Cpu<FlatBus>>), ((sum & 0xFF) << 8) | add_f(sum)) << a << " + " << b;
                ASSERT_EQ(run(z80::alu<z80::kAdc, Cpu<FlatBus>>), ((sumc & 0xFF) << 8) | add_f(sumc)) << a << " +c " << b;
                ASSERT_EQ(run(z80::alu<z80::kSub, Cpu<FlatBus>>), ((diff & 0xFF) << 8) | sub_f(diff)) << a << " - " << b;
                ASSERT_EQ(run(z80::alu<z80::kSbc, Cpu<FlatBus>>), ((diffc & 0xFF) << 8) | sub_f(diffc)) << a << " -c " << b;
                ASSERT_EQ(run(z80::alu<z80::kCp, Cpu<FlatBus>>), (a << 8) | sub_f(diff)) << a << " cp " << b;
                ASSERT_EQ(run(z80::alu<z80::kAnd, Cpu<FlatBus>>), ((a & b) << 8) | szp(a & b) | 0x10);
                ASSERT_EQ(run(z80::alu<z80::kXor, Cpu<FlatBus>>), ((a ^ b) << 8) | szp(a ^ b));
                ASSERT_EQ(run(z80::alu<z80::kOr, Cpu<FlatBus>>), ((a | b) << 8) | szp(a | b));
            }
        }
        // INC and DEC of every value, with C both ways.
        for (int c = 0; c < 2; ++c) {
            cpu.regs.af = 0xFE | c;
            const uint8_t inc = z80::inc8(cpu, uint8_t(a));
            const int v = (a + 1) & 0xFF;
            ASSERT_EQ(inc, v);
            ASSERT_EQ(cpu.regs.af, c | sz(v) | (v == 0x80 ? 4 : 0) | ((v & 0xF) == 0 ? 0x10 : 0)) << "INC " << a;
            cpu.regs.af = 0xFE | c;
            const uint8_t dec = z80::dec8(cpu, uint8_t(a));
            const int d = (a - 1) & 0xFF;
            ASSERT_EQ(dec, d);
            ASSERT_EQ(cpu.regs.af, c | sz(d) | (a == 0x80 ? 4 : 0) | ((a & 0xF) == 0 ? 0x10 : 0) | 2) << "DEC " << a;
        }
    }
}

// DAA for every index, through the handler, against the rule as written:
// adjust each digit that overflowed, then take the flags from the result.
TEST(Z80Alu, DaaMatchesTheRuleForAllInputs) {
    for (int index = 0; index < z80::kDaaEntries; ++index) {
        const int a = index & 0xFF;
        const bool c = index & 0x100, h = index & 0x200, n = index & 0x400;
        const bool high_fix = c || a > 0x99;
        const bool low_fix = h || (a & 0xF) > 9;
        const int delta = (high_fix ? 0x60 : 0) + (low_fix ? 6 : 0);
        const int want_a = (n ? a - delta : a + delta) & 0xFF;
        const bool want_h = n ? (h && (a & 0xF) <= 5) : ((a & 0xF) >= 10);
        int want_f = (want_a & 0xA8) | (want_a == 0 ? 0x40 : 0) | (std::popcount(unsigned(want_a)) % 2 == 0 ? 4 : 0);
        want_f |= (want_h ? 0x10 : 0) | (n ? 2 : 0) | (high_fix ? 1 : 0);
        ASSERT_EQ(z80::daatable[index], (want_a << 8) | want_f) << "index " << index;

        Z80Rig z;
        z.code({0x27});
        z.cpu.regs.af = (a << 8) | 0xE4 | (c ? 1 : 0) | (h ? 0x10 : 0) | (n ? 2 : 0);
        z.step();
        ASSERT_EQ(z.cpu.regs.af, (want_a << 8) | want_f) << "A " << a << " C " << c << " H " << h << " N " << n;
    }
}

}  // namespace
}  // namespace zantrel::test
