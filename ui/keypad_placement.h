// Where the virtual keypad opens: centred on the screen, unless the run face
// (which stays on top) would cover part of it; then beside the run face, on
// the side with room for it, and within the screen.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace zantrel::ui {

// `screen` is the screen's free area, `keypad` the keypad's outer size and
// `run_face` the run face's outer rectangle while it is shown.
QPoint keypad_position(const QRect& screen, const QSize& keypad, const std::optional<QRect>& run_face);

}  // namespace zantrel::ui
