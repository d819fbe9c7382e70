/*
 * Turns the item's PopupMenuState into a QMenu and runs it. buildSettingsMenu names the menu after
 * the core's popup table entry for the item's menu index, then adds a separator or action per
 * entry while skipping removed ones. runSettingsMenu executes the menu modally and maps the chosen
 * action back to its command id.
 */
#include "settings/SettingsMenu.h"

#include "app/Translation.h"
#include "settings/MenuTables.h"
#include "settings/PopupMenuState.h"
#include "settings/SettingItem.h"

#include <QMenu>

namespace korvel::gui {

std::unique_ptr<QMenu> buildSettingsMenu(const SettingItem& item, QWidget* parent) {
    const PopupMenuState popup = PopupMenuState::forItem(item);
    auto menu = std::make_unique<QMenu>(parent);
    menu->setObjectName(QString::fromLatin1(settingsMenuPopup(item.menuIndex()).name));
    for (const PopupMenuState::Entry& entry : popup.entries()) {
        if (entry.removed)
            continue;
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(coreText(entry.text));
        action->setData(entry.commandId);
        // An entry is checkable only while checked, so unchecked entries show no check indicator
        // at all.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        // Greyed entries stay visible but cannot be chosen.
        action->setEnabled(!entry.greyed);
    }
    return menu;
}

int runSettingsMenu(const SettingItem& item, QWidget* parent, QPoint pos, bool rightAligned) {
    const auto menu = buildSettingsMenu(item, parent);
    // Shifts left by the menu's width hint: with pos.x 500 and width 180 the menu opens at x 320,
    // so its right edge lands on 500.
    if (rightAligned)
        pos.rx() -= menu->sizeHint().width();
    const QAction* chosen = menu->exec(pos);
    // exec returns null when the menu is dismissed. The menu itself is deleted when the unique_ptr
    // leaves scope.
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace korvel::gui
