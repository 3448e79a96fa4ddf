// ZANTREL: the desktop program. The machine comes first, then the windows;
// the main window reads its start-up files from the current folder.
#include <QApplication>
#include <QCommandLineParser>
#include <filesystem>
#include <memory>

#include "core/machine.h"
#include "ui/exit_on_signal.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/send_client.h"

int main(int argc, char** argv) {
    if (const auto status = zantrel::ui::send_command(argc, argv)) return *status;
    auto machine = std::make_unique<zantrel::Machine>();
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZANTREL");
    QApplication::setFont(zantrel::ui::caption_font());
    QCommandLineParser parser;
    parser.setApplicationDescription("ZANTREL: a TI-86 emulator with a Z80 debugger.");
    parser.addHelpOption();
    zantrel::ui::ExitOnSignal exit_on_signal(parser);
    parser.process(app);
    int status = 0;
    {
        zantrel::ui::MainWindow window(*machine, std::filesystem::current_path());
        exit_on_signal.watch(parser, window);
        window.show();
        status = app.exec();
    }
    if (!exit_on_signal.finish(*machine) && status == 0) status = 1;
    return status;
}
