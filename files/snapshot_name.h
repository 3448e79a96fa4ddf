// Names for screenshots and recordings: the program's name and the local time
// to the second, e.g. "zantrel-2026-12-15-104233.png".
#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace zantrel {

// `extension` without its dot ("png", "gif"); `local` is the broken-down
// local time (from localtime_r).
std::string snapshot_name(const std::tm& local, std::string_view extension);

// The same name in `folder`, with "-2", "-3"... added when a file of that
// name is already there (two shots within one second).
std::filesystem::path unused_snapshot_path(const std::filesystem::path& folder, const std::tm& local,
                                           std::string_view extension);

}  // namespace zantrel
