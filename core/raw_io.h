// Whole-file reads and writes of raw records. Reads take what is there.
// Writes never leave a damaged or partial file: a file with one name is
// replaced by a synced temporary file of the same folder (keeping its owner
// and permissions), one with several names is updated in place with its old
// contents kept aside until the new ones are on disk. A symbolic link is
// followed: its target gets the data and the link stays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zantrel {

// Reads up to dst.size() bytes from the start of the file. Returns the number
// of bytes read, or nothing when the file cannot be opened.
std::optional<size_t> read_raw(const std::filesystem::path& path, std::span<uint8_t> dst);

// Reads the first parts of a file into several records in turn, as one stream.
std::optional<size_t> read_raw(const std::filesystem::path& path,
                               std::initializer_list<std::span<uint8_t>> parts);

// Writes the parts one after another. On failure returns a description of what
// went wrong and leaves any existing file as it was.
std::optional<std::string> write_raw(const std::filesystem::path& path,
                                     std::initializer_list<std::span<const uint8_t>> parts);

// The same, telling a file that could not be opened at all (no file could be
// created in its folder) from one that failed while being written.
struct WriteFailure {
    bool opened = false;
    std::string text;
    bool old_kept = true;  // false when the file may no longer hold its old contents
};
std::optional<WriteFailure> write_raw_checked(const std::filesystem::path& path,
                                              std::initializer_list<std::span<const uint8_t>> parts);

template <class T>
std::span<uint8_t> bytes_of(T& record) {
    return {reinterpret_cast<uint8_t*>(&record), sizeof(T)};
}
template <class T>
std::span<const uint8_t> cbytes_of(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

}  // namespace zantrel
