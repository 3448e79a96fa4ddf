// The two key sequences the variable transfer types into the calculator, in
// the order they are typed. Codes are keytable entries: the group bit in the
// high byte, the key-line bit in the low byte.
#pragma once
#include <array>
#include <cstdint>

namespace zantrel::keyseq {

inline constexpr int32_t CLR = 0x0240;
inline constexpr int32_t PRGM = 0x0840;
inline constexpr int32_t F2 = 0x4008;
inline constexpr int32_t EXIT = 0x4040;
inline constexpr int32_t ALPH = 0x2080;
inline constexpr int32_t DEL = 0x0880;
inline constexpr int32_t ENTER = 0x0201;
inline constexpr int32_t LPAREN = 0x0810;
inline constexpr int32_t LOG = 0x2020;    // alpha A
inline constexpr int32_t COS = 0x0820;    // alpha C
inline constexpr int32_t TAN = 0x0420;    // alpha D
inline constexpr int32_t EE = 0x1010;     // alpha G
inline constexpr int32_t K8 = 0x0808;     // alpha M
inline constexpr int32_t COMMA = 0x2004;  // alpha P
inline constexpr int32_t K5 = 0x0804;     // alpha R
inline constexpr int32_t K6 = 0x0404;     // alpha S
inline constexpr int32_t K1 = 0x1002;     // alpha U
inline constexpr int32_t K0 = 0x1001;     // alpha Y
inline constexpr int32_t K9 = 0x0408;
inline constexpr int32_t K7 = 0x1008;
inline constexpr int32_t K3 = 0x0402;

// Makes the launcher program DUMMY973 (ASMPRGM, C9) and runs it with
// ASM(DUMMY973.
inline constexpr std::array<int32_t, 51> kCreateLauncher = {
    CLR, PRGM, F2, TAN, K1, K8, K8, K0, ALPH, K9, K7, K3, ENTER,                            // name DUMMY973
    CLR, DEL, CLR, DEL,                                                                   // empty line
    ALPH, ALPH, LOG, K6, K8, COMMA, K5, EE, K8, ENTER,                                    // ASMPRGM
    ALPH, COS, K9,                                                                        // C9
    EXIT, EXIT,                                                                           // back home
    ALPH, ALPH, LOG, K6, K8, ALPH, LPAREN, ALPH, ALPH, TAN, K1, K8, K8, K0, ALPH, K9, K7, K3, ENTER,  // ASM(DUMMY973
};

// Runs the launcher again, which now runs the planted create routine.
inline constexpr std::array<int32_t, 22> kRunLauncher = {
    CLR,
    ALPH, ALPH, LOG, K6, K8, ALPH, LPAREN, ALPH, ALPH, TAN, K1, K8, K8, K0, ALPH, K9, K7, K3, ENTER,
    CLR, CLR,
};

}  // namespace zantrel::keyseq
