#include "ui/keypad_placement.h"

#include <algorithm>

namespace zantrel::ui {

QPoint keypad_position(const QRect& screen, const QSize& keypad, const std::optional<QRect>& run_face) {
    const QRect centred(QPoint(screen.left() + (screen.width() - keypad.width()) / 2,
                               screen.top() + (screen.height() - keypad.height()) / 2),
                        keypad);
    if (!run_face || !centred.intersects(*run_face)) return centred.topLeft();
    // Right of the run face when it fits on the screen, else left of it,
    // else on the side with more room; vertically as centred, kept on screen.
    const int right = run_face->right() + 1;
    const int left = run_face->left() - keypad.width();
    int x;
    if (right + keypad.width() <= screen.right() + 1) x = right;
    else if (left >= screen.left()) x = left;
    else x = (screen.right() - run_face->right() >= run_face->left() - screen.left()) ? right : left;
    const int y = std::clamp(centred.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - keypad.height()));
    return {x, y};
}

}  // namespace zantrel::ui
