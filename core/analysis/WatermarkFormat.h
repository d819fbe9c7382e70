// The watermark blocks a recorder hides in the least significant bits of its audio samples.
//
// Every sample carries one bit: bit 0 of its first (least significant) byte. The bits of all samples
// pass through a self-synchronising scrambler; descrambled, a block of samples reads:
//   samples   0-7    sync pattern 0x7E, least significant bit first
//   samples   8-175  payload, 21 bytes, each least significant bit first
//   samples 176-191  check value, least significant bit first
//   samples 192-     audio only, but covered by the check value
// The check value is a CRC-16/XMODEM over every byte of the descrambled block with the 16 check bits
// set to 0.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr uint8_t WATERMARK_SYNC = 0x7E;
inline constexpr uint32_t WATERMARK_SYNC_SAMPLES = 8;
inline constexpr uint32_t WATERMARK_PAYLOAD_FIRST = 8;
inline constexpr uint32_t WATERMARK_CHECK_FIRST = 176;
inline constexpr uint32_t WATERMARK_CHECK_SAMPLES = 16;

// The descrambler's shift register at the start of the audio data.
inline constexpr uint32_t WATERMARK_SCRAMBLER_SEED = 0x12345678;
// The descrambled bit is the received one XOR the received bits 19 and 24 samples earlier.
inline constexpr unsigned WATERMARK_SCRAMBLER_TAP_A = 19;
inline constexpr unsigned WATERMARK_SCRAMBLER_TAP_B = 24;

// The tag every block of a genuine recording carries.
inline constexpr std::array<char, 8> WATERMARK_TAG = {'K', 'V', 'R', '2', '_', '6', '6', '1'};

// Payload byte offsets (little-endian fields); bytes 0-2 are not interpreted.
inline constexpr uint32_t WATERMARK_COUNTER_OFFSET = 3;
inline constexpr uint32_t WATERMARK_TIME_OFFSET = 7;
inline constexpr uint32_t WATERMARK_TAG_OFFSET = 11;
inline constexpr uint32_t WATERMARK_NUMBER_OFFSET = 19;

// Bytes per block: 2048 samples of 8-bit audio, 1024 samples of 16-bit or 24-bit audio.
inline constexpr uint32_t watermarkBlockSize(uint32_t stride) {
    return stride == 3 ? 3072 : 2048;
}

// The most runs one check lists.
inline constexpr uint32_t WATERMARK_MAX_RUNS = 50;

} // namespace korvel
