#include "ui/options.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <climits>
#include <cstdlib>

#include "core/workspace.h"
#include "ui/dialog_frame.h"
#include "ui/place.h"

namespace zantrel::ui {

QColor color_from_bgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int32_t bgr_from_color(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

namespace {

QGroupBox* radio_pair(QWidget* parent, const char* name, const QString& title, int x, int y, int w, int h,
                      QRadioButton*& first, const char* first_name, const QString& first_text, QRadioButton*& second,
                      const char* second_name, const QString& second_text) {
    auto* g = place(new QGroupBox(title, parent), name, x, y, w, h);
    first = place(new QRadioButton(first_text, g), first_name, 8, 18, w - 16, 18);
    second = place(new QRadioButton(second_text, g), second_name, 8, 36, w - 16, 18);
    return g;
}

}  // namespace

Toptionsform::Toptionsform(QWidget* parent) : QDialog(parent) {
    setObjectName("Toptionsform");
    make_fixed_dialog(this, 427, 272, "Options");

    Label1 = place(new QLabel("&Wait states:", this), "Label1", 8, 8, 120, 14);
    wsbox = place(new QLineEdit(this), "wsbox", 8, 24, 89, 21);
    Label1->setBuddy(wsbox);
    largescrnbutton = place(new QCheckBox("&Large screen", this), "largescrnbutton", 8, 54, 200, 18);
    startrunbutton = place(new QCheckBox("&Start in run mode", this), "startrunbutton", 8, 72, 200, 18);
    forecolorbutton = place(new QPushButton("&Foreground color", this), "forecolorbutton", 8, 96, 121, 22);
    backcolorbutton = place(new QPushButton("&Background color", this), "backcolorbutton", 8, 120, 121, 22);
    GroupBox1 = radio_pair(this, "GroupBox1", "&Keyboard emulation mode", 8, 146, 201, 65, realkeymodebox,
                           "realkeymodebox", "Realistic (For games)", fastkeymodebox, "fastkeymodebox",
                           "Fast (For typing)");
    GroupBox2 = radio_pair(this, "GroupBox2", "Default &numeric entry", 224, 8, 193, 57, decimalbox, "decimalbox",
                           "Decimal", hexbox, "hexbox", "Hex");
    GroupBox3 = radio_pair(this, "GroupBox3", "&Dump/Mem set addressing system", 224, 72, 193, 57, z80addrbox,
                           "z80addrbox", "Z80", virtualaddrbox, "virtualaddrbox", "Virtual");
    alwaysontopbox = place(new QCheckBox("Enable memory tr&ap", this), "alwaysontopbox", 224, 134, 193, 18);
    usejoystickbox = place(new QCheckBox("F&rame skip", this), "usejoystickbox", 224, 152, 193, 18);
    Button1 = place(new QPushButton("&Ok", this), "Button1", 272, 240, 73, 25);
    Button2 = place(new QPushButton("&Cancel", this), "Button2", 352, 240, 73, 25);
    for (QPushButton* b : {forecolorbutton, backcolorbutton, Button2}) b->setAutoDefault(false);
    Button1->setDefault(true);

    QWidget* order[] = {wsbox,          largescrnbutton, startrunbutton, forecolorbutton, backcolorbutton,
                        realkeymodebox, fastkeymodebox,  decimalbox,     hexbox,          z80addrbox,
                        virtualaddrbox, alwaysontopbox,  usejoystickbox, Button1,         Button2};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    pick_color = [](int32_t initial, QWidget* owner) -> std::optional<int32_t> {
        const QColor c = QColorDialog::getColor(color_from_bgr(initial), owner, "Color");
        if (!c.isValid()) return std::nullopt;
        return bgr_from_color(c);
    };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(forecolorbutton, &QPushButton::clicked, this, [this] { forecolorbuttonClick(); });
    connect(backcolorbutton, &QPushButton::clicked, this, [this] { backcolorbuttonClick(); });
}

void Toptionsform::set_custom_colors(int32_t fgcolor, int32_t bgcolor) {
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog::setCustomColor(0, color_from_bgr(fgcolor));
    QColorDialog::setCustomColor(1, color_from_bgr(bgcolor));
}

void Toptionsform::show_settings(const Workspace& ws) {
    (ws.hexentry == 0 ? decimalbox : hexbox)->setChecked(true);
    (ws.virtualaddr == 0 ? z80addrbox : virtualaddrbox)->setChecked(true);
    alwaysontopbox->setChecked(ws.trapenabled == 1);
    usejoystickbox->setChecked(ws.frameskip == 2);
    (ws.fastkeys == 0 ? realkeymodebox : fastkeymodebox)->setChecked(true);
    startrunbutton->setChecked(ws.startrun == 1);
    wsbox->setText(QString::number(ws.waitstates));
    forecolor = ws.fgcolor;
    backcolor = ws.bgcolor;
    largescrnbutton->setChecked(ws.largescrn != 0);
}

int32_t Toptionsform::waitstates_value() const {
    // A wait state is an idle turn after each instruction: there are no
    // negative ones, and a count past the field's width saturates.
    const long long v = std::strtoll(wsbox->text().toLatin1().constData(), nullptr, 10);
    if (v < 0) return 0;
    if (v > INT32_MAX) return INT32_MAX;
    return int32_t(v);
}

void Toptionsform::Button1Click() {
    cancelled = 0;
    accept();
}

void Toptionsform::Button2Click() { reject(); }

void Toptionsform::reject() {
    cancelled = 1;
    QDialog::reject();
}

void Toptionsform::FormActivate() {
    wsbox->setFocus();
    wsbox->selectAll();
}

void Toptionsform::forecolorbuttonClick() {
    if (auto c = pick_color(forecolor, this)) forecolor = *c;
}

void Toptionsform::backcolorbuttonClick() {
    if (auto c = pick_color(backcolor, this)) backcolor = *c;
}

void Toptionsform::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void Toptionsform::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace zantrel::ui
