// The one-line input dialog, captioned "Dialog": a question and its answer,
// preset by the caller and read back unless the dialog was cancelled.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;

namespace zantrel::ui {

class InputDialog : public QDialog {
public:
    explicit InputDialog(QWidget* parent = nullptr);

    // Sets the question and the preset answer, shows the dialog modally and
    // returns true unless it was cancelled.
    bool ask(const QString& question, const QString& preset);
    QString answer() const;
    // 1 after Cancel, Escape or the close box: the answer must be left alone.
    int32_t cancelled() const { return cancelled_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    QLabel* question_;
    QLineEdit* answer_;
    int32_t cancelled_ = 0;
};

}  // namespace zantrel::ui
