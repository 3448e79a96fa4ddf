// PC virtual-key code -> calculator key-matrix position: (1 << (8 + group)) |
// (1 << line). 0 means the PC key does nothing (in the realistic mode).
#pragma once
#include <array>
#include <cstdint>

namespace zantrel {

struct KeyBinding {
    uint8_t vk;
    uint16_t code;
};

// clang-format off
inline constexpr KeyBinding kKeyBindings[] = {
    {0x28, 0x0101},                                   // down arrow
    {0x08, 0x0102}, {0x25, 0x0102},                   // left arrow
    {0x27, 0x0104},                                   // right arrow
    {0x26, 0x0108},                                   // up arrow
    {0x0D, 0x0201},                                   // ENTER
    {0x58, 0x0202}, {0x6B, 0x0202},                   // +
    {0x54, 0x0204}, {0x6D, 0x0204}, {0xBD, 0x0204},   // -
    {0x4F, 0x0208}, {0x6A, 0x0208},                   // *
    {0x4A, 0x0210}, {0x6F, 0x0210}, {0xBF, 0x0210},   // /
    {0x45, 0x0220},                                   // ^
    {0xDC, 0x0240},                                   // CLR
    {0x20, 0x0401},                                   // (-)
    {0x33, 0x0402}, {0x57, 0x0402}, {0x63, 0x0402},   // 3
    {0x36, 0x0404}, {0x53, 0x0404}, {0x66, 0x0404},   // 6
    {0x39, 0x0408}, {0x4E, 0x0408}, {0x69, 0x0408},   // 9
    {0x49, 0x0410}, {0xDD, 0x0410},                   // )
    {0x44, 0x0420},                                   // TAN
    {0x78, 0x0440},                                   // CUST
    {0x5A, 0x0801}, {0x6E, 0x0801}, {0xBE, 0x0801}, {0xC5, 0x0801},  // .
    {0x32, 0x0802}, {0x56, 0x0802}, {0x62, 0x0802},   // 2
    {0x35, 0x0804}, {0x52, 0x0804}, {0x65, 0x0804},   // 5
    {0x38, 0x0808}, {0x4D, 0x0808}, {0x68, 0x0808},   // 8
    {0x48, 0x0810}, {0xDB, 0x0810},                   // (
    {0x43, 0x0820},                                   // COS
    {0x77, 0x0840},                                   // PRGM
    {0x2E, 0x0880},                                   // DEL
    {0x30, 0x1001}, {0x59, 0x1001}, {0x60, 0x1001},   // 0
    {0x31, 0x1002}, {0x55, 0x1002}, {0x61, 0x1002},   // 1
    {0x34, 0x1004}, {0x51, 0x1004}, {0x64, 0x1004},   // 4
    {0x37, 0x1008}, {0x4C, 0x1008}, {0x67, 0x1008},   // 7
    {0x47, 0x1010},                                   // EE
    {0x42, 0x1020},                                   // SIN
    {0x76, 0x1040},                                   // TABL
    {0x22, 0x1080},                                   // XVAR
    {0xBB, 0x2002},                                   // STO
    {0x50, 0x2004}, {0xBC, 0x2004},                   // ,
    {0x4B, 0x2008},                                   // X^2
    {0x46, 0x2010},                                   // LN
    {0x41, 0x2020},                                   // LOG
    {0x75, 0x2040},                                   // GRPH
    {0xC0, 0x2080},                                   // ALPH
    {0x74, 0x4001},                                   // F5
    {0x73, 0x4002},                                   // F4
    {0x72, 0x4004},                                   // F3
    {0x71, 0x4008},                                   // F2
    {0x70, 0x4010},                                   // F1
    {0x11, 0x4020},                                   // 2ND
    {0x1B, 0x4040},                                   // EXIT
    {0x2D, 0x4080},                                   // MORE
};
// clang-format on

constexpr std::array<uint16_t, 256> make_keytable() {
    std::array<uint16_t, 256> t{};
    for (const KeyBinding& b : kKeyBindings) t[b.vk] = b.code;
    return t;
}

inline constexpr std::array<uint16_t, 256> keytable = make_keytable();

}  // namespace zantrel
