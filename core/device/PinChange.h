// The "Change PIN-code" rules: the confirmation must repeat the new text, and the
// current text must match the recorder's PIN before anything is written.
#pragma once

#include "device/Device.h"

#include <string>

namespace korvel {

inline constexpr char PIN_CONFIRMATION_MISMATCH[] = "New PIN-code and confirmation mismatch";
inline constexpr char INVALID_CURRENT_PIN[] = "Invalid current PIN-code";
// PIN fields hold at most this many digits.
inline constexpr int PIN_TEXT_MAX_LENGTH = 8;

enum class PinChangeOutcome { Changed, ConfirmationMismatch, InvalidCurrent };

// Link failures pass through as Device::DeviceIOError.
PinChangeOutcome changePin(Device& device, const std::string& current, const std::string& newPin,
                           const std::string& confirmation);

// The message for an outcome other than Changed; empty for Changed.
const char* pinChangeMessage(PinChangeOutcome outcome);

} // namespace korvel
