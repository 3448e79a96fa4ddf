// The debugger's commands: execution control, the disassembly view's
// breakpoint and scrolling, memory editing, the port probe and the search.
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QLineEdit>

#include "core/machine.h"
#include "debugger/execution.h"
#include "debugger/port_probe.h"
#include "debugger/search.h"
#include "debugger/views.h"
#include "ui/dualinbx.h"
#include "ui/inbx.h"
#include "ui/maincalc.h"
#include "ui/search.h"
#include "ui/updown.h"

namespace zantrel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Enter on the memory dump opens Set memory; other keys do nothing there.
class DumpKeys : public QObject {
public:
    DumpKeys(Tmaincalc* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) w_->memdumplistKeyPress(13);
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

private:
    Tmaincalc* w_;
};

}  // namespace

void Tmaincalc::connect_debug_views() {
    connect(dislist, &QListWidget::itemDoubleClicked, this, [this] { dislistDblClick(); });
    UpDown1->on_click = [this](int position) { UpDown1Click(position); };
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int position) { ScrollBar1Change(position); });
    connect(memdumplist, &QListWidget::itemDoubleClicked, this, [this] { setmembuttonClick(); });
    memdumplist->installEventFilter(new DumpKeys(this));
}

void Tmaincalc::set_run_controls(bool enabled) {
    for (QWidget* c : {static_cast<QWidget*>(runbutton), static_cast<QWidget*>(rundebugbutton),
                       static_cast<QWidget*>(animatebutton), static_cast<QWidget*>(stepbutton)})
        c->setEnabled(enabled);
}

// ---------------------------------------------------------------- execution

void Tmaincalc::stepbuttonClick() {
    debug_step(m);
    lcd_present();
    refresh_registers();
    show_pc();
    refresh_memdump();
    refresh_stackdump();
    focus_dummyedit();
}

void Tmaincalc::rundebugbuttonClick() {
    focus_dummyedit();
    dislist->clearSelection();
    dislist->setCurrentRow(-1);
    set_run_controls(false);
    if (debug_run(m, xfer) == RunEnd::quit) return;  // the window is closing
    refresh_registers();
    refresh_memdump();
    refresh_stackdump();
    show_pc();
    set_run_controls(true);
}

void Tmaincalc::animatebuttonClick() {
    focus_dummyedit();
    set_run_controls(false);
    const RunEnd end = debug_animate(m, [this] {
        refresh_registers();
        show_pc();
        refresh_memdump();
        refresh_stackdump();
    });
    if (end == RunEnd::quit) return;
    set_run_controls(true);
}

void Tmaincalc::breakbuttonClick() {
    set_run_controls(true);
    debug_break(m);
    focus_dummyedit();
}

void Tmaincalc::resetbuttonClick() {
    set_run_controls(true);
    focus_dummyedit();
    debug_reset(m);
    ScrollBar1->setValue(0);
    paint_lcd();
    setWindowTitle(m.map.caption);
    refresh_registers();
    refresh_memdump();
    refresh_stackdump();
    refresh_dislist();
    dislist->setCurrentRow(0);
}

void Tmaincalc::trapbuttonClick() {
    if (inputbox->ask(kTrapAddressPrompt, qs(trap_preset(m.ws))))
        set_trap_address(m.ws, answer_text(inputbox->answer1->text()));
    focus_dummyedit();
}

// ---------------------------------------------------------------- disassembly

void Tmaincalc::disatbuttonClick() {
    if (inputbox->ask(kDisassembleAtPrompt, qs(disassemble_at_preset(m.ws)))) {
        disassemble_at(m.ws, answer_text(inputbox->answer1->text()));
        refresh_dislist();
    }
    focus_dummyedit();
}

void Tmaincalc::dislistDblClick() {
    const int line = dislist->currentRow();
    if (line < 0 || line >= kDisLines) return;
    toggle_breakpoint(m.ws, line);
    refresh_dislist();
    dislist->setCurrentRow(line);
}

void Tmaincalc::UpDown1Click(int position) {
    scroll_dislist(m.ws, position - updown_position_);
    refresh_dislist();
    updown_position_ = position;
}

// ---------------------------------------------------------------- memory

void Tmaincalc::dumpatbuttonClick() {
    if (inputbox->ask(kDumpAtPrompt, qs(dump_at_preset(m.ws)))) {
        const int32_t position = dump_at(m.ws, answer_text(inputbox->answer1->text()));
        refresh_memdump();
        ScrollBar1->setValue(position);  // a changed position rounds the dump down
    }
    focus_dummyedit();
}

void Tmaincalc::set_memory_dialog() {
    const int line = memdumplist->selectedItems().isEmpty() ? -1 : memdumplist->currentRow();
    const SetMemoryPresets presets = set_memory_presets(m, line);
    if (dualinbox->ask(kSetMemAddressPrompt, qs(presets.address), kSetMemValuePrompt, qs(presets.value))) {
        set_memory(m, answer_text(dualinbox->answer1->text()), answer_text(dualinbox->answer2->text()));
        refresh_memdump();
        refresh_stackdump();
        refresh_dislist();
    }
    m.lcd_redraw();
    lcd_present();
}

void Tmaincalc::setmembuttonClick() {
    set_memory_dialog();
    focus_dummyedit();
}

void Tmaincalc::memdumplistKeyPress(int key) {
    if (key == 13) set_memory_dialog();
}

// ---------------------------------------------------------------- ports and search

void Tmaincalc::inportbuttonClick() {
    if (inputbox->ask(kInportPrompt, QString()))
        show_message(kInportTitle, inport(m, answer_text(inputbox->answer1->text())).c_str());
    focus_dummyedit();
}

void Tmaincalc::outportbuttonClick() {
    if (dualinbox->ask(kOutportPrompt, QString(), kOutportValuePrompt, QString())) {
        outport(m, answer_text(dualinbox->answer1->text()), answer_text(dualinbox->answer2->text()));
        refresh_memdump();
        refresh_stackdump();
        refresh_dislist();
    }
    focus_dummyedit();
}

void Tmaincalc::searchbuttonClick() { searchform->open_for(m); }

void Tsearchform::searchnowbuttonClick() {
    resultsmemo->clear();
    if (!machine) return;
    const auto text = [](QLineEdit* e) { return e->text().toLatin1().toStdString(); };
    const std::vector<std::string> lines =
        search_memory(machine->img(), machine->ws.hexentry, text(searchforbox), text(startaddrbox),
                      text(endaddrbox), z80spacebutton->isChecked() ? SearchSpace::z80 : SearchSpace::virtual_space);
    QStringList shown;
    for (const std::string& l : lines) shown << QString::fromStdString(l);
    resultsmemo->setPlainText(shown.join('\n'));
}

}  // namespace zantrel::ui
