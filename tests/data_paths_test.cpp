// Finding the help text and the demo ROM from where the program lies.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless.h"
#include "files/data_paths.h"
#include "temp_dir.h"

namespace zantrel {
namespace {

using test::TempDir;

TEST(DataPaths, InstalledFilesBesideBinComeFirstThenFilesNextToTheProgram) {
    TempDir dir;
    const std::filesystem::path bin = dir / "prefix" / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(dir / "prefix/share/zantrel/demo");

    EXPECT_FALSE(find_help_file(bin));
    EXPECT_FALSE(find_demo_folder(bin));

    // Unpacked in one folder: next to the program.
    dir.write("prefix/bin/ZANTREL.TXT", {'x'});
    std::filesystem::create_directories(bin / "demo");
    dir.write("prefix/bin/demo/TI86.ROM", {0});
    EXPECT_EQ(find_help_file(bin), bin / "ZANTREL.TXT");
    EXPECT_EQ(find_demo_folder(bin), bin / "demo");

    // Installed: <prefix>/share/zantrel wins.
    dir.write("prefix/share/zantrel/ZANTREL.TXT", {'y'});
    dir.write("prefix/share/zantrel/demo/TI86.ROM", {0});
    EXPECT_EQ(find_help_file(bin), dir / "prefix/share/zantrel/ZANTREL.TXT");
    EXPECT_EQ(find_demo_folder(bin), dir / "prefix/share/zantrel/demo");

    // A demo folder without its ROM is no demo.
    std::filesystem::remove(dir / "prefix/share/zantrel/demo/TI86.ROM");
    std::filesystem::remove(bin / "demo/TI86.ROM");
    EXPECT_FALSE(find_demo_folder(bin));
}

TEST(DataPaths, OwnProgramDirIsTheRunningProgramsFolder) {
    const std::filesystem::path here = own_program_dir("ignored");
    EXPECT_TRUE(std::filesystem::equivalent(here, ZANTREL_BINARY_DIR "/tests")) << here;
}

TEST(DataPaths, BuildTreeMirrorsTheInstalledLayout) {
    const std::filesystem::path app = ZANTREL_BINARY_DIR "/app";
    const auto help = find_help_file(app);
    ASSERT_TRUE(help) << "build the zantrel_data target";
    EXPECT_TRUE(std::filesystem::equivalent(*help, ZANTREL_BINARY_DIR "/share/zantrel/ZANTREL.TXT"));
    const auto demo = find_demo_folder(app);
    ASSERT_TRUE(demo);
    EXPECT_TRUE(std::filesystem::equivalent(*demo, ZANTREL_BINARY_DIR "/share/zantrel/demo"));
}

TEST(DataPaths, HeadlessDemoStartsOnTheDemoRomOrSaysWhereItLooked) {
    std::ostringstream out, err;
    EXPECT_EQ(headless::run({"--demo", "regs"}, out, err, ZANTREL_BINARY_DIR "/app"), 0);
    EXPECT_EQ(err.str(), "");  // the ROM was found: no "Could not open" message
    EXPECT_NE(out.str().find("PC="), std::string::npos);

    TempDir empty;
    std::ostringstream out2, err2;
    EXPECT_EQ(headless::run({"--demo", "regs"}, out2, err2, empty.path()), 2);
    EXPECT_NE(err2.str().find("demo/TI86.ROM"), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find(empty.path().string()), std::string::npos) << err2.str();
    EXPECT_EQ(out2.str(), "");
}

// The About box's memo holds 60 columns of its fixed font beside the scroll
// bar; two are kept spare for styles with a wider bar, so no line wraps.
TEST(HelpText, EveryLineFitsTheAboutMemo) {
    std::ifstream in(ZANTREL_SOURCE_DIR "/ui/ZANTREL.TXT");
    ASSERT_TRUE(in);
    std::string line;
    int number = 0, lines = 0;
    while (std::getline(in, line)) {
        ++number;
        ++lines;
        EXPECT_LE(line.size(), 58u) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number << " has a tab";
    }
    EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace zantrel
