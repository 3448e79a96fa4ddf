// Sign/zero and sign/zero/parity flags of an 8-bit result, computed at
// compile time. Neither table sets bit 5 or bit 3.
#pragma once
#include <array>
#include <cstdint>

namespace zantrel::flags {

inline constexpr uint8_t S = 0x80, Z = 0x40, F5 = 0x20, H = 0x10, F3 = 0x08, PV = 0x04, N = 0x02, C = 0x01;

constexpr uint8_t sz_of(int n) { return uint8_t((n & 0x80) | (n == 0 ? 0x40 : 0)); }
constexpr uint8_t szp_of(int n) {
    int ones = 0;
    for (int b = 0; b < 8; ++b) ones += (n >> b) & 1;
    return uint8_t(sz_of(n) | ((ones & 1) == 0 ? 0x04 : 0));
}

template <auto F>
constexpr std::array<uint8_t, 256> make() {
    std::array<uint8_t, 256> t{};
    for (int n = 0; n < 256; ++n) t[n] = F(n);
    return t;
}

inline constexpr std::array<uint8_t, 256> sztable = make<sz_of>();
inline constexpr std::array<uint8_t, 256> szptable = make<szp_of>();

}  // namespace zantrel::flags
