// The about box (`TAboutBox`, caption "About"), which is also the help: its
// memo shows the help file ZANTREL.TXT that lies next to the program.
#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zantrel::ui {

inline constexpr qint64 kHelpTextLimit = 65536;

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Notice;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;

    // The help file; by default ZANTREL.TXT in the program's folder.
    QString help_path;

    void FormActivate();  // loads the help text into the memo
    void FormClose();     // empties the memo

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
};

}  // namespace zantrel::ui
