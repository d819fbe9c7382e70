#include "settings/SettingItem.h"

#include "app/Format.h"
#include "settings/RecorderSettings.h"

#include <cstdarg>

namespace korvel {

Device& SettingItem::device() const {
    return owner_.device();
}

void addMessage(MessageSink& messages, SettingItem* item, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = vformat(fmt, args);
    va_end(args);
    if (item) {
        text = format("%s: ", item->itemName().c_str()) + text;
        item->hasError = true;
    }
    messages.add(text, item);
}

} // namespace korvel
