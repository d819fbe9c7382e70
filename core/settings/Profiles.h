// The recorder's settings profiles: three user slots and its default settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

class Device;
class RecorderSettings;

using ProfileSlot = uint8_t;

inline constexpr int PROFILE_SLOTS = 4;
// Indexed by slot.
inline constexpr const char* PROFILE_SLOT_TEXTS[PROFILE_SLOTS] = {"Default settings", "Profile 1",
                                                                  "Profile 2", "Profile 3"};

enum class ProfileMode { Save, Load };

// Save offers slots 1-3, load slots 0-3, in slot order.
std::vector<ProfileSlot> offeredProfileSlots(ProfileMode mode);
// A slot by its text or its number, among those the mode offers.
std::optional<ProfileSlot> findProfileSlot(const std::string& textOrNumber, ProfileMode mode);

// The recorder copies its current settings into the slot (1-3); nothing is read back.
void saveProfile(Device& device, ProfileSlot slot);
// The recorder replaces its current settings by the slot's (0-3); then every setting is read again.
void loadProfile(RecorderSettings& settings, ProfileSlot slot);

} // namespace korvel
