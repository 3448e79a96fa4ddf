// The memory search window's logic: every position where a byte pattern
// occurs, in the Z80 address space or in the virtual space of ROM and RAM.
// Bytes are read without the trap and without changing anything.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/parse_numbers.h"

namespace zantrel {

struct MachineImage;

enum class SearchSpace { z80, virtual_space };

inline constexpr const char* kSearchCaption = "Search";
inline constexpr const char* kNotFound = "Not found";
inline constexpr const char* kSearchForHint =
    "Type in one value, a group of values seperated by a commas, or a string surrounded by double "
    "quotes, remember to preceed hex values with \"$\"";

// The search's own view of the Z80 space: 0x0000-0x3FFF ROM, 0x4000-0x7FFF
// and 0x8000-0xBFFF through page5 and page6 but 0x0A while page5off or
// page6off is set, 0xC000-0xFFFF the first RAM page in either model.
uint8_t search_z80_byte(const MachineImage& image, uint16_t address);

// Every p from start with p + n - 1 <= end where the n pattern values equal
// the bytes from p (overlapping matches included). start below 0 counts as
// 0, end beyond the space as its last address; a negative end finds nothing.
// A pattern value outside 0..255 matches nothing.
std::vector<uint32_t> find_pattern(const MachineImage& image, SearchSpace space, int32_t start, int32_t end,
                                   const ValueList& pattern);

// searchnowbuttonClick: the lines of resultsmemo, "$%04x" (Z80) or "$%06x"
// (virtual) per match, "Not found" when none, nothing for an empty pattern.
std::vector<std::string> search_memory(const MachineImage& image, int32_t hexentry, std::string_view pattern_text,
                                       std::string_view start_text, std::string_view end_text, SearchSpace space);

}  // namespace zantrel
