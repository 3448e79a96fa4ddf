// The public Z80 exercisers on the flat bus: prelim checks the basic
// instructions, zexdoc runs 67 instruction groups over many machine states and
// compares a CRC of the results (flag bits 5 and 3 masked) with a real Z80's.
//
// ZANTREL_ZEX_GROUPS=N stops zexdoc after its first N groups (for sanitizer
// builds, where the whole run takes too long); unset or 0 runs all of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench/cpm_shim.h"

namespace zantrel {
namespace {

constexpr int kZexdocGroups = 67;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        while (!line.empty() && line.front() == '\r') line.erase(line.begin());
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Group result lines: a name, dots, then "OK" or an error with both CRCs.
int group_lines(const std::string& console) {
    int n = 0;
    for (const auto& line : lines_of(console))
        if (ends_with(line, "OK") || line.find("ERROR") != std::string::npos) ++n;
    return n;
}

cpm::Machine load(const char* name) {
    const auto program = cpm::read_program(std::string(ZANTREL_TESTDATA) + "/z80/" + name);
    if (!program) ADD_FAILURE() << "could not read " << name << " from " << ZANTREL_TESTDATA "/z80";
    return cpm::Machine(program.value_or(std::vector<uint8_t>{}));
}

TEST(Exerciser, PrelimCompletes) {
    cpm::Machine m = load("prelim.com");
    for (int slice = 0; slice < 100 && !m.finished(); ++slice) m.cpu.run_slice();
    ASSERT_TRUE(m.finished()) << "prelim did not return to CP/M";
    EXPECT_NE(m.mem.console.find("Preliminary tests complete"), std::string::npos)
        << "prelim printed: \"" << m.mem.console << "\"";
}

TEST(Exerciser, ZexdocAllGroupsPass) {
    int groups = kZexdocGroups;
    if (const char* env = std::getenv("ZANTREL_ZEX_GROUPS"); env && std::atoi(env) > 0)
        groups = std::min(std::atoi(env), kZexdocGroups);

    cpm::Machine m = load("zexdoc.com");
    // A full run is about 46.7e9 T-states; the cap only stops a runaway.
    const int64_t max_slices = 60'000;
    for (int64_t slice = 0; slice < max_slices && !m.finished(); ++slice) {
        m.cpu.run_slice();
        if (groups < kZexdocGroups && group_lines(m.mem.console) >= groups) break;
    }
    const std::string& out = m.mem.console;
    std::printf("%s\n", out.c_str());  // the exerciser's own report, group by group
    ASSERT_NE(out.find("Z80doc instruction exerciser"), std::string::npos) << out;

    int ok = 0;
    std::string failures;
    for (const auto& line : lines_of(out)) {
        if (ends_with(line, "OK")) ++ok;
        else if (line.find("ERROR") != std::string::npos) failures += line + "\n";
    }
    EXPECT_EQ(failures, "");
    EXPECT_GE(ok, groups) << out;
    if (groups == kZexdocGroups) {
        EXPECT_TRUE(m.finished());
        EXPECT_NE(out.find("Tests complete"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace zantrel
