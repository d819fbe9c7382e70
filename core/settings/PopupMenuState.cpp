/*
 * Records an item's popup as plain data. The entries are copied from the menu table, then the
 * item's prepareMenu marks them through the MenuModel interface. Lookups by text or by command id
 * skip separators.
 */
#include "settings/PopupMenuState.h"

#include "settings/MenuTables.h"
#include "settings/SettingItem.h"

namespace korvel {

PopupMenuState::PopupMenuState(int menuIndex) {
    for (const MenuEntry& e : settingsMenuPopup(menuIndex).entries)
        entries_.push_back({e.text ? e.text : "", e.commandId});
}

PopupMenuState PopupMenuState::forItem(const SettingItem& item) {
    PopupMenuState popup(item.menuIndex());
    item.prepareMenu(popup);
    return popup;
}

PopupMenuState::Entry* PopupMenuState::entry(int commandId) {
    // The first non-separator entry with the id wins; an unknown id yields nullptr, and the marks
    // below then do nothing.
    for (Entry& e : entries_)
        if (!e.isSeparator() && e.commandId == commandId)
            return &e;
    return nullptr;
}

// A removed entry takes no further marks.
void PopupMenuState::check(int commandId, bool checked) {
    if (Entry* e = entry(commandId); e && !e->removed)
        e->checked = checked;
}

void PopupMenuState::grey(int commandId, bool greyed) {
    if (Entry* e = entry(commandId); e && !e->removed)
        e->greyed = greyed;
}

void PopupMenuState::remove(int commandId) {
    if (Entry* e = entry(commandId))
        e->removed = true;
}

const PopupMenuState::Entry* PopupMenuState::find(const std::string& text) const {
    for (const Entry& e : entries_)
        if (!e.isSeparator() && e.text == text)
            return &e;
    return nullptr;
}

const PopupMenuState::Entry* PopupMenuState::findCommand(int commandId) const {
    for (const Entry& e : entries_)
        if (!e.isSeparator() && e.commandId == commandId)
            return &e;
    return nullptr;
}

} // namespace korvel
