#include "ui/flash_note.h"

#include <QTimer>

namespace zantrel::ui {

FlashNote::FlashNote(QWidget* parent) : QLabel(parent) {
    setObjectName("flashNote");
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet("background: rgba(255, 255, 225, 230); color: black; border: 1px solid gray; padding: 2px;");
    hide();
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(kShownMs);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void FlashNote::flash(const QString& text) {
    setText(text);
    setToolTip(text);
    const int w = parentWidget()->width() - 8;
    setFixedWidth(w);
    setFixedHeight(heightForWidth(w));
    move(4, 4);
    show();
    raise();
    hideTimer_->start();
}

}  // namespace zantrel::ui
