#include <gtest/gtest.h>

#include <fstream>

#include "debugger/breakpoints.h"
#include "debugger/symbols.h"
#include "headless_run.h"
#include "stepping_program.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::TempDir;

TEST(BreakpointFile, WritesAndReadsBackBesideTheWorkspace) {
    TempDir dir;
    const auto file = breakpoints_path(dir / "GAME.WKS");
    EXPECT_EQ(file.filename(), "GAME.WKS.breakpoints");

    DebugPoints points;
    points.add_breakpoint(0x4A7E, false);
    points.add_watchpoint(0xC0FF, 0xC000, WatchAccess::read_write);  // reversed ends
    points.add_breakpoint(0x1C123, true, *Condition::parse("B!=0 && (HL)=255", 0).condition, false);
    points.add_watchpoint(0xD000, 0xD000, WatchAccess::read, false);
    const std::string text = breakpoints_text(points);
    EXPECT_EQ(text,
              "# ZANTREL breakpoints and watchpoints\n"
              "break $4A7E on\n"
              "watch $C000 $C0FF rw on\n"
              "break v$1C123 off if B!=$0 && (HL)=$FF\n"
              "watch $D000 $D000 r off\n");

    std::string error;
    ASSERT_TRUE(save_breakpoints(file, points, error)) << error;
    DebugPoints back;
    back.add_breakpoint(0x1234, false);  // replaced by the file's
    const PointsLoad loaded = load_breakpoints(file, back);
    EXPECT_EQ(loaded.loaded, 4);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(breakpoints_text(back), text);
    ASSERT_EQ(back.breakpoints().size(), 2u);
    EXPECT_EQ(back.breakpoints()[1].number, 3);
    EXPECT_TRUE(back.breakpoints()[1].virtual_address);
    EXPECT_FALSE(back.breakpoints()[1].enabled);

    // An empty list leaves no file behind; a missing file is an empty list.
    DebugPoints none;
    ASSERT_TRUE(save_breakpoints(file, none, error));
    EXPECT_FALSE(std::filesystem::exists(file));
    const PointsLoad empty = load_breakpoints(file, back);
    EXPECT_EQ(empty.loaded, 0);
    EXPECT_TRUE(empty.problems.empty());
    EXPECT_TRUE(back.empty());
}

TEST(BreakpointFile, SkipsLinesItCannotReadAndSaysWhich) {
    DebugPoints points;
    const PointsLoad r = read_breakpoints_text(
        "break $0010 on\n"
        "break nowhere on\n"
        "watch $C000 $C001 x on\n"
        "break $0020 on if A=\n"
        "jump $0030\n"
        "watch $C000 $C001 w on\n",
        points, "P.WKS.breakpoints");
    EXPECT_EQ(r.loaded, 2);
    ASSERT_EQ(r.problems.size(), 4u);
    EXPECT_EQ(r.problems[0].rfind("P.WKS.breakpoints line 2: ", 0), 0u) << r.problems[0];
    EXPECT_NE(r.problems[2].find("line 4"), std::string::npos);
    EXPECT_EQ(points.breakpoints()[0].number, 1);
    EXPECT_EQ(points.watchpoints()[0].number, 2);
}

TEST(DebugPointsList, NumbersAreSharedAndNeverReused) {
    DebugPoints p;
    EXPECT_EQ(p.add_breakpoint(0x10, false), 1);
    EXPECT_EQ(p.add_watchpoint(0xC000, 0xC001, WatchAccess::write), 2);
    EXPECT_EQ(p.add_breakpoint(0x20, false), 3);
    EXPECT_TRUE(p.any_breakpoints());
    EXPECT_TRUE(p.remove(1));
    EXPECT_FALSE(p.remove(1));
    EXPECT_EQ(p.add_breakpoint(0x30, false), 4);
    EXPECT_TRUE(p.may_break_at(0x20));
    EXPECT_FALSE(p.may_break_at(0x10));
    EXPECT_TRUE(p.set_enabled(3, false));
    EXPECT_TRUE(p.set_enabled(4, false));
    EXPECT_FALSE(p.any_breakpoints());  // nothing enabled: the plain Run
    EXPECT_TRUE(p.any_watchpoints());
    EXPECT_EQ(p.watch_bits(0xC001), uint8_t(WatchAccess::write));
    EXPECT_EQ(p.watch_bits(0xC002), 0);
    EXPECT_FALSE(p.set_enabled(9, true));
}

TEST(DebugPointsHeadless, BreakWatchStepAndList) {
    TempDir dir;
    dir.write("TI86.ROM", test::ti86_rom(test::read_bytes(test::kSteppingBin)));
    const std::string d = dir.path().string();
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--dir", d, "symbols", test::kSteppingLabels});
        return test::run_headless(args);
    };

    auto r = run({"break", "count", "if", "A=3", "watch", "counter", "counter", "w", "debugrun", "10", "regs",
                  "debugrun", "10", "breaks"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("breakpoint 1 at $0010\nwatchpoint 2 on $C101-$C101 w\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("breakpoint 1 at $0010 (count) reached after 1 pass\nAF=03"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("watchpoint 2: write to $C101 (counter) by the instruction at $0013 (after_djnz) after 1 "
                         "pass, PC $0016\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("0 break none\n1 break $0010 on if A=$3 hits 1\n2 watch $C101-$C101 w on hits 1\n"),
              std::string::npos)
        << r.out;

    r = run({"runto", "after_fill-3", "stepover", "regs", "runto", "inner_body", "stepout", "break", "add", "v$0028",
             "break", "add", "fill", "unbreak", "2", "breaks"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("runto: PC $0006\nstepover: PC $0009 (after_fill)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SP=F000"), std::string::npos);
    EXPECT_NE(r.out.find("stepout: PC $0032 (inner_ret)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 break none\n1 break v$00028 on hits 0\n"), std::string::npos) << r.out;

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"break", "count", "if", "A=="},
             {"watch", "$C000", "$C001", "x"},
             {"unbreak", "7"},
             {"break", "nowhere", "if", "A=1"}}) {
        const auto e = run(bad);
        EXPECT_EQ(e.status, 2) << bad[0];
        EXPECT_FALSE(e.err.empty());
    }
}

}  // namespace
}  // namespace zantrel
