#include <gtest/gtest.h>

#include <cstring>

#include "machine_fixture.h"

namespace zantrel {
namespace {

using test::MachineFixture;

struct Translation {
    bool ti86;
    int32_t page5, page6;
    uint16_t z80;
    uint32_t virt;
};

class TranslationTest : public ::testing::TestWithParam<Translation> {};

TEST_P(TranslationTest, MapsZ80AddressToVirtual) {
    const Translation& t = GetParam();
    MachineFixture f(t.ti86);
    f.m.img().page5 = t.page5;
    f.m.img().page6 = t.page6;
    EXPECT_EQ(f.m.translate(t.z80), t.virt);
}

INSTANTIATE_TEST_SUITE_P(
    Models, TranslationTest,
    ::testing::Values(Translation{true, 0, 0, 0x0000, 0x00000}, Translation{true, 0, 0, 0x3FFF, 0x03FFF},
                      Translation{true, 3, 0, 0x4000, 0x0C000}, Translation{true, 16, 0, 0x4000, 0x40000},
                      Translation{true, 0, 17, 0x8001, 0x44001}, Translation{true, 0, 0, 0xC000, 0x40000},
                      Translation{true, 0, 0, 0xFC00, 0x43C00}, Translation{false, 0, 16, 0x8000, 0x40000},
                      Translation{false, 0, 16, 0xC000, 0x44000}, Translation{false, 0, 16, 0xFFFF, 0x47FFF},
                      // Page numbers beyond the image fold onto the ROM pages.
                      Translation{true, 24, 0, 0x4000, 0x20000}, Translation{true, 63, 0, 0x7FFF, 0x3FFFF},
                      Translation{true, -1, 0x7FFFFFFF, 0x4000, 0x3C000},
                      Translation{true, 0, 0x7FFFFFFF, 0xBFFF, 0x3FFFF}));

TEST(MemoryMap, LcdStoreLandsInRamAndPixelsInBothModels) {
    for (bool ti86 : {true, false}) {
        MachineFixture f(ti86);
        f.m.mem_write(0xFC00, 0x80);
        const uint32_t lcd = ti86 ? 0x43C00 : 0x47C00;
        EXPECT_EQ(f.m.img().mem[lcd], 0x80);
        // Large screen: the top-left LCD pixel is the first bytes of the top host row.
        const uint8_t* top = f.m.lcd.pixels() + 127 * 768;
        EXPECT_EQ(top[0], 0x57);  // foreground blue byte
        EXPECT_EQ(top[6], 0x87);  // third host pixel is background
    }
}

TEST(MemoryMap, WriteToRomIsDroppedPokeIsNot) {
    MachineFixture f;
    f.m.mem_write(0x1234, 0xAB);
    EXPECT_EQ(f.m.img().rom()[0x1234], 0);
    f.m.img().page5 = 2;
    f.m.mem_write(0x4000, 0xAB);
    EXPECT_EQ(f.m.img().rom()[0x8000], 0);
    f.m.mem_poke(0x1234, 0xAB);
    EXPECT_EQ(f.m.img().rom()[0x1234], 0xAB);
}

TEST(MemoryMap, RamPageSeenThroughTwoWindows) {
    MachineFixture f;
    f.m.img().page5 = 16;
    f.m.mem_write(0x4000, 0x5A);
    EXPECT_EQ(f.m.mem_read(0xC000), 0x5A);
}

TEST(MemoryMap, Ti85PortSixIsALatch) {
    MachineFixture f(false);
    f.m.reset_latches();
    for (uint16_t a = 0x8000; a < 0x8010; ++a) f.m.mem_write(a, uint8_t(a));
    f.m.mem_write(0xC000, 0x77);
    f.m.port_out(6, 0x41);
    EXPECT_EQ(f.m.img().page6, 16);
    EXPECT_EQ(f.m.img().ram()[0x0005], 0x05);
    EXPECT_EQ(f.m.img().ram()[0x4000], 0x77);
    EXPECT_EQ(f.m.mem_read(0x8005), 0x05);
    EXPECT_EQ(f.m.port_in(6), 0x41);
}

TEST(MemoryMap, TrapFiresOnReadsAndWritesEvenWhenDropped) {
    MachineFixture f;
    f.m.ws.trapenabled = 1;
    f.m.ws.trapaddr = 0x0000;
    f.m.mem_write(0x0000, 1);
    EXPECT_EQ(f.m.ws.traphit, 1);
    f.m.ws.traphit = 0;
    f.m.ws.trapaddr = 0xC123;
    f.m.img().page5 = 16;
    f.m.mem_read(0x4123);  // same byte, other address: no hit
    EXPECT_EQ(f.m.ws.traphit, 0);
    f.m.mem_read(0xC123);
    EXPECT_EQ(f.m.ws.traphit, 1);
    f.m.ws.traphit = 0;
    f.m.mem_poke(0xC123, 1);  // the debugger's write never trips it
    EXPECT_EQ(f.m.ws.traphit, 0);
    f.m.ws.trapenabled = 0;
    f.m.mem_read(0xC123);
    EXPECT_EQ(f.m.ws.traphit, 0);
}

TEST(MemoryMap, DetectModelNeedsAllNineBytes) {
    MachineFixture f;
    EXPECT_EQ(f.m.map.model, 0);
    EXPECT_STREQ(f.m.map.caption, "ZANTREL V1.0 (86)");
    for (uint32_t at : {0x5C14u, 0x5C16u, 0x5C19u, 0x5C1Bu, 0x5C22u, 0x5C24u}) {
        MachineFixture g;
        g.m.img().rom()[at] ^= 0x20;
        g.m.detect_model();
        EXPECT_EQ(g.m.map.model, 1) << std::hex << at;
        EXPECT_EQ(g.m.img().model, 1);
        EXPECT_STREQ(g.m.map.caption, "ZANTREL V1.0 (85)");
        EXPECT_EQ(g.m.map.lcd_base, 0x47C00u);
    }
}

TEST(MemoryMap, ResetLatchesAndClearRam) {
    MachineFixture f;
    MachineImage& im = f.m.img();
    im.page5 = 5;
    im.page6 = 7;
    im.port3status = 9;
    im.port3reads = 99;
    im.port6value = 3;
    im.keymatrix = 0x1234;
    im.page5off = 1;
    im.ram()[0] = 1;
    im.rom()[0] = 2;
    f.m.reset_latches();
    EXPECT_EQ(im.page5, 0);
    EXPECT_EQ(im.page6, 0);
    EXPECT_EQ(im.port3status, 1);
    EXPECT_EQ(im.port3reads, 0);
    EXPECT_EQ(im.port6value, 0);
    EXPECT_EQ(im.keymatrix, 0x1234);
    EXPECT_EQ(im.page5off, 1);
    EXPECT_EQ(f.m.cpu.int_countdown, 1);
    EXPECT_EQ(f.m.cpu.int_period, 100);
    f.m.clear_ram();
    EXPECT_EQ(im.ram()[0], 0);
    EXPECT_EQ(im.rom()[0], 2);
    MachineFixture ti85(false);
    ti85.m.reset_latches();
    EXPECT_EQ(ti85.m.img().page6, 16);
}

}  // namespace
}  // namespace zantrel
