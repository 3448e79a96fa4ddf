#include "files/raw_memory.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/machine.h"
#include "core/raw_io.h"

namespace zantrel {

namespace {

std::string hex5(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%05X", v);
    return buf;
}

}  // namespace

RangeCheck check_range(int32_t start, int32_t length) {
    if (start < 0 || uint32_t(start) >= kVirtualSize)
        return {std::nullopt, "The start address must lie in ROM and RAM, $00000 to $5FFFF."};
    if (length < 0) return {std::nullopt, "The length must not be negative."};
    const uint32_t room = kVirtualSize - uint32_t(start);
    if (uint32_t(length) > room)
        return {std::nullopt, "A range of " + hex5(uint32_t(length)) + " bytes from " + hex5(uint32_t(start)) +
                                  " reaches past the end of RAM at $5FFFF; the most that fits is " + hex5(room) +
                                  " bytes."};
    return {Range{uint32_t(start), uint32_t(length)}, {}};
}

LoadResult load_range(Machine& m, const std::filesystem::path& path, Range range) {
    // Read apart first, so that only the bytes the file really held reach memory.
    std::vector<uint8_t> buffer(range.length);
    const auto got = read_raw(path, buffer);
    if (!got) return {};
    std::copy_n(buffer.begin(), *got, m.img().mem + range.start);
    return {true, *got};
}

std::optional<WriteFailure> save_range(const Machine& m, const std::filesystem::path& path, Range range) {
    return write_raw_checked(path, {std::span<const uint8_t>(m.img().mem + range.start, range.length)});
}

}  // namespace zantrel
