#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace zantrel {
namespace {

using test::MachineFixture;

TEST(Ports, PageRegisterWritesAndReadBack) {
    struct Case {
        uint8_t value;
        int32_t page;
        int32_t off;
        uint8_t reads_back;
    };
    const Case cases[] = {
        {0x41, 17, 0, 0x41}, {0x4F, 23, 0, 0x47}, {0x81, 0, 1, 0x00}, {0x0C, 12, 1, 0x0C},  // off unchanged
        {0x10, 16, 1, 0x40}, {0x3F, 63, 1, 0x6F},
    };
    MachineFixture f;
    f.m.img().page5off = 0;
    for (const Case& c : cases) {
        f.m.port_out(5, c.value);
        EXPECT_EQ(f.m.img().page5, c.page) << int(c.value);
        EXPECT_EQ(f.m.img().page5off, c.off) << int(c.value);
        EXPECT_EQ(f.m.port_in(5), c.reads_back) << int(c.value);
        f.m.port_out(6, c.value);
        EXPECT_EQ(f.m.img().page6, c.page);
        EXPECT_EQ(f.m.port_in(6), c.reads_back);
    }
    f.m.port_out(5, 0x41);
    f.m.img().ram()[0x4000] = 0x99;
    EXPECT_EQ(f.m.mem_read(0x4000), 0x99);
}

TEST(Ports, UnusedPortsReadTheirNumber) {
    MachineFixture f;
    for (int p : {0, 2, 4, 8, 0x10, 0xFF}) EXPECT_EQ(f.m.port_in(uint8_t(p)), p);
    EXPECT_EQ(f.m.port_in(7), 0x03);
}

TEST(Ports, Keypad) {
    MachineFixture f;
    MachineImage& im = f.m.img();
    im.keymatrix = 0xFFFF;
    for (int mask : {0x00, 0x80, 0xFE, 0x7F, 0xBF}) {
        f.m.port_out(1, uint8_t(mask));
        EXPECT_EQ(f.m.port_in(1), (mask & 0x7F) == 0 ? 0x00 : 0xFF) << mask;
    }
    im.keymatrix = 0xFFFF & ~0x0101;  // group 0, line 0 held
    f.m.port_out(1, 0xFE);
    EXPECT_EQ(f.m.port_in(1), 0xFE);
    f.m.port_out(1, 0xFD);
    EXPECT_EQ(f.m.port_in(1), 0xFF);
    // Lines of every held key show once any selected group holds one.
    im.keymatrix = 0xFFFF & ~(0x0101 | 0x0404);
    f.m.port_out(1, 0xFE);
    EXPECT_EQ(f.m.port_in(1), 0xFA);
}

TEST(Ports, StatusCountsReadsThenFollowsInterrupts) {
    MachineFixture f;
    f.m.reset_latches();
    f.m.regs().iff1 = 1;
    for (int i = 1; i < 10000; ++i) ASSERT_EQ(f.m.port_in(3), 0x01) << i;
    EXPECT_EQ(f.m.port_in(3), 0x08);
    f.m.regs().iff1 = 0;
    EXPECT_EQ(f.m.port_in(3), 0x0A);
    EXPECT_EQ(f.m.img().port3reads, 9999);
}

TEST(Ports, KeygroupKeepsBitSeven) {
    MachineFixture f;
    f.m.port_out(1, 0x3E);
    EXPECT_EQ(f.m.img().keygroup, 0xBE);
}

}  // namespace
}  // namespace zantrel
