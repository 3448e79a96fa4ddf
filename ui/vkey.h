// The virtual keypad (`Tvkeypad`, caption "Virtual Keypad"): a floating
// window with one button per calculator key. Holding a button with any mouse
// button holds the key; the PC keyboard acts through the window too, with the
// keypad's own Shift forms.
#pragma once
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace zantrel::ui {

class KeySink;

// A keypad button: any mouse button presses and releases; it never takes
// the focus.
class KeypadButton : public QPushButton {
public:
    KeypadButton(const QString& caption, QWidget* parent);
    std::function<void()> on_down;
    std::function<void()> on_up;
    std::function<void()> on_click;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool held_ = false;
};

class Tvkeypad : public QWidget {
public:
    explicit Tvkeypad(QWidget* parent = nullptr);

    // The key state and keyboard mode the keypad works on; set at every opening.
    int32_t* keymatrixptr = nullptr;
    int32_t* fastkeysptr = nullptr;
    int32_t shiftdown = 0;

    KeySink* dummyinbox;
    // ButtonN is buttons[N], LabelN is labels[N] (null where there is none).
    std::vector<KeypadButton*> buttons;
    std::vector<QLabel*> labels;

    void attach(int32_t* keymatrix, int32_t* fastkeys);
    void keypad_press(int vk);
    void keypad_release(int vk);

    void Button30Click();  // every click gives the focus back to dummyinbox
    void dummyinboxKeyDown(int vk);
    void dummyinboxKeyUp(int vk);
    void FormActivate();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace zantrel::ui
