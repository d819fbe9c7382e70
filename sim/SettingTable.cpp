#include "SettingTable.h"

#include "EventLog.h"

#include <algorithm>
#include <vector>

namespace korvel::sim {

namespace {

constexpr uint32_t FACTORY_TIMER_START = 946684800; // 2000-01-01 00:00:00

const std::vector<SettingInfo>& settingTable() {
    static const std::vector<SettingInfo> table = {
        {0x0E, 0x0F, event::SAMPLE_RATE, 4, le(16000, 4)}, // 16000 Hz
        {0x10, 0x11, event::AUDIO_FORMAT, 1, le(2, 2)},    // PCM-16
        {0x12, 0x13, event::CHANNELS, 1, le(1, 2)},        // mono
        {0x14, 0x15, event::RING_DURATION, 4, le(0, 4)},   // loop recording off
        {0x42, 0x43, event::AUDIO_SOURCE, 1, {0x22}},      // internal microphone on both halves
        {0x44, 0x45, event::GAIN, 3, {0, 0, 1}},           // automatic gain, levels 0 dB
        {0x46, 0x47, event::VOX_LEVEL, 2, le(0, 2)},       // VOX off
        {0x48, 0x49, event::VOX_TIME, 4, le(10, 4)},       // VOX delay 10 s
        {0x4E, 0x4F, event::BUTTON, 1, {1}},               // button plays back
        {0x52, 0x53, event::MONITORING, 1, {0}},           // monitoring off
        {0x54, 0x55, event::LEDS, 1, {1}},                 // LEDs on
        {0x5E, 0x5D, NO_EVENT, 0, {0}}, // watermarks off (this pair reads with the higher opcode)
    };
    return table;
}

} // namespace

const SettingInfo* findSetting(uint8_t opcode, bool& isWrite) {
    for (const SettingInfo& s : settingTable()) {
        if (s.read == opcode || s.write == opcode) {
            isWrite = s.write == opcode;
            return &s;
        }
    }
    return nullptr;
}

Settings factorySettings() {
    Settings s;
    for (const SettingInfo& info : settingTable())
        s.values[info.read] = info.factory;
    for (uint8_t i = 0; i < 5; ++i) {
        Bytes record;
        record.push_back(i);
        record.push_back(0);    // off
        record.push_back(0x3E); // Monday to Friday
        record.push_back(0);
        putU32(record, FACTORY_TIMER_START + 8 * 3600);
        putU32(record, 3600);
        putU32(record, 86400);
        std::copy(record.begin(), record.end(), s.timers[i].begin());
    }
    return s;
}

} // namespace korvel::sim
