// The recorder clock's conversions and the clock commands of Device.
#include "device/DeviceClock.h"

#include "app/Bytes.h"
#include "app/Format.h"
#include "app/LocalText.h"
#include "device/Device.h"

#include <cerrno>
#include <ctime>
#include <stdexcept>

namespace korvel {

namespace {
// The read and set commands carry a 4-byte little-endian recorder value; the service command
// carries a code followed by such a value.
constexpr uint8_t OP_CLOCK_READ = 0x06;
constexpr uint8_t OP_CLOCK_SET = 0x07;
constexpr uint8_t OP_CLOCK_FROM_SERVICE = 0x59;
} // namespace

int64_t pcNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

// gmtime_r lays the value out as calendar fields, which are the recorder's wall-clock reading, and
// mktime reads those fields as PC local time: at UTC+1 in winter, a recorder reading of 12:00
// becomes the PC time of 11:00 UTC.
int64_t recorderToPcTime(uint32_t value) {
    const std::time_t t = value;
    std::tm calendar{};
    if (!gmtime_r(&t, &calendar))
        return CLOCK_FALLBACK_TIME;
    calendar.tm_isdst = -1; // the PC's rules decide whether daylight saving applies on that date
    // mktime also returns -1 for the second before 1970, so errno is cleared first and only -1
    // with errno set counts as failure.
    errno = 0;
    const std::time_t local = std::mktime(&calendar);
    if (local == static_cast<std::time_t>(-1) && errno != 0)
        return CLOCK_FALLBACK_TIME;
    return static_cast<int64_t>(local);
}

uint32_t pcTimeToRecorder(int64_t pcTime) {
    const std::time_t t = static_cast<std::time_t>(pcTime);
    std::tm calendar{};
    if (!localtime_r(&t, &calendar))
        return static_cast<uint32_t>(CLOCK_FALLBACK_TIME);
    // timegm counts the local fields as if they were UTC, the inverse of recorderToPcTime.
    const int64_t value = static_cast<int64_t>(timegm(&calendar));
    // The recorder counts from 1970 in 32 bits; a reading outside that range would arrive as another date.
    if (value < 0 || value > static_cast<int64_t>(UINT32_MAX))
        return static_cast<uint32_t>(CLOCK_FALLBACK_TIME);
    return static_cast<uint32_t>(value);
}

int32_t standardBiasMinutes() {
    tzset();
    return static_cast<int32_t>(timezone / 60); // glibc: seconds west of UTC of local standard time
}

// The bias is positive west of UTC: at UTC+2 standard time it is -120, so recorder 12:00 gives
// 10:00 UTC. The unsigned cast makes a negative bias wrap into a subtraction. Daylight saving is
// not applied.
uint32_t recorderToUtc(uint32_t value) {
    return value + static_cast<uint32_t>(standardBiasMinutes() * 60);
}

uint32_t utcToRecorder(uint32_t utc) {
    return utc - static_cast<uint32_t>(standardBiasMinutes() * 60);
}

int64_t localDateTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm calendar{};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    calendar.tm_isdst = -1;
    errno = 0;
    const std::time_t t = std::mktime(&calendar);
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return -1;
    return static_cast<int64_t>(t);
}

// Both bounds move with the PC's zone, and if either cannot be converted the call throws rather
// than returning a range built on -1.
PickerRange pickerRange() {
    const int64_t first = localDateTime(2000, 1, 1, 0, 0, 0);
    const int64_t last = localDateTime(2038, 1, 1, 0, 0, 0);
    if (first == -1 || last == -1)
        throw std::invalid_argument("the date and time pickers' range cannot be converted");
    return {first, last};
}

std::string formatLocalTime(const char* fmt, int64_t pcTime) {
    const std::time_t t = static_cast<std::time_t>(pcTime);
    std::tm calendar{};
    if (!localtime_r(&t, &calendar))
        return {};
    return formatTime(fmt, calendar);
}

// gmtime_r is used, not localtime_r, because the value already is the wall-clock reading; the PC
// zone must not shift it again.
std::string formatRecorderTime(const char* fmt, uint32_t value) {
    const std::time_t t = value;
    std::tm calendar{};
    if (!gmtime_r(&t, &calendar))
        return {};
    return formatTime(fmt, calendar);
}

std::string deviceTimeLabel(int64_t deviceNow, const std::string& pendingMessage) {
    std::string label = formatLocalTime(localText("Device time: %c").c_str(), deviceNow);
    if (!pendingMessage.empty())
        label += localFormat(" (%s)", localText(pendingMessage).c_str());
    return label;
}

// clockOffset_ becomes how far the PC is ahead of the recorder: with the recorder 30 s behind, the
// offset is 30 and Now() returns PC now minus 30.
int64_t Device::GetTime() {
    uint8_t reply[4];
    Query(OP_CLOCK_READ, reply, sizeof reply);
    const int64_t time = recorderToPcTime(getLe32(reply));
    clockOffset_ = pcNow() - time;
    return time;
}

// The offset comes from the time sent, not from a read-back: sending pcNow() itself gives offset
// 0.
void Device::SetTime(int64_t pcTime) {
    uint8_t payload[4];
    putLe32(payload, pcTimeToRecorder(pcTime));
    Command(OP_CLOCK_SET, payload, sizeof payload);
    clockOffset_ = pcNow() - pcTime;
}

uint32_t Device::GetTimeUtc() {
    uint8_t reply[4];
    Query(OP_CLOCK_READ, reply, sizeof reply);
    return recorderToUtc(getLe32(reply));
}

void Device::SetTimeFromService(uint32_t code, uint32_t utc) {
    uint8_t payload[8];
    putLe32(payload, code);
    putLe32(payload + 4, utcToRecorder(utc));
    Command(OP_CLOCK_FROM_SERVICE, payload, sizeof payload);
}

int64_t Device::Now() const {
    return pcNow() - clockOffset_;
}

} // namespace korvel
