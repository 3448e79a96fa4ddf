#include "files/records.h"

#include <algorithm>
#include <cctype>

#include "core/machine.h"
#include "core/raw_io.h"

namespace zantrel {

namespace {

struct KindText {
    const char* text;
    FileKind kind;
};

constexpr KindText kLoadOrder[] = {{".STA", FileKind::Sta}, {".86P", FileKind::P86}, {".BIN", FileKind::Bin},
                                   {".WKS", FileKind::Wks}, {".86S", FileKind::S86}, {".85S", FileKind::S85},
                                   {".86I", FileKind::I86}};
constexpr KindText kSaveOrder[] = {{".STA", FileKind::Sta}, {".BIN", FileKind::Bin}, {".WKS", FileKind::Wks}};

template <size_t N>
FileKind find_kind(const std::filesystem::path& path, const KindText (&order)[N]) {
    std::string upper = path.string();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    for (const KindText& k : order)
        if (upper.find(k.text) != std::string::npos) return k.kind;
    return FileKind::None;
}

}  // namespace

std::string quoted_name(const std::filesystem::path& path) {
    std::string text = "\"";
    text += path.filename().string();
    text += '"';
    return text;
}

FileKind load_kind(const std::filesystem::path& path) { return find_kind(path, kLoadOrder); }
FileKind save_kind(const std::filesystem::path& path) { return find_kind(path, kSaveOrder); }

LoadResult load_state(Machine& m, const std::filesystem::path& path) {
    const auto got = read_raw(path, {bytes_of(m.cpu.regs), bytes_of(*m.image)});
    if (!got) return {};
    m.state_loaded();
    return {true, *got};
}

LoadResult load_workspace(Machine& m, const std::filesystem::path& path) {
    const auto got = read_raw(path, bytes_of(m.ws));
    if (!got) return {};
    m.fix_frameskip();
    m.lcd_build();
    return {true, *got};
}

std::optional<WriteFailure> save_state(const Machine& m, const std::filesystem::path& path) {
    return write_raw_checked(path, {cbytes_of(m.cpu.regs), cbytes_of(*m.image)});
}

std::optional<WriteFailure> save_workspace(const Machine& m, const std::filesystem::path& path) {
    return write_raw_checked(path, {cbytes_of(m.ws)});
}

}  // namespace zantrel
