// Prefix dispatch, the fall-backs and no-operations of undefined slots, the
// refresh counter and the shape of the handler tables.
#include <set>

#include "z80/tables.h"
#include "z80_rig.h"

namespace zantrel::test {
namespace {

using Tables = HandlerTables<RigCpu>;
// The slots of the undefined combinations: their handlers behind a charge of 0.
constexpr RigCpu::Handler kFallback = z80::slot<RigCpu, 0, z80::xy_fallback<RigCpu>>;
constexpr RigCpu::Handler kXycbNop = z80::slot<RigCpu, 0, z80::xycb_nop<RigCpu>>;
constexpr RigCpu::Handler kEdNop = z80::slot<RigCpu, 0, z80::nop<RigCpu>>;

// Slot lists as ranges, inclusive.
std::set<int> slots(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> s;
    for (auto [lo, hi] : ranges)
        for (int op = lo; op <= hi; ++op) s.insert(op);
    return s;
}

template <size_t N>
std::set<int> slots_other_than(const std::array<RigCpu::Handler, N>& table, RigCpu::Handler h) {
    std::set<int> s;
    for (int op = 0; op < int(N); ++op)
        if (table[op] != h) s.insert(op);
    return s;
}

TEST(Z80Prefixes, DefinedSlotsOfEachTable) {
    const std::set<int> xy = slots({{0x09, 0x09}, {0x19, 0x19}, {0x21, 0x26}, {0x29, 0x2E}, {0x34, 0x36},
                                    {0x39, 0x39}, {0x44, 0x46}, {0x4C, 0x4E}, {0x54, 0x56}, {0x5C, 0x5E},
                                    {0x60, 0x75}, {0x77, 0x77}, {0x7C, 0x7E}, {0x84, 0x86}, {0x8C, 0x8E},
                                    {0x94, 0x96}, {0x9C, 0x9E}, {0xA4, 0xA6}, {0xAC, 0xAE}, {0xB4, 0xB6},
                                    {0xBC, 0xBE}, {0xCB, 0xCB}, {0xE1, 0xE1}, {0xE3, 0xE3}, {0xE5, 0xE5},
                                    {0xE9, 0xE9}, {0xF9, 0xF9}});
    EXPECT_EQ(xy.size(), 86u);
    EXPECT_EQ(slots_other_than(Tables::dd, kFallback), xy);
    EXPECT_EQ(slots_other_than(Tables::fd, kFallback), xy);

    std::set<int> xycb = slots({{0x40, 0x7F}});
    for (int op = 0x06; op < 0x100; op += 8)
        if (op < 0x40 || op >= 0x80) xycb.insert(op);
    EXPECT_EQ(xycb.size(), 88u);
    EXPECT_EQ(slots_other_than(Tables::ddcb, kXycbNop), xycb);
    EXPECT_EQ(slots_other_than(Tables::fdcb, kXycbNop), xycb);

    const std::set<int> ed = slots({{0x40, 0x76}, {0x78, 0x7E}, {0xA0, 0xA3}, {0xA8, 0xAB}, {0xB0, 0xB3},
                                    {0xB8, 0xBB}, {0xFE, 0xFE}});
    EXPECT_EQ(ed.size(), 79u);
    EXPECT_EQ(slots_other_than(Tables::ed, kEdNop), ed);
}

TEST(Z80Prefixes, FallBacksAndUndefinedSlots) {
    check_cases({
        {"DD 21 loads IX", {0xDD, 0x21, 0x34, 0x12}, "", "IX=1234 R=2", 14},
        {"DD FD 21: the later prefix wins", {0xDD, 0xFD, 0x21, 0x34, 0x12}, "", "IY=1234 IX=0000 R=4", 14, 2},
        {"DD 00 is a NOP", {0xDD, 0x00}, "", "R=3", 4, 2},
        {"DD 76 halts", {0xDD, 0x76}, "", "HALTED=1 PC=0101", 4, 2},
        {"DD EB exchanges DE and HL", {0xDD, 0xEB}, "DE=1111 HL=2222 IX=3333", "DE=2222 HL=1111 IX=3333", 4, 2},
        {"DD 47 is LD B,A", {0xDD, 0x47}, "A=12", "B=12", 4, 2},
        {"FD 09 adds to IY", {0xFD, 0x09}, "IY=1000 BC=0234 HL=0000", "IY=1234 HL=0000", 15},
        {"DD ED B0 is LDIR", {0xDD, 0xED, 0xB0}, "HL=4000 DE=5000 BC=0001", "BC=0000 DE=5001 R=4", 16, 2},
        {"ED 00 does nothing", {0xED, 0x00}, "AF=1234 R=0", "AF=1234 R=2", 0},
        {"ED FE does nothing", {0xED, 0xFE}, "AF=1234", "AF=1234", 0},
        {"ED 77 does nothing", {0xED, 0x77}, "AF=1234", "AF=1234", 0},
        {"DD CB d 00 moves PC by 4", {0xDD, 0xCB, 0x05, 0x00}, "R=0", "R=2", 0},
        {"ED 4C is NEG", {0xED, 0x4C}, "A=01", "A=FF F=93", 8},
        {"ED 63 is LD (nn),HL", {0xED, 0x63, 0x00, 0x40}, "HL=1234", "(4000)=34 (4001)=12", 20},
        {"ED 70 sets flags from the port", {0xED, 0x70}, "C=10 IN(10)=80 A=00 F=00", "A=00 F=80", 12},
    });
}

TEST(Z80Prefixes, RefreshCounterSteps) {
    struct Row {
        const char* name;
        std::vector<uint8_t> code;
        int steps;
        int32_t r;
    };
    const Row rows[] = {
        {"unprefixed", {0x00}, 1, 1},       {"CB", {0xCB, 0x00}, 1, 2},
        {"ED", {0xED, 0x44}, 1, 2},         {"DD", {0xDD, 0x23}, 1, 2},
        {"DD CB", {0xDD, 0xCB, 0x00, 0x06}, 1, 2}, {"DD fall-back and its byte", {0xDD, 0x04}, 2, 3},
        {"HALT", {0x76}, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Z80Rig z;
        for (size_t i = 0; i < row.code.size(); ++i) z.mem.ram[Z80Rig::kOrigin + i] = row.code[i];
        z.cpu.regs.r = 0x7FFFFFFF;  // the counter wraps without overflow
        EXPECT_EQ(z.step(row.steps).r, row.r);
    }
}

}  // namespace
}  // namespace zantrel::test
