// Headless commands that load and save files.
#include "app/headless.h"
#include "files/records.h"

namespace zantrel::headless {

namespace {

void load_file(Context& c, const std::string& file) {
    const std::filesystem::path path = file;
    LoadResult r;
    switch (load_kind(path)) {
        case FileKind::Sta: r = load_state(c.m, path); break;
        case FileKind::Wks: r = load_workspace(c.m, path); break;
        case FileKind::None: throw UsageError("load " + file + ": unknown extension (use .STA or .WKS)");
        default: throw UsageError("load " + file + ": this kind of file is not supported here");
    }
    if (!r.opened) throw UsageError("load " + file + ": could not open the file");
    c.m.lcd_redraw();
}

void save_file(Context& c, const std::string& file) {
    const std::filesystem::path path = file;
    std::optional<std::string> error;
    switch (save_kind(path)) {
        case FileKind::Sta: error = save_state(c.m, path); break;
        case FileKind::Wks: error = save_workspace(c.m, path); break;
        default: throw UsageError("save " + file + ": unknown extension (use .STA or .WKS)");
    }
    if (error) throw UsageError("save: " + *error);
}

}  // namespace

void add_file_commands(std::vector<Command>& table) {
    table.insert(table.end(), {
        {"load", 1, "load FILE     read a .STA or .WKS file",
         [](Context& c, std::span<const std::string> a) { load_file(c, a[0]); }},
        {"save", 1, "save FILE     write a .STA or .WKS file",
         [](Context& c, std::span<const std::string> a) { save_file(c, a[0]); }},
    });
}

}  // namespace zantrel::headless
