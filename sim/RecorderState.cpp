/*
 * Implements the recorder's mutable state: clock, PIN, timers, setting values, profiles, status
 * answers, input levels and the event log. Most changes append a log record stamped with the
 * recorder clock. The clock is held as a base value plus the steady-clock seconds since it was
 * set, so wall-time jumps on the host do not move it. Timers, settings and the PIN log only when
 * their value really changes, and a failed request sets errorPending, which the next status query
 * reports as 0xFF.
 */
#include "RecorderState.h"

#include "DemoContent.h"
#include "Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

namespace korvel::sim {

namespace {

// The recorder counts its local wall-clock time as if it were UTC.
uint32_t recorderTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be computed, plain UTC seconds are used instead.
    if (!localtime_r(&now, &local))
        return static_cast<uint32_t>(now);
    // Reading the local fields as UTC puts the count ahead by the zone offset. At UTC+2, the count
    // is two hours ahead of the epoch seconds.
    return static_cast<uint32_t>(timegm(&local));
}

} // namespace

RecorderState::RecorderState(const Options& options) : started(SteadyClock::now()), faults(options.faults) {
    factory = factorySettings();
    // The watermark setting follows the explicit option when one is given, and otherwise the demo
    // flag.
    factory.values[WATERMARK_READ] = {
        static_cast<uint8_t>(options.watermarking.value_or(options.demo) ? 1 : 0)};
    current = factory;
    // Every profile slot starts as the factory settings.
    for (auto& p : profiles)
        p = factory;
    pin = options.pin;
    statusWord = options.statusWord;
    clockBase = recorderTimeNow();
    clockSetAt = SteadyClock::now();
}

uint32_t RecorderState::clockNow() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(SteadyClock::now() - clockSetAt);
    return clockBase + static_cast<uint32_t>(elapsed.count());
}

void RecorderState::setClock(uint32_t value, uint32_t id) {
    Bytes data;
    putU32(data, value);
    putU32(data, id);
    // The record is stamped with the time before the change and carries the new value and the id.
    log.add(event::CHANGE_TIME, clockNow(), data);
    clockBase = value;
    clockSetAt = SteadyClock::now();
}

void RecorderState::setPin(uint32_t value) {
    if (value == pin)
        return;
    // Going from 0 to a PIN logs 0, going from a PIN to 0 logs 2, and any other change logs 1.
    const uint8_t action = pin == 0 ? 0 : value == 0 ? 2 : 1; // on, change, off
    pin = value;
    log.add(event::PIN_CHANGED, clockNow(), {action});
}

Bytes RecorderState::identity(const Options& options) const {
    Bytes out;
    auto field = [&out](const std::string& text) {
        // Model and firmware are cut or space-padded to exactly 8 characters.
        std::string padded = text.substr(0, 8);
        padded.resize(8, ' ');
        putText(out, padded);
    };
    field(options.model);
    field(options.firmware);
    putU16(out, options.serial);
    putU16(out, statusWord);
    return out;
}

Bytes RecorderState::readTimer(uint8_t index) const {
    // There are five timer slots. Any other index reads as a 16-byte zero record that carries the
    // index in its first byte.
    if (index < 5)
        return Bytes(current.timers[index].begin(), current.timers[index].end());
    note("timer index " + std::to_string(index) + " does not exist");
    Bytes out(16, 0);
    out[0] = index;
    return out;
}

void RecorderState::writeTimer(const Bytes& record) {
    const uint8_t index = record[0];
    if (index >= 5) {
        note("timer index " + std::to_string(index) + " does not exist; record ignored");
        return;
    }
    TimerRecord& timer = current.timers[index];
    // Rewriting an unchanged record logs nothing.
    if (std::equal(timer.begin(), timer.end(), record.begin()))
        return;
    std::copy(record.begin(), record.end(), timer.begin());
    log.add(event::TIMER, clockNow(), record);
}

