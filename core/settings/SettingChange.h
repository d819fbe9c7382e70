// The change flow shared by every way of changing a row: the new value is written to the recorder at
// once. The caller then refreshes the row and revalidates.
#pragma once

#include "settings/SettingItem.h"

namespace korvel {

// A popup command other than "Setup...".
void changeByCommand(SettingItem& item, int commandId);
// The double-click step of an item without an editor.
void changeByCycle(SettingItem& item);
// "Setup...", or a double-click on an item with an editor: false when the editor was cancelled
// (nothing is written then).
bool changeByEditor(SettingItem& item, EditorHost& host);

} // namespace korvel
