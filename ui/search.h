// The memory search window (`Tsearchform`, caption "Search"): finds every
// place where a byte sequence occurs, in the Z80 or the virtual address
// space. It stays in front and does not block the main window.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zantrel {
class Machine;
}

namespace zantrel::ui {

class Tsearchform : public QDialog {
public:
    explicit Tsearchform(QWidget* parent = nullptr);

    QLabel* searchforlabel;
    QLineEdit* searchforbox;
    QLabel* startaddrlabel;
    QLineEdit* startaddrbox;
    QLabel* endaddrlabel;
    QLineEdit* endaddrbox;
    QRadioButton* z80spacebutton;
    QRadioButton* virtualspacebutton;
    QLabel* resultslabel;
    QPlainTextEdit* resultsmemo;
    QPushButton* searchnowbutton;
    QPushButton* closebutton;

    // The machine whose memory is searched (and whose hexentry is used);
    // given at every opening.
    Machine* machine = nullptr;

    void open_for(Machine& m);
    void searchnowbuttonClick();
    void closebuttonClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

}  // namespace zantrel::ui
