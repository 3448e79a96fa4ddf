// Keys by the captions of the virtual keypad, for commands that name a key
// rather than a PC key: each caption stands for the PC virtual-key code its
// keypad button sends. The arrows are UP, DOWN, LEFT, RIGHT ("^" is the power
// key); single letters A-Z are the PC letter keys, which type the calculator's
// alphabetic positions.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zantrel {

struct KeyName {
    const char* name;
    uint8_t vk;
};

// In the keypad's order, top row first. ON is missing: it is not emulated.
inline constexpr KeyName kKeyNames[] = {
    {"F1", 0x70},   {"F2", 0x71},    {"F3", 0x72},    {"F4", 0x73},   {"F5", 0x74},
    {"UP", 0x26},   {"LEFT", 0x25},  {"RIGHT", 0x27}, {"DOWN", 0x28},
    {"2ND", 0x11},  {"EXIT", 0x1B},  {"MORE", 0x2D},
    {"ALPH", 0xC0}, {"XVAR", 0x22},  {"DEL", 0x2E},
    {"GRPH", 0x75}, {"TABL", 0x76},  {"PRGM", 0x77},  {"CUST", 0x78}, {"CLR", 0xDC},
    {"LOG", 0x41},  {"SIN", 0x42},   {"COS", 0x43},   {"TAN", 0x44},  {"^", 0x45},
    {"LN", 0x46},   {"EE", 0x47},    {"(", 0x48},     {")", 0x49},    {"/", 0x4A},
    {"X^2", 0x4B},  {"7", 0x4C},     {"8", 0x4D},     {"9", 0x4E},    {"*", 0x4F},
    {",", 0x50},    {"4", 0x51},     {"5", 0x52},     {"6", 0x53},    {"-", 0x54},
    {"STO", 0xBB},  {"1", 0x55},     {"2", 0x56},     {"3", 0x57},    {"+", 0x58},
    {"0", 0x59},    {".", 0x5A},     {"(-)", 0x20},   {"ENTER", 0x0D},
};

// The virtual-key code of a keypad caption or a single letter A-Z, case
// ignored; nothing for any other text.
std::optional<int> key_name_vk(std::string_view name);

}  // namespace zantrel
