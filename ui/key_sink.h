// The hidden edit box that holds the keyboard focus for the calculator keys
// (`dummyedit` of the main window, `dummyinbox` of the keypad). It turns key
// events into virtual-key downs and ups and never changes its own text.
#pragma once
#include <QLineEdit>
#include <functional>

namespace zantrel::ui {

class KeySink : public QLineEdit {
public:
    using Handler = std::function<void(int vk, Qt::KeyboardModifiers modifiers)>;

    explicit KeySink(QWidget* parent = nullptr);

    Handler on_key_down;
    Handler on_key_up;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};

}  // namespace zantrel::ui
