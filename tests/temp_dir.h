// A fresh folder per test, removed afterwards.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace zantrel::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zantrel-test-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    }
    template <class T>
    void write_record(const std::string& name, const T& record, size_t size = sizeof(T)) const {
        std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(&record),
                                                             std::streamsize(size));
    }
    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

// A ROM image signed as a TI-86, with `program` at address 0.
inline std::vector<uint8_t> ti86_rom(std::vector<uint8_t> program = {}, size_t size = 0x40000) {
    std::vector<uint8_t> rom(size, 0);
    for (size_t at : {0x5C14u, 0x5C19u, 0x5C22u})
        if (at + 3 <= size) rom[at] = 'A', rom[at + 1] = 's', rom[at + 2] = 'm';
    std::copy(program.begin(), program.end(), rom.begin());
    return rom;
}

}  // namespace zantrel::test
