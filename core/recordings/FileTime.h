// File times as the recordings list keeps them: UTC in 100 ns units since 1601-01-01.
#pragma once

#include <cstdint>

namespace korvel {

uint64_t fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds);
// Whole seconds since 1970.
int64_t fileTimeToUnix(uint64_t fileTime);

} // namespace korvel
