// Everything the recorder keeps in memory: PIN, settings, timers, profiles, clock, battery, the busy
// and error answers of the status query, uploads in progress, faults and the event log.
// Not thread-safe: the owner guards it with one mutex.
#pragma once

#include "Bytes.h"
#include "EventLog.h"
#include "FaultSet.h"
#include "SettingTable.h"
#include "VirtualRecorder.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvel::sim {

using SteadyClock = std::chrono::steady_clock;

// One image (firmware or Manager) coming in block by block.
struct Upload {
    bool active = false;
    bool failed = false;
    uint32_t nextSequence = 0;
    Bytes image;
};

struct RecorderState {
    explicit RecorderState(const Options& options);

    uint32_t clockNow() const;
    void setClock(uint32_t value, uint32_t id);
    void setPin(uint32_t value);
    Bytes identity(const Options& options) const;
    Bytes readTimer(uint8_t index) const;
    void writeTimer(const Bytes& record);
    void saveProfile(uint8_t slot);
    void loadProfile(uint8_t slot);
    // The answer when opcode reads or writes a setting; no value when it does neither.
    std::optional<Bytes> accessSetting(uint8_t opcode, const Bytes& payload);
    Bytes status();
    // A slowly swelling signal with a little jitter, on the scale 0-32767, unless a test holds the
    // input at fixed levels.
    uint16_t inputLevel(int channel);
    // The first records of the log, and the demo recordings with theirs; once.
    void startLog(const Options& options, const std::filesystem::path& volume);

    const SteadyClock::time_point started;
    uint32_t pin = 0;
    uint16_t statusWord = 0;
    Settings factory;
    Settings current;
    std::array<Settings, 4> profiles; // slot 0 stays the factory settings
    uint32_t clockBase = 0;
    SteadyClock::time_point clockSetAt;
    uint16_t batteryLevel = 80 * 256;
    bool charging = true;
    int busyRounds = 0;
    SteadyClock::time_point busyUntil{};
    bool errorPending = false;
    std::array<Upload, 2> uploads; // firmware, Manager
    Bytes lastFirmware;
    Bytes lastManager;
    EventLog log;
    bool logStarted = false;
    FaultSet faults;
    uint32_t noise = 0x2545F491;
    std::optional<std::array<uint16_t, 2>> heldInput; // left, right
};

} // namespace korvel::sim
