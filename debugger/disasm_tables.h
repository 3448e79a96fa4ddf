// The packed disassembly tables. Each instruction is a 4-byte mnemonic entry:
//
//   byte 0  control: bits 0-3 length (1-4), bits 4-5 layout, bit 6 zero,
//           bit 7 bit 8 of the mnemonic's offset in the pool
//   byte 1  bits 0-7 of the mnemonic's offset
//   byte 2  operand A (layout 1: first operand or kNone; 2: the operand;
//           3: the condition code; 0: zero)
//   byte 3  operand B (layout 1: second operand; 3: the operand or
//           kNoOperand; 0 and 2: zero)
//
// Layouts: 0 mnemonic alone; 1 "MN A,B" (or "MN B" when A is kNone);
// 2 "MN A"; 3 "MN cc,B" / "MN cc" / "MN B" (the blank always follows MN).
//
// Operand code: high nibble the kind, low nibble k. Byte offsets count from
// the instruction's first byte; words are little-endian.
//   1 "$nn" byte at k          2 "$nnnn" word at k       4 "($nnnn)" word at k
//   5 "(IX+$dd)"/"(IY+$dd)", pair k, displacement at offset 2
//   6 register letter k        7 pair k                  8 "(pair k)"
//   A "($nn)" byte at k        C "$tttt" relative target, displacement at k
//   D the digit k              E "(letter k)"            0 3 9 B F nothing
//
// The prefixed instructions sit in searched lists of 5-byte keyed entries
// (the selecting byte, then the mnemonic entry) behind a count byte.
//
// The tables are written below as listings and packed at compile time; the
// static_asserts at the end check every entry, so no lookup can leave a table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace zantrel::dis {

struct MnemonicEntry {
    uint8_t control;
    uint8_t mnemonic;
    uint8_t a;
    uint8_t b;
};
static_assert(sizeof(MnemonicEntry) == 4);

struct KeyedEntry {
    uint8_t key;
    MnemonicEntry entry;
};
static_assert(sizeof(KeyedEntry) == 5);

template <size_t N>
struct MnemonicList {
    uint8_t count;
    KeyedEntry entries[N];
};
static_assert(sizeof(MnemonicList<39>) == 1 + 39 * 5);
static_assert(offsetof(MnemonicList<39>, entries) == 1);

// ---- the mnemonic pool: NUL-terminated strings back to back, 354 bytes
inline constexpr char kPoolText[] =
    "ADC\0ADD\0AND\0BIT\0CALL\0CCF\0CP\0CPD\0CPDR\0CPI\0CPIR\0CPL\0DAA\0DEC\0DI\0DJNZ\0"
    "EI\0EX\0EXX\0HALT\0IM\0IN\0INC\0IND\0INDR\0INI\0INIR\0JP\0JR\0LD\0LDD\0LDDR\0LDI\0"
    "LDIR\0NEG\0NOP\0OR\0OTDR\0OTIR\0OUT\0OUTD\0OUTI\0POP\0PUSH\0RES\0RET\0RETI\0RETN\0"
    "ROL\0RLA\0RLC\0RLCA\0RLD\0RR\0RRA\0RRC\0RRCA\0RRD\0RST\0SBC\0SCF\0SET\0SLA\0SRA\0"
    "SRL\0SUB\0XOR\0EX AF,AF'\0RST $0\0RST $8\0RST $10\0RST $18\0RST $20\0RST $28\0"
    "RST $30\0RST $38\0???\0RL";
inline constexpr size_t kPoolSize = sizeof kPoolText;  // the literal's own NUL ends "RL"
static_assert(kPoolSize == 354);
static_assert(kPoolSize < 512, "offsets have nine bits");

constexpr const char* pool_string(int offset) { return kPoolText + offset; }

