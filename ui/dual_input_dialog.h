// The two-line input dialog, captioned "Dialog": two questions and their
// answers, with a `cancelled` of its own.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;

namespace zantrel::ui {

class DualInputDialog : public QDialog {
public:
    explicit DualInputDialog(QWidget* parent = nullptr);

    // Sets both questions and presets, shows the dialog modally and returns
    // true unless it was cancelled.
    bool ask(const QString& question1, const QString& preset1, const QString& question2, const QString& preset2);
    QString answer1() const;
    QString answer2() const;
    int32_t cancelled() const { return cancelled_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    QLabel* question1_;
    QLineEdit* answer1_;
    QLabel* question2_;
    QLineEdit* answer2_;
    int32_t cancelled_ = 0;
};

}  // namespace zantrel::ui
