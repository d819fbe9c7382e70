// A recording timer: its flags and week days, and the 16-byte record that carries it on the link.
#pragma once

#include "settings/EditorValues.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvel {

// TimerFlags
enum : uint8_t { TIMER_ON = 0x01, TIMER_PRIORITY = 0x02, TIMER_PERIODIC = 0x04, TIMER_WEEKLY = 0x08 };
// WeekDays: bit 0 Sunday, bit 1 Monday ... bit 6 Saturday.
enum : uint8_t { WEEK_DAYS_ALL = 0x7F };

inline constexpr int TIMER_COUNT = 5;
inline constexpr std::size_t TIMER_RECORD_SIZE = 16;
using TimerRecord = std::array<uint8_t, TIMER_RECORD_SIZE>;

// A record with both kind bits counts as periodic.
inline bool isPeriodic(uint8_t flags) {
    return flags & TIMER_PERIODIC;
}
inline bool isWeekly(uint8_t flags) {
    return !(flags & TIMER_PERIODIC) && (flags & TIMER_WEEKLY);
}
inline bool isOnce(uint8_t flags) {
    return !(flags & (TIMER_PERIODIC | TIMER_WEEKLY));
}

// Byte 0 the index, 1 flags, 2 week days, 3 zero, 4-7 the start as a recorder clock value,
// 8-11 duration, 12-15 period; numbers little-endian.
TimerRecord encodeTimerRecord(uint8_t index, const TimerValues& timer);
// Byte 0 and byte 3 are not used.
TimerValues decodeTimerRecord(const TimerRecord& record);

} // namespace korvel
