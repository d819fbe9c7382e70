// The rules and texts of the recording timers that involve time.
#pragma once

#include "settings/EditorValues.h"
#include "settings/TimerRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvel {

// The names of the set days, Monday first and Sunday last: 0x23 gives "mon, fri, sun".
std::string WeekDayList(uint8_t weekDays);
// The days of a list of those names separated by commas (spaces allowed), no days for an empty list;
// none for an unknown name or an empty one between commas.
std::optional<uint8_t> weekDaysFromList(const std::string& list);

// The first start of a periodic timer after now; none unless the timer is periodic, has a period
// and started before now.
std::optional<int64_t> nearestStart(const TimerValues& timer, int64_t now);

// Two timers whose recordings meet (touching counts); only one-time timers that are both on.
bool timersOverlap(const TimerValues& a, const TimerValues& b);

// The Value column of a timer row, with the local date and time layout.
std::string timerValueText(const TimerValues& timer, int64_t now);

// A raw timer record as the device event log describes it: "Timer 2: priority, periodic, start: ...".
std::string TimerSummaryText(const TimerRecord& record);

} // namespace korvel
