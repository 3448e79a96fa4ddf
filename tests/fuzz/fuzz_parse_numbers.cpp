// parse_numbers on any text of up to 300 bytes, with either default base.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "debugger/parse_numbers.h"

using namespace zantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 301) return 0;
    // Exactly the text's bytes plus the NUL, so any read past it is caught.
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    ValueList values;
    std::memset(&values, 0xA5, sizeof values);
    const int32_t first = parse_numbers(text.data(), data[0] & 1, values);
    if (values.count < 0 || values.count > 256) std::abort();
    if (values.count > 0 && first != values.values[0]) std::abort();
    return 0;
}
