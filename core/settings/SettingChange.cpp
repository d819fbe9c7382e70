/*
 * Each change updates the item's value in memory first, then writes it to the recorder; a
 * cancelled editor skips the write.
 */
#include "settings/SettingChange.h"

namespace korvel {

void changeByCommand(SettingItem& item, int commandId) {
    item.applyCommand(commandId);
    item.writeToDevice();
}

void changeByCycle(SettingItem& item) {
    item.cycleValue();
    item.writeToDevice();
}

bool changeByEditor(SettingItem& item, EditorHost& host) {
    if (item.runEditor(host) == DIALOG_CANCEL)
        return false;
    item.writeToDevice();
    return true;
}

} // namespace korvel
