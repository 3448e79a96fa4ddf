// The stepping test program (tests/programs/stepping.asm) in a fresh TI-86,
// with its z80asm label listing loaded.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "debugger/breakpoints.h"
#include "debugger/symbols.h"
#include "files/transfer.h"
#include "machine_fixture.h"

namespace zantrel::test {

inline const std::string kSteppingBin = ZANTREL_TEST_PROGRAMS "/stepping.bin";
inline const std::string kSteppingLabels = ZANTREL_TEST_PROGRAMS "/stepping.lbl";

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SteppingFixture : MachineFixture {
    Transfer xfer;
    DebugPoints points;
    SymbolTable symbols;
    SteppingFixture() {
        const std::vector<uint8_t> program = read_bytes(kSteppingBin);
        EXPECT_GT(program.size(), 0x40u) << kSteppingBin;
        for (size_t i = 0; i < program.size(); ++i) m.mem_poke(uint16_t(i), program[i]);
        std::string error;
        EXPECT_TRUE(symbols.load(kSteppingLabels, error)) << error;
        m.fix_frameskip();
        m.regs().pc = 0;
    }
    uint16_t at(const char* label) const {
        const auto v = symbols.value_of(label);
        EXPECT_TRUE(v.has_value()) << label;
        return uint16_t(v.value_or(0));
    }
    uint8_t byte(uint16_t a) { return m.img().mem[m.translate(a)]; }
};

}  // namespace zantrel::test
