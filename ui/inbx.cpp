#include "ui/inbx.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialog_frame.h"

namespace zantrel::ui {

Tinputbox::Tinputbox(QWidget* parent) : QDialog(parent) {
    setObjectName("Tinputbox");
    make_fixed_dialog(this, 384, 179, "Dialog");
    Bevel1 = make_bevel(this, 8, 8, 281, 161);
    prompt = new QLabel(this);
    prompt->setObjectName("prompt");
    prompt->setGeometry(16, 16, 265, 36);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setWordWrap(true);
    answer1 = new QLineEdit(this);
    answer1->setObjectName("answer1");
    answer1->setGeometry(16, 56, 265, 21);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(300, 8, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(300, 38, 75, 25);
    setTabOrder(answer1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

bool Tinputbox::ask(const QString& question, const QString& preset) {
    prompt->setText(question);
    answer1->setText(preset);
    exec();
    return cancelled == 0;
}

void Tinputbox::FormActivate() {
    answer1->setFocus();
    answer1->selectAll();
    cancelled = 0;
}

void Tinputbox::CancelBtnClick() { reject(); }

void Tinputbox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void Tinputbox::reject() {
    cancelled = 1;
    QDialog::reject();
}

}  // namespace zantrel::ui
