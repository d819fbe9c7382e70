// A row's popup menu, built from the core's menu table and marked by the item: checked entries,
// greyed ones, and entries the recorder does not offer left out.
#pragma once

#include <QPoint>
#include <memory>

class QMenu;
class QWidget;

namespace korvel {
class SettingItem;
}

namespace korvel::gui {

// Each entry's action carries its command id as data.
std::unique_ptr<QMenu> buildSettingsMenu(const SettingItem& item, QWidget* parent);

// Shows the menu at pos (global; its right edge there when rightAligned) and returns the chosen
// command id, or 0 when nothing was chosen.
int runSettingsMenu(const SettingItem& item, QWidget* parent, QPoint pos, bool rightAligned);

} // namespace korvel::gui