void RecorderState::saveProfile(uint8_t slot) {
    // Saving is limited to slots 1..3 while loading accepts 0..3. Nothing here saves into slot 0,
    // so loading it restores the settings it was built with.
    if (slot >= 1 && slot <= 3) {
        profiles[slot] = current;
        log.add(event::SAVE_PROFILE, clockNow(), {slot});
    } else {
        note("profile slot " + std::to_string(slot) + " cannot be saved");
        errorPending = true;
    }
}

void RecorderState::loadProfile(uint8_t slot) {
    if (slot <= 3) {
        current = profiles[slot];
        log.add(event::LOAD_PROFILE, clockNow(), {slot});
    } else {
        note("profile slot " + std::to_string(slot) + " does not exist");
        errorPending = true;
    }
}

std::optional<Bytes> RecorderState::accessSetting(uint8_t opcode, const Bytes& payload) {
    bool isWrite = false;
    const SettingInfo* setting = findSetting(opcode, isWrite);
    if (!setting)
        return std::nullopt;
    // Read and write opcodes of one setting share the value stored under its read opcode.
    Bytes& value = current.values[setting->read];
    if (!isWrite)
        return value;
    if (value != payload) {
        value = payload;
        if (setting->eventCode != NO_EVENT)
            log.add(setting->eventCode, clockNow(),
                    Bytes(value.begin(), value.begin() + setting->eventBytes));
    }
    return Bytes{};
}

Bytes RecorderState::status() {
    uint8_t value = 0;
    // The answer is chosen in order of priority: a status fault, then a pending error (reported
    // once), then the busyRounds countdown, then the busyUntil deadline. The second byte is always
    // 0.
    if (!faults.answerStatus(value)) {
        if (errorPending) {
            value = 0xFF;
            errorPending = false;
        } else if (busyRounds > 0) {
            value = 1;
            --busyRounds;
        } else if (SteadyClock::now() < busyUntil) {
            value = 1;
        }
    }
    return Bytes{value, 0};
}

uint16_t RecorderState::inputLevel(int channel) {
    if (heldInput)
        return (*heldInput)[channel == 0 ? 0 : 1];
    const double t = std::chrono::duration<double>(SteadyClock::now() - started).count();
    // Each channel swells on a 2.7-second sine, offset by 1.3 radians per channel. Squared, this
    // gives levels from 700 to 12700, plus jitter of about ±512, clamped to 0..32767.
    const double swell = 0.5 + 0.5 * std::sin(2 * 3.14159265358979 * t / 2.7 + channel * 1.3);
    // A linear congruential step, whose bits 20..29 give the jitter.
    noise = noise * 1664525u + 1013904223u;
    const double jitter = static_cast<double>((noise >> 20) & 0x3FF) - 512.0;
    return static_cast<uint16_t>(std::clamp(700.0 + 12000.0 * swell * swell + jitter, 0.0, 32767.0));
}

void RecorderState::startLog(const Options& options, const std::filesystem::path& volume) {
    // Only the first call writes start records.
    if (logStarted)
        return;
    logStarted = true;
    const uint32_t now = clockNow();
    if (!options.demo) {
        log.add(event::START_LOG, now);
        return;
    }
    const auto made = writeDemoContent(volume, now, options.serial, current.values[WATERMARK_READ][0] != 0);
    // In demo mode, the log start is placed one hour before the first demo recording. Each
    // recording then gets a start record and a stop record with its number and the two checksums.
    log.add(event::START_LOG, made.front().start - 3600);
    for (const DemoRecording& rec : made) {
        log.add(event::START_RECORD, rec.start, le(rec.number, 4));
        Bytes stop = le(rec.number, 4);
        putU16(stop, rec.dataCrc);
        putU16(stop, rec.headerCrc);
        log.add(event::STOP_RECORD, rec.start + rec.seconds, stop);
    }
}

} // namespace korvel::sim
