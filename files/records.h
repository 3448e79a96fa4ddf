// Loading and saving the three records: machine states (".STA": processor
// state then machine image), workspaces (".WKS"). Kinds are told apart by
// searching the upper-cased path for the extension text, in a fixed order.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/raw_io.h"

namespace zantrel {

class Machine;

enum class FileKind { None, Sta, Wks, Bin, P86, S86, I86, S85 };

// Load order: .STA .86P .BIN .WKS .86S .85S .86I; the first text found anywhere
// in the upper-cased path (folder names included) decides.
FileKind load_kind(const std::filesystem::path& path);
// Save order: .STA .BIN .WKS.
FileKind save_kind(const std::filesystem::path& path);

// The file's own name in double quotes, as messages name it.
std::string quoted_name(const std::filesystem::path& path);

inline constexpr size_t kStateFileSize = 76 + 393256;
inline constexpr size_t kWorkspaceFileSize = 4308;

struct LoadResult {
    bool opened = false;
    size_t bytes = 0;  // bytes read; fewer than the record leave the rest as it was
};

// Reads registers and image, then detect_model. The caller refreshes LCD and views.
LoadResult load_state(Machine& m, const std::filesystem::path& path);
// Reads the workspace, fixes frameskip, rebuilds the LCD for its size and colours.
LoadResult load_workspace(Machine& m, const std::filesystem::path& path);

// Writes the records whole; on failure returns what went wrong and leaves any
// existing file untouched.
std::optional<WriteFailure> save_state(const Machine& m, const std::filesystem::path& path);
std::optional<WriteFailure> save_workspace(const Machine& m, const std::filesystem::path& path);

}  // namespace zantrel
