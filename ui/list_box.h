// The fixed list boxes of the debug face: a given number of lines of a
// fixed font, exactly as tall as they are, that never scroll.
#pragma once

class QListWidget;
class QString;
class QWidget;

namespace zantrel::ui {

QListWidget* make_list(QWidget* parent, const char* name, int x, int y, int w, int lines, int item_height);
// Replaces a line's text only when it changed, so that a view costs nothing
// to refresh when nothing moved.
void set_line(QListWidget* list, int row, const QString& text);

}  // namespace zantrel::ui
