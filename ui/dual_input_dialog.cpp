#include "ui/dual_input_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/dialog_frame.h"

namespace zantrel::ui {

DualInputDialog::DualInputDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("Tdualinbox");
    make_fixed_dialog(this, 384, 179, "Dialog");
    make_bevel(this, 8, 8, 281, 161);
    question1_ = make_prompt(this, "prompt1", 16, 40);
    answer1_ = make_answer(this, "answer1", 64);
    question2_ = make_prompt(this, "prompt2", 96, 44);
    answer2_ = make_answer(this, "answer2", 144);
    question1_->raise();
    setTabOrder(answer1_, answer2_);
    add_ok_cancel(this, answer2_);
}

bool DualInputDialog::ask(const QString& q1, const QString& p1, const QString& q2, const QString& p2) {
    question1_->setText(q1);
    answer1_->setText(p1);
    question2_->setText(q2);
    answer2_->setText(p2);
    exec();
    return cancelled_ == 0;
}

QString DualInputDialog::answer1() const { return answer1_->text(); }
QString DualInputDialog::answer2() const { return answer2_->text(); }

void DualInputDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    cancelled_ = 0;
    answer2_->selectAll();
    answer1_->selectAll();
    answer1_->setFocus();
}

void DualInputDialog::reject() {
    cancelled_ = 1;
    QDialog::reject();
}

}  // namespace zantrel::ui
