// A vertical up-down control (the arrows of the disassembly): two arrows that
// move a position between a minimum and a maximum, wrapping around. The
// upper arrow raises the position, the lower one lowers it.
#pragma once
#include <QWidget>
#include <functional>

class QToolButton;

namespace zantrel::ui {

class UpDown : public QWidget {
public:
    UpDown(int min, int max, QWidget* parent);

    int position() const { return position_; }
    void up();    // upper arrow
    void down();  // lower arrow
    std::function<void(int position)> on_click;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void move_to(int p);
    int min_, max_, position_ = 0;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace zantrel::ui
