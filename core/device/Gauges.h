// What the status panel's memory and battery gauges show.
#pragma once

#include "device/Device.h"

#include <optional>

namespace korvel {

enum class GaugeColour { Red, Amber, Green };

struct GaugeReading {
    int percent = 0; // the text "%d%%" and the bar position
    GaugeColour colour = GaugeColour::Green;
};

// Free memory in percent; nothing when the capacity is 0 (the gauge is left as it was).
std::optional<GaugeReading> memoryGauge(const MemoryState& memory);
// The battery level from the charge word (1/256 percent) and the charging flag.
GaugeReading batteryGauge(const BatteryState& battery);

} // namespace korvel
