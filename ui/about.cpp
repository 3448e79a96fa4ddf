#include "ui/about.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/dialog_frame.h"
#include "ui/fonts.h"

namespace zantrel::ui {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("TAboutBox");
    make_fixed_dialog(this, 454, 373, "About");
    help_path = QDir(QCoreApplication::applicationDirPath()).filePath("ZANTREL.TXT");

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(8, 8, 441, 321);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setGeometry(8, 8, 33, 33);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));

    ProductName = new QLabel("ZANTREL", Panel1);
    ProductName->setObjectName("ProductName");
    ProductName->move(56, 8);
    Version = new QLabel("Version .6", Panel1);
    Version->setObjectName("Version");
    Version->move(56, 24);
    Notice = new QLabel("TI-86 / TI-85 emulator with a Z80 debugger. Bring your own ROM.", Panel1);
    Notice->setObjectName("Notice");
    Notice->move(8, 46);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(8, 64, 425, 249);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(fixed_font(11));

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(199, 340, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::FormActivate() {
    QFile file(help_path);
    if (!file.open(QIODevice::ReadOnly)) {
        Memo1->setPlainText("ZANTREL.TXT not found");
        return;
    }
    const QByteArray bytes = file.read(kHelpTextLimit);
    QString text = QString::fromUtf8(bytes);
    text.replace("\r\n", "\n");
    Memo1->setPlainText(text);
}

void TAboutBox::FormClose() { Memo1->clear(); }

void TAboutBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
    OKButton->setFocus();
}

void TAboutBox::done(int result) {
    FormClose();
    QDialog::done(result);
}

}  // namespace zantrel::ui
