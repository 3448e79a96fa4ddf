// The two-line input dialog (`Tdualinbox`, caption "Dialog"): two questions
// and their answers, with a `cancelled` of its own.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace zantrel::ui {

class Tdualinbox : public QDialog {
public:
    explicit Tdualinbox(QWidget* parent = nullptr);

    // Sets both questions and presets, shows the dialog modally and returns
    // true unless it was cancelled.
    bool ask(const QString& question1, const QString& preset1, const QString& question2, const QString& preset2);

    QFrame* Bevel1;
    QLabel* prompt1;
    QLineEdit* answer1;
    QLabel* prompt2;
    QLineEdit* answer2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    int32_t cancelled = 0;

    void FormActivate();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
};

}  // namespace zantrel::ui
