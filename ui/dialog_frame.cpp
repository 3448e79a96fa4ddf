#include "ui/dialog_frame.h"

#include <QFrame>

#include "ui/fonts.h"

namespace zantrel::ui {

void make_fixed_dialog(QDialog* d, int width, int height, const QString& caption) {
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d->setFixedSize(width, height);
    d->setWindowTitle(caption);
    d->setFont(caption_font());
}

QFrame* make_bevel(QWidget* parent, int x, int y, int w, int h) {
    auto* f = new QFrame(parent);
    f->setObjectName("Bevel1");
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(x, y, w, h);
    return f;
}

}  // namespace zantrel::ui
