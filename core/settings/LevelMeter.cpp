/*
 * Smooths the input-level display with a fall that speeds up and an alert lamp that stays lit for
 * a while, and reads one or two channel levels from the recorder, each capped at the meter's
 * maximum.
 */
#include "settings/LevelMeter.h"

#include "app/Bytes.h"
#include "device/Device.h"
#include "settings/SettingOpcodes.h"

#include <algorithm>

namespace korvel {

int LevelMeter::update(int level, int threshold) {
    // Each tick below the shown level drops it by 1000 more than the last tick did (1000, 2000,
    // 3000); a higher reading jumps straight up and resets the step.
    if (level < displayed_) {
        displayed_ -= step_;
        step_ += 1000;
    }
    if (displayed_ < level) {
        displayed_ = level;
        step_ = 1000;
    }
    if (displayed_ < threshold) {
        if (--hold_ <= 0)
            alert_ = false;
        return displayed_;
    }
    // The lamp lights only once an earlier hold has run out; any tick at or above the threshold
    // restarts the five-tick hold.
    if (hold_ <= 0)
        alert_ = true;
    hold_ = 5;
    return displayed_;
}

namespace {
uint16_t inRange(uint16_t level) {
    return std::min<uint16_t>(level, INPUT_LEVEL_MAX);
}
} // namespace

uint16_t readInputLevel(Device& device) {
    uint8_t reply[2];
    device.Query(op::INPUT_LEVEL, reply, sizeof reply);
    return inRange(getLe16(reply));
}

InputLevels readInputLevels(Device& device) {
    uint8_t reply[4];
    device.Query(op::INPUT_LEVELS, reply, sizeof reply);
    return {inRange(getLe16(reply)), inRange(getLe16(reply + 2))};
}

} // namespace korvel
