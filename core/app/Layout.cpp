/*
 * Scales a control's captured rectangle by its window's growth, in whole-percent integer
 * arithmetic.
 */
#include "app/Layout.h"

#include <algorithm>

namespace korvel {

Rect anchoredRect(const AnchorShares& shares, const Rect& initial, int dx, int dy) {
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    // Adding 50 before dividing by 100 rounds to nearest: dx 3 at 50% moves 2.
    const int roundX = shares.moveX <= 0 ? 50 : 0;
    const int roundY = shares.moveY <= 0 ? 50 : 0;
    return {
        (dx * shares.moveX + 50) / 100 + initial.x,
        (dy * shares.moveY + 50) / 100 + initial.y,
        (dx * shares.growX + roundX) / 100 + initial.width,
        (dy * shares.growY + roundY) / 100 + initial.height,
    };
}

} // namespace korvel
