#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <cstring>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "app/headless.h"
#include "devices/lcd_text.h"
#include "machine_fixture.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::MachineFixture;
using Pixel = std::array<uint8_t, 3>;  // blue, green, red
using Point = std::pair<int, int>;     // host x, y (y = 0 at the top)

constexpr Pixel kDefaultFg{0x57, 0x0E, 0x0E};
constexpr Pixel kDefaultBg{0x87, 0xAF, 0xAF};

// Host pixel (x, y) of a bottom-up W x H buffer with 3 bytes per pixel.
Pixel host_pixel(const Lcd& lcd, int w, int h, int x, int y) {
    const uint8_t* p = lcd.pixels() + (h - 1 - y) * 3 * w + 3 * x;
    return {p[0], p[1], p[2]};
}

TEST(Lcd, PixelMappingAtTheCornersInBothSizes) {
    const struct {
        bool large;
        int k;
        uint8_t value;
        std::set<Point> dark;
    } cases[] = {
        {false, 0, 0x80, {{0, 0}}},
        {true, 0, 0x80, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {false, 1023, 0x01, {{127, 63}}},
        {true, 1023, 0x01, {{254, 126}, {255, 126}, {254, 127}, {255, 127}}},
        {false, 15, 0x01, {{127, 0}}},  // top-right
        {false, 1008, 0x80, {{0, 63}}},  // bottom-left
        {true, 17, 0x81, {{16, 2}, {17, 2}, {16, 3}, {17, 3}, {30, 2}, {31, 2}, {30, 3}, {31, 3}}},
    };
    for (const auto& c : cases) {
        MachineFixture f;
        f.m.ws.largescrn = c.large ? 1 : 0;
        f.m.lcd_build();
        f.m.mem_write(uint16_t(0xFC00 + c.k), c.value);
        const int w = c.large ? 256 : 128, h = c.large ? 128 : 64;
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += host_pixel(f.m.lcd, w, h, x, y) != (c.dark.count({x, y}) ? kDefaultFg : kDefaultBg);
        EXPECT_EQ(wrong, 0) << "large " << c.large << " byte " << c.k << " = " << int(c.value);
    }
}

TEST(Lcd, BottomRightPixelOfTheSmallSizeStartsAtByte381) {
    MachineFixture f;
    f.m.ws.largescrn = 0;
    f.m.lcd_build();
    f.m.mem_write(0xFFFF, 0x01);
    const uint8_t* p = f.m.lcd.pixels();
    EXPECT_EQ(Pixel({p[381], p[382], p[383]}), kDefaultFg);
    EXPECT_EQ(Pixel({p[378], p[379], p[380]}), kDefaultBg);
    // Top-left is the first pixel of the last row: 63 rows of 384 bytes in.
    f.m.mem_write(0xFC00, 0x80);
    EXPECT_EQ(Pixel({p[63 * 384], p[63 * 384 + 1], p[63 * 384 + 2]}), kDefaultFg);
}

TEST(Lcd, ColoursComeFromTheColourDialogValues) {
    MachineFixture f;
    EXPECT_EQ(f.m.ws.fgpixel, 0x0E0E57);
    EXPECT_EQ(f.m.ws.bgpixel, 0xAFAF87);
    // 0x00BBGGRR: the top byte is dropped, blue lands in the first buffer byte.
    f.m.ws.fgcolor = int32_t(0x7F112233);
    f.m.ws.bgcolor = 0x00AABBCC;
    f.m.ws.largescrn = 0;
    f.m.lcd_build();
    EXPECT_EQ(f.m.ws.fgpixel, 0x332211);
    EXPECT_EQ(f.m.ws.bgpixel, 0xCCBBAA);
    f.m.mem_write(0xFC00, 0x40);
    EXPECT_EQ(host_pixel(f.m.lcd, 128, 64, 0, 0), Pixel({0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(host_pixel(f.m.lcd, 128, 64, 1, 0), Pixel({0x11, 0x22, 0x33}));
}

TEST(Lcd, MemWriteAndDirectWritePlusRedrawGiveTheSameBuffer) {
    for (const bool ti86 : {true, false}) {
        for (const int largescrn : {0, 1}) {
            MachineFixture a(ti86), b(ti86);
            for (Machine* m : {&a.m, &b.m}) {
                m->ws.largescrn = largescrn;
                m->lcd_build();
            }
            for (int k = 0; k < kLcdBytes; ++k) {
                const uint8_t v = uint8_t(k * 37 + (k >> 4));
                a.m.mem_write(uint16_t(0xFC00 + k), v);
                b.m.img().mem[b.m.map.lcd_base + uint32_t(k)] = v;
            }
            b.m.lcd_redraw();
            EXPECT_EQ(std::memcmp(a.m.lcd.pixels(), b.m.lcd.pixels(), kPixelBufferSize), 0)
                << "ti86 " << ti86 << " largescrn " << largescrn;
        }
    }
}

TEST(Lcd, BuildSetsHeaderAndRowsForTheSelectedSize) {
    const struct {
        int32_t largescrn, width, height, largescrn_after, lcdrows;
    } cases[] = {
        {0, 128, 64, 0, 64},
        {1, 256, 128, 1, 128},
        {7, 128, 64, 0, 64},  // anything but 1 is the small size
    };
    for (const auto& c : cases) {
        MachineFixture f;
        f.m.ws.largescrn = c.largescrn;
        f.m.lcd_build();
        const BitmapInfoHeader& h = f.m.lcd.header();
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);  // positive: bottom-up
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bit_count, 24);
        EXPECT_EQ(h.compression, 0u);
        EXPECT_EQ(h.size_image, 0u);
        EXPECT_EQ(h.x_pels_per_meter | h.y_pels_per_meter, 0);
        EXPECT_EQ(h.clr_used | h.clr_important, 0u);
        EXPECT_EQ(f.m.ws.largescrn, c.largescrn_after);
        EXPECT_EQ(f.m.ws.lcdrows, c.lcdrows);
    }
}

TEST(Lcd, BuildRedrawsWhatIsAlreadyInLcdMemory) {
    MachineFixture f;
    f.m.ws.largescrn = 0;
    f.m.lcd_build();
    f.m.mem_write(0xFC00, 0x80);
    f.m.ws.largescrn = 1;
    f.m.lcd_build();
    EXPECT_EQ(host_pixel(f.m.lcd, 256, 128, 1, 1), kDefaultFg);
    EXPECT_EQ(host_pixel(f.m.lcd, 256, 128, 2, 0), kDefaultBg);
}

TEST(LcdText, DarkIsHashLightIsDotRowsTopFirst) {
    std::array<uint8_t, kLcdBytes> mem{};
    mem[0] = 0x80;
    mem[17] = 0x0F;
    mem[1023] = 0x01;
    const std::string text = lcd_text(mem.data());
    ASSERT_EQ(text.size(), 64u * 129u);
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows[0], "#" + std::string(127, '.'));
    EXPECT_EQ(rows[1], std::string(12, '.') + "####" + std::string(112, '.'));
    EXPECT_EQ(rows[63], std::string(127, '.') + "#");
    EXPECT_EQ(rows[30], std::string(128, '.'));
}

// ---- the headless screen commands

void run_command(Machine& m, std::ostream& out, const std::string& name, std::vector<std::string> args) {
    for (const headless::Command& cmd : headless::commands()) {
        if (name == cmd.name) {
            headless::Context ctx{m, ".", out, out};
            cmd.run(ctx, args);
            return;
        }
    }
    FAIL() << "no command " << name;
}

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgb[size_t(y * width + x) * 3];
        return {p[2], p[1], p[0]};  // as blue, green, red for comparison
    }
};

