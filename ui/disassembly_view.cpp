#include "ui/disassembly_view.h"

#include <QListWidget>

#include "core/machine.h"
#include "debugger/symbols.h"
#include "debugger/views.h"
#include "ui/list_box.h"
#include "ui/place.h"
#include "ui/updown.h"

namespace zantrel::ui {

DisassemblyView::DisassemblyView(Machine& m, QWidget* parent) : QGroupBox("Disassembly", parent), m_(m) {
    setObjectName("GroupBox1");
    setGeometry(280, 8, 262, 268);
    list_ = make_list(this, "dislist", 8, 18, 228, 17, 14);
    list_->setToolTip(kDislistHint);
    arrows_ = place(new UpDown(-2, 2, this), "UpDown1", 238, 18, 16, 242);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { toggleBreakpoint(); });
    connect(arrows_, &UpDown::moved, this, &DisassemblyView::scroll);
}

void DisassemblyView::showListing() {
    const bool named = symbols_ && !symbols_->empty();
    for (int i = 0; i < kDisLines; ++i) {
        if (!named) {
            set_line(list_, i, QString::fromLatin1(listing_[size_t(i)].data()));
            continue;
        }
        const DisText t = dislist_text(m_, uint16_t(m_.ws.dislines[i]), symbols_);
        std::string text = t.line;
        if (!t.label.empty()) text += "   <" + t.label + ">";
        set_line(list_, i, QString::fromStdString(text));
    }
}

void DisassemblyView::refresh() {
    refresh_dislist(m_, listing_);
    showListing();
}

void DisassemblyView::showPc() {
    const ShownPc shown = show_pc(m_, listing_);
    if (shown.rebuilt) showListing();
    list_->setCurrentRow(shown.line);
}

void DisassemblyView::selectLine(int line) { list_->setCurrentRow(line); }

void DisassemblyView::clearSelection() {
    list_->clearSelection();
    list_->setCurrentRow(-1);
}

std::optional<uint16_t> DisassemblyView::selectedAddress() const {
    const int line = list_->currentRow();
    if (line < 0 || line >= kDisLines || list_->selectedItems().isEmpty()) return std::nullopt;
    return uint16_t(m_.ws.dislines[line]);
}

void DisassemblyView::setContextActions(const QList<QAction*>& actions) {
    list_->addActions(actions);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void DisassemblyView::toggleBreakpoint() {
    const int line = list_->currentRow();
    if (line < 0 || line >= kDisLines) return;
    toggle_breakpoint(m_.ws, line);
    refresh();
    list_->setCurrentRow(line);
}

void DisassemblyView::scroll(int position) {
    // The arrows wrap around; only the step between two positions counts.
    scroll_dislist(m_.ws, position - arrowsPosition_);
    refresh();
    arrowsPosition_ = position;
}

}  // namespace zantrel::ui
