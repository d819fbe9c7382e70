// The recorder's event log read into memory, the list of records a filter shows, and its export.
#pragma once

#include "analysis/EventFilter.h"
#include "analysis/EventRecords.h"
#include "app/Ask.h"
#include "device/Device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

inline constexpr char LOG_IS_EMPTY[] = "Log is empty";
// The save dialog of the export.
inline constexpr char LOG_FILE_FILTER[] = "Log files (*.txt)|*.txt|";
inline constexpr char LOG_FILE_NAME[] = "log.txt";
inline constexpr char LOG_FILE_EXTENSION[] = "txt";

inline constexpr uint8_t OP_LOG_LENGTH = 0x5A;
inline constexpr uint8_t OP_LOG_PAGE = 0x5B;
inline constexpr uint32_t EVENT_LOG_PAGE_SIZE = 256;
// The longest log the program takes from a recorder. Real logs are a few KiB; a larger length is
// taken for a garbled reply rather than allocated.
inline constexpr uint32_t MAX_EVENT_LOG_LENGTH = 64u << 20;

class DeviceLog {
public:
    // Asks the recorder for the length (0x5A) and fetches the pages (0x5B). Link failures throw
    // Device::DeviceIOError, and so does a length above MAX_EVENT_LOG_LENGTH.
    static DeviceLog Read(Device& device);
    // A log from its bytes, as Read leaves them or as saved to a file (at most MAX_EVENT_LOG_LENGTH).
    static DeviceLog FromBytes(const std::vector<uint8_t>& bytes);

    // The length the recorder reported; the buffer holds it rounded up to whole pages.
    uint32_t length() const { return length_; }
    const uint8_t* bytes() const { return buffer_.data(); }
    size_t recordCount() const { return countEventRecords(buffer_.data(), length_); }
    bool empty() const { return recordCount() == 0; }

    // The records the filter passes, in log order.
    std::vector<EventRecord> shown(const EventFilter& filter) const;

private:
    std::vector<uint8_t> buffer_;
    uint32_t length_ = 0;
};

// One line of the "Device events" list: its Number is its position in the shown list. The event
// name and the details are in the user-interface language.
struct EventRow {
    int number = 0;
    std::string date;
    std::string event;
    std::string details;
    int icon = 0;
};

// The column headers of the list, in the order the list shows them.
inline constexpr const char* EVENT_COLUMNS[] = {"Event", "Number", "Date", "Details"};

EventRow eventRow(const EventRecord& record, int number);
std::vector<EventRow> eventRows(const std::vector<EventRecord>& shown);

// The export line of a row: "%d\t%s\t%s\t%s\r\n" with the number, the date (at most 126 characters),
// the event and the details (at most 254 characters), in the ANSI code page, at most 511 bytes.
std::string exportLine(const EventRow& row);
// Writes the shown records to a new file (replacing one once it is complete), one line each, no
// header, no byte-order mark. Failures throw FileException and leave an older file as it was.
void exportEventLog(const std::string& path, const std::vector<EventRecord>& shown);

// The log's bytes as the recorder delivered them, written to a new file (replacing one once it is
// complete) for analysis elsewhere. Failures throw FileException.
void saveRawEventLog(const std::string& path, const DeviceLog& log);
// A log saved by saveRawEventLog. A file larger than any log throws Exception "Invalid size of file".
DeviceLog loadRawEventLog(const std::string& path);

// The "Device log..." command up to the dialog: nothing without the event-log capability; the read,
// with "Log is empty" or "Device I/O error" told through ui (plain messages); else the log to show.
std::optional<DeviceLog> openDeviceLog(Device& device, Asker& ui);

} // namespace korvel
