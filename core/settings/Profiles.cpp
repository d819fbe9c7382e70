/*
 * Saves and loads the recorder's settings profiles by slot number, checking each slot against the
 * list the mode offers before one opcode carries it as a single byte; loading then rereads every
 * setting, since all the recorder's values have changed.
 */
#include "settings/Profiles.h"

#include "app/Errors.h"
#include "device/Device.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingOpcodes.h"

#include <algorithm>

namespace korvel {

namespace {

bool offered(ProfileSlot slot, ProfileMode mode) {
    const auto slots = offeredProfileSlots(mode);
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

} // namespace

std::vector<ProfileSlot> offeredProfileSlots(ProfileMode mode) {
    if (mode == ProfileMode::Save)
        return {1, 2, 3};
    return {0, 1, 2, 3};
}

// Matches the slot's exact text or its decimal number, so in Save mode both "0" and "Default
// settings" give nullopt.
std::optional<ProfileSlot> findProfileSlot(const std::string& textOrNumber, ProfileMode mode) {
    for (ProfileSlot slot : offeredProfileSlots(mode))
        if (textOrNumber == PROFILE_SLOT_TEXTS[slot] || textOrNumber == std::to_string(slot))
            return slot;
    return std::nullopt;
}

void saveProfile(Device& device, ProfileSlot slot) {
    if (!offered(slot, ProfileMode::Save))
        throw Exception("Settings can be saved to Profile 1, Profile 2 or Profile 3 only");
    device.Command(op::PROFILE_SAVE, &slot, 1);
}

void loadProfile(RecorderSettings& settings, ProfileSlot slot) {
    if (!offered(slot, ProfileMode::Load))
        throw Exception("There is no such profile");
    settings.device().Command(op::PROFILE_LOAD, &slot, 1);
    settings.readAllSettings();
}

} // namespace korvel
