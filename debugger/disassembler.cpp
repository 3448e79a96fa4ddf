#include "debugger/disassembler.h"

#include "core/machine.h"
#include "debugger/disasm_tables.h"

namespace zantrel {

namespace {

using dis::MnemonicEntry;

template <size_t N>
const MnemonicEntry* find(const dis::MnemonicList<N>& list, uint8_t key) {
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i].key == key) return &list.entries[i].entry;
    return nullptr;
}

// Appends to a fixed buffer; the tables keep every line far below its size.
class LineWriter {
public:
    explicit LineWriter(char* line) : begin_(line), p_(line) {}
    void put(char c) {
        if (p_ - begin_ < kDisLineSize - 1) *p_++ = c;
    }
    void put(const char* s) {
        while (*s) put(*s++);
    }
    void hex(uint32_t v, int digits) {
        static constexpr char kDigits[] = "0123456789abcdef";
        for (int d = digits - 1; d >= 0; --d) put(kDigits[(v >> (4 * d)) & 15]);
    }
    // Ends the line and converts it to upper case.
    void finish() {
        *p_ = '\0';
        for (char* q = begin_; q != p_; ++q)
            if (*q >= 'a' && *q <= 'z') *q = char(*q - 'a' + 'A');
    }

private:
    char* begin_;
    char* p_;
};

class Decoder {
public:
    Decoder(ReadByte read, uint16_t address) : read_(read), address_(address) {}

    uint8_t byte(int k) const { return read_(uint16_t(address_ + k)); }
    uint32_t word(int k) const { return byte(k) | (uint32_t(byte(k + 1)) << 8); }

    const MnemonicEntry& entry() const {
        const uint8_t b0 = byte(0);
        const MnemonicEntry* e = nullptr;
        switch (b0) {
            case 0xCB: e = &dis::kCbTable[byte(1)]; break;
            case 0xDD: e = byte(1) == 0xCB ? find(dis::kDdcbList, byte(3)) : find(dis::kDdList, byte(1)); break;
            case 0xFD: e = byte(1) == 0xCB ? find(dis::kFdcbList, byte(3)) : find(dis::kFdList, byte(1)); break;
            case 0xED: e = find(dis::kEdList, byte(1)); break;
            default: e = &dis::kMainTable[b0]; break;
        }
        return e ? *e : dis::kUnknown;
    }

    void operand(LineWriter& w, uint8_t code) const {
        const int k = code & 15;
        switch (code >> 4) {
            case 0x1: w.put('$'); w.hex(byte(k), 2); break;
            case 0x2: w.put('$'); w.hex(word(k), 4); break;
            case 0x4: w.put("($"); w.hex(word(k), 4); w.put(')'); break;
            case 0x5:
                w.put('(');
                w.put(dis::kPairs[k]);
                w.put("+$");
                w.hex(byte(2), 2);
                w.put(')');
                break;
            case 0x6: w.put(dis::kLetters[k]); break;
            case 0x7: w.put(dis::kPairs[k]); break;
            case 0x8: w.put('('); w.put(dis::kPairs[k]); w.put(')'); break;
            case 0xA: w.put("($"); w.hex(byte(k), 2); w.put(')'); break;
            case 0xC: w.put('$'); w.hex((address_ + 2u + uint32_t(int8_t(byte(k)))) & 0xFFFF, 4); break;
            case 0xD: w.hex(uint32_t(k), 1); break;
            case 0xE: w.put('('); w.put(dis::kLetters[k]); w.put(')'); break;
            default: break;
        }
    }

private:
    ReadByte read_;
    uint16_t address_;
};

}  // namespace

int disassemble(ReadByte read, uint16_t address, char* line) {
    const Decoder d(read, address);
    const MnemonicEntry& e = d.entry();
    const int length = dis::length_of(e);

    LineWriter w(line);
    w.put("  ");
    w.hex(address, 4);
    w.put(' ');
    for (int k = 0; k < 4; ++k) {
        if (k < length) w.hex(d.byte(k), 2);
        else w.put("  ");
    }
    w.put(' ');
    w.put(dis::pool_string(dis::mnemonic_of(e)));
    switch (dis::layout_of(e)) {
        case 0: break;
        case 1:
            w.put(' ');
            if (e.a != dis::op::kNone) {
                d.operand(w, e.a);
                w.put(',');
            }
            d.operand(w, e.b);
            break;
        case 2:
            w.put(' ');
            d.operand(w, e.a);
            break;
        default:
            w.put(' ');
            if (e.a != dis::cc::kAlways) {
                w.put(dis::kConditions[e.a]);
                if (e.b != dis::op::kNoOperand) w.put(',');
            }
            d.operand(w, e.b);
            break;
    }
    w.finish();
    return length;
}

int disassemble(Machine& m, uint16_t address, char* line) {
    return disassemble([&m](uint16_t a) { return m.mem_read(a); }, address, line);
}

}  // namespace zantrel
