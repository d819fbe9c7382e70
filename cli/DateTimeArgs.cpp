#include "DateTimeArgs.h"

#include "Session.h"

#include "device/DeviceClock.h"

#include <cstdio>

namespace korvel::cli {

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

} // namespace

DateTimeArg parseDateTime(const std::string& text) {
    DateTimeArg value;
    int consumed = 0;
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%n", &value.year, &value.month,
                                   &value.day, &value.hour, &value.minute, &consumed);
    bool ok = fields == 5;
    if (ok && text[static_cast<size_t>(consumed)] == ':') {
        int more = 0;
        ok = std::sscanf(text.c_str() + consumed, ":%2d%n", &value.second, &more) == 1;
        consumed += more;
    }
    ok = ok && static_cast<size_t>(consumed) == text.size() && value.month >= 1 && value.month <= 12 &&
         value.day >= 1 && value.day <= daysInMonth(value.year, value.month) && value.hour >= 0 &&
         value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
         value.second <= 59;
    if (!ok)
        throw CommandError{"A date and time is written \"YYYY-MM-DD HH:MM[:SS]\", not \"" + text + "\""};
    return value;
}

int64_t localTimeOf(const DateTimeArg& value) {
    const PickerRange range = pickerRange();
    const int64_t t =
        localDateTime(value.year, value.month, value.day, value.hour, value.minute, value.second);
    if (t == -1 || !range.contains(t))
        throw CommandError{"The time must lie between 2000-01-01 00:00:00 and 2038-01-01 00:00:00"};
    return t;
}

DurationArg parseDuration(const std::string& text, bool withDays) {
    DurationArg value;
    int consumed = 0;
    const int fields =
        withDays
            ? std::sscanf(text.c_str(), "%d:%d:%d%n", &value.days, &value.hours, &value.minutes, &consumed)
            : std::sscanf(text.c_str(), "%d:%d%n", &value.hours, &value.minutes, &consumed);
    if (fields != (withDays ? 3 : 2) || static_cast<size_t>(consumed) != text.size() || value.days < 0 ||
        value.hours < 0 || value.minutes < 0)
        throw CommandError{withDays ? "A period is written D:HH:MM" : "A duration is written HH:MM"};
    return value;
}

} // namespace korvel::cli
