#include "ui/vkey.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

#include "devices/keys.h"
#include "ui/fonts.h"
#include "ui/key_sink.h"
#include "ui/vkey_layout.h"

namespace zantrel::ui {

KeypadButton::KeypadButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

void KeypadButton::mousePressEvent(QMouseEvent* e) {
    if (!held_ && on_down) on_down();
    held_ = true;
    setDown(true);
    e->accept();
}

void KeypadButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool was_held = held_;
    held_ = false;
    setDown(false);
    e->accept();
    if (was_held && on_up) on_up();
    if (on_click) on_click();
}

Tvkeypad::Tvkeypad(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Tvkeypad");
    setWindowTitle("Virtual Keypad");
    setFixedSize(250, 328);
    setFont(fixed_font(11, true));

    dummyinbox = new KeySink(this);
    dummyinbox->setObjectName("dummyinbox");
    dummyinbox->setText("dummyinbox");
    dummyinbox->setGeometry(272, 0, 60, 20);  // outside the client area: never seen
    dummyinbox->on_key_down = [this](int vk, Qt::KeyboardModifiers) { dummyinboxKeyDown(vk); };
    dummyinbox->on_key_up = [this](int vk, Qt::KeyboardModifiers) { dummyinboxKeyUp(vk); };

    buttons.assign(51, nullptr);
    labels.assign(51, nullptr);
    for (const KeypadKey& k : kKeypadKeys) {
        auto* b = new KeypadButton(k.caption, this);
        b->setObjectName(QString("Button%1").arg(k.button));
        b->setGeometry(k.x, k.y, k.w, k.h);
        if (k.vk != 0) {
            const int vk = k.vk;
            b->on_down = [this, vk] { keypad_press(vk); };
            b->on_up = [this, vk] { keypad_release(vk); };
        }
        b->on_click = [this] { Button30Click(); };
        buttons[size_t(k.button)] = b;

        if (k.label_number == 0) continue;
        auto* l = new QLabel(k.label, this);
        l->setObjectName(QString("Label%1").arg(k.label_number));
        l->setAlignment(Qt::AlignCenter);
        const QString text = k.label;
        const int x = text == "SQRTX K" ? 0 : k.x;
        const int w = text == "SQRTX K" ? 57 : text == "M2" ? 49 : 41;
        l->setGeometry(x, k.y - 16, w, 17);
        labels[size_t(k.label_number)] = l;
    }
    dummyinbox->setFocus();
}

void Tvkeypad::attach(int32_t* keymatrix, int32_t* fastkeys) {
    keymatrixptr = keymatrix;
    fastkeysptr = fastkeys;
}

void Tvkeypad::keypad_press(int vk) {
    if (!keymatrixptr || !fastkeysptr) return;
    if (vk == kVkShift) shiftdown = 1;
    if (shiftdown == 1) vk = keypad_shift_form(vk);
    press_code(*keymatrixptr, *fastkeysptr != 0, key_code(vk));
}

void Tvkeypad::keypad_release(int vk) {
    if (!keymatrixptr || !fastkeysptr) return;
    if (shiftdown == 1) vk = keypad_shift_form(vk);
    if (vk == kVkShift) shiftdown = 0;
    release_code(*keymatrixptr, *fastkeysptr != 0, key_code(vk));
}

void Tvkeypad::Button30Click() { dummyinbox->setFocus(); }

void Tvkeypad::dummyinboxKeyDown(int vk) {
    if (vk != kVkAlt) keypad_press(vk);
}

void Tvkeypad::dummyinboxKeyUp(int vk) {
    if (vk != kVkAlt) keypad_release(vk);
}

void Tvkeypad::FormActivate() {
    shiftdown = 0;
    dummyinbox->setFocus();
}

void Tvkeypad::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QWidget::changeEvent(e);
}

void Tvkeypad::closeEvent(QCloseEvent* e) {
    // The keypad lives as long as the program; closing only hides it.
    e->ignore();
    hide();
}

}  // namespace zantrel::ui
