#include "device/StatusPanelModel.h"

namespace korvel {

StatusPanelModel::Readings StatusPanelModel::read() {
    Readings readings;
    readings.memory = memoryGauge(device_.memoryState());
    if (LinkBusyCount == 0) {
        try {
            const BatteryState battery = device_.ReadBattery();
            readings.battery = batteryGauge(battery);
            charging_ = battery.charging;
        } catch (...) {
            // The connection cycle notices a link that is gone; the gauge keeps its last reading.
        }
    }
    return readings;
}

std::optional<bool> StatusPanelModel::blink() {
    if (!charging_ && !blinkPhase_)
        return std::nullopt;
    blinkPhase_ = !blinkPhase_;
    return blinkPhase_;
}

} // namespace korvel
