#include "ui/input_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/dialog_frame.h"

namespace zantrel::ui {

InputDialog::InputDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("Tinputbox");
    make_fixed_dialog(this, 384, 179, "Dialog");
    make_bevel(this, 8, 8, 281, 161);
    question_ = make_prompt(this, "prompt", 16, 36);
    answer_ = make_answer(this, "answer1", 56);
    add_ok_cancel(this, answer_);
}

bool InputDialog::ask(const QString& question, const QString& preset) {
    question_->setText(question);
    answer_->setText(preset);
    exec();
    return cancelled_ == 0;
}

QString InputDialog::answer() const { return answer_->text(); }

void InputDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    answer_->setFocus();
    answer_->selectAll();
    cancelled_ = 0;
}

void InputDialog::reject() {
    cancelled_ = 1;
    QDialog::reject();
}

}  // namespace zantrel::ui
