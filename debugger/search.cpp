#include "debugger/search.h"

#include <cstdio>

#include "core/machine.h"

namespace zantrel {

namespace {

// A page that the calculator has switched off reads as this byte.
constexpr uint8_t kPageOffByte = 0x0A;

uint8_t paged_byte(const MachineImage& image, int32_t page, int32_t off, uint32_t offset) {
    return off != 0 ? kPageOffByte : image.mem[page_base(page) + offset];
}

}  // namespace

uint8_t search_z80_byte(const MachineImage& image, uint16_t a) {
    switch (a >> 14) {
        case 0: return image.mem[a];
        case 1: return paged_byte(image, image.page5, image.page5off, a - 0x4000u);
        case 2: return paged_byte(image, image.page6, image.page6off, a - 0x8000u);
        default: return image.mem[kRamBase + (a - 0xC000u)];
    }
}

std::vector<uint32_t> find_pattern(const MachineImage& image, SearchSpace space, int32_t start, int32_t end,
                                   const ValueList& pattern) {
    std::vector<uint32_t> found;
    const int64_t n = pattern.count;
    const int64_t last = space == SearchSpace::z80 ? 0xFFFF : int64_t(kVirtualSize) - 1;
    const int64_t from = start < 0 ? 0 : start;
    const int64_t to = end > last ? last : end;
    if (n <= 0 || to < 0) return found;
    for (int64_t p = from; p + n - 1 <= to; ++p) {
        bool match = true;
        for (int64_t k = 0; k < n && match; ++k) {
            const uint32_t at = uint32_t(p + k);
            const uint8_t b = space == SearchSpace::z80 ? search_z80_byte(image, uint16_t(at)) : image.mem[at];
            match = pattern.values[k] == b;
        }
        if (match) found.push_back(uint32_t(p));
    }
    return found;
}

std::vector<std::string> search_memory(const MachineImage& image, int32_t hexentry, std::string_view pattern_text,
                                       std::string_view start_text, std::string_view end_text, SearchSpace space) {
    const int32_t start = parse_answer(start_text, hexentry);
    const int32_t end = parse_answer(end_text, hexentry);
    ValueList pattern;
    parse_answer(pattern_text, hexentry, pattern);
    std::vector<std::string> lines;
    if (pattern.count == 0) return lines;
    const char* format = space == SearchSpace::z80 ? "$%04x" : "$%06x";
    for (uint32_t p : find_pattern(image, space, start, end, pattern)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, format, p);
        lines.emplace_back(buf);
    }
    if (lines.empty()) lines.emplace_back(kNotFound);
    return lines;
}

}  // namespace zantrel
