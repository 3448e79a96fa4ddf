#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "debugger/disasm_tables.h"
#include "debugger/disassembler.h"
#include "machine_fixture.h"

namespace zantrel {
namespace {

// 64 KB of memory for the disassembler to read, recording which offsets from
// `origin` it read.
struct Memory {
    std::array<uint8_t, 65536> bytes{};
    uint16_t origin = 0;
    std::vector<int> offsets;

    void put(uint16_t at, std::initializer_list<uint8_t> list) {
        for (uint8_t b : list) bytes[at++] = b;
    }
    int line(uint16_t at, std::string& text) {
        origin = at;
        offsets.clear();
        char buf[kDisLineSize];
        std::memset(buf, 0x7F, sizeof buf);
        const int n = disassemble(
            [this](uint16_t a) {
                offsets.push_back(uint16_t(a - origin));
                return bytes[a];
            },
            at, buf);
        text = buf;
        return n;
    }
};

struct LineCase {
    uint16_t address;
    std::vector<uint8_t> bytes;
    const char* line;
    int length;
};

TEST(Disassembler, LinesComeOutToTheCharacter) {
    const LineCase cases[] = {
        {0x0000, {0x00}, "  0000 00       NOP", 1},
        {0x0003, {0xC3, 0x34, 0x12}, "  0003 C33412   JP $1234", 3},
        {0x0006, {0xDD, 0x7E, 0xFE}, "  0006 DD7EFE   LD A,(IX+$FE)", 3},
        {0x0010, {0xDD, 0x21, 0x00, 0x40}, "  0010 DD210040 LD IX,$4000", 4},
        // Telling rows of the main table.
        {0x0200, {0x22, 0xCD, 0xAB}, "  0200 22CDAB   LD ($ABCD),HL", 3},
        {0x0200, {0x36, 0x7F}, "  0200 367F     LD (HL),$7F", 2},
        {0x0200, {0x90}, "  0200 90       SUB B", 1},
        {0x0200, {0xC0}, "  0200 C0       RET NZ", 1},
        {0x0200, {0xC9}, "  0200 C9       RET ", 1},
        {0x0200, {0xD3, 0x0A}, "  0200 D30A     OUT ($0A),A", 2},
        {0x0200, {0xDB, 0x01}, "  0200 DB01     IN A,($01)", 2},
        {0x0200, {0xE9}, "  0200 E9       JP (HL)", 1},
        {0x0200, {0xFF}, "  0200 FF       RST $38", 1},
        {0x0200, {0x08}, "  0200 08       EX AF,AF'", 1},
        {0x0200, {0x88}, "  0200 88       ADC A,B", 1},
        {0x0200, {0xFE, 0x3E}, "  0200 FE3E     CP $3E", 2},
        {0x0200, {0xC4, 0x00, 0x80}, "  0200 C40080   CALL NZ,$8000", 3},
        {0x0200, {0xE2, 0x00, 0x80}, "  0200 E20080   JP PO,$8000", 3},
        {0x0200, {0xE3}, "  0200 E3       EX (SP),HL", 1},
        {0x0200, {0x76}, "  0200 76       HALT", 1},
        // Relative targets, upper case, wrapping at 16 bits.
        {0x019A, {0x20, 0x10}, "  019A 2010     JR NZ,$01AC", 2},
        {0x0000, {0x18, 0xFC}, "  0000 18FC     JR $FFFE", 2},
        {0x1234, {0x10, 0xFE}, "  1234 10FE     DJNZ $1234", 2},
        {0xFFF0, {0x38, 0x7F}, "  FFF0 387F     JR C,$0071", 2},
        // CB, ED, DD, FD and the indexed CB forms.
        {0x0300, {0xCB, 0x46}, "  0300 CB46     BIT 0,(HL)", 2},
        {0x0300, {0xCB, 0xFF}, "  0300 CBFF     SET 7,A", 2},
        {0x0300, {0xCB, 0x3A}, "  0300 CB3A     SRL D", 2},
        {0x0300, {0xCB, 0x30}, "  0300 CB       ???", 1},
        {0x0300, {0xED, 0x69}, "  0300 ED69     OUT (C),L", 2},
        {0x0300, {0xED, 0x6B, 0x34, 0x12}, "  0300 ED6B3412 LD HL,($1234)", 4},
        {0x0300, {0xED, 0x6F}, "  0300 ED6F     RLD", 2},
        {0x0300, {0xED, 0x78}, "  0300 ED78     IN A,(C)", 2},
        {0x0300, {0xED, 0x5E}, "  0300 ED5E     IM 2", 2},
        {0x0300, {0xED, 0x45}, "  0300 ED45     RETN ", 2},
        {0x0300, {0xED, 0x4D}, "  0300 ED4D     RETI ", 2},
        {0x0300, {0xED, 0xB0}, "  0300 EDB0     LDIR", 2},
        {0x0300, {0xED, 0x70}, "  0300 ED       ???", 1},
        {0x0300, {0xDD, 0x36, 0x05, 0x99}, "  0300 DD360599 LD (IX+$05),$99", 4},
        {0x0300, {0xFD, 0x36, 0x80, 0x01}, "  0300 FD368001 LD (IY+$80),$01", 4},
        {0x0300, {0xFD, 0x96, 0x02}, "  0300 FD9602   SUB (IY+$02)", 3},
        {0x0300, {0xFD, 0xE9}, "  0300 FDE9     JP (IY)", 2},
        {0x0300, {0xDD, 0xE3}, "  0300 DDE3     EX (SP),IX", 2},
        {0x0300, {0xDD, 0x2A, 0x00, 0xC0}, "  0300 DD2A00C0 LD IX,($C000)", 4},
        {0x0300, {0xDD, 0xCB, 0x05, 0x46}, "  0300 DDCB0546 BIT 0,(IX+$05)", 4},
        {0x0300, {0xFD, 0xCB, 0xF0, 0x1E}, "  0300 FDCBF01E RR (IY+$F0)", 4},
        {0x0300, {0xDD, 0xCB, 0x05, 0x36}, "  0300 DD       ???", 1},
        {0x0300, {0xDD, 0x26, 0x01}, "  0300 DD       ???", 1},
        // The later bytes of an instruction across 0xFFFF come from 0x0000 on.
        {0xFFFF, {0xCD, 0x34, 0x12}, "  FFFF CD3412   CALL $1234", 3},
    };
    for (const LineCase& c : cases) {
        Memory mem;
        uint16_t at = c.address;
        for (uint8_t b : c.bytes) mem.bytes[at++] = b;
        std::string text;
        EXPECT_EQ(mem.line(c.address, text), c.length) << c.line;
        EXPECT_EQ(text, c.line);
    }
}

TEST(Disassembler, UnknownPrefixesLeaveTheRestToTheNextLine) {
    Memory mem;
    mem.put(0x0100, {0xDD, 0x00});
    std::string text;
    EXPECT_EQ(mem.line(0x0100, text), 1);
    EXPECT_EQ(text, "  0100 DD       ???");
    EXPECT_EQ(mem.line(0x0101, text), 1);
    EXPECT_EQ(text, "  0101 00       NOP");

    mem.put(0x0200, {0xCB, 0x30, 0x05});
    EXPECT_EQ(mem.line(0x0200, text), 1);
    EXPECT_EQ(mem.line(0x0201, text), 2);
    EXPECT_EQ(text, "  0201 3005     JR NC,$0208");
}

TEST(Disassembler, PackedEntriesAreTheDocumentedBytes) {
    using dis::MnemonicEntry;
    auto bytes = [](const MnemonicEntry& e) { return std::array<int, 4>{e.control, e.mnemonic, e.a, e.b}; };
    struct Row {
        MnemonicEntry entry;
        std::array<int, 4> expected;
    };
    auto keyed = [](const auto& list, uint8_t key) {
        for (int i = 0; i < list.count; ++i)
            if (list.entries[i].key == key) return list.entries[i].entry;
        ADD_FAILURE() << "key missing";
        return MnemonicEntry{};
    };
    const Row rows[] = {
        {dis::kMainTable[0x10], {0x32, 0x3D, 0x00, 0xC1}}, {dis::kMainTable[0x20], {0x32, 0x70, 0x04, 0xC1}},
        {dis::kMainTable[0x22], {0x13, 0x73, 0x41, 0x73}}, {dis::kMainTable[0x36], {0x12, 0x73, 0x83, 0x11}},
        {dis::kMainTable[0x90], {0x91, 0x0B, 0x6A, 0x62}}, {dis::kMainTable[0xC0], {0x31, 0xB8, 0x04, 0xB0}},
        {dis::kMainTable[0xC9], {0x31, 0xB8, 0x00, 0xB0}}, {dis::kMainTable[0xD3], {0x12, 0x9D, 0xA1, 0x60}},
        {dis::kMainTable[0xDB], {0x12, 0x54, 0x60, 0xA1}}, {dis::kMainTable[0xE9], {0x31, 0x6D, 0x00, 0x83}},
        {dis::kMainTable[0xFF], {0x81, 0x53, 0x00, 0x00}}, {dis::kCbTable[0x46], {0x12, 0x0C, 0xD0, 0x83}},
        {keyed(dis::kDdList, 0x36), {0x14, 0x73, 0x54, 0x13}}, {keyed(dis::kEdList, 0x69), {0x12, 0x9D, 0xE3, 0x67}},
        {keyed(dis::kEdList, 0x6B), {0x14, 0x73, 0x73, 0x42}}, {keyed(dis::kEdList, 0x6F), {0x02, 0xD7, 0x00, 0x00}},
        {keyed(dis::kEdList, 0x78), {0x12, 0x54, 0x60, 0xE3}},
    };
    for (const Row& r : rows) EXPECT_EQ(bytes(r.entry), r.expected);
    EXPECT_EQ(dis::kDdList.count, 39);
    EXPECT_EQ(dis::kFdList.count, 39);
    EXPECT_EQ(dis::kDdcbList.count, 31);
    EXPECT_EQ(dis::kFdcbList.count, 31);
    EXPECT_EQ(dis::kEdList.count, 58);
}

// Lengths of the instructions Zilog documents, from the opcode fields; 0 for
// everything else.
int zilog_length(uint8_t b0, uint8_t b1, uint8_t b3) {
    auto fields = [](uint8_t op, int& x, int& y, int& z) { x = op >> 6, y = (op >> 3) & 7, z = op & 7; };
    int x, y, z;
    if (b0 == 0xCB) return (b1 & 0xF8) == 0x30 ? 0 : 2;
    if (b0 == 0xED) {
        fields(b1, x, y, z);
        if (x == 2) return z <= 3 && y >= 4 ? 2 : 0;
        if (x != 1) return 0;
        switch (z) {
            case 0: case 1: return y == 6 ? 0 : 2;
            case 2: return 2;
            case 3: return 4;
            case 4: return y == 0 ? 2 : 0;
            case 5: return y <= 1 ? 2 : 0;
            case 6: return y == 0 || y == 2 || y == 3 ? 2 : 0;
            default: return y <= 5 ? 2 : 0;
        }
    }
    if (b0 == 0xDD || b0 == 0xFD) {
        if (b1 == 0xCB) return (b3 & 7) == 6 && b3 != 0x36 ? 4 : 0;
        fields(b1, x, y, z);
        if (b1 == 0x21 || b1 == 0x22 || b1 == 0x2A || b1 == 0x36) return 4;
        if ((b1 & 0xCF) == 0x09 || b1 == 0x23 || b1 == 0x2B) return 2;
        if (b1 == 0x34 || b1 == 0x35) return 3;
        if (x == 1 && z == 6 && y != 6) return 3;           // LD r,(IX+d)
        if (x == 1 && y == 6 && z != 6) return 3;           // LD (IX+d),r
        if (x == 2 && z == 6) return 3;                     // ALU (IX+d)
        if (b1 == 0xE1 || b1 == 0xE3 || b1 == 0xE5 || b1 == 0xE9 || b1 == 0xF9) return 2;
        return 0;
    }
    fields(b0, x, y, z);
    if (x == 1 || x == 2) return 1;
    if (x == 0) {
        switch (z) {
            case 0: return y <= 1 ? 1 : 2;
            case 1: return y % 2 == 0 ? 3 : 1;
            case 2: return y >= 4 ? 3 : 1;
            case 6: return 2;
            default: return 1;
        }
    }
    switch (z) {
        case 2: case 4: return 3;
        case 3: return y == 0 ? 3 : (y == 2 || y == 3) ? 2 : 1;
        case 5: return y == 1 ? 3 : 1;
        case 6: return 2;
        default: return 1;
    }
}

TEST(Disassembler, EveryByteCombinationStaysInsideItsBytesWithTheZilogLength) {
    Memory mem;
    const uint16_t at = 0xFFFE;  // so that the reads also wrap
    std::vector<std::array<uint8_t, 3>> sequences;  // b0, b1, b3
    for (int b0 = 0; b0 < 256; ++b0)
        if (b0 != 0xCB && b0 != 0xDD && b0 != 0xED && b0 != 0xFD) sequences.push_back({uint8_t(b0), 0x55, 0x55});
    for (int b = 0; b < 256; ++b) {
        for (uint8_t prefix : {0xCB, 0xED, 0xDD, 0xFD}) sequences.push_back({prefix, uint8_t(b), 0x55});
        sequences.push_back({0xDD, 0xCB, uint8_t(b)});
        sequences.push_back({0xFD, 0xCB, uint8_t(b)});
    }
    ASSERT_EQ(sequences.size(), 252u + 6 * 256);
    for (const auto& s : sequences) {
        mem.bytes.fill(0x55);
        mem.bytes[at] = s[0];
        mem.bytes[uint16_t(at + 1)] = s[1];
        mem.bytes[uint16_t(at + 2)] = 0xF7;
        mem.bytes[uint16_t(at + 3)] = s[2];
        std::string text;
        const int n = mem.line(at, text);
        const int expected = zilog_length(s[0], s[1], s[2]);
        SCOPED_TRACE(text);
        EXPECT_EQ(n, expected == 0 ? 1 : expected);
        EXPECT_EQ(text.find("???") != std::string::npos, expected == 0);
        // Reads stay inside the instruction, except the bytes that select
        // among the prefixed lists.
        const bool xycb = (s[0] == 0xDD || s[0] == 0xFD) && s[1] == 0xCB;
        const bool prefixed = s[0] == 0xCB || s[0] == 0xDD || s[0] == 0xED || s[0] == 0xFD;
        const int needed = std::max(n, xycb ? 4 : prefixed ? 2 : 1);
        for (int off : mem.offsets) EXPECT_LT(off, needed);
        // Marker, address, the n bytes, padding to column 16, upper case.
        ASSERT_GE(text.size(), 17u);
        EXPECT_EQ(text.substr(0, 7), "  FFFE ");
        for (int k = 0; k < 4; ++k) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", mem.bytes[uint16_t(at + k)]);
            EXPECT_EQ(text.substr(size_t(7 + 2 * k), 2), k < n ? std::string(hex) : "  ");
        }
        EXPECT_EQ(text[15], ' ');
        EXPECT_NE(text[16], ' ');
        for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z');
    }
}

TEST(Disassembler, ReadsThroughTheMemoryMapAndCanHitTheTrap) {
    test::MachineFixture f;
    f.put(0x0040, {0xC3, 0x00, 0x80});
    f.m.ws.trapenabled = 1;
    f.m.ws.trapaddr = 0x0042;
    f.m.ws.traphit = 0;
    char line[kDisLineSize];
    EXPECT_EQ(disassemble(f.m, 0x0040, line), 3);
    EXPECT_STREQ(line, "  0040 C30080   JP $8000");
    EXPECT_EQ(f.m.ws.traphit, 1);
}

}  // namespace
}  // namespace zantrel
