/*
 * Turns the recorder's memory and battery readings into the percentage and colour of the status
 * panel's gauges, each as a pure function of its input.
 */
#include "device/Gauges.h"

#include <algorithm>

namespace korvel {

std::optional<GaugeReading> memoryGauge(const MemoryState& memory) {
    if (memory.capacity == 0)
        return std::nullopt;
    // The percentage is truncated and then clamped: 15 free of 200 gives 7, which is Red.
    const int percent =
        static_cast<int>(static_cast<double>(memory.free) * 100.0 / static_cast<double>(memory.capacity));
    const GaugeColour colour = percent < 10   ? GaugeColour::Red
                               : percent < 25 ? GaugeColour::Amber
                                              : GaugeColour::Green;
    return GaugeReading{std::clamp(percent, 0, 100), colour};
}

GaugeReading batteryGauge(const BatteryState& battery) {
    // Adding 127 before shifting by 8 rounds to the nearest percent: 2687 gives 10.
    int level = (battery.level + 127) >> 8;
    GaugeColour colour;
    if (level > 100) {
        level = 100;
        colour = GaugeColour::Green;
    } else if (level < 2) {
        level = 0;
        colour = GaugeColour::Red;
    } else if (level > 95 && !battery.charging) {
        level = 100;
        colour = GaugeColour::Green;
    } else {
        colour = level < 10 ? GaugeColour::Red : level < 30 ? GaugeColour::Amber : GaugeColour::Green;
    }
    return {std::clamp(level, 0, 100), colour};
}

} // namespace korvel
