// The strip of eight event icons of the device log, indexed as EventIcon() of the core gives them.
#pragma once

#include <QIcon>

namespace korvel::gui {

inline constexpr int EVENT_ICON_COUNT = 8;

// The icon at index (0-7); an index outside the strip gets the unknown event's icon.
QIcon eventIcon(int index);

} // namespace korvel::gui
