/*
 * Turns the text forms of dates, times and durations into values, refusing anything else with a
 * CommandError that names the expected form. numberFields splits text at a separator into
 * all-digit fields that keep their digit counts. parseDateTime checks those counts with shaped,
 * then the calendar with leapYear and daysInMonth. localTimeOf converts the result to local time
 * and bounds it by the pickers' range. parseDuration checks only how many fields there are.
 */
#include "DateTimeArgs.h"

#include "Session.h"

#include "device/DeviceClock.h"

#include <charconv>
#include <climits>

namespace korvel::cli {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must already be 1 to 12; parseDateTime's && checks that before calling here.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// Fields with digit counts from 1 to maxDigits each (the first field exactly firstDigits when given).
bool shaped(const std::optional<std::vector<NumberField>>& fields, size_t minCount, size_t maxCount,
            size_t maxDigits, size_t firstDigits = 0) {
    if (!fields || fields->size() < minCount || fields->size() > maxCount)
        return false;
    for (size_t i = 0; i < fields->size(); ++i) {
        const size_t digits = (*fields)[i].digits;
        // Example with firstDigits 4: "2024" passes and "24" fails, while later fields may have 1
        // to maxDigits digits (numberFields never yields 0).
        const bool exact = i == 0 && firstDigits != 0;
        if (exact ? digits != firstDigits : digits > maxDigits)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<NumberField>> numberFields(std::string_view text, char separator) {
    std::vector<NumberField> fields;
    size_t begin = 0;
    while (true) {
        // find gives npos when no separator is left; the min clamps it to the end, so the last
        // field runs to the end of the text.
        const size_t end = std::min(text.find(separator, begin), text.size());
        const std::string_view digits = text.substr(begin, end - begin);
        // Empty text, or a leading, trailing or doubled separator, makes an empty field and
        // refuses the whole text.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        NumberField field;
        field.digits = digits.size();
        // An overflowing field such as "99999999999" fails from_chars; INT_MAX then fails every
        // later range check.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), field.value).ec != std::errc())
            field.value = INT_MAX;
        fields.push_back(field);
        if (end == text.size())
            return fields;
        begin = end + 1;
    }
}

DateTimeArg parseDateTime(const std::string& text) {
    // Only the first space splits date from time; a second space lands in the time part and
    // numberFields refuses it.
    const size_t space = text.find(' ');
    const auto date = numberFields(std::string_view(text).substr(0, space), '-');
    const auto time = space == std::string::npos
                          ? std::nullopt
                          : numberFields(std::string_view(text).substr(space + 1), ':');
    DateTimeArg value;
    // Example: "2024-2-9 7:05" passes the shapes; "24-02-09 07:05" fails because the year needs
    // exactly four digits.
    bool ok = shaped(date, 3, 3, 2, 4) && shaped(time, 2, 3, 2);
    if (ok) {
        // With only two time fields the seconds are 0.
        value = {(*date)[0].value, (*date)[1].value, (*date)[2].value,
                 (*time)[0].value, (*time)[1].value, time->size() == 3 ? (*time)[2].value : 0};
        // Example: 2023-02-29 fails because daysInMonth(2023, 2) is 28. The year is not bounded
        // here; localTimeOf does that.
        ok = value.month >= 1 && value.month <= 12 && value.day >= 1 &&
             value.day <= daysInMonth(value.year, value.month) && value.hour <= 23 && value.minute <= 59 &&
             value.second <= 59;
    }
    if (!ok)
        throw CommandError{"A date and time is written \"YYYY-MM-DD HH:MM[:SS]\", not \"" + text + "\""};
    return value;
}

int64_t localTimeOf(const DateTimeArg& value) {
    const PickerRange range = pickerRange();
    const int64_t t =
        localDateTime(value.year, value.month, value.day, value.hour, value.minute, value.second);
    // -1 from localDateTime counts as failure, like a time outside the pickers' range.
    if (t == -1 || !range.contains(t))
        throw CommandError{"The time must lie between 2000-01-01 00:00:00 and 2038-01-01 00:00:00"};
    return t;
}

DurationArg parseDuration(const std::string& text, bool withDays) {
    const auto fields = numberFields(text, ':');
    const size_t count = withDays ? 3 : 2;
    // Only the field count is checked, so "99:99" is accepted here.
    if (!fields || fields->size() != count)
        throw CommandError{withDays ? "A period is written D:HH:MM" : "A duration is written HH:MM"};
    DurationArg value;
    if (withDays)
        value.days = (*fields)[0].value;
    // count - 2 and count - 1 pick hours and minutes whether or not a days field comes first.
    value.hours = (*fields)[count - 2].value;
    value.minutes = (*fields)[count - 1].value;
    return value;
}

} // namespace korvel::cli
