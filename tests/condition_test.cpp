#include <gtest/gtest.h>

#include "debugger/condition.h"
#include "debugger/symbols.h"
#include "machine_fixture.h"

namespace zantrel {
namespace {

using test::MachineFixture;

struct ConditionFixture : MachineFixture {
    ConditionFixture() {
        Z80Registers& r = m.regs();
        r.af = 0x0341;  // A=3, F: Z and C set
        r.bc = 0x0012;  // B=0, C=$12
        r.hl = 0xC010;
        r.ix = 0xC000;
        r.sp = 0xF000;
        m.mem_poke(0xC010, 0xFF);
        m.mem_poke(0xC005, 0x07);
        m.mem_poke(0x0123, 0x42);  // ROM page 0
    }
    bool holds(const char* text, int32_t hexentry = 1, const SymbolTable* symbols = nullptr) {
        auto p = Condition::parse(text, hexentry, symbols);
        EXPECT_TRUE(p.condition) << text << ": " << p.error;
        return p.condition && p.condition->holds(m);
    }
};

TEST(Condition, EvaluatesRegistersFlagsAndMemory) {
    ConditionFixture f;
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"A=3", true},          {"A==4", false},         {"a = 3", true},
        {"HL>=$C000", true},    {"HL<$C000", false},     {"(HL)=$FF", true},
        {"(IX+5)=7", true},     {"(IX+4)=7", false},     {"($123)=$42", true},
        {"B!=0 && Z", false},   {"B=0 && Z", true},      {"B<>0 || Z", true},
        {"C", true},            {"NC", false},           {"C=$12", true},
        {"NZ", false},          {"!Z", false},           {"!(A=4)", true},
        {"(A=1 || A=3) && C", true},                     {"A=1 || A=3 && NC", false},
        {"(HL = $C010)", true}, {"SP=$F000 && PC=0", true}, {"B", false},
        {"F=$41", true},        {"M", false},            {"P", true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.holds(c.text), c.expected) << c.text;
    // Bare digits follow hexentry, as the prompts read them.
    EXPECT_TRUE(f.holds("(HL)=255", 0));
    EXPECT_FALSE(f.holds("(HL)=255", 1));
    EXPECT_TRUE(f.holds("HL=C010", 1));
}

TEST(Condition, SymbolsAndCanonicalText) {
    ConditionFixture f;
    SymbolTable symbols;
    symbols.add("test", {{"buffer", 0xC010}, {"limit", 3}});
    EXPECT_TRUE(f.holds("(buffer)=$FF && A=limit", 1, &symbols));
    EXPECT_TRUE(f.holds("HL=buffer", 1, &symbols));

    // The canonical text reads back to the same condition in either entry mode.
    for (const char* text : {"A=3", "B!=0 && Z", "(A=1 || A=3) && C", "(IX+5)=7 || !(HL>=$C000)", "($123)=66"}) {
        auto p = Condition::parse(text, 0);
        ASSERT_TRUE(p.condition) << text << ": " << p.error;
        const std::string canonical = p.condition->text();
        for (int32_t hexentry : {0, 1}) {
            auto again = Condition::parse(canonical, hexentry);
            ASSERT_TRUE(again.condition) << canonical;
            EXPECT_EQ(again.condition->text(), canonical);
            EXPECT_EQ(again.condition->holds(f.m), p.condition->holds(f.m)) << canonical;
        }
    }
    EXPECT_EQ(Condition::parse("B!=0 && Z", 0).condition->text(), "B!=$0 && Z");
}

TEST(Condition, RejectsWhatItCannotRead) {
    for (const char* text : {"", "A=", "A=3 &&", "(HL", "nosuch=1", "A=3)", "A # 3", "(A=1"}) {
        const auto p = Condition::parse(text, 1);
        EXPECT_FALSE(p.condition) << text;
        EXPECT_FALSE(p.error.empty()) << text;
    }
    EXPECT_NE(Condition::parse("nosuch=1", 1).error.find("nosuch"), std::string::npos);
}

}  // namespace
}  // namespace zantrel
