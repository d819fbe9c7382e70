// The program's per-user settings: QSettings("Brennic", "Korvel Manager"), one group per section
// (a section "A\B" is the group "A/B").
#pragma once

#include <QSettings>
#include <QString>

namespace korvel::gui {

inline constexpr char SETTINGS_ORGANIZATION[] = "Brennic";
inline constexpr char SETTINGS_APPLICATION[] = "Korvel Manager";

// The settings store opened on one section.
class SettingsSection {
public:
    explicit SettingsSection(const QString& section);
    QSettings* operator->() { return &settings_; }
    QSettings& operator*() { return settings_; }

private:
    QSettings settings_;
};

} // namespace korvel::gui
