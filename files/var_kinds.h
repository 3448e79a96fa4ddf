// The four kinds of calculator variable file: where their fields lie, what
// the create routine calls, and the message that refuses a load outside a
// debug-mode run.
#pragma once
#include <cstdint>
#include <optional>

#include "files/records.h"

namespace zantrel {

struct VarKind {
    FileKind kind;
    int32_t xfer_type;
    uint16_t rom_entry;     // the ROM routine that creates a variable of this kind
    int32_t size_offset;    // the size word; the name length is added for a TI-85 file
    bool after_name;        // TI-85 entries hold the name unpadded, so later fields move with it
    int32_t fixed_copy;     // bytes copied whatever the size word says (0: the size word)
    const char* refusal;
};

inline constexpr int32_t kNameLengthOffset = 0x3C;
inline constexpr int32_t kNameOffset = 0x3D;
inline constexpr int32_t kNameBytes = 8;
inline constexpr int32_t kPictureBytes = 1024;

inline constexpr VarKind kVarKinds[] = {
    {FileKind::P86, 0x12, 0x474F, 0x47, false, 0,
     "In order to load an .86p file, click 'Run' in the debugger's control panel, then load it while it runs"},
    {FileKind::S86, 0x0C, 0x472F, 0x47, false, 0,
     "In order to load an .86s file, click 'Run' in the debugger's control panel, then load it while it runs"},
    {FileKind::I86, 0x11, 0x473B, 0x47, false, kPictureBytes,
     "In order to load an .86I file, click 'Run' in the debugger's control panel, then load it while it runs"},
    {FileKind::S85, static_cast<int32_t>(0x8C), 0x472F, 0x3F, true, 0,
     "In order to load an .85s file, click 'Run' in the debugger's control panel, then load it while it runs"},
};

inline constexpr const VarKind* var_kind(FileKind kind) {
    for (const VarKind& k : kVarKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

inline constexpr const VarKind* var_kind_of_type(int32_t xfer_type) {
    for (const VarKind& k : kVarKinds)
        if (k.xfer_type == xfer_type) return &k;
    return nullptr;
}

// Offsets of the size word and the data in a file whose name is n long.
inline constexpr int32_t size_word_offset(const VarKind& k, int32_t n) { return k.size_offset + (k.after_name ? n : 0); }
inline constexpr int32_t data_offset(const VarKind& k, int32_t n) { return size_word_offset(k, n) + 2; }

// Bytes copied for a size word. A picture copies 1024 bytes, but never more
// than the variable the ROM made from the size word: the rest would land in
// whatever follows it in RAM.
inline constexpr int32_t copy_length(const VarKind& k, int32_t size_word) {
    return k.fixed_copy != 0 && k.fixed_copy < size_word ? k.fixed_copy : size_word;
}

}  // namespace zantrel
