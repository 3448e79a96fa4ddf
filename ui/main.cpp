// ZANTREL: the desktop program. `zantrel [PATH]`: PATH is a start folder or
// a ROM file. The machine comes first, then the place to start from (which
// may ask the user), then the windows.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/machine.h"
#include "files/data_paths.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/quit_signals.h"
#include "ui/start_place.h"

int main(int argc, char** argv) {
    auto machine = std::make_unique<zantrel::Machine>();
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZANTREL");
    QApplication::setFont(zantrel::ui::caption_font());
    const QStringList args = QApplication::arguments();
    if (args.size() > 2 || (args.size() == 2 && args[1].startsWith('-'))) {
        std::fprintf(stderr, "usage: zantrel [FOLDER | ROM-FILE]\n");
        return 2;
    }
    const auto place = zantrel::ui::find_start_place(args.size() == 2 ? args[1] : QString(),
                                                     std::filesystem::current_path(),
                                                     zantrel::own_program_dir(argv[0]));
    if (!place) return 0;  // the user chose to quit
    int status = 0;
    {
        zantrel::ui::MainWindow window(*machine, place->folder, place->rom);
        if (window.romChecksum()) {
            zantrel::ui::remember_rom(window.romFile());
            std::fprintf(stderr, "zantrel: started on %s\n", window.romFile().string().c_str());
        }
        zantrel::ui::QuitSignals quitSignals([&window] { window.close(); });
        window.show();
        status = app.exec();
    }
    return status;
}
