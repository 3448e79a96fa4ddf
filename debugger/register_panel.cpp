#include "debugger/register_panel.h"

#include <cstdio>

#include "debugger/parse_numbers.h"

namespace zantrel {

namespace {

// pair: the 16-bit slot; low/high: a byte of a pair's slot; byte: a slot
// that holds one byte; whole: the slot as it is.
enum class Part { pair, low, high, byte, whole };

struct Slot {
    int32_t Z80Registers::*field;
    Part part;
};

// Indexed by RegBox.
constexpr std::array<Slot, kRegBoxCount> kSlots = {{
    {&Z80Registers::af, Part::pair},   {&Z80Registers::bc, Part::pair},  {&Z80Registers::de, Part::pair},
    {&Z80Registers::hl, Part::pair},   {&Z80Registers::ix, Part::pair},  {&Z80Registers::iy, Part::pair},
    {&Z80Registers::pc, Part::pair},   {&Z80Registers::sp, Part::pair},  {&Z80Registers::afp, Part::pair},
    {&Z80Registers::bcp, Part::pair},  {&Z80Registers::dep, Part::pair}, {&Z80Registers::hlp, Part::pair},
    {&Z80Registers::af, Part::high},   {&Z80Registers::af, Part::low},   {&Z80Registers::bc, Part::high},
    {&Z80Registers::bc, Part::low},    {&Z80Registers::de, Part::high},  {&Z80Registers::de, Part::low},
    {&Z80Registers::hl, Part::high},   {&Z80Registers::hl, Part::low},   {&Z80Registers::i, Part::byte},
    {&Z80Registers::r, Part::whole},   {&Z80Registers::im, Part::whole},
}};

}  // namespace

RegisterPanel register_panel(const Z80Registers& r) {
    RegisterPanel p{};
    for (int k = 0; k < kRegBoxCount; ++k) {
        const Slot& s = kSlots[size_t(k)];
        const uint32_t v = uint32_t(r.*s.field);
        char* out = p.text[size_t(k)].data();
        const size_t room = p.text[size_t(k)].size();
        switch (s.part) {
            case Part::pair: std::snprintf(out, room, "%04X", v & 0xFFFF); break;
            case Part::low:
            case Part::byte: std::snprintf(out, room, "%02X", v & 0xFF); break;
            case Part::high: std::snprintf(out, room, "%02X", (v >> 8) & 0xFF); break;
            case Part::whole:
                // R shows the low 8 bits of the counter; IM whatever it holds.
                std::snprintf(out, room, "%02X", RegBox(k) == RegBox::r ? v & 0xFF : v);
                break;
        }
    }
    const int32_t f = r.af & 0xFF;
    for (int k = 0; k < kFlagPanelCount; ++k) {
        const int bit = 7 - k;
        p.lit[size_t(k)] = bit == 3 ? r.iff1 != 0 : ((f >> bit) & 1) != 0;
    }
    return p;
}

void store_register(Z80Registers& r, RegBox box, int32_t value) {
    const Slot& s = kSlots[size_t(box)];
    int32_t& slot = r.*s.field;
    switch (s.part) {
        case Part::pair: slot = value & 0xFFFF; break;
        case Part::low: slot = (slot & 0xFF00) | (value & 0xFF); break;
        case Part::high: slot = (slot & 0x00FF) | ((value & 0xFF) << 8); break;
        case Part::byte: slot = value & 0xFF; break;
        case Part::whole: slot = value; break;
    }
}

void enter_register(Z80Registers& r, RegBox box, std::string_view text, int32_t hexentry) {
    store_register(r, box, parse_answer(text, hexentry));
}

}  // namespace zantrel
