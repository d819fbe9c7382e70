#include "settings/MenuPlacement.h"

namespace korvel {

PopupPlacement keyboardPopupPlacement(int rowLeft, int parameterColumnWidth, int rowBottom, int clientWidth) {
    const int x = rowLeft + parameterColumnWidth;
    // E.g. client width 400: x 395 lies within 10 pixels of the edge, so the menu is right-aligned
    // at 400.
    if (x > clientWidth - 10)
        return {clientWidth, rowBottom, true};
    return {x, rowBottom, false};
}

} // namespace korvel
