#include "core/raw_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zantrel {

std::optional<size_t> read_raw(const std::filesystem::path& path,
                               std::initializer_list<std::span<uint8_t>> parts) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    size_t total = 0;
    for (std::span<uint8_t> part : parts) {
        const size_t got = std::fread(part.data(), 1, part.size(), f);
        total += got;
        if (got < part.size()) break;
    }
    std::fclose(f);
    return total;
}

std::optional<size_t> read_raw(const std::filesystem::path& path, std::span<uint8_t> dst) {
    return read_raw(path, {dst});
}

std::optional<std::string> write_raw(const std::filesystem::path& path,
                                     std::initializer_list<std::span<const uint8_t>> parts) {
    if (auto failure = write_raw_checked(path, parts)) return failure->text;
    return std::nullopt;
}

std::optional<WriteFailure> write_raw_checked(const std::filesystem::path& path,
                                              std::initializer_list<std::span<const uint8_t>> parts) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    std::string tmpl = (dir / (path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return WriteFailure{false, std::string("cannot create a file in ") + dir.string() + ": " + std::strerror(errno)};
    std::string error;
    for (std::span<const uint8_t> part : parts) {
        size_t done = 0;
        while (done < part.size() && error.empty()) {
            const ssize_t n = ::write(fd, part.data() + done, part.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) error = std::strerror(n < 0 ? errno : ENOSPC);
            else done += size_t(n);
        }
    }
    // A new file gets the usual permissions for the user, not mkstemp's 0600 only.
    if (error.empty()) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && std::rename(tmpl.c_str(), path.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(tmpl.c_str());
        return WriteFailure{true, "could not write " + path.string() + ": " + error};
    }
    return std::nullopt;
}

}  // namespace zantrel
