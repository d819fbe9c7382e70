// The recorder's event log: a byte string of records
//   code u8, length u8 (4 + data size), time u32 (recorder clock), data.
#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>

namespace korvel::sim {

namespace event {
constexpr uint8_t START_LOG = 0;
constexpr uint8_t CHANGE_TIME = 1;
constexpr uint8_t START_RECORD = 2;
constexpr uint8_t STOP_RECORD = 3;
constexpr uint8_t PIN_CHANGED = 4;
constexpr uint8_t SAMPLE_RATE = 6;
constexpr uint8_t CHANNELS = 7;
constexpr uint8_t AUDIO_FORMAT = 8;
constexpr uint8_t VOX_TIME = 9;
constexpr uint8_t VOX_LEVEL = 10;
constexpr uint8_t RING_DURATION = 11;
constexpr uint8_t AUDIO_SOURCE = 12;
constexpr uint8_t BUTTON = 13;
constexpr uint8_t MONITORING = 14;
constexpr uint8_t TIMER = 15;
constexpr uint8_t MANAGER = 16;
constexpr uint8_t DELETE_FILE = 17;
constexpr uint8_t MEMORY_FORMAT = 18;
constexpr uint8_t FIRMWARE = 19;
constexpr uint8_t GAIN = 20;
constexpr uint8_t LEDS = 21;
constexpr uint8_t SAVE_PROFILE = 23;
constexpr uint8_t LOAD_PROFILE = 24;
constexpr uint8_t START_AFTER_RESET = 25;
} // namespace event

class EventLog {
public:
    // The recorder keeps this much log; the oldest records make room for new ones.
    static constexpr size_t CAPACITY = 64 * 1024;
    static constexpr size_t MAX_DATA = 251; // the length byte counts 4 time bytes plus the data

    void add(uint8_t code, uint32_t time, const Bytes& data = {});
    // A "Delete file" record: the file name in the recorder's code page, 21 bytes, zero-padded.
    void addDeletion(uint32_t time, const Bytes& name);

    const Bytes& bytes() const { return bytes_; }
    // One 256-byte page; bytes past the end of the log read as zero.
    Bytes page(uint32_t index) const;

private:
    Bytes bytes_;
};

} // namespace korvel::sim
