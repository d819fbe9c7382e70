/*
 * Opens the per-user settings store under the program's organization and application names and
 * enters one section's group, with backslashes turned into slashes so "A\B" becomes the nested
 * group "A/B".
 */
#include "app/AppSettings.h"

namespace korvel::gui {

SettingsSection::SettingsSection(const QString& section)
    : settings_(QString::fromLatin1(SETTINGS_ORGANIZATION), QString::fromLatin1(SETTINGS_APPLICATION)) {
    settings_.beginGroup(QString(section).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace korvel::gui
