// zantrel-shots DIR OUTDIR: starts the main window with DIR as its working
// folder and saves pictures of the debug face, both run faces, the keypad,
// the options dialog, the about box and the input dialogs as PNG files in
// OUTDIR, for checking the look by eye.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/machine.h"
#include "ui/about.h"
#include "ui/dualinbx.h"
#include "ui/fonts.h"
#include "ui/inbx.h"
#include "ui/key_sink.h"
#include "ui/maincalc.h"
#include "ui/options.h"
#include "ui/search.h"
#include "ui/vkey.h"

namespace {

void settle(int ms = 150) {
    QTimer t;
    t.setSingleShot(true);
    t.start(ms);
    while (t.isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget* w, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(name);
    if (!w->grab().save(path)) std::fprintf(stderr, "zantrel-shots: could not write %s\n", qPrintable(path));
    else std::printf("%s\n", qPrintable(path));
}

// Grabs the run face from inside the run-mode loop, then returns to debug mode.
void shoot_run_face(zantrel::ui::Tmaincalc& w, const QString& out, const char* name) {
    QTimer::singleShot(600, &w, [&w, out, name] {
        save(&w, out, name);
        w.debugbutton->setChecked(true);
    });
    w.runbutton->setChecked(true);
    settle();
}

// Grabs a modal dialog while it is open, then closes it.
void shoot_dialog(QDialog* d, const QString& out, const char* name) {
    QTimer::singleShot(300, d, [d, out, name] {
        save(d, out, name);
        d->reject();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zantrel-shots DIR OUTDIR\n");
        return 2;
    }
    auto machine = std::make_unique<zantrel::Machine>();
    QApplication app(argc, argv);
    QApplication::setFont(zantrel::ui::caption_font());
    const QString out = argv[2];
    QDir().mkpath(out);
    zantrel::ui::Tmaincalc w(*machine, argv[1]);
    w.show();
    settle(400);
    save(&w, out, "debug_face.png");

    shoot_run_face(w, out, "run_face_large.png");
    machine->ws.largescrn = 0;
    w.lcd_build();
    shoot_run_face(w, out, "run_face_small.png");
    machine->ws.largescrn = 1;
    w.lcd_build();
    settle();

    w.Button2Click();
    settle(300);
    save(w.vkeypad, out, "keypad.png");
    w.vkeypad->hide();

    shoot_dialog(w.optionsform, out, "options.png");
    w.Button1Click();
    shoot_dialog(w.aboutbox, out, "about.png");
    w.helpbuttonClick();
    shoot_dialog(w.inputbox, out, "inputbox.png");
    w.inputbox->ask("Enter the address to start disassembly", "$0000");
    shoot_dialog(w.dualinbox, out, "dualinbox.png");
    w.dualinbox->ask("Enter the memory address to set", "$C000", "Enter the value to set", "$00");
    w.searchform->open_for(*machine);
    settle(300);
    save(w.searchform, out, "search.png");
    w.searchform->hide();
    settle();
    save(&w, out, "debug_face_after.png");
    return 0;
}
