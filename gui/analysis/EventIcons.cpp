/*
 * Maps an icon index to an SVG in the resources. Index 2 loads ":/icons/event-clock.svg", while -1
 * or 8 load event-unknown.svg.
 */
#include "analysis/EventIcons.h"

namespace korvel::gui {

QIcon eventIcon(int index) {
    static const char* const names[EVENT_ICON_COUNT] = {"unknown", "start",   "clock",  "play",
                                                        "stop",    "setting", "delete", "record"};
    const char* name = names[index >= 0 && index < EVENT_ICON_COUNT ? index : 0];
    return QIcon(QStringLiteral(":/icons/event-%1.svg").arg(QLatin1String(name)));
}

} // namespace korvel::gui
