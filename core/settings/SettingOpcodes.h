// The link opcodes of the settings subsystem.
#pragma once

#include <cstdint>

namespace korvel::op {

// Read and write opcodes come in adjacent pairs with the read one even, as here; watermarks at the
// end are the one pair with write first.
inline constexpr uint8_t TIMER_READ = 0x08, TIMER_WRITE = 0x09;
inline constexpr uint8_t RATE_READ = 0x0E, RATE_WRITE = 0x0F;
inline constexpr uint8_t FORMAT_READ = 0x10, FORMAT_WRITE = 0x11;
inline constexpr uint8_t CHANNELS_READ = 0x12, CHANNELS_WRITE = 0x13;
inline constexpr uint8_t LOOP_READ = 0x14, LOOP_WRITE = 0x15;
// Both take a one-byte slot number; they form an action pair, not a read/write pair.
inline constexpr uint8_t PROFILE_SAVE = 0x40, PROFILE_LOAD = 0x41;
inline constexpr uint8_t SOURCE_READ = 0x42, SOURCE_WRITE = 0x43;
inline constexpr uint8_t GAIN_READ = 0x44, GAIN_WRITE = 0x45;
inline constexpr uint8_t VOX_THRESHOLD_READ = 0x46, VOX_THRESHOLD_WRITE = 0x47;
inline constexpr uint8_t VOX_DELAY_READ = 0x48, VOX_DELAY_WRITE = 0x49;
// Two separate queries, not a pair.
inline constexpr uint8_t INPUT_LEVEL = 0x4A, INPUT_LEVELS = 0x50;
inline constexpr uint8_t BUTTON_READ = 0x4E, BUTTON_WRITE = 0x4F;
inline constexpr uint8_t MONITORING_READ = 0x52, MONITORING_WRITE = 0x53;
inline constexpr uint8_t LEDS_READ = 0x54, LEDS_WRITE = 0x55;
inline constexpr uint8_t WATERMARKS_WRITE = 0x5D, WATERMARKS_READ = 0x5E;

} // namespace korvel::op
