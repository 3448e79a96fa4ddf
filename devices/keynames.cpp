#include "devices/keynames.h"

namespace zantrel {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool same_caption(std::string_view text, std::string_view caption) {
    if (text.size() != caption.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != caption[i]) return false;
    return true;
}

}  // namespace

std::optional<int> key_name_vk(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (same_caption(name, k.name)) return k.vk;
    if (name.size() == 1) {
        const char c = upper(name[0]);
        if (c >= 'A' && c <= 'Z') return int(c);  // PC letter keys: code = ASCII
    }
    return std::nullopt;
}

}  // namespace zantrel
