// One popup of the settings menu with the marks an item's prepareMenu put on it.
#pragma once

#include "settings/MenuModel.h"

#include <string>
#include <vector>

namespace korvel {

class SettingItem;

class PopupMenuState final : public MenuModel {
public:
    struct Entry {
        std::string text; // empty for a separator
        int commandId = 0;
        bool checked = false;
        bool greyed = false;
        bool removed = false;
        bool isSeparator() const { return commandId == 0; }
        bool selectable() const { return !isSeparator() && !greyed && !removed; }
    };

    // The popup at menuIndex, with nothing marked.
    explicit PopupMenuState(int menuIndex);
    // The item's popup, prepared by the item.
    static PopupMenuState forItem(const SettingItem& item);

    void check(int commandId, bool checked) override;
    void grey(int commandId, bool greyed) override;
    void remove(int commandId) override;

    const std::vector<Entry>& entries() const { return entries_; }
    // The entry with this text, removed ones included; nullptr when the popup has none.
    const Entry* find(const std::string& text) const;
    const Entry* findCommand(int commandId) const;

private:
    Entry* entry(int commandId);
    std::vector<Entry> entries_;
};

} // namespace korvel
