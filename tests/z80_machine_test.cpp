// Instructions on the calculator's memory map: the memory trap sees exactly
// the accesses a handler makes, and stores into ROM are lost.
#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace zantrel {
namespace {

using test::MachineFixture;

struct TrapCase {
    const char* name;
    std::vector<uint8_t> code;  // at 0x0100 in ROM page 0
    int32_t trapaddr;
    bool hit;
};

// TI-86 map: 0xC000 upwards is RAM page 0.
TEST(Z80OnCalculator, MemoryTrapSeesHandlerAccesses) {
    const TrapCase cases[] = {
        {"INC (HL) touches HL", {0x34}, 0xC010, true},
        {"the displacement byte of (IX+d) is read", {0xDD, 0x7E, 0x05}, 0x0102, true},
        {"(IX+d) reads IX+d", {0xDD, 0x7E, 0x05}, 0xC005, true},
        {"JP NZ not taken reads no operand", {0xC2, 0x00, 0xC0}, 0x0101, false},
        {"JP Z taken reads the operand", {0xCA, 0x00, 0xC0}, 0x0102, true},
        {"RET NZ not taken touches no stack", {0xC0}, 0xF000, false},
        {"PUSH writes below SP", {0xC5}, 0xEFFF, true},
        {"BIT 0,(HL) reads the byte", {0xCB, 0x46}, 0xC010, true},
        {"DD CB d no-op reads no operand", {0xDD, 0xCB, 0x10, 0x00}, 0xC010, false},
        {"LD A,(DE) does not touch HL", {0x1A}, 0xC010, false},
    };
    for (const TrapCase& k : cases) {
        SCOPED_TRACE(k.name);
        MachineFixture f;
        for (size_t i = 0; i < k.code.size(); ++i) f.m.mem_poke(uint16_t(0x0100 + i), k.code[i]);
        Z80Registers& r = f.m.regs();
        r.pc = 0x0100;
        r.hl = 0xC010;
        r.ix = 0xC000;
        r.de = 0xC020;
        r.af = 0x0040;  // Z set
        f.m.ws.trapenabled = 1;
        f.m.ws.trapaddr = k.trapaddr;
        f.m.ws.traphit = 0;
        f.m.cpu.budget = 0;
        f.m.cpu.step();
        EXPECT_EQ(f.m.ws.traphit, k.hit ? 1 : 0);
    }
}

TEST(Z80OnCalculator, StoresIntoRomAreLostButRamKeepsThem) {
    MachineFixture f;
    f.put(0x0100, {0x77, 0x12, 0xDD, 0x34, 0x00});  // LD (HL),A; LD (DE),A; INC (IX+0)
    f.put(0x2000, {0x55});
    Z80Registers& r = f.m.regs();
    r.pc = 0x0100;
    r.af = 0xAA41;
    r.hl = 0x2000;  // ROM
    r.de = 0xC000;  // RAM
    r.ix = 0x2000;
    f.m.cpu.budget = 0;
    for (int i = 0; i < 3; ++i) f.m.cpu.step();
    EXPECT_EQ(f.m.mem_read(0x2000), 0x55);
    EXPECT_EQ(f.m.mem_read(0xC000), 0xAA);
    EXPECT_EQ(r.af & 0xFF, 0x01);  // INC 0x55 sets its flags even though the store is lost
}

}  // namespace
}  // namespace zantrel
