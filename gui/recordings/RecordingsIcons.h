// The pictures of the recordings toolbar: the program's own for the two list styles, the desktop
// style's for refresh, up and delete.
#pragma once

#include <QIcon>

class QStyle;

namespace korvel::gui {

QIcon recordingsCommandIcon(int commandId, const QStyle* style);

} // namespace korvel::gui
