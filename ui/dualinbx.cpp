#include "ui/dualinbx.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialog_frame.h"

namespace zantrel::ui {

namespace {

QLabel* make_prompt(QWidget* parent, const char* name, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(16, y, 265, 40);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    return l;
}

QLineEdit* make_answer(QWidget* parent, const char* name, int y) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(16, y, 265, 21);
    return e;
}

}  // namespace

Tdualinbox::Tdualinbox(QWidget* parent) : QDialog(parent) {
    setObjectName("Tdualinbox");
    make_fixed_dialog(this, 384, 179, "Dialog");
    Bevel1 = make_bevel(this, 8, 8, 281, 161);
    prompt1 = make_prompt(this, "prompt1", 16);
    answer1 = make_answer(this, "answer1", 64);
    prompt2 = make_prompt(this, "prompt2", 96);
    prompt2->setFixedHeight(44);
    answer2 = make_answer(this, "answer2", 144);
    prompt1->raise();
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(300, 8, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(300, 38, 75, 25);
    setTabOrder(answer1, answer2);
    setTabOrder(answer2, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

bool Tdualinbox::ask(const QString& q1, const QString& p1, const QString& q2, const QString& p2) {
    prompt1->setText(q1);
    answer1->setText(p1);
    prompt2->setText(q2);
    answer2->setText(p2);
    exec();
    return cancelled == 0;
}

void Tdualinbox::FormActivate() {
    cancelled = 0;
    answer2->selectAll();
    answer1->selectAll();
    answer1->setFocus();
}

void Tdualinbox::CancelBtnClick() { reject(); }

void Tdualinbox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void Tdualinbox::reject() {
    cancelled = 1;
    QDialog::reject();
}

}  // namespace zantrel::ui
