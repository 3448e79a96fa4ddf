// The variable transfer without a calculator program: the load request and
// its refusals, the keys pass by pass, the planted create routine, and the
// table search and copy on entries placed by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "files/load_save.h"
#include "files/transfer.h"
#include "files_var_builder.h"
#include "machine_fixture.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::build_var_file;
using test::MachineFixture;
using test::pattern;
using test::TempDir;
using test::VarFile;

constexpr uint32_t kRoutine = 0x41748;

// A debug-mode Run is going on.
void running(Machine& m) {
    m.ws.execmode = 1;
    m.ws.stopflag = 0;
}

// A table entry as the ROM makes it: the name backwards from `p` down, the
// length above it, a zero, then the linear address of the size word.
void plant_entry(Machine& m, uint32_t p, const std::string& name, uint32_t linear) {
    uint8_t* mem = m.img().mem;
    for (size_t i = 0; i < name.size(); ++i) mem[p - i] = uint8_t(name[i]);
    mem[p + 1] = uint8_t(name.size());
    mem[p + 2] = 0;
    mem[p + 3] = uint8_t(linear >> 16);
    mem[p + 4] = uint8_t(linear >> 8);
    mem[p + 5] = uint8_t(linear);
}

// Linear address (RAM at $00C000) -> virtual address of the data after the size word.
constexpr uint32_t data_at(uint32_t linear) { return linear + 0x34000 + 2; }

struct Loaded {
    TempDir dir;
    MachineFixture fx;
    Transfer xfer;
    std::optional<std::string> refusal;

    Loaded(const VarFile& v, const char* file, bool run = true) {
        dir.write(file, build_var_file(v));
        if (run) running(fx.m);
        refusal = xfer.request(fx.m.ws, dir / file, load_kind(file));
    }
    void passes(int n) {
        for (int i = 0; i < n; ++i) xfer.tick(fx.m);
    }
};

TEST(TransferRequest, OutsideADebugRunEachKindSaysHowToLoadIt) {
    const struct {
        FileKind kind;
        const char* file;
        const char* text;
    } cases[] = {
        {FileKind::P86, "a.86p", "In order to load an .86p file, click 'Run' in the debugger's control panel, then load it while it runs"},
        {FileKind::S86, "a.86s", "In order to load an .86s file, click 'Run' in the debugger's control panel, then load it while it runs"},
        {FileKind::S85, "a.85s", "In order to load an .85s file, click 'Run' in the debugger's control panel, then load it while it runs"},
        {FileKind::I86, "a.86i", "In order to load an .86I file, click 'Run' in the debugger's control panel, then load it while it runs"},
    };
    for (const auto& c : cases) {
        for (int32_t execmode : {0, 1, 2, 4}) {
            TempDir dir;
            dir.write(c.file, build_var_file({c.kind, "X", {1, 2}}));
            MachineFixture fx;
            fx.m.ws.execmode = execmode;
            fx.m.ws.stopflag = execmode == 1 ? 1 : 0;  // Run stopped, or another command
            Transfer xfer;
            // Through the Load command, as the window calls it.
            const CommandResult r = load_file(fx.m, xfer, dir / c.file);
            ASSERT_TRUE(r.message);
            EXPECT_EQ(r.message->title, "Error");
            EXPECT_EQ(r.message->text, c.text);
            EXPECT_EQ(xfer.xfer_state, -1);
            EXPECT_FALSE(xfer.busy());
            for (int i = 0; i < 40; ++i) xfer.tick(fx.m);
            EXPECT_EQ(fx.m.img().keymatrix, 0xFFFF);  // nothing typed
        }
    }
}

