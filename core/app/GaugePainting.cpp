/*
 * Integer arithmetic for the gauge's split column and its per-row shading.
 */
#include "app/GaugePainting.h"

namespace korvel {

int gaugeSplit(int position, int minimum, int maximum, int width) {
    if (maximum <= minimum)
        return 1;
    return static_cast<int>(static_cast<long long>(position - minimum) * (width - 2) / (maximum - minimum) +
                            1);
}

int shadedChannel(int channel, int y, int rows) {
    if (rows <= 0)
        return channel;
    // With rows 9: y 3 gives k 27, full brightness; y 9 gives 9, a third.
    const int k = 3 * y <= rows ? 3 * y + 2 * rows : 4 * rows - 3 * y;
    return channel * k / (3 * rows);
}

} // namespace korvel
