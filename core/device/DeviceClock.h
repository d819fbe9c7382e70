// The recorder's clock: how its value relates to the PC's time, and the texts that show it.
//
// The recorder keeps local wall-clock time and counts it as if it were UTC: its value is the number of
// seconds from 1970-01-01 00:00:00 to its wall-clock reading. PC times are signed 64-bit seconds since
// 1970-01-01 00:00:00 UTC.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// What a conversion yields when the calendar breakdown fails (or leaves the recorder's range).
inline constexpr int64_t CLOCK_FALLBACK_TIME = 946670400;

inline constexpr char SYNC_IN_PROGRESS[] = "Synchronization in progress";
inline constexpr char SYNC_ERROR[] = "Synchronization error";

// The PC's current time.
int64_t pcNow();

// The recorder's wall-clock reading, read as the PC's local time (the PC's daylight rules for that date
// apply).
int64_t recorderToPcTime(uint32_t value);
// The PC's local wall-clock reading of t, counted as if it were UTC. A reading before 1970 or beyond the
// 32-bit range gives CLOCK_FALLBACK_TIME.
uint32_t pcTimeToRecorder(int64_t pcTime);

// UTC minus local standard time, in minutes, for the PC's current time zone (no daylight correction).
int32_t standardBiasMinutes();
// The standard-bias conversions the time service uses.
uint32_t recorderToUtc(uint32_t value);
uint32_t utcToRecorder(uint32_t utc);

// A calendar date and time of day read as the PC's local time, the system deciding whether daylight
// saving applies (as the date and time pickers combine); -1 when it cannot be converted.
int64_t localDateTime(int year, int month, int day, int hour, int minute, int second);
// The range the clock and timer pickers accept: 2000-01-01 00:00:00 to 2038-01-01 00:00:00 local time.
// Throws std::invalid_argument when a bound cannot be converted.
struct PickerRange {
    int64_t first;
    int64_t last;
    bool contains(int64_t t) const { return t >= first && t <= last; }
};
PickerRange pickerRange();

// formatTime of the local breakdown of a PC time; empty when the breakdown or the formatting fails.
std::string formatLocalTime(const char* fmt, int64_t pcTime);
// formatTime of a recorder value broken down as UTC, that is the recorder's own wall-clock reading.
std::string formatRecorderTime(const char* fmt, uint32_t value);

// "Device time: %c" of the recorder's current time, followed by " (%s)" while a synchronisation
// message is pending.
std::string deviceTimeLabel(int64_t deviceNow, const std::string& pendingMessage);

} // namespace korvel