TEST(TransferRequest, AcceptedDuringARunArmsTheKindsCode) {
    const struct {
        FileKind kind;
        const char* file;
        int32_t code;
    } cases[] = {
        {FileKind::P86, "p.86P", 0x12}, {FileKind::S86, "s.86S", 0x0C},
        {FileKind::I86, "i.86I", 0x11}, {FileKind::S85, "t.85S", 0x8C},
    };
    for (const auto& c : cases) {
        Loaded l({c.kind, "NAME", pattern(c.kind == FileKind::I86 ? 1008 : 30, 1)}, c.file);
        EXPECT_FALSE(l.refusal) << *l.refusal;
        EXPECT_EQ(l.xfer.xfer_state, 0);
        EXPECT_EQ(l.xfer.xfer_type, c.code);
        EXPECT_TRUE(l.xfer.busy());
        EXPECT_EQ(l.xfer.xfer_buffer[0x3D], 'N');
    }
}

TEST(TransferRequest, UnusableFilesAreRefusedAndLeaveAPendingTransferAlone) {
    TempDir dir;
    MachineFixture fx;
    running(fx.m);
    Transfer xfer;
    ASSERT_FALSE(xfer.request(fx.m.ws, (dir.write("good.86p", build_var_file({FileKind::P86, "GOOD", {9, 9}})),
                                        dir / "good.86p"),
                              FileKind::P86));
    const auto buffer = xfer.xfer_buffer;

    auto with_byte = [](std::vector<uint8_t> f, size_t at, uint8_t v) {
        f[at] = v;
        return f;
    };
    const std::vector<uint8_t> prog = build_var_file({FileKind::P86, "AB", pattern(10, 3)});
    const std::vector<uint8_t> big = build_var_file({FileKind::P86, "AB", pattern(32700, 3)});
    const struct {
        std::vector<uint8_t> file;
        const char* says;
    } cases[] = {
        {with_byte(prog, 0x3C, 0), "variable name of 0 characters"},
        {with_byte(prog, 0x3C, 9), "variable name of 9 characters"},
        {with_byte(prog, 0x3C, 0xFF), "variable name of -1 characters"},
        {std::vector<uint8_t>(prog.begin(), prog.begin() + 0x30), "too short (48 bytes)"},
        {std::vector<uint8_t>(prog.begin(), prog.begin() + 0x48), "too short (72 bytes)"},
        {std::vector<uint8_t>(prog.begin(), prog.begin() + 0x49 + 4), "cut short: its variable needs 10 bytes"},
        {big, "holds a variable of 32700 bytes; at most 32695"},
    };
    for (const auto& c : cases) {
        dir.write("bad.86p", c.file);
        const auto refusal = xfer.request(fx.m.ws, dir / "bad.86p", FileKind::P86);
        ASSERT_TRUE(refusal) << c.says;
        EXPECT_NE(refusal->find("\"bad.86p\""), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
        EXPECT_EQ(xfer.xfer_buffer, buffer);
        EXPECT_EQ(xfer.xfer_state, 0);
    }
    // The largest variable that fits is taken.
    dir.write("max.86p", build_var_file({FileKind::P86, "AB", pattern(32695, 3)}));
    EXPECT_FALSE(xfer.request(fx.m.ws, dir / "max.86p", FileKind::P86));
}

TEST(TransferTiming, KeysRoutineAndCopyLandInTheirPasses) {
    Loaded l({FileKind::S86, "STR", pattern(40, 5)}, "s.86s");
    ASSERT_FALSE(l.refusal);
    plant_entry(l.fx.m, 0x5FFF0, "STR", 0x01C000);  // linear $01C000: virtual $50000
    const std::map<int, int32_t> keys = test::expected_key_timeline();
    for (int pass = 1; pass <= 2600; ++pass) {
        l.xfer.tick(l.fx.m);
        const auto it = keys.find(pass);
        ASSERT_EQ(l.fx.m.img().keymatrix, it == keys.end() ? 0xFFFF : it->second) << "pass " << pass;
        if (pass == 1715) { ASSERT_EQ(l.fx.m.img().mem[kRoutine], 0); }
        if (pass == 1716) { ASSERT_EQ(l.fx.m.img().mem[kRoutine], 0x3E); }
        if (pass == 2518) { ASSERT_EQ(l.fx.m.img().mem[data_at(0x01C000)], 0); }
        if (pass == 2519) { ASSERT_EQ(l.fx.m.img().mem[data_at(0x01C000)], l.xfer.xfer_buffer[0x49]); }
        ASSERT_EQ(l.xfer.busy(), pass < 2519) << "pass " << pass;
    }
    EXPECT_EQ(l.xfer.xfer_state, -1);
}

TEST(TransferRoutine, CarriesNameSizeAndTheKindsEntry) {
    const struct {
        VarFile file;
        const char* name;
        std::vector<uint8_t> name_bytes;  // the eight bytes for $C08B-$C092
        uint16_t size, entry;
    } cases[] = {
        {{FileKind::P86, "PRG", pattern(300, 1)}, "p.86p", {'P', 'R', 'G', ' ', ' ', ' ', ' ', ' '}, 300, 0x474F},
        {{FileKind::S86, "STRING12", pattern(7, 1)}, "s.86s", {'S', 'T', 'R', 'I', 'N', 'G', '1', '2'}, 7, 0x472F},
        {{FileKind::I86, "PIC", pattern(1008, 1)}, "i.86i", {'P', 'I', 'C', ' ', ' ', ' ', ' ', ' '}, 1008, 0x473B},
        // TI-85: the three letters, then the variable length (9), the size
        // word (7) and the first data byte of the file.
        {{FileKind::S85, "XYZ", {0xAA, 1, 2, 3, 4, 5, 6}}, "t.85s", {'X', 'Y', 'Z', 9, 0, 7, 0, 0xAA}, 7, 0x472F},
    };
    for (const auto& c : cases) {
        Loaded l(c.file, c.name);
        ASSERT_FALSE(l.refusal);
        l.passes(1716);
        std::vector<uint8_t> expected = {0x3E, uint8_t(c.file.name.size()), 0x32, 0x8A, 0xC0};
        for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {0x3E, c.name_bytes[size_t(i)], 0x32, uint8_t(0x8B + i), 0xC0});
        expected.insert(expected.end(), {0x21, uint8_t(c.size), uint8_t(c.size >> 8), 0xCD, uint8_t(c.entry),
                                         uint8_t(c.entry >> 8), 0xC9});
        ASSERT_EQ(expected.size(), 52u);
        const uint8_t* at = l.fx.m.img().mem + kRoutine;
        EXPECT_EQ(std::vector<uint8_t>(at, at + 52), expected) << c.name;
        EXPECT_EQ(at[52], 0);
        // Seen at Z80 $D748 in the TI-86 mapping.
        EXPECT_EQ(l.fx.m.mem_read(0xD748), 0x3E);
    }
}

