// The detail text of each kind of event.
#include "analysis/EventRecords.h"

#include "analysis/TextCut.h"
#include "app/Bytes.h"
#include "app/LocalText.h"
#include "platform/CodePage.h"
#include "settings/SourceText.h"
#include "settings/TimerTexts.h"

#include <algorithm>
#include <cstring>

namespace korvel {

namespace {

constexpr size_t MAX_CHANGE_TIME_TEXT = 79;
constexpr size_t MAX_FILE_NAME_CHARACTERS = 64;

const char* onOff(uint8_t value) {
    return value != 0 ? "On" : "Off";
}

const char* profileName(uint8_t profile) {
    static const char* const names[] = {"default settings", "profile 1", "profile 2", "profile 3"};
    // Profiles 0-3 have names, e.g. 2 → "profile 2"; any other value, e.g. 7, reads "current
    // profile".
    return profile < 4 ? names[profile] : "current profile";
}

// A file name in the ANSI code page, up to its first zero byte, as text of at most 64 characters.
std::string fileName(const uint8_t* bytes, size_t size) {
    // The name ends at the first zero byte, or after all size bytes when there is none.
    const auto* end = std::find(bytes, bytes + size, 0);
    std::string text = fromAnsi(std::string_view(reinterpret_cast<const char*>(bytes), end - bytes));
    cutToCharacters(text, MAX_FILE_NAME_CHARACTERS);
    return text;
}

// d points at the data after the time. EventDetail has already matched the record length, so each
// case reads only bytes inside the data; e.g. code 3 has length 12, giving 8 data bytes read as
// u32, u16, u16.
std::string detailOf(uint8_t code, const uint8_t* d) {
    switch (code) {
    case 1: {
        std::string time = EventDateText(getLe32(d));
        cutToCharacters(time, MAX_CHANGE_TIME_TEXT);
        // The id is shown as a signed 32-bit number.
        return localFormat("%s, id %i", time.c_str(), static_cast<int32_t>(getLe32(d + 4)));
    }
    case 2:
        return localFormat("record number %u", getLe32(d));
    case 3:
        return localFormat("record number %u, data CRC %04Xh, header CRC %04Xh", getLe32(d), getLe16(d + 4),
                           getLe16(d + 6));
    case 4:
        // 0 reads "on", 1 reads "change", and any other value reads "off".
        return localText(d[0] == 0 ? "on" : d[0] == 1 ? "change" : "off");
    case 5:
        return localFormat("new serial is %i", getLe16(d));
    case 6:
        return localFormat("new samplerate is %iHz", static_cast<int32_t>(getLe32(d)));
    case 7:
        return localFormat("new channels number is %i", d[0]);
    case 8: {
        static const char* const formats[] = {"A-Law", "Mu-Law", "PCM-16", "PCM-24"};
        return localText(d[0] < 4 ? formats[d[0]] : "Unknown format");
    }
    case 9:
        return localFormat("activity time %u s", getLe32(d));
    case 10:
        // A level of 0 means voice activity is off.
        return getLe16(d) == 0 ? localText("voice activity off")
                               : localFormat("activity level %u", getLe16(d));
    case 11: {
        const uint32_t seconds = getLe32(d);
        return seconds == 0 ? localText("Off")
                            : localFormat("On (%u hours, %u minutes)", seconds / 3600, seconds % 3600 / 60);
    }
    case 12:
        return SourceText(d[0], 2);
    case 13: {
        static const char* const modes[] = {"Disabled", "Playback", "Erase"};
        return localText(d[0] < 3 ? modes[d[0]] : "Unknown state");
    }
    case 14:
    case 21:
        // Codes 14 and 21 both carry a single on/off byte.
        return localText(onOff(d[0]));
    case 15: {
        TimerRecord timer;
        std::memcpy(timer.data(), d, timer.size());
        return TimerSummaryText(timer);
    }
    case 17:
    case 22:
        return fileName(d, 21);
    case 18:
        return localText(d[0] == 0 ? "highlevel" : "lowlevel");
    case 20: {
        // Byte 2 picks the mode: 1 is Automatic, 2 is Adaptive, and anything else is manual. In
        // manual mode, bytes 0 and 1 are signed half-dB steps, e.g. 0xFA → -6 → -3.0 dB.
        const uint8_t mode = d[2];
        if (mode == 1)
            return localText("Automatic");
        if (mode == 2)
            return localText("Adaptive");
        return localFormat("Manual (left channel: %.1f dB, right channel: %.1f dB)",
                           static_cast<int8_t>(d[0]) * 0.5, static_cast<int8_t>(d[1]) * 0.5);
    }
    case 23:
    case 24:
        return localText(profileName(d[0]));
    default:
        return {};
    }
}

// The length each code needs for a detail; 0 for codes without one.
int requiredLength(uint8_t code) {
    // Each length counts the 4 time bytes plus the data, as record.length() does; e.g. code 2
    // needs 8 = 4 + a 4-byte record number.
    static const int lengths[EVENT_LAST_KNOWN + 1] = {0, 12, 8,  12, 5,  6, 8, 5, 5, 8,  6, 8, 5,
                                                      5, 5,  20, 0,  25, 5, 0, 7, 5, 25, 5, 5, 0};
    return code <= EVENT_LAST_KNOWN ? lengths[code] : 0;
}

} // namespace

std::string EventDetail(const EventRecord& record) {
    const uint8_t code = record.code();
    const int required = requiredLength(code);
    // A Delete file record of length 12 carries an 8-byte name in place of the usual 21 bytes.
    if (code == 17 && record.length() == 12)
        return fileName(record.data(), 8);
    // Any other length mismatch, or a code with no detail, gives empty text.
    if (required == 0 || record.length() != required)
        return {};
    return detailOf(code, record.data());
}

} // namespace korvel
