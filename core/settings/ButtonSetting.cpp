/*
 * Maps the multi-function button's mode byte (0 disabled, 1 playback, 2 erase) to and from its
 * popup's command ids, flags unknown values, shows the mode as text, and moves it to and from the
 * recorder as a single byte.
 */
#include "settings/ButtonSetting.h"

#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

namespace {
// Indexed by mode: position 0..2 holds the command id of that mode's menu entry.
constexpr int BUTTON_COMMANDS[] = {CMD_BUTTON_DISABLED, CMD_BUTTON_PLAYBACK, CMD_BUTTON_ERASE};
} // namespace

void ButtonSetting::prepareMenu(MenuModel& menu) const {
    if (mode_ <= 2)
        menu.check(BUTTON_COMMANDS[mode_], true);
}

void ButtonSetting::applyCommand(int commandId) {
    // An id that is not in the table leaves the mode unchanged.
    for (uint8_t m = 0; m <= 2; ++m)
        if (BUTTON_COMMANDS[m] == commandId)
            mode_ = m;
}

void ButtonSetting::validate(MessageSink& messages) {
    if (mode_ > 2)
        addMessage(messages, this, "Unknown state");
}

void ButtonSetting::writeToDevice() {
    device().Command(op::BUTTON_WRITE, &mode_, 1);
}

void ButtonSetting::readFromDevice() {
    uint8_t mode = 0;
    device().Query(op::BUTTON_READ, &mode, 1);
    mode_ = mode;
}

std::string ButtonSetting::formatValue() const {
    static const char* const names[] = {"Disabled", "Playback", "Erase"};
    return localText(mode_ <= 2 ? names[mode_] : "Unknown state");
}

} // namespace korvel