TEST(TransferCopy, DataLandsAfterTheSizeWordOfTheHighestMatchingEntry) {
    const std::vector<uint8_t> data = pattern(500, 9);
    Loaded l({FileKind::P86, "\x81GAME", data}, "g.86p");
    ASSERT_FALSE(l.refusal);
    Machine& m = l.fx.m;
    plant_entry(m, 0x5FFFA, "\x81GAME", 0x021000);  // the topmost position an entry fits
    plant_entry(m, 0x5FF00, "\x81GAME", 0x022000);  // lower: not chosen
    plant_entry(m, 0x5FFE0, "\x81GAMF", 0x023000);  // another name
    l.passes(2519);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), m.img().mem + data_at(0x021000)));
    EXPECT_EQ(m.img().mem[data_at(0x021000) + 500], 0);
    EXPECT_EQ(m.img().mem[data_at(0x022000)], 0);
    EXPECT_EQ(m.img().mem[data_at(0x023000)], 0);
    EXPECT_EQ(m.img().keymatrix, 0xFFFF);
}

TEST(TransferCopy, EntryMustHaveItsLengthAndZeroAboveTheName) {
    const struct {
        int length_byte, zero_byte;
        bool found;
    } cases[] = {{3, 0, true}, {4, 0, false}, {3, 1, false}};
    for (const auto& c : cases) {
        Loaded l({FileKind::S86, "ABC", {5, 6, 7}}, "a.86s");
        plant_entry(l.fx.m, 0x5E000, "ABC", 0x010000);
        l.fx.m.img().mem[0x5E001] = uint8_t(c.length_byte);
        l.fx.m.img().mem[0x5E002] = uint8_t(c.zero_byte);
        l.passes(2519);
        EXPECT_EQ(l.fx.m.img().mem[data_at(0x010000)], c.found ? 5 : 0);
    }
}

