// What the timer editor shows and hands back on OK.
#pragma once

#include "settings/EditorValues.h"

#include <cstdint>

namespace korvel {

enum class TimerType { Once, Periodic, Weekly };

inline constexpr int TIMER_DURATION_HOURS_MAX = 23;
inline constexpr int TIMER_DURATION_MINUTES_MAX = 59;
inline constexpr int TIMER_PERIOD_DAYS_MAX = 7;
inline constexpr int TIMER_PERIOD_HOURS_MAX = 23;
inline constexpr int TIMER_PERIOD_MINUTES_MAX = 59;

struct TimerEditor {
    TimerType type = TimerType::Once;
    bool ignoreRecordSwitch = false; // "Ignore record switch": the priority flag
    // The date picker and the time picker.
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int durationHours = 0, durationMinutes = 0;
    int periodDays = 0, periodHours = 0, periodMinutes = 0;
    uint8_t weekDays = 0;       // the seven boxes, Sunday bit 0 ... Saturday bit 6
    bool weeklyOffered = false; // without weekly timers the "Weekly" button and the days are hidden

    // Loads the controls from the timer (a record with both kind bits opens as periodic). The pickers
    // accept pickerRange() (DeviceClock.h).
    static TimerEditor open(const TimerValues& timer, uint32_t capabilities);
    // Both pickers show this time ("Device current time" shows Device::Now).
    void showTime(int64_t pcTime);
    // The date picker's date with the time picker's time of day, as local time.
    int64_t chosenStart() const;
    bool repetitionEnabled() const { return type == TimerType::Periodic; }
    bool weekDaysEnabled() const { return type == TimerType::Weekly; }
    // OK: the five fields, without the on bit (the item sets it).
    TimerValues ok() const;
};

} // namespace korvel
