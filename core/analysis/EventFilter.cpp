/*
 * Parses a comma-separated list of event names or codes into a filter that shows only those rows,
 * and holds the single filter the device log dialog uses. Each entry is trimmed, then read as a
 * decimal code, and otherwise matched by name against every filter row. An unknown code and the
 * name "Unknown event" therefore land on the same row.
 */
#include "analysis/EventFilter.h"

#include "app/Errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korvel {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // Only spaces and tabs count as padding, so "  Timer\t" becomes "Timer".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameText(const std::string& a, const char* b) {
    // The two-range std::equal also needs equal lengths, so a name that is only a prefix, such as
    // "Start", matches no row.
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

int rowOf(const std::string& entry) {
    unsigned code = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), code);
    // The entry must be entirely decimal digits no greater than 255. "300" or "12a" falls through
    // to the name lookup and, matching no name, throws; an empty entry also throws.
    if (!entry.empty() && error == std::errc() && end == entry.data() + entry.size() && code <= 255)
        return eventFilterRow(static_cast<uint8_t>(code));
    for (int row = 0; row < EVENT_FILTER_ROWS; ++row)
        if (sameText(entry, EventName(eventFilterRowCode(row))))
            return row;
    throw formatException("No event is called \"%s\": give event names or codes 0-255", entry.c_str());
}

} // namespace

EventFilter EventFilter::only(const std::string& list) {
    EventFilter filter;
    filter.setAll(false);
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // When no comma remains, comma is npos and substr takes the rest of the list. A trailing
        // comma yields an empty entry, which throws; a repeated entry just sets the same row
        // again.
        filter.setRow(rowOf(trimmed(list.substr(start, comma - start))), true);
        if (comma == std::string::npos)
            return filter;
        start = comma + 1;
    }
}

EventFilter& deviceLogFilter() {
    // A function-local static, so it is built on first use with every row shown.
    static EventFilter filter;
    return filter;
}

} // namespace korvel
