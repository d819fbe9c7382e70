// The values each editor starts from and hands back, and the editors' result codes.
#pragma once

#include <cstdint>

namespace korvel {

inline constexpr int DIALOG_OK = 1;
inline constexpr int DIALOG_CANCEL = 2;
inline constexpr int TIMER_DIALOG_OFF = 1004; // the timer editor's "Off"

struct SourceValues {
    uint16_t channels = 0;
    uint8_t sourceCode = 0;
    bool operator==(const SourceValues&) const = default;
};

struct VoxValues {
    uint16_t threshold = 0; // 0: VOX off
    uint32_t delay = 0;     // seconds
    bool operator==(const VoxValues&) const = default;
};

enum : uint8_t { GAIN_MANUAL = 0, GAIN_AUTOMATIC = 1, GAIN_ADAPTIVE = 2 };

struct GainValues {
    int8_t leftLevel = 0; // 0.5 dB steps
    int8_t rightLevel = 0;
    uint8_t mode = GAIN_MANUAL;
    bool operator==(const GainValues&) const = default;
};

struct LoopValues {
    uint32_t length = 0; // seconds; 0: loop recording off
    bool operator==(const LoopValues&) const = default;
};

struct TimerValues {
    uint8_t flags = 0;    // TimerFlags
    uint8_t weekDays = 0; // WeekDays
    int64_t start = 0;    // PC time
    uint32_t duration = 0;
    uint32_t period = 0;
    bool operator==(const TimerValues&) const = default;
};

} // namespace korvel
