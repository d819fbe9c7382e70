/*
 * Gives items their owner's device and formats validation messages.
 */
#include "settings/SettingItem.h"

#include "app/LocalText.h"
#include "settings/RecorderSettings.h"

#include <cstdarg>

namespace korvel {

Device& SettingItem::device() const {
    return owner_.device();
}

void addMessage(MessageSink& messages, SettingItem* item, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vlocalFormat(fmt, args);
    va_end(args);
    // Without an item the text stays unprefixed and no row's error flag is touched.
    if (item) {
        text = localText(item->itemName()) + ": " + text;
        item->hasError = true;
    }
    messages.add(text, item);
}

} // namespace korvel
