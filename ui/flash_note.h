// A short line of text over the LCD that goes away by itself after a few
// seconds: where a screenshot or a recording went, without a box to close.
#pragma once
#include <QLabel>

class QTimer;

namespace zantrel::ui {

class FlashNote : public QLabel {
public:
    static constexpr int kShownMs = 4000;
    explicit FlashNote(QWidget* parent);
    // Shows `text` along the top of the parent for kShownMs.
    void flash(const QString& text);

private:
    QTimer* hideTimer_;
};

}  // namespace zantrel::ui
