// What the status panel shows while a recorder is connected: the memory gauge, the battery gauge
// (read every 10 s) and the charging icon that blinks every second while the battery charges.
#pragma once

#include "device/Device.h"
#include "device/Gauges.h"

#include <optional>

namespace korvel {

class StatusPanelModel {
public:
    static constexpr int READING_PERIOD_MS = 10000;
    static constexpr int BLINK_PERIOD_MS = 1000;

    explicit StatusPanelModel(Device& device) : device_(device) {}

    struct Readings {
        std::optional<GaugeReading> memory;  // nothing: the memory gauge stays as it was
        std::optional<GaugeReading> battery; // nothing: the battery gauge stays as it was
    };

    // The 10-second reading: memory from the state the connection cycle keeps current; the
    // battery from the recorder, unless the link is busy or the read fails.
    Readings read();

    // The 1-second blink: while charging (or until the icon is off again) the icon's phase flips.
    // Returns the icon's new visibility, or nothing when it stays as it is.
    std::optional<bool> blink();

    bool charging() const { return charging_; }
    bool iconShown() const { return blinkPhase_; }

private:
    Device& device_;
    bool charging_ = false;
    bool blinkPhase_ = false;
};

} // namespace korvel
