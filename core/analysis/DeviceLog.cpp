/*
 * Fetches the recorder's event log page by page, or loads it from a saved file, and turns its
 * records into list rows and tab-separated export lines. Both sources give the buffer the same
 * shape: the reported length plus zero padding up to whole pages, with only the first length bytes
 * split into records. shown() filters the records, and eventRows numbers them from 0 in shown
 * order. exportEventLog writes every line through a PendingFile that is committed only after the
 * last one.
 */
#include "analysis/DeviceLog.h"

#include "analysis/TextCut.h"
#include "app/Bytes.h"
#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/Format.h"
#include "app/LocalText.h"
#include "app/Messages.h"
#include "app/PendingFile.h"
#include "platform/CodePage.h"

namespace korvel {

namespace {

constexpr size_t MAX_DATE_CHARACTERS = 126;
constexpr size_t MAX_DETAIL_CHARACTERS = 254;
constexpr size_t EXPORT_LINE_BUFFER = 512; // terminating zero included

// Rounds up to a multiple of the page size; for example, 600 bytes with 256-byte pages gives 768,
// and 0 stays 0.
size_t roundedToPages(uint32_t length) {
    return (size_t{length} + EVENT_LOG_PAGE_SIZE - 1) / EVENT_LOG_PAGE_SIZE * EVENT_LOG_PAGE_SIZE;
}

} // namespace

DeviceLog DeviceLog::Read(Device& device) {
    uint8_t reply[4];
    device.Query(OP_LOG_LENGTH, reply, sizeof reply);
    DeviceLog log;
    log.length_ = getLe32(reply);
    if (log.length_ > MAX_EVENT_LOG_LENGTH)
        throw Device::DeviceIOError{};
    log.buffer_.resize(roundedToPages(log.length_));
    // Pages are numbered from 0. Each request carries the page index and fills the next 256 bytes
    // of the buffer, so a 768-byte buffer takes pages 0, 1 and 2.
    for (uint32_t page = 0; page * size_t{EVENT_LOG_PAGE_SIZE} < log.buffer_.size(); ++page) {
        uint8_t request[4];
        putLe32(request, page);
        device.Exchange(OP_LOG_PAGE, request, sizeof request, log.buffer_.data() + page * EVENT_LOG_PAGE_SIZE,
                        EVENT_LOG_PAGE_SIZE);
    }
    return log;
}

DeviceLog DeviceLog::FromBytes(const std::vector<uint8_t>& bytes) {
    DeviceLog log;
    // Longer input is cut to MAX_EVENT_LOG_LENGTH, and the resize below pads the buffer with zero
    // bytes up to whole pages.
    log.length_ = static_cast<uint32_t>(std::min<size_t>(bytes.size(), MAX_EVENT_LOG_LENGTH));
    log.buffer_.assign(bytes.begin(), bytes.begin() + log.length_);
    log.buffer_.resize(roundedToPages(log.length_));
    return log;
}

std::vector<EventRecord> DeviceLog::shown(const EventFilter& filter) const {
    std::vector<EventRecord> records;
    splitEventLog(buffer_.data(), length_, [&](const EventRecord& record) {
        if (filter.shows(record.code()))
            records.push_back(record);
    });
    return records;
}

EventRow eventRow(const EventRecord& record, int number) {
    return {number, EventDateText(record.time()), localText(EventName(record.code())), EventDetail(record),
            EventIcon(record.code())};
}

std::vector<EventRow> eventRows(const std::vector<EventRecord>& shown) {
    std::vector<EventRow> rows;
    rows.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        rows.push_back(eventRow(shown[i], static_cast<int>(i)));
    return rows;
}

std::string exportLine(const EventRow& row) {
    std::string date = row.date;
    cutToCharacters(date, MAX_DATE_CHARACTERS);
    std::string details = row.details;
    cutToCharacters(details, MAX_DETAIL_CHARACTERS);
    std::string line =
        toAnsi(format("%d\t%s\t%s\t%s\r\n", row.number, date.c_str(), row.event.c_str(), details.c_str()));
    // Only a multi-byte code page could make a line longer than the buffer; it is cut there.
    if (line.size() > EXPORT_LINE_BUFFER - 1)
        line.resize(EXPORT_LINE_BUFFER - 1);
    return line;
}

void exportEventLog(const std::string& path, const std::vector<EventRecord>& shown) {
    PendingFile file(path);
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string line = exportLine(eventRow(shown[i], static_cast<int>(i)));
        file.write(line.data(), line.size());
    }
    file.commit();
}

void saveRawEventLog(const std::string& path, const DeviceLog& log) {
    writeWholeFile(path, log.bytes(), log.length());
}

DeviceLog loadRawEventLog(const std::string& path) {
    FileHandle file(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    const uint64_t size = file.size();
    if (size > MAX_EVENT_LOG_LENGTH)
        throw formatException("Invalid size of file:\n%s", path.c_str());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The vector shrinks to the count the read returned, so a file that yields fewer bytes than
    // its size leaves no trailing zeros counted in the length.
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return DeviceLog::FromBytes(bytes);
}

std::optional<DeviceLog> openDeviceLog(Device& device, Asker& ui) {
    if (!(device.capabilities() & CAP_EVENT_LOG))
        return std::nullopt;
    std::optional<DeviceLog> log;
    try {
        log = DeviceLog::Read(device);
    } catch (...) {
        ui.ask(MSG_OK, DEVICE_IO_ERROR);
        return std::nullopt;
    }
    if (log->empty()) {
        ui.ask(MSG_OK, LOG_IS_EMPTY);
        return std::nullopt;
    }
    return log;
}

} // namespace korvel
