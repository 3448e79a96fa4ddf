// The one-line input dialog (`Tinputbox`, caption "Dialog"). The caller sets
// `prompt` and the preset `answer1`, shows it with exec(), and then reads
// `cancelled`: 1 means the answer must be left alone.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace zantrel::ui {

class Tinputbox : public QDialog {
public:
    explicit Tinputbox(QWidget* parent = nullptr);

    // Sets the question and the preset answer, shows the dialog modally and
    // returns true unless it was cancelled.
    bool ask(const QString& question, const QString& preset);

    QFrame* Bevel1;
    QLabel* prompt;
    QLineEdit* answer1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    int32_t cancelled = 0;

    void FormActivate();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    // Escape and the close box cancel, like the Cancel button.
    void reject() override;
};

}  // namespace zantrel::ui
