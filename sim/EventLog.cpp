/*
 * Keeps the event log as one flat byte string of records, trimming the oldest ones so the total
 * stays within CAPACITY, and serves it to the PC in 256-byte pages.
 */
#include "EventLog.h"

#include <algorithm>

namespace korvel::sim {

void EventLog::add(uint8_t code, uint32_t time, const Bytes& data) {
    // Data is clipped to MAX_DATA so that the length byte, 4 + size, fits in one byte: 4 + 251 =
    // 255.
    const size_t size = std::min(data.size(), MAX_DATA);
    const size_t recordSize = 6 + size;
    // Drop whole records from the front until the new one fits.
    size_t drop = 0;
    while (bytes_.size() - drop + recordSize > CAPACITY && drop < bytes_.size()) {
        // A 0xFF byte at a record start is skipped as a single byte. Any other record spans its
        // length byte plus 2 header bytes. The drop count can overrun the end, which the erase
        // below clamps.
        if (bytes_[drop] == 0xFF)
            drop += 1;
        else
            drop += static_cast<size_t>(bytes_[drop + 1]) + 2;
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(drop, bytes_.size())));

    bytes_.push_back(code);
    bytes_.push_back(static_cast<uint8_t>(4 + size));
    putU32(bytes_, time);
    bytes_.insert(bytes_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
}

void EventLog::addDeletion(uint32_t time, const Bytes& name) {
    Bytes data(21, 0);
    // Keep the end of a long name: it carries the distinguishing part (number, extension).
    const size_t n = std::min<size_t>(name.size(), 20);
    std::copy(name.end() - static_cast<std::ptrdiff_t>(n), name.end(), data.begin());
    add(event::DELETE_FILE, time, data);
}

Bytes EventLog::page(uint32_t index) const {
    Bytes out(256, 0);
    // Page 3 starts at byte 768. A page starting past the end reads as all zeros.
    const uint64_t begin = static_cast<uint64_t>(index) * 256;
    if (begin < bytes_.size()) {
        const size_t n = std::min<size_t>(256, bytes_.size() - begin);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(begin), n, out.begin());
    }
    return out;
}

} // namespace korvel::sim
