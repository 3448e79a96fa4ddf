// One register of the "Re&gisters" group: a lowered caption panel and, in a
// lowered panel beside it, a borderless white edit box (`aregbox`, ...).
// Enter confirms the typed value; leaving the box without Enter discards it.
#pragma once
#include <QLineEdit>
#include <functional>

class QLabel;

namespace zantrel::ui {

class RegisterEdit : public QLineEdit {
public:
    explicit RegisterEdit(QWidget* parent) : QLineEdit(parent) {}
    std::function<void()> on_enter;  // the box's KeyPress handler on Enter
    std::function<void()> on_exit;   // the shared OnExit handler

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class RegisterBox : public QWidget {
public:
    // `name` is the edit box's object name (e.g. "aregbox").
    RegisterBox(const QString& caption, const QString& name, int caption_width, int box_width, QWidget* parent);
    RegisterEdit* edit() const { return edit_; }

private:
    QLabel* caption_;
    RegisterEdit* edit_;
};

}  // namespace zantrel::ui
