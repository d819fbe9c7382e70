// The two images of the Overview list's rows (16 x 14): a memory chip for the memory rows and an
// information sign for the recorder's serial number and firmware.
#pragma once

#include <QPixmap>

namespace korvel::gui {

inline constexpr int OVERVIEW_IMAGE_WIDTH = 16;
inline constexpr int OVERVIEW_IMAGE_HEIGHT = 14;

// image 0: memory, 1: information.
QPixmap overviewRowImage(int image);

} // namespace korvel::gui
