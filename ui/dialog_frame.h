// What the small modal dialogs share: a fixed client size, the caption font,
// and a sunken frame (`Bevel1`).
#pragma once
#include <QDialog>

class QFrame;

namespace zantrel::ui {

void make_fixed_dialog(QDialog* d, int width, int height, const QString& caption);
QFrame* make_bevel(QWidget* parent, int x, int y, int w, int h);

}  // namespace zantrel::ui
