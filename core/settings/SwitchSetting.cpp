/*
 * Implements three on/off items with one class, each instance driven by a Kind constant that
 * supplies its name, popup index, opcodes, commands and required capability. The capability check
 * gates both directions of the link, and the value goes over it as one byte.
 */
#include "settings/SwitchSetting.h"

#include "device/Device.h"
#include "settings/MenuTables.h"
#include "settings/SettingOpcodes.h"

namespace korvel {

const SwitchSetting::Kind SwitchSetting::MONITORING = {
    "Real-time monitoring", 6, op::MONITORING_READ, op::MONITORING_WRITE, CMD_MONITORING_ON,
    CMD_MONITORING_OFF,     0};
const SwitchSetting::Kind SwitchSetting::WATERMARKS = {
    "Watermarks", 7, op::WATERMARKS_READ, op::WATERMARKS_WRITE, CMD_WATERMARKS_ON, CMD_WATERMARKS_OFF,
    CAP_WATERMARK};
const SwitchSetting::Kind SwitchSetting::LEDS = {"LEDs status", 9, op::LEDS_READ, op::LEDS_WRITE, CMD_LEDS_ON,
                                                 CMD_LEDS_OFF,  0};

bool SwitchSetting::offered() const {
    // All of the required bits must be set; a requirement of 0 always passes.
    return (device().capabilities() & kind_.requiredCapability) == kind_.requiredCapability;
}

void SwitchSetting::prepareMenu(MenuModel& menu) const {
    menu.grey(on_ ? kind_.onCommand : kind_.offCommand, true);
}

void SwitchSetting::applyCommand(int commandId) {
    if (commandId == kind_.onCommand)
        on_ = true;
    else if (commandId == kind_.offCommand)
        on_ = false;
}

void SwitchSetting::writeToDevice() {
    if (!offered())
        return;
    const uint8_t value = on_ ? 1 : 0;
    device().Command(kind_.writeOpcode, &value, 1);
}

void SwitchSetting::readFromDevice() {
    if (!offered()) {
        on_ = false;
        return;
    }
    uint8_t value = 0;
    device().Query(kind_.readOpcode, &value, 1);
    // Any nonzero byte reads as on.
    on_ = value != 0;
}

} // namespace korvel
