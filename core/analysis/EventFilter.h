// Which kinds of event the device log shows: one flag per known code and one for every unknown code.
#pragma once

#include "analysis/EventRecords.h"

#include <array>
#include <string>

namespace korvel {

class EventFilter {
public:
    EventFilter() { rows_.fill(true); }

    bool shows(uint8_t code) const { return rows_[eventFilterRow(code)]; }
    bool row(int index) const { return rows_.at(index); }
    void setRow(int index, bool shown) { rows_.at(index) = shown; }
    void setAll(bool shown) { rows_.fill(shown); }

    // Only the events named in a comma-separated list of event names (any letter case, "Unknown event"
    // for every unknown code) or codes (decimal, 0-255). Throws Exception naming an entry it does not
    // know.
    static EventFilter only(const std::string& list);

private:
    std::array<bool, EVENT_FILTER_ROWS> rows_;
};

// The filter of the "Device events" dialog: every row set when it is first used, then kept for the
// run of the program and never stored. For the user-interface thread.
EventFilter& deviceLogFilter();

} // namespace korvel
