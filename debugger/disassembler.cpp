#include "debugger/disassembler.h"

#include <cstring>

#include "core/machine.h"
#include "debugger/disasm_tables.h"
#include "debugger/symbols.h"

namespace zantrel {

namespace {

using dis::MnemonicEntry;

template <size_t N>
const MnemonicEntry* find(const dis::MnemonicList<N>& list, uint8_t key) {
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i].key == key) return &list.entries[i].entry;
    return nullptr;
}

// Room for a line with symbol names in it.
constexpr int kWideLineSize = 160;

// Appends to a fixed buffer, upper case except for symbol names; the tables
// keep every line without names far below kDisLineSize.
class LineWriter {
public:
    explicit LineWriter(char* line, int size) : begin_(line), p_(line), size_(size) {}
    void put(char c) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        put_verbatim(c);
    }
    void put(const char* s) {
        while (*s) put(*s++);
    }
    void put_name(const std::string& s) {
        for (char c : s) put_verbatim(c);
    }
    void hex(uint32_t v, int digits) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (int d = digits - 1; d >= 0; --d) put(kDigits[(v >> (4 * d)) & 15]);
    }
    void finish() { *p_ = '\0'; }

private:
    void put_verbatim(char c) {
        if (p_ - begin_ < size_ - 1) *p_++ = c;
    }
    char* begin_;
    char* p_;
    int size_;
};

class Decoder {
public:
    Decoder(ReadByte read, uint16_t address, const SymbolTable* symbols)
        : read_(read), address_(address), symbols_(symbols) {}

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

    // `code_target`: a 16-bit immediate is a jump or call target, which a
    // symbol may name; other immediates stay numbers.
    void operand(LineWriter& w, uint8_t code, bool code_target) const {
        const int k = code & 15;
        switch (code >> 4) {
            case 0x1: w.put('$'); w.hex(byte(k), 2); break;
            case 0x2:
                if (!(code_target && named(w, word(k)))) {
                    w.put('$');
                    w.hex(word(k), 4);
                }
                break;
            case 0x4:
                w.put('(');
                if (!named(w, word(k))) {
                    w.put('$');
                    w.hex(word(k), 4);
                }
                w.put(')');
                break;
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
            case 0xC: {
                const uint32_t target = (address_ + 2u + uint32_t(int8_t(byte(k)))) & 0xFFFF;
                if (!named(w, target)) {
                    w.put('$');
                    w.hex(target, 4);
                }
                break;
            }
            case 0xD: w.hex(uint32_t(k), 1); break;
            case 0xE: w.put('('); w.put(dis::kLetters[k]); w.put(')'); break;
            default: break;
        }
    }

private:
    bool named(LineWriter& w, uint32_t address) const {
        const std::string* name = symbols_ ? symbols_->name_at(uint16_t(address)) : nullptr;
        if (name) w.put_name(*name);
        return name != nullptr;
    }
    ReadByte read_;
    uint16_t address_;
    const SymbolTable* symbols_;
};

int write_line(ReadByte read, uint16_t address, const SymbolTable* symbols, char* line, int size) {
    const Decoder d(read, address, symbols);
    const MnemonicEntry& e = d.entry();
    const int length = dis::length_of(e);
    const char* mnemonic = dis::pool_string(dis::mnemonic_of(e));
    const bool code_target = std::strcmp(mnemonic, "JP") == 0 || std::strcmp(mnemonic, "CALL") == 0;

    LineWriter w(line, size);
    w.put("  ");
    w.hex(address, 4);
    w.put(' ');
    for (int k = 0; k < 4; ++k) {
        if (k < length) w.hex(d.byte(k), 2);
        else w.put("  ");
    }
    w.put(' ');
    w.put(mnemonic);
    switch (dis::layout_of(e)) {
        case 0: break;
        case 1:
            w.put(' ');
            if (e.a != dis::op::kNone) {
                d.operand(w, e.a, code_target);
                w.put(',');
            }
            d.operand(w, e.b, code_target);
            break;
        case 2:
            w.put(' ');
            d.operand(w, e.a, code_target);
            break;
        default:
            w.put(' ');
            if (e.a != dis::cc::kAlways) {
                w.put(dis::kConditions[e.a]);
                if (e.b != dis::op::kNoOperand) w.put(',');
            }
            d.operand(w, e.b, code_target);
            break;
    }
    w.finish();
    return length;
}

}  // namespace

int disassemble(ReadByte read, uint16_t address, char* line) {
    return write_line(read, address, nullptr, line, kDisLineSize);
}

int disassemble(ReadByte read, uint16_t address, const SymbolTable* symbols, std::string& line) {
    char buffer[kWideLineSize];
    const int length = write_line(read, address, symbols, buffer, kWideLineSize);
    line = buffer;
    return length;
}

int disassemble(Machine& m, uint16_t address, char* line) {
    return disassemble([&m](uint16_t a) { return m.mem_read(a); }, address, line);
}

}  // namespace zantrel
