/*
 * Holds the gain item's levels and mode and moves them to and from the recorder as three bytes:
 * left level, right level (signed half-dB steps), then mode. The gain editor uses the same
 * encoding for its live updates. runEditor hands the host a copy, so the stored values change only
 * on OK.
 */
#include "settings/GainSetting.h"

#include "app/LocalText.h"
#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

void encodeGain(const GainValues& values, uint8_t bytes[3]) {
    // Signed levels go out as their two's-complement byte, so -40 (-20 dB) is sent as 0xD8.
    bytes[0] = static_cast<uint8_t>(values.leftLevel);
    bytes[1] = static_cast<uint8_t>(values.rightLevel);
    bytes[2] = values.mode;
}

GainValues decodeGain(const uint8_t bytes[3]) {
    return {static_cast<int8_t>(bytes[0]), static_cast<int8_t>(bytes[1]), bytes[2]};
}

void GainSetting::prepareMenu(MenuModel& menu) const {
    if (!(device().capabilities() & CAP_ADAPTIVE_GAIN))
        menu.remove(CMD_GAIN_ADAPTIVE);
    // Any mode byte other than automatic or adaptive is shown checked as Manual.
    menu.check(values_.mode == GAIN_AUTOMATIC  ? CMD_GAIN_AUTO
               : values_.mode == GAIN_ADAPTIVE ? CMD_GAIN_ADAPTIVE
                                               : CMD_GAIN_MANUAL,
               true);
}

void GainSetting::applyCommand(int commandId) {
    if (commandId == CMD_GAIN_AUTO)
        values_.mode = GAIN_AUTOMATIC;
    else if (commandId == CMD_GAIN_ADAPTIVE)
        values_.mode = GAIN_ADAPTIVE;
    else if (commandId == CMD_GAIN_MANUAL)
        values_.mode = GAIN_MANUAL;
}

void GainSetting::writeToDevice() {
    uint8_t payload[3];
    encodeGain(values_, payload);
    device().Command(op::GAIN_WRITE, payload, sizeof payload);
}

void GainSetting::readFromDevice() {
    uint8_t reply[3];
    device().Query(op::GAIN_READ, reply, sizeof reply);
    values_ = decodeGain(reply);
}

std::string GainSetting::formatValue() const {
    if (values_.mode == GAIN_AUTOMATIC)
        return localText("Automatic");
    if (values_.mode == GAIN_ADAPTIVE)
        return localText("Adaptive");
    // Levels are half-dB steps, so 7 shows as 3.5 dB.
    return localFormat("Manual (left channel: %.1f dB, right channel: %.1f dB)", values_.leftLevel * 0.5,
                       values_.rightLevel * 0.5);
}

int GainSetting::runEditor(EditorHost& host) {
    GainValues edited = values_;
    const int result = host.editGain(edited);
    if (result == DIALOG_OK)
        values_ = edited;
    return result;
}

} // namespace korvel
