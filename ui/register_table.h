// The 23 register boxes of the debug face, in the order refresh_registers
// writes them: the twelve pairs, then the eleven single registers.
#pragma once
#include <cstdint>

#include "core/z80_registers.h"

namespace zantrel::ui {

// Whole16: a pair; High8/Low8: a byte of a pair; Byte: a slot of its own
// holding a byte (I); Refresh: R, the low byte of the refresh counter, stored
// whole; Whole: shown and stored as it is (IM).
enum class RegPart : uint8_t { Whole16, High8, Low8, Byte, Refresh, Whole };

struct RegisterField {
    const char* box;      // object name of the edit box
    const char* caption;  // the caption panel beside it
    int32_t Z80Registers::*slot;
    RegPart part;
};

// clang-format off
inline constexpr RegisterField kRegisterFields[] = {
    {"afregbox", "AF", &Z80Registers::af, RegPart::Whole16},
    {"bcregbox", "BC", &Z80Registers::bc, RegPart::Whole16},
    {"deregbox", "DE", &Z80Registers::de, RegPart::Whole16},
    {"hlregbox", "HL", &Z80Registers::hl, RegPart::Whole16},
    {"ixregbox", "IX", &Z80Registers::ix, RegPart::Whole16},
    {"iyregbox", "IY", &Z80Registers::iy, RegPart::Whole16},
    {"pcregbox", "PC", &Z80Registers::pc, RegPart::Whole16},
    {"spregbox", "SP", &Z80Registers::sp, RegPart::Whole16},
    {"afpregbox", "AF'", &Z80Registers::afp, RegPart::Whole16},
    {"bcpregbox", "BC'", &Z80Registers::bcp, RegPart::Whole16},
    {"depregbox", "DE'", &Z80Registers::dep, RegPart::Whole16},
    {"hlpregbox", "HL'", &Z80Registers::hlp, RegPart::Whole16},
    {"aregbox", "A", &Z80Registers::af, RegPart::High8},
    {"fregbox", "F", &Z80Registers::af, RegPart::Low8},
    {"bregbox", "B", &Z80Registers::bc, RegPart::High8},
    {"cregbox", "C", &Z80Registers::bc, RegPart::Low8},
    {"dregbox", "D", &Z80Registers::de, RegPart::High8},
    {"eregbox", "E", &Z80Registers::de, RegPart::Low8},
    {"hregbox", "H", &Z80Registers::hl, RegPart::High8},
    {"lregbox", "L", &Z80Registers::hl, RegPart::Low8},
    {"iregbox", "I", &Z80Registers::i, RegPart::Byte},
    {"rregbox", "R", &Z80Registers::r, RegPart::Refresh},
    {"imregbox", "IM", &Z80Registers::im, RegPart::Whole},
};
// clang-format on

// The value a box shows (as "%04X" for pairs, "%02X" for the rest).
inline int32_t register_shown(const Z80Registers& r, const RegisterField& f) {
    const int32_t v = r.*f.slot;
    switch (f.part) {
        case RegPart::Whole16: return v & 0xFFFF;
        case RegPart::High8: return (v >> 8) & 0xFF;
        case RegPart::Whole: return v;
        default: return v & 0xFF;
    }
}

// Stores an entered value as the box's register takes it.
inline void register_store(Z80Registers& r, const RegisterField& f, int32_t value) {
    int32_t& s = r.*f.slot;
    switch (f.part) {
        case RegPart::Whole16: s = value & 0xFFFF; break;
        case RegPart::High8: s = (s & 0x00FF) | ((value & 0xFF) << 8); break;
        case RegPart::Low8: s = (s & 0xFF00) | (value & 0xFF); break;
        case RegPart::Byte: s = value & 0xFF; break;
        case RegPart::Refresh:
        case RegPart::Whole: s = value; break;
    }
}

}  // namespace zantrel::ui
