// How long the recorder can record into a number of bytes with the current recording parameters.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

inline constexpr uint32_t UNKNOWN_SECONDS = 0xFFFFFFFF;
// The largest ring file the recorder writes in loop recording: 2 GiB less 16 KiB.
inline constexpr uint64_t MAX_RING_FILE_BYTES = 0x7FFFC000;

// Bits per sample of a recording format (8, 8, 16, 24); 0 for a format the recorder does not have.
unsigned bitsPerSample(uint16_t format);

// floor(bytes * 8 / (bits * channels * rate)), or UNKNOWN_SECONDS when the format is unknown or the
// channel count or the rate is 0. A time too long for 32 bits stays just below UNKNOWN_SECONDS.
uint32_t recordSeconds(uint64_t bytes, uint16_t format, uint16_t channels, uint32_t rate);

// "%u:%02u:%02u", or "??:??:??" for UNKNOWN_SECONDS.
std::string formatRecordTime(uint32_t seconds);

} // namespace korvel