DecodedPng read_png(const std::vector<uint8_t>& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    DecodedPng d;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return d;
    d.width = int(image.width);
    d.height = int(image.height);
    return d;
}

TEST(ScreenCommands, ScreenshotIsTheWindowPictureAtItsSizeAndColours) {
    for (const int largescrn : {0, 1}) {
        test::TempDir dir;
        MachineFixture f;
        f.m.ws.largescrn = largescrn;
        f.m.ws.fgcolor = 0x000000FF;  // pure red
        f.m.lcd_build();
        f.m.mem_write(0xFC00, 0x80);   // top-left
        f.m.mem_write(0xFFFF, 0x01);   // bottom-right
        std::ostringstream out;
        run_command(f.m, out, "screenshot", {(dir / "shot.PNG").string()});
        const DecodedPng png = read_png(dir.read("shot.PNG"));
        const int w = largescrn ? 256 : 128, h = largescrn ? 128 : 64, s = largescrn ? 2 : 1;
        ASSERT_EQ(png.width, w);
        ASSERT_EQ(png.height, h);
        const Pixel red{0x00, 0x00, 0xFF};
        EXPECT_EQ(png.at(0, 0), red);
        EXPECT_EQ(png.at(s - 1, s - 1), red);
        EXPECT_EQ(png.at(s, 0), kDefaultBg);
        EXPECT_EQ(png.at(w - 1, h - 1), red);
        EXPECT_EQ(png.at(w - 1 - s, h - 1), kDefaultBg);
        EXPECT_EQ(png.at(0, h - 1), kDefaultBg);
    }
}

TEST(ScreenCommands, ScreenshotRefusesOtherNamesAndLeavesNothingOnFailure) {
    test::TempDir dir;
    MachineFixture f;
    std::ostringstream out;
    const struct {
        std::string file, says;
    } cases[] = {
        {(dir / "shot.bmp").string(), "must end in .png"},
        {(dir / "missing" / "shot.png").string(), "missing"},  // the folder is named
    };
    for (const auto& c : cases) {
        try {
            run_command(f.m, out, "screenshot", {c.file});
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const headless::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ScreenCommands, LcdPrintsTheScreenAsText) {
    MachineFixture f;
    f.m.mem_write(0xFC00, 0xC0);
    std::ostringstream out;
    run_command(f.m, out, "lcd", {});
    EXPECT_EQ(out.str(), lcd_text(f.m.lcd_memory()));
    EXPECT_EQ(out.str().substr(0, 4), "##..");
}

}  // namespace
}  // namespace zantrel
