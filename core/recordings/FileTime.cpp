/*
 * Converts between Unix seconds and the list's 100 ns ticks since 1601, in both directions.
 */
#include "recordings/FileTime.h"

namespace korvel {

namespace {
constexpr int64_t SECONDS_1601_TO_1970 = 11644473600;
constexpr uint64_t TICKS_PER_SECOND = 10000000;
} // namespace

uint64_t fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
    // Times before 1601 give 0 instead of wrapping the unsigned result.
    if (seconds < -SECONDS_1601_TO_1970)
        return 0;
    return static_cast<uint64_t>(seconds + SECONDS_1601_TO_1970) * TICKS_PER_SECOND + nanoseconds / 100;
}

int64_t fileTimeToUnix(uint64_t fileTime) {
    // Integer division drops the sub-second ticks.
    return static_cast<int64_t>(fileTime / TICKS_PER_SECOND) - SECONDS_1601_TO_1970;
}

} // namespace korvel
