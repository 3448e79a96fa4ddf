#include "ui/search.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/machine.h"
#include "debugger/search.h"
#include "ui/dialog_frame.h"
#include "ui/fonts.h"
#include "ui/place.h"

namespace zantrel::ui {

Tsearchform::Tsearchform(QWidget* parent) : QDialog(parent) {
    setObjectName("Tsearchform");
    make_fixed_dialog(this, 361, 297, kSearchCaption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    searchforlabel = place(new QLabel("Search &for:", this), "searchforlabel", 8, 8, 200, 14);
    searchforbox = place(new QLineEdit(this), "searchforbox", 8, 24, 345, 21);
    searchforlabel->setBuddy(searchforbox);
    searchforbox->setToolTip(kSearchForHint);
    startaddrlabel = place(new QLabel("S&tart address:", this), "startaddrlabel", 8, 52, 120, 14);
    startaddrbox = place(new QLineEdit(this), "startaddrbox", 8, 68, 120, 21);
    startaddrlabel->setBuddy(startaddrbox);
    endaddrlabel = place(new QLabel("&End address:", this), "endaddrlabel", 144, 52, 120, 14);
    endaddrbox = place(new QLineEdit(this), "endaddrbox", 144, 68, 120, 21);
    endaddrlabel->setBuddy(endaddrbox);
    z80spacebutton =
        place(new QRadioButton("Search &Z80 address space ($0000-$FFFF)", this), "z80spacebutton", 8, 96, 345, 18);
    virtualspacebutton = place(new QRadioButton("Search &virtual address space ($00000-$5FFFF)", this),
                               "virtualspacebutton", 8, 114, 345, 18);
    z80spacebutton->setChecked(true);
    resultslabel = place(new QLabel("&Results:", this), "resultslabel", 8, 138, 120, 14);
    resultsmemo = place(new QPlainTextEdit(this), "resultsmemo", 8, 154, 257, 135);
    resultslabel->setBuddy(resultsmemo);
    resultsmemo->setReadOnly(true);
    resultsmemo->setFont(fixed_font(11));
    resultsmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultsmemo->setPlainText(kNotFound);
    searchnowbutton = place(new QPushButton("&Search now", this), "searchnowbutton", 276, 154, 77, 25);
    closebutton = place(new QPushButton("&Close", this), "closebutton", 276, 186, 77, 25);
    searchnowbutton->setDefault(true);
    connect(searchnowbutton, &QPushButton::clicked, this, [this] { searchnowbuttonClick(); });
    connect(closebutton, &QPushButton::clicked, this, [this] { closebuttonClick(); });
}

void Tsearchform::open_for(Machine& m) {
    machine = &m;
    show();
    raise();
    activateWindow();
}

void Tsearchform::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    searchforbox->setFocus();
}

void Tsearchform::closebuttonClick() { hide(); }

void Tsearchform::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        hide();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace zantrel::ui
