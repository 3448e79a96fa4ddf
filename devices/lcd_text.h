// LCD memory as text: 64 lines of 128 characters, '#' for a dark pixel and
// '.' for a light one, each line ending in '\n'. Used to print the screen and
// to compare it with pictures kept as text.
#pragma once
#include <cstdint>
#include <string>

namespace zantrel {

inline constexpr char kLcdDark = '#';
inline constexpr char kLcdLight = '.';

std::string lcd_text(const uint8_t* lcd_memory);

}  // namespace zantrel