TEST(TransferCopy, PictureCopiesAtMost1024AndNoMoreThanItsVariable) {
    const struct {
        int size_word, copied;
    } cases[] = {{1008, 1008}, {2000, 1024}, {0, 0}};
    for (const auto& c : cases) {
        Loaded l({FileKind::I86, "PIC1", pattern(1100, 4), c.size_word}, "p.86i");
        ASSERT_FALSE(l.refusal) << *l.refusal;
        plant_entry(l.fx.m, 0x5FF00, "PIC1", 0x010000);
        l.passes(2519);
        const uint8_t* at = l.fx.m.img().mem + data_at(0x010000);
        const std::vector<uint8_t> want = pattern(size_t(c.copied), 4);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), at)) << c.size_word;
        EXPECT_EQ(at[c.copied], 0) << c.size_word;
        EXPECT_EQ(l.fx.m.img().keymatrix, 0xFFFF);
        EXPECT_FALSE(l.xfer.busy());
    }
}

// Virtual addresses whose byte differs, leaving out the planted routine.
std::vector<uint32_t> changed_outside_routine(const MachineImage& a, const MachineImage& b) {
    std::vector<uint32_t> changed;
    for (uint32_t v = 0; v < kVirtualSize; ++v)
        if (a.mem[v] != b.mem[v] && (v < kRoutine || v >= kRoutine + 52)) changed.push_back(v);
    return changed;
}

TEST(TransferCopy, WritesStayInsideRam) {
    const struct {
        uint32_t linear;
        uint32_t first;  // virtual address of the first data byte
        uint32_t written_from;
        size_t written;
    } cases[] = {
        {0x02BFF6, 0x5FFF8, 0x5FFF8, 8},   // runs past the end of RAM: the last 8 bytes only
        {0x000000, 0x34002, 0, 0},         // in ROM: nothing
        {0x00BFF0, 0x3FFF2, 0x40000, 26},  // straddles: the RAM part
    };
    for (const auto& c : cases) {
        Loaded l({FileKind::S86, "END", pattern(40, 2)}, "e.86s");
        plant_entry(l.fx.m, 0x5E000, "END", c.linear);
        const auto before = std::make_unique<MachineImage>(l.fx.m.img());
        l.passes(2519);
        const MachineImage& after = l.fx.m.img();
        EXPECT_EQ(data_at(c.linear), c.first);
        const std::vector<uint32_t> changed = changed_outside_routine(*before, after);
        ASSERT_EQ(changed.size(), c.written) << std::hex << c.linear;
        if (c.written > 0) {
            EXPECT_EQ(changed.front(), c.written_from);
            EXPECT_EQ(changed.back(), c.written_from + c.written - 1);
        }
        EXPECT_EQ(std::memcmp(&after.port3status, &before->port3status, 32), 0);  // the latches
    }
}

TEST(TransferCopy, NotFoundCopiesNothingButReleasesTheKeys) {
    Loaded l({FileKind::S86, "NONE", {1, 2, 3}}, "n.86s");
    // The name alone, without the length and zero above it.
    l.fx.m.img().mem[0x5F000] = 'N';
    const auto before = std::make_unique<MachineImage>(l.fx.m.img());
    l.passes(2518);
    EXPECT_EQ(l.fx.m.img().keymatrix, ~0x0240);  // CLR, the last key, still down
    l.passes(1);
    EXPECT_EQ(l.fx.m.img().keymatrix, 0xFFFF);
    EXPECT_TRUE(changed_outside_routine(*before, l.fx.m.img()).empty());
    EXPECT_FALSE(l.xfer.busy());
}

}  // namespace
}  // namespace zantrel
