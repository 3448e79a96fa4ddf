// The headless load, save and send commands: argument counts that depend on
// the file kind, and clear refusals with exit status 2.
#include <gtest/gtest.h>

#include "files_var_builder.h"
#include "headless_run.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::TempDir;

using Result = test::HeadlessResult;

Result run(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return test::run_headless(args);
}

TEST(FilesHeadless, BinRangesTakeStartAndLengthAndCommandsGoOn) {
    TempDir dir;
    dir.write("TI86.ROM", test::ti86_rom({0x3E, 0x42}));  // LD A,$42 at 0
    dir.write("code.bin", {0x06, 0x99});                  // LD B,$99 over it
    const Result r = run(dir, {"load", (dir / "code.bin").string(), "0", "2", "step", "1", "regs", "save",
                               (dir / "rom.bin").string(), "$0", "0x4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("BC=9900"), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("rom.bin"), (std::vector<uint8_t>{0x06, 0x99, 0x00, 0x00}));
}

TEST(FilesHeadless, RefusalsExitTwoAndWriteNothing) {
    TempDir dir;
    dir.write("TI86.ROM", test::ti86_rom());
    dir.write("prog.86p", test::build_var_file({FileKind::P86, "P", {1}}));
    std::vector<uint8_t> bad = test::build_var_file({FileKind::P86, "P", {1}});
    bad[0x3C] = 0;
    dir.write("bad.86p", bad);
    dir.write("some.sta", std::vector<uint8_t>(10));
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"load", (dir / "x.bin").string()}, "missing an argument"},
        {{"save", (dir / "x.bin").string(), "0"}, "missing an argument"},
        {{"save", (dir / "x.bin").string(), "$5FFFF", "2"}, "reaches past the end of RAM"},
        {{"save", (dir / "x.bin").string(), "0", "zero"}, "'zero' is not a number"},
        {{"load", (dir / "prog.86p").string()}, "load it while it runs (headless: use send"},
        {{"load", (dir / "x.txt").string()}, "unknown extension"},
        {{"send", (dir / "some.sta").string()}, "not a calculator variable file"},
        {{"send", (dir / "bad.86p").string()}, "variable name of 0 characters"},
        {{"send", (dir / "none.86s").string()}, "could not open file"},
    };
    for (const auto& c : cases) {
        const Result r = run(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bin"));
}

TEST(FilesHeadless, ShortFilesWarnButLoad) {
    TempDir dir;
    dir.write("TI86.ROM", test::ti86_rom());
    dir.write("half.wks", std::vector<uint8_t>(8, 0));
    const Result r = run(dir, {"load", (dir / "half.wks").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Warning: \"half.wks\" holds 8 bytes"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zantrel
