/*
 * Converts a timer's stored values into the dialog's fields and back: open splits seconds into a
 * calendar date, days, hours and minutes, and ok rebuilds the seconds from the fields, clamping
 * each to its limit. Leftover seconds below a minute in the duration and period are dropped on the
 * way in.
 */
#include "settings/TimerEditor.h"

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "settings/TimerRecord.h"

#include <algorithm>
#include <ctime>

namespace korvel {

TimerEditor TimerEditor::open(const TimerValues& timer, uint32_t capabilities) {
    TimerEditor editor;
    editor.weeklyOffered = capabilities & CAP_WEEKLY_TIMERS;
    editor.showTime(timer.start);
    editor.ignoreRecordSwitch = timer.flags & TIMER_PRIORITY;
    // Periodic is tested first, so flags with both bits open as Periodic.
    editor.type = isPeriodic(timer.flags) ? TimerType::Periodic
                  : isWeekly(timer.flags) ? TimerType::Weekly
                                          : TimerType::Once;
    editor.weekDays = timer.weekDays & WEEK_DAYS_ALL;
    // Example: duration 5400 gives 1 hour 30 minutes; period 90061 gives 1 day, 1 hour, 1 minute,
    // its last second lost.
    editor.durationHours =
        static_cast<int>(std::min<uint32_t>(timer.duration / 3600, TIMER_DURATION_HOURS_MAX));
    editor.durationMinutes = static_cast<int>(timer.duration % 3600 / 60);
    editor.periodDays = static_cast<int>(std::min<uint32_t>(timer.period / 86400, TIMER_PERIOD_DAYS_MAX));
    editor.periodHours = static_cast<int>(timer.period % 86400 / 3600);
    editor.periodMinutes = static_cast<int>(timer.period % 3600 / 60);
    return editor;
}

void TimerEditor::showTime(int64_t pcTime) {
    const std::time_t t = static_cast<std::time_t>(pcTime);
    std::tm calendar{};
    // When the conversion fails the date and time fields keep their previous values.
    if (!localtime_r(&t, &calendar))
        return;
    year = calendar.tm_year + 1900;
    month = calendar.tm_mon + 1;
    day = calendar.tm_mday;
    hour = calendar.tm_hour;
    minute = calendar.tm_min;
    second = calendar.tm_sec;
}

int64_t TimerEditor::chosenStart() const {
    return localDateTime(year, month, day, hour, minute, second);
}

TimerValues TimerEditor::ok() const {
    // Flags are ORed onto a default TimerValues; a type other than Periodic or Weekly sets neither
    // bit.
    TimerValues timer;
    timer.start = chosenStart();
    if (ignoreRecordSwitch)
        timer.flags |= TIMER_PRIORITY;
    if (type == TimerType::Periodic)
        timer.flags |= TIMER_PERIODIC;
    if (type == TimerType::Weekly)
        timer.flags |= TIMER_WEEKLY;
    timer.weekDays = weekDays & WEEK_DAYS_ALL;
    timer.duration = static_cast<uint32_t>(std::clamp(durationHours, 0, TIMER_DURATION_HOURS_MAX) * 3600 +
                                           std::clamp(durationMinutes, 0, TIMER_DURATION_MINUTES_MAX) * 60);
    timer.period = static_cast<uint32_t>(std::clamp(periodDays, 0, TIMER_PERIOD_DAYS_MAX) * 86400 +
                                         std::clamp(periodHours, 0, TIMER_PERIOD_HOURS_MAX) * 3600 +
                                         std::clamp(periodMinutes, 0, TIMER_PERIOD_MINUTES_MAX) * 60);
    return timer;
}

} // namespace korvel
