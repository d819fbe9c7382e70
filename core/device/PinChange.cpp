#include "device/PinChange.h"

namespace korvel {

PinChangeOutcome changePin(Device& device, const std::string& current, const std::string& newPin,
                           const std::string& confirmation) {
    // The texts are compared, not their values: "01234" and "1234" do not confirm each other.
    if (newPin != confirmation)
        return PinChangeOutcome::ConfirmationMismatch;
    return device.ChangePin(current, newPin) ? PinChangeOutcome::Changed : PinChangeOutcome::InvalidCurrent;
}

const char* pinChangeMessage(PinChangeOutcome outcome) {
    switch (outcome) {
    case PinChangeOutcome::ConfirmationMismatch:
        return PIN_CONFIRMATION_MISMATCH;
    case PinChangeOutcome::InvalidCurrent:
        return INVALID_CURRENT_PIN;
    case PinChangeOutcome::Changed:
        break;
    }
    return "";
}

} // namespace korvel
