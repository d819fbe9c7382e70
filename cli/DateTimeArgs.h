// Dates, times and durations as the timer, clock and loop commands take them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One field of digits between separators.
struct NumberField {
    int value = 0;     // INT_MAX when the digits say more, so that any range check refuses it
    size_t digits = 0; // how many digits the field has
};

// The fields of text between separators, each one or more decimal digits and nothing else (no sign,
// no space); none otherwise.
std::optional<std::vector<NumberField>> numberFields(std::string_view text, char separator);

} // namespace korvel::cli
