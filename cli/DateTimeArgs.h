// Dates, times and durations as the timer and clock commands take them.
#pragma once

#include <cstdint>
#include <string>

namespace korvel::cli {

struct DateTimeArg {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// "YYYY-MM-DD HH:MM[:SS]" with a real calendar date; CommandError otherwise.
DateTimeArg parseDateTime(const std::string& text);
// The date and time as the PC's local time, within the pickers' range; CommandError otherwise.
int64_t localTimeOf(const DateTimeArg& value);

struct DurationArg {
    int days = 0, hours = 0, minutes = 0;
};

// "HH:MM" (withDays false) or "D:HH:MM" (withDays true); the fields' ranges are left to the caller.
DurationArg parseDuration(const std::string& text, bool withDays);

} // namespace korvel::cli
