#include "files/snapshot_name.h"

#include <cstdio>
#include <system_error>

namespace zantrel {

namespace {

std::string stem(const std::tm& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "zantrel-%04d-%02d-%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

}  // namespace

std::string snapshot_name(const std::tm& local, std::string_view extension) {
    std::string name = stem(local);
    name += '.';
    name += extension;
    return name;
}

std::filesystem::path unused_snapshot_path(const std::filesystem::path& folder, const std::tm& local,
                                           std::string_view extension) {
    std::filesystem::path candidate = folder / snapshot_name(local, extension);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        std::string name = stem(local);
        name += '-';
        name += std::to_string(n);
        name += '.';
        name += extension;
        candidate = folder / name;
    }
    return candidate;
}

}  // namespace zantrel
