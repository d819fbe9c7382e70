/*
 * Chooses a row's image from whether its item has an editor, and its mark from the connection and
 * the item's error flag.
 */
#include "settings/RowMarks.h"

#include "settings/SettingItem.h"

namespace korvel {

RowImage rowImage(const SettingItem& item) {
    return item.hasEditor() ? RowImage::SettingWithEditor : RowImage::Setting;
}

RowMark rowMark(const SettingItem& item, bool connected) {
    if (!connected)
        return RowMark::None;
    return item.hasError ? RowMark::Error : RowMark::Ok;
}

} // namespace korvel