constexpr bool same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// Offset of a whole pool string; a name not in the pool stops the compile.
constexpr int pool_offset(const char* name) {
    for (size_t at = 0; at < kPoolSize; ++at)
        if ((at == 0 || kPoolText[at - 1] == '\0') && same_text(kPoolText + at, name)) return int(at);
    throw "mnemonic missing from the pool";
}
static_assert(pool_offset("OUT") == 157);
static_assert(pool_offset("SUB") == 267);
static_assert(pool_offset("RST $38") == 339);
static_assert(pool_offset("RL") == 351);

// ---- name tables
inline constexpr const char* kLetters[11] = {"A", "F", "B", "C", "D", "E", "H", "L", "I", "R", ""};
inline constexpr const char* kPairs[8] = {"AF", "BC", "DE", "HL", "IX", "IY", "SP", "PC"};
inline constexpr const char* kConditions[9] = {"", "c", "nc", "z", "nz", "po", "pe", "p", "m"};

// ---- operand codes
namespace op {
inline constexpr uint8_t N1 = 0x11, N2 = 0x12, N3 = 0x13;  // $nn at offset 1, 2, 3
inline constexpr uint8_t W1 = 0x21, W2 = 0x22;             // $nnnn at offset 1, 2
inline constexpr uint8_t M1 = 0x41, M2 = 0x42;             // ($nnnn) at offset 1, 2
inline constexpr uint8_t IXD = 0x54, IYD = 0x55;           // (IX+$dd), (IY+$dd)
inline constexpr uint8_t A = 0x60, F = 0x61, B = 0x62, C = 0x63, D = 0x64, E = 0x65, H = 0x66, L = 0x67,
                         I = 0x68, R = 0x69;
inline constexpr uint8_t kNone = 0x6A;  // layout 1: no first operand
inline constexpr uint8_t AF = 0x70, BC = 0x71, DE = 0x72, HL = 0x73, IX = 0x74, IY = 0x75, SP = 0x76;
inline constexpr uint8_t iBC = 0x81, iDE = 0x82, iHL = 0x83, iIX = 0x84, iIY = 0x85, iSP = 0x86;
inline constexpr uint8_t P1 = 0xA1;        // ($nn) port at offset 1
inline constexpr uint8_t REL = 0xC1;       // relative target, displacement at offset 1
inline constexpr uint8_t BIT0 = 0xD0;      // digit 0; + b for bit b or interrupt mode
inline constexpr uint8_t iC = 0xE3;        // (C)
inline constexpr uint8_t kNoOperand = 0xB0;  // layout 3: no operand
}  // namespace op

// Condition codes of layout 3.
namespace cc {
inline constexpr uint8_t kAlways = 0, C = 1, NC = 2, Z = 3, NZ = 4, PO = 5, PE = 6, P = 7, M = 8;
// By the opcode's 3-bit condition field: NZ Z NC C PO PE P M.
inline constexpr uint8_t kByField[8] = {NZ, Z, NC, C, PO, PE, P, M};
}  // namespace cc

// ---- entry builders
constexpr MnemonicEntry pack(int length, int layout, const char* mnemonic, uint8_t a, uint8_t b) {
    const int at = pool_offset(mnemonic);
    return {uint8_t(length | (layout << 4) | ((at >> 8) << 7)), uint8_t(at & 0xFF), a, b};
}
// Layout 0: the mnemonic alone.
constexpr MnemonicEntry alone(int length, const char* mn) { return pack(length, 0, mn, 0, 0); }
// Layout 1: "MN a,b", or "MN b" when a is kNone.
constexpr MnemonicEntry two(int length, const char* mn, uint8_t a, uint8_t b) { return pack(length, 1, mn, a, b); }
// Layout 2: "MN a".
constexpr MnemonicEntry one(int length, const char* mn, uint8_t a) { return pack(length, 2, mn, a, 0); }
// Layout 3: "MN cond,b", "MN cond", "MN b" or "MN " (condition kAlways, no operand).
constexpr MnemonicEntry flow(int length, const char* mn, uint8_t cond, uint8_t b) {
    return pack(length, 3, mn, cond, b);
}

