/*
 * Turns a byte count into whole seconds of recording for a format, channel count and rate, and
 * formats seconds as hours:minutes:seconds.
 */
#include "settings/RecordSeconds.h"

#include "app/Format.h"

namespace korvel {

unsigned bitsPerSample(uint16_t format) {
    switch (format) {
    case 0:
    case 1:
        return 8;
    case 2:
        return 16;
    case 3:
        return 24;
    default:
        return 0;
    }
}

uint32_t recordSeconds(uint64_t bytes, uint16_t format, uint16_t channels, uint32_t rate) {
    const unsigned bits = bitsPerSample(format);
    if (bits == 0 || channels == 0 || rate == 0)
        return UNKNOWN_SECONDS;
    // The free byte count comes from the recorder: keep bytes * 8 from overflowing.
    const unsigned __int128 seconds =
        static_cast<unsigned __int128>(bytes) * 8 / (static_cast<uint64_t>(bits) * channels * rate);
    if (seconds >= UNKNOWN_SECONDS)
        return UNKNOWN_SECONDS - 1;
    return static_cast<uint32_t>(seconds);
}

std::string formatRecordTime(uint32_t seconds) {
    if (seconds == UNKNOWN_SECONDS)
        return "??:??:??";
    return format("%u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

} // namespace korvel
