// The disassembler on any 4 bytes at any address: a line that fits its
// buffer, a length of 1 to 4, and reads only at the instruction's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "debugger/disassembler.h"

using namespace zantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const uint16_t address = uint16_t(data[0] | (data[1] << 8));
    auto read = [&](uint16_t a) -> uint8_t {
        const uint16_t offset = uint16_t(a - address);
        if (offset >= 4) std::abort();
        return data[2 + offset];
    };
    char line[kDisLineSize];
    std::memset(line, 'x', sizeof line);
    const int length = disassemble(read, address, line);
    if (length < 1 || length > 4) std::abort();
    if (std::memchr(line, '\0', sizeof line) == nullptr) std::abort();
    return 0;
}
