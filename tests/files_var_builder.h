// Calculator variable files as the calculator's link software writes them:
// signature, comment, one variable entry with its name, size word and data,
// and the checksum (which the transfer never reads); and the keys a transfer
// types, pass by pass.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/records.h"

namespace zantrel::test {

struct VarFile {
    FileKind kind = FileKind::P86;
    std::string name = "PROG";
    std::vector<uint8_t> data;  // the variable's data after its size word
    int size_word = -1;         // -1: the data's length
};

inline std::vector<uint8_t> build_var_file(const VarFile& v) {
    const bool ti85 = v.kind == FileKind::S85;
    const uint8_t type = v.kind == FileKind::P86 ? 0x12 : v.kind == FileKind::I86 ? 0x11 : 0x0C;
    const int size = v.size_word >= 0 ? v.size_word : int(v.data.size());
    std::vector<uint8_t> f;
    auto word = [&f](int w) {
        f.push_back(uint8_t(w));
        f.push_back(uint8_t(w >> 8));
    };
    const std::string sig = ti85 ? "**TI85**" : "**TI86**";
    f.insert(f.end(), sig.begin(), sig.end());
    f.insert(f.end(), {0x1A, uint8_t(ti85 ? 0x0C : 0x0A), 0x00});
    std::string comment = "Made by the transfer tests";
    comment.resize(42, '\0');
    f.insert(f.end(), comment.begin(), comment.end());
    const int name_field = ti85 ? int(v.name.size()) : 8;
    const int entry = 2 + 2 + 1 + 1 + name_field + 2 + 2 + int(v.data.size());
    word(entry);                                  // 0x35: length of the data section
    word(ti85 ? int(v.name.size()) + 4 : 0x0C);   // 0x37: entry header length
    word(int(v.data.size()) + 2);                 // 0x39: variable length
    f.push_back(type);                            // 0x3B
    f.push_back(uint8_t(v.name.size()));          // 0x3C
    std::string name = v.name;
    if (!ti85) name.resize(8, ' ');
    f.insert(f.end(), name.begin(), name.end());  // 0x3D
    word(int(v.data.size()) + 2);                 // variable length again
    word(size);                                   // the size word
    f.insert(f.end(), v.data.begin(), v.data.end());
    int sum = 0;
    for (size_t i = 0x37; i < f.size(); ++i) sum += f[i];
    word(sum & 0xFFFF);
    return f;
}

// Data bytes that change from one to the next.
inline std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> d(n);
    for (size_t i = 0; i < n; ++i) d[i] = uint8_t(seed + i * 7 + (i >> 8) + 1);
    return d;
}

// The keys the calculator must see, pass by pass: each key alone for 16
// passes, then 16 with none; the first sequence's last key stays down until
// the release that follows the planted routine, the second's until the copy.
inline std::map<int, int32_t> expected_key_timeline() {
    enum : int32_t {
        CLR = 0x0240, PRGM = 0x0840, F2 = 0x4008, EXIT = 0x4040, ALPH = 0x2080, DEL = 0x0880, ENTER = 0x0201,
        LPAR = 0x0810, LOG = 0x2020, COS = 0x0820, TAN = 0x0420, EE = 0x1010, K8 = 0x0808, COMMA = 0x2004,
        K5 = 0x0804, K6 = 0x0404, K1 = 0x1002, K0 = 0x1001, K9 = 0x0408, K7 = 0x1008, K3 = 0x0402,
    };
    const std::vector<int32_t> launcher = {ALPH, ALPH, LOG, K6, K8, ALPH, LPAR, ALPH, ALPH, TAN,
                                           K1,   K8,   K8,  K0, ALPH, K9, K7,   K3,   ENTER};
    std::vector<int32_t> first = {CLR, PRGM, F2, TAN, K1, K8, K8, K0, ALPH, K9, K7, K3, ENTER,
                                  CLR, DEL, CLR, DEL,
                                  ALPH, ALPH, LOG, K6, K8, COMMA, K5, EE, K8, ENTER,
                                  ALPH, COS, K9,
                                  EXIT, EXIT};
    first.insert(first.end(), launcher.begin(), launcher.end());
    std::vector<int32_t> second = {CLR};
    second.insert(second.end(), launcher.begin(), launcher.end());
    second.insert(second.end(), {CLR, CLR});

    std::map<int, int32_t> down;  // pass -> keymatrix; every other pass: none
    auto hold = [&](int from, int to, int32_t code) {
        for (int p = from; p <= to; ++p) down[p] = ~code;
    };
    for (size_t k = 0; k < first.size(); ++k) {
        const int at = 16 + 32 * int(k);
        hold(at, k + 1 < first.size() ? at + 15 : 1730, first[k]);
    }
    for (size_t k = 0; k < second.size(); ++k) {
        const int at = 1747 + 32 * int(k);
        hold(at, k + 1 < second.size() ? at + 15 : 2518, second[k]);
    }
    return down;
}

}  // namespace zantrel::test