// The entry of every byte sequence the tables do not know.
inline constexpr MnemonicEntry kUnknown = alone(1, "???");

// Register operands by the opcode's 3-bit register field: B C D E H L (HL) A.
inline constexpr uint8_t kRegField[8] = {op::B, op::C, op::D, op::E, op::H, op::L, op::iHL, op::A};

// ---- main table
struct Listed {
    uint8_t opcode;
    MnemonicEntry entry;
};

// Opcodes 0x00-0x3F and 0xC0-0xFF; 0x40-0xBF follow from their fields.
inline constexpr Listed kMainListing[] = {
    {0x00, alone(1, "NOP")},             {0x01, two(3, "LD", op::BC, op::W1)},
    {0x02, two(1, "LD", op::iBC, op::A)}, {0x03, one(1, "INC", op::BC)},
    {0x04, one(1, "INC", op::B)},        {0x05, one(1, "DEC", op::B)},
    {0x06, two(2, "LD", op::B, op::N1)}, {0x07, alone(1, "RLCA")},
    {0x08, alone(1, "EX AF,AF'")},       {0x09, two(1, "ADD", op::HL, op::BC)},
    {0x0A, two(1, "LD", op::A, op::iBC)}, {0x0B, one(1, "DEC", op::BC)},
    {0x0C, one(1, "INC", op::C)},        {0x0D, one(1, "DEC", op::C)},
    {0x0E, two(2, "LD", op::C, op::N1)}, {0x0F, alone(1, "RRCA")},

    {0x10, flow(2, "DJNZ", cc::kAlways, op::REL)}, {0x11, two(3, "LD", op::DE, op::W1)},
    {0x12, two(1, "LD", op::iDE, op::A)}, {0x13, one(1, "INC", op::DE)},
    {0x14, one(1, "INC", op::D)},        {0x15, one(1, "DEC", op::D)},
    {0x16, two(2, "LD", op::D, op::N1)}, {0x17, alone(1, "RLA")},
    {0x18, flow(2, "JR", cc::kAlways, op::REL)}, {0x19, two(1, "ADD", op::HL, op::DE)},
    {0x1A, two(1, "LD", op::A, op::iDE)}, {0x1B, one(1, "DEC", op::DE)},
    {0x1C, one(1, "INC", op::E)},        {0x1D, one(1, "DEC", op::E)},
    {0x1E, two(2, "LD", op::E, op::N1)}, {0x1F, alone(1, "RRA")},

    {0x20, flow(2, "JR", cc::NZ, op::REL)}, {0x21, two(3, "LD", op::HL, op::W1)},
    {0x22, two(3, "LD", op::M1, op::HL)}, {0x23, one(1, "INC", op::HL)},
    {0x24, one(1, "INC", op::H)},        {0x25, one(1, "DEC", op::H)},
    {0x26, two(2, "LD", op::H, op::N1)}, {0x27, alone(1, "DAA")},
    {0x28, flow(2, "JR", cc::Z, op::REL)}, {0x29, two(1, "ADD", op::HL, op::HL)},
    {0x2A, two(3, "LD", op::HL, op::M1)}, {0x2B, one(1, "DEC", op::HL)},
    {0x2C, one(1, "INC", op::L)},        {0x2D, one(1, "DEC", op::L)},
    {0x2E, two(2, "LD", op::L, op::N1)}, {0x2F, alone(1, "CPL")},

    {0x30, flow(2, "JR", cc::NC, op::REL)}, {0x31, two(3, "LD", op::SP, op::W1)},
    {0x32, two(3, "LD", op::M1, op::A)}, {0x33, one(1, "INC", op::SP)},
    {0x34, one(1, "INC", op::iHL)},      {0x35, one(1, "DEC", op::iHL)},
    {0x36, two(2, "LD", op::iHL, op::N1)}, {0x37, alone(1, "SCF")},
    {0x38, flow(2, "JR", cc::C, op::REL)}, {0x39, two(1, "ADD", op::HL, op::SP)},
    {0x3A, two(3, "LD", op::A, op::M1)}, {0x3B, one(1, "DEC", op::SP)},
    {0x3C, one(1, "INC", op::A)},        {0x3D, one(1, "DEC", op::A)},
    {0x3E, two(2, "LD", op::A, op::N1)}, {0x3F, alone(1, "CCF")},

    {0xC0, flow(1, "RET", cc::NZ, op::kNoOperand)}, {0xC1, one(1, "POP", op::BC)},
    {0xC2, flow(3, "JP", cc::NZ, op::W1)}, {0xC3, flow(3, "JP", cc::kAlways, op::W1)},
    {0xC4, flow(3, "CALL", cc::NZ, op::W1)}, {0xC5, one(1, "PUSH", op::BC)},
    {0xC6, two(2, "ADD", op::A, op::N1)}, {0xC7, alone(1, "RST $0")},
    {0xC8, flow(1, "RET", cc::Z, op::kNoOperand)}, {0xC9, flow(1, "RET", cc::kAlways, op::kNoOperand)},
    {0xCA, flow(3, "JP", cc::Z, op::W1)}, {0xCB, alone(1, "???")},
    {0xCC, flow(3, "CALL", cc::Z, op::W1)}, {0xCD, flow(3, "CALL", cc::kAlways, op::W1)},
    {0xCE, two(2, "ADC", op::A, op::N1)}, {0xCF, alone(1, "RST $8")},

    {0xD0, flow(1, "RET", cc::NC, op::kNoOperand)}, {0xD1, one(1, "POP", op::DE)},
    {0xD2, flow(3, "JP", cc::NC, op::W1)}, {0xD3, two(2, "OUT", op::P1, op::A)},
    {0xD4, flow(3, "CALL", cc::NC, op::W1)}, {0xD5, one(1, "PUSH", op::DE)},
    {0xD6, two(2, "SUB", op::kNone, op::N1)}, {0xD7, alone(1, "RST $10")},
    {0xD8, flow(1, "RET", cc::C, op::kNoOperand)}, {0xD9, alone(1, "EXX")},
    {0xDA, flow(3, "JP", cc::C, op::W1)}, {0xDB, two(2, "IN", op::A, op::P1)},
    {0xDC, flow(3, "CALL", cc::C, op::W1)}, {0xDD, alone(1, "???")},
    {0xDE, two(2, "SBC", op::A, op::N1)}, {0xDF, alone(1, "RST $18")},

    {0xE0, flow(1, "RET", cc::PO, op::kNoOperand)}, {0xE1, one(1, "POP", op::HL)},
    {0xE2, flow(3, "JP", cc::PO, op::W1)}, {0xE3, two(1, "EX", op::iSP, op::HL)},
    {0xE4, flow(3, "CALL", cc::PO, op::W1)}, {0xE5, one(1, "PUSH", op::HL)},
    {0xE6, two(2, "AND", op::kNone, op::N1)}, {0xE7, alone(1, "RST $20")},
    {0xE8, flow(1, "RET", cc::PE, op::kNoOperand)}, {0xE9, flow(1, "JP", cc::kAlways, op::iHL)},
    {0xEA, flow(3, "JP", cc::PE, op::W1)}, {0xEB, two(1, "EX", op::DE, op::HL)},
    {0xEC, flow(3, "CALL", cc::PE, op::W1)}, {0xED, alone(1, "???")},
    {0xEE, two(2, "XOR", op::kNone, op::N1)}, {0xEF, alone(1, "RST $28")},

    {0xF0, flow(1, "RET", cc::P, op::kNoOperand)}, {0xF1, one(1, "POP", op::AF)},
    {0xF2, flow(3, "JP", cc::P, op::W1)}, {0xF3, alone(1, "DI")},
    {0xF4, flow(3, "CALL", cc::P, op::W1)}, {0xF5, one(1, "PUSH", op::AF)},
    {0xF6, two(2, "OR", op::kNone, op::N1)}, {0xF7, alone(1, "RST $30")},
    {0xF8, flow(1, "RET", cc::M, op::kNoOperand)}, {0xF9, two(1, "LD", op::SP, op::HL)},
    {0xFA, flow(3, "JP", cc::M, op::W1)}, {0xFB, alone(1, "EI")},
    {0xFC, flow(3, "CALL", cc::M, op::W1)}, {0xFD, alone(1, "???")},
    {0xFE, two(2, "CP", op::kNone, op::N1)}, {0xFF, alone(1, "RST $38")},
};
static_assert(std::size(kMainListing) == 128);

