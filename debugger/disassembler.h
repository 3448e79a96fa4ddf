// The disassembler: one listing line for the instruction at a Z80 address.
//
//   "  0003 C33412   JP $1234"
//    ^^ marker field (the disassembly view may put "*" in the first blank)
//      ^^^^^ address and a blank, then the bytes padded to 8 columns, a
//      blank, and the text from column 16; the whole line upper case.
//
// Bytes are read through a caller-supplied function; the debugger passes
// Machine::mem_read, so disassembling can set the memory trap's traphit.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace zantrel {

class Machine;
class SymbolTable;

// Room for the longest line and its NUL.
inline constexpr int kDisLineSize = 40;
using DisLine = std::array<char, kDisLineSize>;

// A non-owning reference to a byte reader `uint8_t(uint16_t address)`; the
// callable must outlive the call it is passed to.
class ReadByte {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ReadByte>)
    ReadByte(F&& f)  // NOLINT: implicit on purpose, lambdas convert at the call
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, uint16_t a) -> uint8_t {
              return static_cast<uint8_t>((*static_cast<std::remove_reference_t<F>*>(o))(a));
          }) {}
    uint8_t operator()(uint16_t address) const { return call_(object_, address); }

private:
    void* object_;
    uint8_t (*call_)(void*, uint16_t);
};

// Writes the line for the instruction at `address` into `line` (at least
// kDisLineSize characters, NUL-terminated) and returns its length in bytes,
// 1 to 4. Bytes are read at (address + offset) modulo 65536. A sequence the
// tables do not know shows its first byte and "???" with length 1.
int disassemble(ReadByte read, uint16_t address, char* line);

// The same with symbol names (null or empty: none): jump and call targets
// and "(nn)" memory operands that a symbol names show the name, in its own
// spelling, instead of "$nnnn". Without names the line is the one above.
int disassemble(ReadByte read, uint16_t address, const SymbolTable* symbols, std::string& line);

// The same through the calculator's memory map (mem_read).
int disassemble(Machine& m, uint16_t address, char* line);

}  // namespace zantrel
