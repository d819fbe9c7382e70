// The watermark a recorder hides in its recordings when watermarking is on: a block in the least
// significant bits of every 1024 samples (2048 for 8-bit audio): sync 0x7E, a 21-byte payload with
// counter, time, tag "KVR2_661" and number, a CRC-16/XMODEM over the whole block, and all sample bits
// passed through a self-synchronising scrambler (each bit XOR the bits sent 19 and 24 samples before,
// starting from 0x12345678 at the first sample of the data).
#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>

namespace korvel::sim {

struct WatermarkStamp {
    uint32_t counter = 0; // consecutive blocks of one recording carry consecutive counters
    uint32_t time = 0;    // recorder clock
    uint16_t number = 0;  // record number
};

uint16_t crc16Xmodem(const uint8_t* data, size_t size);

// Bytes per block for a sample size.
size_t watermarkBlockBytes(uint16_t bitsPerSample);

// Writes one block, unscrambled, at byte offset `at` of plain audio (whole samples of bitsPerSample).
void markWatermarkBlock(Bytes& audio, uint16_t bitsPerSample, size_t at, const WatermarkStamp& stamp);

// Scrambles the sample bits of a recording's data as the recorder writes them; feed the data in order.
class WatermarkScrambler {
public:
    explicit WatermarkScrambler(uint16_t bitsPerSample) : stride_(bitsPerSample / 8u) {}
    // size is a whole number of samples.
    void scramble(uint8_t* data, size_t size);

private:
    size_t stride_;
    uint32_t register_ = 0x12345678;
};

// A recording's audio with a block in every whole block of it, scrambled: counters from stamp.counter
// on, times from stamp.time on as the audio of byteRate bytes per second goes by.
Bytes watermarkedAudio(Bytes audio, uint16_t bitsPerSample, uint32_t byteRate, WatermarkStamp stamp);

} // namespace korvel::sim