// ADD, ADC and SBC name the accumulator; SUB, AND, XOR, OR and CP do not.
struct AluName {
    const char* mnemonic;
    uint8_t first;
};
inline constexpr AluName kAlu[8] = {{"ADD", op::A},     {"ADC", op::A},     {"SUB", op::kNone}, {"SBC", op::A},
                                    {"AND", op::kNone}, {"XOR", op::kNone}, {"OR", op::kNone},  {"CP", op::kNone}};

constexpr std::array<MnemonicEntry, 256> build_main_table() {
    std::array<MnemonicEntry, 256> t{};
    for (const Listed& l : kMainListing) t[l.opcode] = l.entry;
    for (int opc = 0x40; opc < 0x80; ++opc)  // LD r,r'
        t[opc] = two(1, "LD", kRegField[(opc >> 3) & 7], kRegField[opc & 7]);
    t[0x76] = alone(1, "HALT");
    for (int opc = 0x80; opc < 0xC0; ++opc)  // ALU A,r
        t[opc] = two(1, kAlu[(opc >> 3) & 7].mnemonic, kAlu[(opc >> 3) & 7].first, kRegField[opc & 7]);
    return t;
}

// ---- CB table: rotates and shifts by groups of eight, then BIT, RES, SET
inline constexpr const char* kShiftNames[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", nullptr, "SRL"};
inline constexpr const char* kBitNames[3] = {"BIT", "RES", "SET"};

constexpr std::array<MnemonicEntry, 256> build_cb_table() {
    std::array<MnemonicEntry, 256> t{};
    for (int opc = 0; opc < 256; ++opc) {
        const int y = (opc >> 3) & 7;
        const uint8_t r = kRegField[opc & 7];
        if (opc < 0x40) t[opc] = kShiftNames[y] ? one(2, kShiftNames[y], r) : kUnknown;
        else t[opc] = two(2, kBitNames[(opc >> 6) - 1], uint8_t(op::BIT0 + y), r);
    }
    return t;
}

// ---- DD / FD lists: the HL instructions that take IX or IY
constexpr MnemonicList<39> build_xy_list(uint8_t pair, uint8_t indexed, uint8_t indirect) {
    MnemonicList<39> l{};
    int n = 0;
    auto add = [&](int key, MnemonicEntry e) { l.entries[n++] = {uint8_t(key), e}; };
    add(0x09, two(2, "ADD", pair, op::BC));
    add(0x19, two(2, "ADD", pair, op::DE));
    add(0x21, two(4, "LD", pair, op::W2));
    add(0x22, two(4, "LD", op::M2, pair));
    add(0x23, one(2, "INC", pair));
    add(0x29, two(2, "ADD", pair, pair));
    add(0x2A, two(4, "LD", pair, op::M2));
    add(0x2B, one(2, "DEC", pair));
    add(0x34, one(3, "INC", indexed));
    add(0x35, one(3, "DEC", indexed));
    add(0x36, two(4, "LD", indexed, op::N3));
    add(0x39, two(2, "ADD", pair, op::SP));
    for (int y = 0; y < 6; ++y) add(0x46 + 8 * y, two(3, "LD", kRegField[y], indexed));  // LD r,(IX+d)
    for (int z = 0; z < 8; ++z)
        if (z != 6) add(0x70 + z, two(3, "LD", indexed, kRegField[z]));  // LD (IX+d),r
    add(0x7E, two(3, "LD", op::A, indexed));
    for (int y = 0; y < 8; ++y) add(0x86 + 8 * y, two(3, kAlu[y].mnemonic, kAlu[y].first, indexed));
    add(0xE1, one(2, "POP", pair));
    add(0xE3, two(2, "EX", op::iSP, pair));
    add(0xE5, one(2, "PUSH", pair));
    add(0xE9, flow(2, "JP", cc::kAlways, indirect));
    add(0xF9, two(2, "LD", op::SP, pair));
    l.count = uint8_t(n);
    return l;
}

// ---- DDCB / FDCB lists: the (IX+d) forms of the CB table
constexpr MnemonicList<31> build_xycb_list(uint8_t indexed) {
    MnemonicList<31> l{};
    int n = 0;
    for (int y = 0; y < 8; ++y)
        if (kShiftNames[y]) l.entries[n++] = {uint8_t(0x06 + 8 * y), one(4, kShiftNames[y], indexed)};
    for (int group = 0; group < 3; ++group)
        for (int b = 0; b < 8; ++b)
            l.entries[n++] = {uint8_t(0x46 + 0x40 * group + 8 * b), two(4, kBitNames[group], uint8_t(op::BIT0 + b), indexed)};
    l.count = uint8_t(n);
    return l;
}

// ---- ED list
constexpr MnemonicList<58> build_ed_list() {
    MnemonicList<58> l{};
    int n = 0;
    auto add = [&](int key, MnemonicEntry e) { l.entries[n++] = {uint8_t(key), e}; };
    using namespace op;
    add(0x40, two(2, "IN", B, iC));    add(0x41, two(2, "OUT", iC, B));
    add(0x42, two(2, "SBC", HL, BC));  add(0x43, two(4, "LD", M2, BC));
    add(0x44, alone(2, "NEG"));        add(0x45, flow(2, "RETN", cc::kAlways, kNoOperand));
    add(0x46, one(2, "IM", BIT0));     add(0x47, two(2, "LD", I, A));
    add(0x48, two(2, "IN", C, iC));    add(0x49, two(2, "OUT", iC, C));
    add(0x4A, two(2, "ADC", HL, BC));  add(0x4B, two(4, "LD", BC, M2));
    add(0x4D, flow(2, "RETI", cc::kAlways, kNoOperand));
    add(0x4F, two(2, "LD", R, A));
    add(0x50, two(2, "IN", D, iC));    add(0x51, two(2, "OUT", iC, D));
    add(0x52, two(2, "SBC", HL, DE));  add(0x53, two(4, "LD", M2, DE));
    add(0x56, one(2, "IM", BIT0 + 1)); add(0x57, two(2, "LD", A, I));
    add(0x58, two(2, "IN", E, iC));    add(0x59, two(2, "OUT", iC, E));
    add(0x5A, two(2, "ADC", HL, DE));  add(0x5B, two(4, "LD", DE, M2));
    add(0x5E, one(2, "IM", BIT0 + 2)); add(0x5F, two(2, "LD", A, R));
    add(0x60, two(2, "IN", H, iC));    add(0x61, two(2, "OUT", iC, H));
    add(0x62, two(2, "SBC", HL, HL));  add(0x63, two(4, "LD", M2, HL));
    add(0x67, alone(2, "RRD"));
    add(0x68, two(2, "IN", L, iC));    add(0x69, two(2, "OUT", iC, L));
    add(0x6A, two(2, "ADC", HL, HL));  add(0x6B, two(4, "LD", HL, M2));
    add(0x6F, alone(2, "RLD"));
    add(0x72, two(2, "SBC", HL, SP));  add(0x73, two(4, "LD", M2, SP));
    add(0x78, two(2, "IN", A, iC));    add(0x79, two(2, "OUT", iC, A));
    add(0x7A, two(2, "ADC", HL, SP));  add(0x7B, two(4, "LD", SP, M2));
    constexpr const char* kBlock[4][4] = {{"LDI", "CPI", "INI", "OUTI"},
                                          {"LDD", "CPD", "IND", "OUTD"},
                                          {"LDIR", "CPIR", "INIR", "OTIR"},
                                          {"LDDR", "CPDR", "INDR", "OTDR"}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) add(0xA0 + 8 * row + col, alone(2, kBlock[row][col]));
    l.count = uint8_t(n);
    return l;
}

inline constexpr std::array<MnemonicEntry, 256> kMainTable = build_main_table();
inline constexpr std::array<MnemonicEntry, 256> kCbTable = build_cb_table();
inline constexpr MnemonicList<39> kDdList = build_xy_list(op::IX, op::IXD, op::iIX);
inline constexpr MnemonicList<39> kFdList = build_xy_list(op::IY, op::IYD, op::iIY);
inline constexpr MnemonicList<31> kDdcbList = build_xycb_list(op::IXD);
inline constexpr MnemonicList<31> kFdcbList = build_xycb_list(op::IYD);
inline constexpr MnemonicList<58> kEdList = build_ed_list();

// ---- checks: every entry names a pool string, and every operand stays inside
// its name tables and inside the instruction's own bytes.
constexpr int length_of(const MnemonicEntry& e) { return e.control & 15; }
constexpr int layout_of(const MnemonicEntry& e) { return (e.control >> 4) & 3; }
constexpr int mnemonic_of(const MnemonicEntry& e) { return ((e.control >> 7) << 8) | e.mnemonic; }

constexpr bool operand_ok(uint8_t code, int length) {
    const int k = code & 15;
    switch (code >> 4) {
        case 0x1: case 0xA: case 0xC: return k < length;
        case 0x2: case 0x4: return k + 1 < length;
        case 0x5: return (k == 4 || k == 5) && 2 < length;
        case 0x6: case 0xE: return k < 10;
        case 0x7: case 0x8: return k < 8;
        case 0xD: return k < 8;
        default: return false;
    }
}

constexpr bool entry_ok(const MnemonicEntry& e) {
    const int len = length_of(e), at = mnemonic_of(e);
    if (len < 1 || len > 4 || (e.control & 0x40) != 0) return false;
    if (at >= int(kPoolSize) || (at > 0 && kPoolText[at - 1] != '\0')) return false;
    switch (layout_of(e)) {
        case 0: return e.a == 0 && e.b == 0;
        case 1: return (e.a == op::kNone || operand_ok(e.a, len)) && operand_ok(e.b, len);
        case 2: return operand_ok(e.a, len) && e.b == 0;
        default: return e.a <= cc::M && (e.b == op::kNoOperand || operand_ok(e.b, len));
    }
}

template <size_t N>
constexpr bool table_ok(const std::array<MnemonicEntry, N>& t) {
    for (const MnemonicEntry& e : t)
        if (!entry_ok(e)) return false;
    return true;
}

template <size_t N>
constexpr bool list_ok(const MnemonicList<N>& l, int prefix_bytes) {
    if (l.count != N) return false;
    for (size_t i = 0; i < N; ++i) {
        if (!entry_ok(l.entries[i].entry) || length_of(l.entries[i].entry) < prefix_bytes) return false;
        for (size_t j = 0; j < i; ++j)
            if (l.entries[j].key == l.entries[i].key) return false;
    }
    return true;
}

static_assert(entry_ok(kUnknown));
static_assert(table_ok(kMainTable));
static_assert(table_ok(kCbTable));
static_assert(list_ok(kDdList, 2) && list_ok(kFdList, 2));
static_assert(list_ok(kDdcbList, 4) && list_ok(kFdcbList, 4));
static_assert(list_ok(kEdList, 2));

}  // namespace zantrel::dis
