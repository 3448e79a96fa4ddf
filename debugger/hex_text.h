// "$" and upper-case hex digits, as the dialogs' preset answers show numbers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace zantrel {

inline std::string dollar_hex(int32_t value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%0*X", digits, unsigned(value));
    return buf;
}

}  // namespace zantrel
