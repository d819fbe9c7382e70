// The settings and timers the recorder keeps, with their opcodes, log events and factory values.
#pragma once

#include "Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace korvel::sim {

constexpr uint8_t NO_EVENT = 0xFF;
constexpr uint8_t WATERMARK_READ = 0x5E;

// One setting as the recorder keeps it: raw bytes, read with one opcode and written with the other.
struct SettingInfo {
    uint8_t read;
    uint8_t write;
    uint8_t eventCode; // logged when a write changes the value
    size_t eventBytes; // the leading value bytes that the log record carries
    Bytes factory;
};

// nullptr when opcode neither reads nor writes a setting; isWrite tells which of the two it does.
const SettingInfo* findSetting(uint8_t opcode, bool& isWrite);

using TimerRecord = std::array<uint8_t, 16>;

// Everything a profile holds: every setting and the five timers.
struct Settings {
    std::map<uint8_t, Bytes> values; // by read opcode
    std::array<TimerRecord, 5> timers{};
};

Settings factorySettings();

} // namespace korvel::sim
