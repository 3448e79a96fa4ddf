// The "Disassembly" group of the debug face: the listing with the line of the
// program counter selected, and the arrows that scroll it. A double click
// sets or clears the breakpoint on a line.
#pragma once
#include <QGroupBox>

#include "debugger/dislist.h"

class QListWidget;

namespace zantrel {
class Machine;
}

namespace zantrel::ui {

class UpDown;

class DisassemblyView : public QGroupBox {
public:
    DisassemblyView(Machine& m, QWidget* parent);

    // Disassembles again from the listing's first address.
    void refresh();
    // Selects the line of the program counter, moving the listing when it is
    // not on it.
    void showPc();
    void selectLine(int line);
    // No line selected, as while the processor runs.
    void clearSelection();

private:
    void toggleBreakpoint();
    void scroll(int position);
    void showListing();

    Machine& m_;
    DisListing listing_{};
    QListWidget* list_;
    UpDown* arrows_;
    int arrowsPosition_ = 0;
};

}  // namespace zantrel::ui
