// The recorder's event log as it delivers it: a byte string of records, each
//   code u8, length u8 (the bytes after it: 4 time bytes plus the event's data), time u32, data,
// with 0xFF filler bytes where a record could start. Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

// Codes 0-25 are known; everything above is an "Unknown event".
inline constexpr uint8_t EVENT_LAST_KNOWN = 25;
// The filter has one row per known code and one (index 26) for every unknown code.
inline constexpr int EVENT_FILTER_ROWS = 27;

inline constexpr uint8_t EVENT_FILLER = 0xFF;
inline constexpr size_t EVENT_HEADER_SIZE = 6;

// One record inside a log buffer (the buffer must outlive it).
class EventRecord {
public:
    explicit EventRecord(const uint8_t* bytes) : bytes_(bytes) {}

    uint8_t code() const { return bytes_[0]; }
    uint8_t length() const { return bytes_[1]; }
    uint32_t time() const;
    // The data after the time; its size is length() - 4 (none when length() < 4).
    const uint8_t* data() const { return bytes_ + EVENT_HEADER_SIZE; }
    size_t dataSize() const { return length() > 4 ? length() - 4u : 0; }

private:
    const uint8_t* bytes_;
};

// Splits the first size bytes of log into records, in order: from position p = 0, while p + 6 <= size,
// a filler byte moves on by one; otherwise the record ends at p + length + 2, and a record that would
// end beyond size ends the splitting without it. Calls take(EventRecord) for each record.
template <typename Take> void splitEventLog(const uint8_t* log, size_t size, Take&& take) {
    size_t p = 0;
    while (p + EVENT_HEADER_SIZE <= size) {
        if (log[p] == EVENT_FILLER) {
            ++p;
            continue;
        }
        const size_t next = p + log[p + 1] + 2;
        if (next > size)
            return;
        take(EventRecord(log + p));
        p = next;
    }
}

size_t countEventRecords(const uint8_t* log, size_t size);

// The event's name in English: "Start log" ... "Start after reset", "Unknown event" above 25.
const char* EventName(uint8_t code);
// The row of the filter that decides whether records with this code are shown.
int eventFilterRow(uint8_t code);
// A code that the filter's row stands for (the last row: an unknown code).
uint8_t eventFilterRowCode(int row);
// Index into the strip of eight event icons.
int EventIcon(uint8_t code);
// The detail text of a record, by its code, its length and its data; empty when the length is not
// the one the code requires. In the user-interface language.
std::string EventDetail(const EventRecord& record);
// A log time as the Date column shows it: the value as signed seconds since 1970 broken down as UTC
// (the recorder counts its local time), "%c"; empty for a value of 0x80000000 or more.
std::string EventDateText(uint32_t time);

} // namespace korvel
