// Where a row's popup menu opens when the keyboard asks for it.
#pragma once

namespace korvel {

struct PopupPlacement {
    int x = 0;
    int y = 0;
    bool rightAligned = false; // x is the menu's right edge rather than its left edge
};

// Under the row, at the left edge of the Value column. When that lies within 10 pixels of the list's
// right edge (or beyond it), the menu's right edge sits at the list's right edge instead. All in the
// list's client coordinates.
PopupPlacement keyboardPopupPlacement(int rowLeft, int parameterColumnWidth, int rowBottom, int clientWidth);

} // namespace korvel
