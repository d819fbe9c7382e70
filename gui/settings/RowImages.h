// The images of the settings list's rows: a document, or a document with a pencil for a setting
// with an editor, with a red cross or a blue tick over it after a validation pass.
#pragma once

#include "settings/RowMarks.h"

#include <QPixmap>

namespace korvel::gui {

inline constexpr int ROW_IMAGE_WIDTH = 26;
inline constexpr int ROW_IMAGE_HEIGHT = 14;

QPixmap rowPixmap(RowImage image, RowMark mark);

} // namespace korvel::gui
