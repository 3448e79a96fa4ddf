// Load and Save: the file dialogs, the range dialog of raw memory, and what
// the window refreshes after a file has come in.
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>

#include "core/machine.h"
#include "files/load_save.h"
#include "ui/dualinbx.h"
#include "ui/maincalc.h"
#include "ui/message.h"

namespace zantrel::ui {

namespace {

// Names are matched in either case; the kind of file is told by its name.
const char* const kOpenFilter =
    "86 Machine state (*.STA *.sta);;Workspace file (*.WKS *.wks);;Raw memory (*.BIN *.bin);;"
    "86 PROG file (*.86P *.86p);;86 STRING file (*.86S *.86s);;86 PIC file (*.86I *.86i);;"
    "85 STRING file (*.85S *.85s)";
const char* const kSaveFilter = "86 Machine state (*.STA *.sta);;Raw memory (*.BIN *.bin);;Workspace (*.WKS *.wks)";

std::filesystem::path to_path(const QString& s) { return std::filesystem::path(s.toStdString()); }

}  // namespace

QString default_choose_file(QWidget* owner, bool save) {
    // No default extension: the name decides the kind, as typed.
    if (save) return QFileDialog::getSaveFileName(owner, "Save", QString(), kSaveFilter);
    return QFileDialog::getOpenFileName(owner, "Load", QString(), kOpenFilter);
}

// The raw-memory range: both answers preset to "$00000".
static RangeAnswers ask_range(Tdualinbox& d) {
    RangeAnswers a;
    a.cancelled = !d.ask(kRangePrompt1, kRangePreset, kRangePrompt2, kRangePreset);
    a.answer1 = Tmaincalc::answer_text(d.answer1->text());
    a.answer2 = Tmaincalc::answer_text(d.answer2->text());
    return a;
}

void Tmaincalc::apply_file_result(const CommandResult& r) {
    if (r.caption) setWindowTitle(m.map.caption);
    if (r.dump_range) set_scroll_max();
    if (r.lcd_size) paint_lcd();
    if (r.views) {
        refresh_dislist();
        refresh_memdump();
        refresh_registers();
        refresh_stackdump();
    }
    if (r.present) lcd_present();
    if (r.message) ui::show_message(QString::fromStdString(r.message->title), QString::fromStdString(r.message->text));
}

void Tmaincalc::loadbuttonClick() {
    const QString chosen = choose_file(false);
    if (!chosen.isEmpty()) {
        const std::filesystem::path path = to_path(chosen);
        const RangeAnswers range = load_asks_range(path) ? ask_range(*dualinbox) : RangeAnswers{};
        apply_file_result(load_file(m, xfer, path, range));
    }
    focus_dummyedit();
}

void Tmaincalc::savebuttonClick() {
    focus_dummyedit();
    const QString chosen = choose_file(true);
    if (!chosen.isEmpty()) {
        const std::filesystem::path path = to_path(chosen);
        const RangeAnswers range = save_asks_range(path) ? ask_range(*dualinbox) : RangeAnswers{};
        apply_file_result(save_file(m, path, range));
    }
    focus_dummyedit();
}

}  // namespace zantrel::ui
