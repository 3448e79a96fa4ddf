// Raw memory (".BIN"): a range of virtual addresses ($00000-$5FFFF, ROM then
// RAM) read from or written to a plain binary file, straight into the image:
// no memory trap, no LCD update byte by byte.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/raw_io.h"
#include "files/records.h"

namespace zantrel {

class Machine;

struct Range {
    uint32_t start = 0;
    uint32_t length = 0;
};

// A range as typed must lie inside ROM and RAM whole; it is refused, not
// clipped, so that no load or save does less than the user asked for without
// saying so. Returns the range, or the text of the message that refuses it.
struct RangeCheck {
    std::optional<Range> range;
    std::string error;
};
RangeCheck check_range(int32_t start, int32_t length);

// Reads up to range.length bytes from the start of the file to the range.
// Addresses past the end of the file's data keep their contents.
LoadResult load_range(Machine& m, const std::filesystem::path& path, Range range);

// Writes the range; on failure returns what went wrong and leaves any
// existing file as it was.
std::optional<WriteFailure> save_range(const Machine& m, const std::filesystem::path& path, Range range);

}  // namespace zantrel
