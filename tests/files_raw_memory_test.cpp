// Raw memory (".BIN"): ranges checked before anything is read or written,
// round trips over the LCD, cancelled dialogs, short files.
#include <gtest/gtest.h>

#include "files/load_save.h"
#include "files/raw_memory.h"
#include "files/transfer.h"
#include "machine_fixture.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::MachineFixture;
using test::TempDir;

TEST(RawMemoryRange, MustLieInsideRomAndRamWhole) {
    const struct {
        int32_t start, length;
        bool ok;
    } cases[] = {
        {0, 0, true},          {0, 0x60000, true},    {0x5FFFF, 1, true},   {0x40000, 0x20000, true},
        {0x5FFFF, 2, false},   {1, 0x60000, false},   {0x60000, 0, false},  {-1, 1, false},
        {0, -1, false},        {0x40000, 0x7FFFFFFF, false},
    };
    for (const auto& c : cases) {
        const RangeCheck r = check_range(c.start, c.length);
        EXPECT_EQ(r.range.has_value(), c.ok) << c.start << " " << c.length;
        EXPECT_EQ(r.error.empty(), c.ok) << r.error;
        if (c.ok) { EXPECT_EQ(r.range->start + r.range->length, uint32_t(c.start) + uint32_t(c.length)); }
    }
}

TEST(RawMemory, RoundTripOverTheLcdRedrawsTheScreen) {
    TempDir dir;
    MachineFixture a;
    for (int i = 0; i < 1024; ++i) a.m.img().mem[0x43C00 + i] = uint8_t(i ^ 0x5A);
    a.m.lcd_redraw();
    const std::vector<uint8_t> shown(a.m.lcd.pixels(), a.m.lcd.pixels() + kPixelBufferSize);
    // The answers as typed into the range dialog, hexadecimal by "$".
    const CommandResult s = save_file(a.m, dir / "screen.bin", RangeAnswers{"$43C00", "$400", false});
    EXPECT_FALSE(s.message);
    const std::vector<uint8_t> file = dir.read("screen.bin");
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), a.m.img().mem + 0x43C00));

    MachineFixture b;
    Transfer xfer;
    // Decimal by default, as hexentry 0 reads them.
    const CommandResult l = load_file(b.m, xfer, dir / "screen.bin", RangeAnswers{"277504", "1024", false});
    EXPECT_FALSE(l.message);
    EXPECT_TRUE(l.present);
    EXPECT_FALSE(l.views);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), b.m.img().mem + 0x43C00));
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), b.m.lcd.pixels()));
}

TEST(RawMemory, HexEntryReadsAnswersWithoutDollarAsHex) {
    MachineFixture m;
    m.m.ws.hexentry = 1;
    const RangeValues v = read_range_answers({"43C00", "10", false}, m.m.ws.hexentry);
    EXPECT_EQ(v.start, 0x43C00);
    EXPECT_EQ(v.length, 0x10);
}

TEST(RawMemory, LoadAtZeroOverwritesTheRom) {
    TempDir dir;
    dir.write("boot.bin", {0xC3, 0x00, 0x80});
    MachineFixture m;
    Transfer xfer;
    EXPECT_FALSE(load_file(m.m, xfer, dir / "boot.bin", RangeValues{0, 3}).message);
    EXPECT_EQ(m.m.img().mem[0], 0xC3);
    EXPECT_EQ(m.m.img().mem[2], 0x80);
}

TEST(RawMemory, CancelledDialogsChangeNothingAndCreateNoFile) {
    TempDir dir;
    dir.write("data.bin", std::vector<uint8_t>(16, 0x77));
    MachineFixture m;
    Transfer xfer;
    const CommandResult l = load_file(m.m, xfer, dir / "data.bin", RangeAnswers{"$40000", "$10", true});
    EXPECT_FALSE(l.message);
    EXPECT_TRUE(l.present);  // the screen is presented all the same
    EXPECT_EQ(m.m.img().mem[0x40000], 0);
    const CommandResult s = save_file(m.m, dir / "new.bin", RangeAnswers{"$40000", "$10", true});
    EXPECT_FALSE(s.message);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bin"));
}

TEST(RawMemory, AskedForARangeOnlyWhenItIsABinFile) {
    TempDir dir;
    dir.write("here.bin", {1});
    EXPECT_TRUE(load_asks_range(dir / "here.bin"));
    EXPECT_FALSE(load_asks_range(dir / "missing.bin"));  // "Could not open file" comes first
    EXPECT_FALSE(load_asks_range(dir / "a.sta.bin"));
    EXPECT_TRUE(save_asks_range(dir / "missing.bin"));
    EXPECT_FALSE(save_asks_range(dir / "x.wks"));
}

TEST(RawMemory, SaveOfLengthZeroCreatesAnEmptyFile) {
    TempDir dir;
    MachineFixture m;
    EXPECT_FALSE(save_file(m.m, dir / "empty.bin", RangeValues{0x40000, 0}).message);
    ASSERT_TRUE(std::filesystem::exists(dir / "empty.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.bin"), 0u);
}

TEST(RawMemory, ShortFileFillsOnlyWhatItHoldsAndWarns) {
    TempDir dir;
    dir.write("ten.bin", std::vector<uint8_t>(10, 0x11));
    MachineFixture m;
    std::fill_n(m.m.img().mem + 0x41000, 20, 0x99);
    Transfer xfer;
    const CommandResult r = load_file(m.m, xfer, dir / "ten.bin", RangeValues{0x41000, 20});
    EXPECT_EQ(m.m.img().mem[0x41009], 0x11);
    EXPECT_EQ(m.m.img().mem[0x4100A], 0x99);
    EXPECT_EQ(m.m.img().mem[0x41013], 0x99);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->title, "Warning");
    EXPECT_NE(r.message->text.find("$4100A"), std::string::npos) << r.message->text;
}

TEST(RawMemory, RangesOutsideMemoryAreRefusedBeforeAnythingHappens) {
    TempDir dir;
    dir.write("big.bin", std::vector<uint8_t>(64, 0x42));
    MachineFixture m;
    const uint32_t latches_before = uint32_t(m.m.img().port3status);
    Transfer xfer;
    const RangeAnswers cases[] = {
        {"$5FFF0", "$40", false},  // runs past $5FFFF
        {"$5FFF0", "", false},     // no number: -1
        {"$60000", "$0", false},
        {"%-5", "$10", false},
    };
    for (const RangeAnswers& c : cases) {
        const CommandResult l = load_file(m.m, xfer, dir / "big.bin", c);
        ASSERT_TRUE(l.message) << c.answer1;
        EXPECT_EQ(l.message->title, "Error");
        const CommandResult s = save_file(m.m, dir / "out.bin", c);
        ASSERT_TRUE(s.message);
        EXPECT_EQ(s.message->title, "Error");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
    }
    EXPECT_EQ(m.m.img().mem[0x5FFF0], 0);
    EXPECT_EQ(uint32_t(m.m.img().port3status), latches_before);
}

}  // namespace
}  // namespace zantrel
