/*
 * Each function loads one SVG from the :/icons/ resource folder by name; for example, "overview"
 * becomes :/icons/overview.svg. A new QIcon is built on every call.
 */
#include "app/Icons.h"

namespace korvel::gui {

namespace {
QIcon fromResource(const char* name) {
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}
} // namespace

QIcon applicationIcon() {
    return fromResource("recorder");
}
QIcon overviewIcon() {
    return fromResource("overview");
}
QIcon settingsIcon() {
    return fromResource("settings");
}
QIcon recordingsIcon() {
    return fromResource("recordings");
}
QIcon exitIcon() {
    return fromResource("exit");
}
QIcon chargingIcon() {
    return fromResource("charging");
}

} // namespace korvel::gui
