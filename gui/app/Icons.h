// The program's own icons, drawn for it and kept in its resources.
#pragma once

#include <QIcon>

namespace korvel::gui {

QIcon applicationIcon();
QIcon overviewIcon();
QIcon settingsIcon();
QIcon recordingsIcon();
QIcon exitIcon();
QIcon chargingIcon();

} // namespace korvel::gui
