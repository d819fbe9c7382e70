/*
 * Maps event codes to filter rows, names and icon indices, reads a record's time, counts records
 * and formats log times. Codes 0-25 use their own row; every other code maps to row 26, named
 * "Unknown event", and row 26 maps back to code 0xFF so that names and filtering agree.
 */
#include "analysis/EventRecords.h"

#include "app/Bytes.h"
#include "device/DeviceClock.h"

namespace korvel {

namespace {

constexpr const char* EVENT_NAMES[EVENT_FILTER_ROWS] = {
    "Start log",
    "Change time",
    "Start record",
    "Stop record",
    "PIN changed",
    "Serial number",
    "Samplerate",
    "Channels number",
    "Audio format",
    "Voice activity time",
    "Voice activity level",
    "Ring duration",
    "Audio source",
    "Erase button",
    "Through channel",
    "Timer",
    "Manager",
    "Delete file",
    "Memory format",
    "Firmware",
    "Gain level",
    "Indicator state",
    "Play file",
    "Save profile",
    "Load profile",
    "Start after reset",
    "Unknown event",
};

} // namespace

uint32_t EventRecord::time() const {
    // The time follows the code byte and the length byte.
    return getLe32(bytes_ + 2);
}

size_t countEventRecords(const uint8_t* log, size_t size) {
    size_t count = 0;
    splitEventLog(log, size, [&](const EventRecord&) { ++count; });
    return count;
}

int eventFilterRow(uint8_t code) {
    // A known code is its own row index, e.g. 17 → row 17; 200 → row 26.
    return code <= EVENT_LAST_KNOWN ? code : EVENT_FILTER_ROWS - 1;
}

uint8_t eventFilterRowCode(int row) {
    return row >= 0 && row <= EVENT_LAST_KNOWN ? static_cast<uint8_t>(row) : 0xFF;
}

const char* EventName(uint8_t code) {
    return EVENT_NAMES[eventFilterRow(code)];
}

int EventIcon(uint8_t code) {
    switch (code) {
    case 0:
    case 25:
        return 1;
    case 1:
        return 2;
    case 2:
        return 7;
    case 3:
        return 4;
    case 17:
        return 6;
    case 22:
        return 3;
    default:
        // Codes 4-24 without their own case share icon 5, and codes above 25 get icon 0.
        return code <= EVENT_LAST_KNOWN && code >= 4 ? 5 : 0;
    }
}

std::string EventDateText(uint32_t time) {
    // Values of 0x80000000 and above are negative as int32_t, so they give empty text rather than
    // a date before 1970.
    if (static_cast<int32_t>(time) < 0)
        return {};
    return formatRecorderTime("%c", time);
}

} // namespace korvel
