// The views of the debug face: registers, disassembly, memory and stack.
#include <QListWidget>
#include <QScrollBar>

#include "core/machine.h"
#include "debugger/register_panel.h"
#include "debugger/views.h"
#include "ui/flag_panel.h"
#include "ui/maincalc.h"
#include "ui/register_box.h"

namespace zantrel::ui {

namespace {

// Replaces an item's text only when it changed, so that the views cost
// nothing to refresh when nothing moved.
void set_line(QListWidget* list, int row, const QString& text) {
    QListWidgetItem* item = list->item(row);
    if (item->text() != text) item->setText(text);
}

}  // namespace

RegisterEdit* Tmaincalc::regbox(const char* name) const {
    for (int k = 0; k < kRegisterCount; ++k)
        if (qstrcmp(kRegBoxes[size_t(k)].name, name) == 0) return regboxes[size_t(k)];
    return nullptr;
}

void Tmaincalc::refresh_registers() {
    const RegisterPanel panel = register_panel(m.regs());
    for (int k = 0; k < kRegisterCount; ++k) {
        const QString text = QString::fromLatin1(panel.text[size_t(k)].data());
        if (regboxes[size_t(k)]->text() != text) regboxes[size_t(k)]->setText(text);
    }
    flags->show_flags(panel.lit);
}

void Tmaincalc::regboxKeyPress(int index) {
    enter_register(m.regs(), RegBox(index), answer_text(regboxes[size_t(index)]->text()), m.ws.hexentry);
    refresh_registers();
    refresh_stackdump();
}

void Tmaincalc::aregboxExit() {
    // A value not confirmed with Enter is dropped.
    refresh_registers();
    refresh_stackdump();
}

void Tmaincalc::show_dislist() {
    for (int i = 0; i < kDisLines; ++i) set_line(dislist, i, QString::fromLatin1(listing_[size_t(i)].data()));
}

void Tmaincalc::refresh_dislist() {
    ::zantrel::refresh_dislist(m, listing_);
    show_dislist();
}

void Tmaincalc::show_pc() {
    const ShownPc shown = ::zantrel::show_pc(m, listing_);
    if (shown.rebuilt) show_dislist();
    dislist->setCurrentRow(shown.line);
}

void Tmaincalc::refresh_memdump() {
    const DumpLines lines = memdump_lines(m);
    for (int i = 0; i < kDumpLines; ++i) set_line(memdumplist, i, QString::fromLatin1(lines[size_t(i)].data()));
}

void Tmaincalc::refresh_stackdump() { set_line(stackdumplist, 0, QString::fromLatin1(stackdump_line(m).data())); }

void Tmaincalc::set_scroll_max() { ScrollBar1->setMaximum(dump_scroll_max(m.ws)); }

void Tmaincalc::ScrollBar1Change(int position) {
    scroll_memdump(m.ws, position);
    refresh_memdump();
}

std::string Tmaincalc::answer_text(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace zantrel::ui
