// The resize layout's arithmetic: each anchored control moves and grows by fixed percentages of
// how much its window has grown since the layout was set up.
#pragma once

namespace korvel {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Percentages of the width and height growth by which a control's left and top edges move and
// its width and height grow: a list that fills the window is (0, 0, 100, 100), a button in the
// bottom right corner (100, 100, 0, 0).
struct AnchorShares {
    int moveX = 0;
    int moveY = 0;
    int growX = 0;
    int growY = 0;
};

// Where a control captured at `initial` goes when its window is dx wider and dy taller than when
// the layout was set up. A negative growth counts as 0: a window never lays out smaller than that.
// Each axis rounds its move to the nearest pixel and rounds its growth only when the control does
// not move, so that a control that both moves and grows does not end a pixel too far.
Rect anchoredRect(const AnchorShares& shares, const Rect& initial, int dx, int dy);

} // namespace korvel
