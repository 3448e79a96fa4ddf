#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "devices/keynames.h"
#include "devices/keys.h"
#include "machine_fixture.h"

namespace zantrel {
namespace {

// The key matrix by position, as the calculator's keypad is wired, with the
// PC keys that reach each position.
struct Position {
    uint16_t code;
    std::vector<int> vks;
};
const Position kMatrix[] = {
    {0x0101, {0x28}}, {0x0102, {0x08, 0x25}}, {0x0104, {0x27}}, {0x0108, {0x26}},
    {0x0201, {0x0D}}, {0x0202, {0x58, 0x6B}}, {0x0204, {0x54, 0x6D, 0xBD}}, {0x0208, {0x4F, 0x6A}},
    {0x0210, {0x4A, 0x6F, 0xBF}}, {0x0220, {0x45}}, {0x0240, {0xDC}},
    {0x0401, {0x20}}, {0x0402, {0x33, 0x57, 0x63}}, {0x0404, {0x36, 0x53, 0x66}}, {0x0408, {0x39, 0x4E, 0x69}},
    {0x0410, {0x49, 0xDD}}, {0x0420, {0x44}}, {0x0440, {0x78}},
    {0x0801, {0x5A, 0x6E, 0xBE, 0xC5}}, {0x0802, {0x32, 0x56, 0x62}}, {0x0804, {0x35, 0x52, 0x65}},
    {0x0808, {0x38, 0x4D, 0x68}}, {0x0810, {0x48, 0xDB}}, {0x0820, {0x43}}, {0x0840, {0x77}}, {0x0880, {0x2E}},
    {0x1001, {0x30, 0x59, 0x60}}, {0x1002, {0x31, 0x55, 0x61}}, {0x1004, {0x34, 0x51, 0x64}},
    {0x1008, {0x37, 0x4C, 0x67}}, {0x1010, {0x47}}, {0x1020, {0x42}}, {0x1040, {0x76}}, {0x1080, {0x22}},
    {0x2002, {0xBB}}, {0x2004, {0x50, 0xBC}}, {0x2008, {0x4B}}, {0x2010, {0x46}}, {0x2020, {0x41}},
    {0x2040, {0x75}}, {0x2080, {0xC0}},
    {0x4001, {0x74}}, {0x4002, {0x73}}, {0x4004, {0x72}}, {0x4008, {0x71}}, {0x4010, {0x70}},
    {0x4020, {0x11}}, {0x4040, {0x1B}}, {0x4080, {0x2D}},
};

TEST(KeyTable, EveryListedCodeAndZeroElsewhere) {
    std::array<uint16_t, 256> expected{};
    for (const Position& p : kMatrix)
        for (int vk : p.vks) expected[size_t(vk)] = p.code;
    for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(keytable[size_t(vk)], expected[size_t(vk)]) << "vk " << vk;
    EXPECT_EQ(key_code(-1), 0);
    EXPECT_EQ(key_code(256), 0);
}

// ---- press and release

enum Op { Down, Up };
struct Event {
    Op op;
    int vk;
    uint16_t keymatrix_after;  // bits 0-15
};
struct Sequence {
    const char* what;
    bool fast;
    std::vector<Event> events;
};

constexpr int k1 = 0x31, k3 = 0x33, k4 = 0x34, kF11 = 0x7A;

TEST(Keys, PressAndReleaseInBothModes) {
    const Sequence cases[] = {
        {"realistic: 1 and 4 share group 4", false,
         {{Down, k1, 0xEFFD}, {Down, k4, 0xEFF9}, {Up, k1, 0xEFFB}, {Up, k4, 0xFFFF}}},
        {"realistic: 1 and 3 in two groups, release 3", false,
         {{Down, k1, 0xEFFD}, {Down, k3, 0xEBFD}, {Up, k3, 0xFFFF}}},
        {"realistic: 1 and 3 in two groups, release 1", false,
         {{Down, k1, 0xEFFD}, {Down, k3, 0xEBFD}, {Up, k1, 0xFFFF}}},
        {"realistic: an unmapped key changes nothing", false,
         {{Down, k1, 0xEFFD}, {Down, kF11, 0xEFFD}, {Up, kF11, 0xEFFD}}},
        {"fast: 4 replaces 1, releasing 1 releases all", true,
         {{Down, k1, 0xEFFD}, {Down, k4, 0xEFFB}, {Up, k1, 0xFFFF}}},
        {"fast: an unmapped key releases the held one", true, {{Down, k1, 0xEFFD}, {Down, kF11, 0xFFFF}}},
    };
    for (const Sequence& s : cases) {
        int32_t km = 0xFFFF;
        for (size_t i = 0; i < s.events.size(); ++i) {
            const Event& e = s.events[i];
            if (e.op == Down) key_press(km, s.fast, e.vk);
            else key_release(km, s.fast, e.vk);
            EXPECT_EQ(uint16_t(km), e.keymatrix_after) << s.what << ", event " << i;
        }
        release_all_keys(km);
        EXPECT_EQ(km, 0xFFFF) << s.what;
    }
}

TEST(Keys, MainWindowKeyboardShiftAltAndPageUp) {
    constexpr int kShift = 0x10, kAlt = 0x12, kPageUp = 0x21, k6 = 0x36, k8 = 0x38, k9 = 0x39, k0 = 0x30,
                  kEq = 0xBB;
    struct AltEvent {
        Op op;
        int vk;
        bool alt;
        uint16_t keymatrix_after;
    };
    const struct {
        const char* what;
        bool fast;
        std::vector<AltEvent> events;
    } cases[] = {
        {"Shift+9 is (, released by 9 while Shift is down", false,
         {{Down, kShift, false, 0xFFFF}, {Down, k9, false, 0xF7EF}, {Up, k9, false, 0xFFFF},
          {Up, kShift, false, 0xFFFF}}},
        {"Shift let go first: the 9 release misses (, which stays held", false,
         {{Down, kShift, false, 0xFFFF}, {Down, k9, false, 0xF7EF}, {Up, kShift, false, 0xF7EF},
          {Up, k9, false, 0xF7EF}, {Down, kPageUp, false, 0xFFFF}}},
        {"Shift+6 is ^, Shift+8 is *, Shift+0 is ), Shift+= is +", false,
         {{Down, kShift, false, 0xFFFF}, {Down, k6, false, 0xFDDF}, {Up, k6, false, 0xFFFF},
          {Down, k8, false, 0xFDF7}, {Up, k8, false, 0xFFFF}, {Down, k0, false, 0xFBEF},
          {Up, k0, false, 0xFFFF}, {Down, kEq, false, 0xFDFD}, {Up, kEq, false, 0xFFFF},
          {Up, kShift, false, 0xFFFF}, {Down, k6, false, 0xFBFB}}},
        {"Alt and Alt+key press nothing", false,
         {{Down, kAlt, true, 0xFFFF}, {Down, k1, true, 0xFFFF}, {Up, k1, true, 0xFFFF}, {Up, kAlt, false, 0xFFFF},
          {Down, k1, false, 0xEFFD}, {Down, kAlt, true, 0xEFFD}, {Up, kAlt, false, 0xEFFD}}},
        {"Page Up releases every key, realistic", false,
         {{Down, k1, false, 0xEFFD}, {Down, k3, false, 0xEBFD}, {Down, kPageUp, false, 0xFFFF}}},
        {"Page Up releases every key, fast", true, {{Down, k1, false, 0xEFFD}, {Down, kPageUp, false, 0xFFFF}}},
    };
    for (const auto& s : cases) {
        PcKeyboard kb;
        int32_t km = 0xFFFF;
        for (size_t i = 0; i < s.events.size(); ++i) {
            const AltEvent& e = s.events[i];
            if (e.op == Down) kb.key_down(km, s.fast, e.vk, e.alt);
            else kb.key_up(km, s.fast, e.vk);
            EXPECT_EQ(uint16_t(km), e.keymatrix_after) << s.what << ", event " << i;
        }
    }
}

TEST(Keys, ShiftFormsOfTheKeypadAndTheMainWindow) {
    const struct {
        int vk, keypad, main;
    } cases[] = {
        {0x38, 0x6A, 0x6A}, {0x39, 0xDB, 0xDB}, {0x30, 0xDD, 0xDD}, {0xBB, 0x6B, 0x6B},
        {0x36, 0x36, 0x45},  // only the main window turns 6 into ^
        {0x41, 0x41, 0x41}, {0x10, 0x10, 0x10}, {0x37, 0x37, 0x37},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keypad_shift_form(c.vk), c.keypad) << c.vk;
        EXPECT_EQ(main_shift_form(c.vk), c.main) << c.vk;
    }
}

// ---- key names

TEST(KeyNames, EveryKeypadCaptionIsADistinctMatrixPosition) {
    std::set<uint16_t> codes;
    for (const KeyName& k : kKeyNames) {
        EXPECT_NE(keytable[k.vk], 0) << k.name;
        codes.insert(keytable[k.vk]);
    }
    EXPECT_EQ(codes.size(), std::size(kKeyNames));
    EXPECT_EQ(codes.size(), std::size(kMatrix));  // and every position has a caption
}

TEST(KeyNames, Lookup) {
    const struct {
        const char* text;
        int vk;  // -1: not a name
    } cases[] = {
        {"ENTER", 0x0D}, {"enter", 0x0D}, {"2nd", 0x11}, {"Alph", 0xC0}, {"f5", 0x74}, {"UP", 0x26},
        {"^", 0x45},     {"x^2", 0x4B},   {"(-)", 0x20}, {"1", 0x55},    {"0", 0x59},  {"+", 0x58},
        {"a", 0x41},     {"Z", 0x5A},     {"ON", -1},    {"", -1},       {"ENTE", -1}, {"13", -1},
        {"@", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> vk = key_name_vk(c.text);
        EXPECT_EQ(vk.value_or(-1), c.vk) << c.text;
    }
}

// ---- the headless press and release commands

void run_command(Machine& m, const std::string& name, const std::string& arg) {
    std::ostringstream out;
    for (const headless::Command& cmd : headless::commands()) {
        if (name == cmd.name) {
            headless::Context ctx{m, ".", out, out};
            cmd.run(ctx, std::vector<std::string>{arg});
            return;
        }
    }
    FAIL() << "no command " << name;
}

TEST(KeyCommands, NamesAndCodesPressTheSameKey) {
    for (const char* key : {"ENTER", "enter", "13", "$0D", "0x0d", "0X0D"}) {
        test::MachineFixture f;
        run_command(f.m, "press", key);
        EXPECT_EQ(f.m.img().keymatrix, 0xFDFE) << key;
        run_command(f.m, "release", key);
        EXPECT_EQ(f.m.img().keymatrix, 0xFFFF) << key;
    }
}

TEST(KeyCommands, FollowTheKeyboardMode) {
    for (const int fastkeys : {0, 1}) {
        test::MachineFixture f;
        f.m.ws.fastkeys = fastkeys;
        run_command(f.m, "press", "1");
        run_command(f.m, "press", "a");  // LOG, group 5
        EXPECT_EQ(uint16_t(f.m.img().keymatrix), fastkeys ? 0xDFDF : 0xCFDD);
        run_command(f.m, "release", "1");
        EXPECT_EQ(f.m.img().keymatrix, 0xFFFF);
    }
}

TEST(KeyCommands, OnHasALineOfItsOwn) {
    test::MachineFixture f;
    for (const char* name : {"ON", "on"}) {
        run_command(f.m, "press", name);
        EXPECT_TRUE(f.m.on_key_held()) << name;
        EXPECT_TRUE(f.m.on_key_latched()) << name;
        EXPECT_EQ(f.m.img().keymatrix, 0xFFFF) << name;
        run_command(f.m, "release", name);
        EXPECT_FALSE(f.m.on_key_held()) << name;
    }
}

TEST(KeyCommands, BadKeysAreUsageErrors) {
    const struct {
        const char* key;
        const char* says;
    } cases[] = {
        {"FOO", "unknown key"}, {"-5", "unknown key"}, {"ONE", "unknown key"},
        {"256", "0-255"},       {"$1G", "not a number"},
    };
    for (const auto& c : cases) {
        test::MachineFixture f;
        try {
            run_command(f.m, "press", c.key);
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const headless::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(f.m.img().keymatrix, 0xFFFF) << c.key;
    }
}

}  // namespace
}  // namespace zantrel
