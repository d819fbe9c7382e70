// The image and the mark a row of the settings list shows.
#pragma once

namespace korvel {

class SettingItem;

enum class RowImage { Setting, SettingWithEditor };
// After a validation pass every row carries a mark; while no recorder is connected none does.
enum class RowMark { None, Error, Ok };

RowImage rowImage(const SettingItem& item);
RowMark rowMark(const SettingItem& item, bool connected);

} // namespace korvel
