// ScanWatermarks: finds the chains of valid watermark blocks in a recording's audio data.
#pragma once

#include "analysis/WatermarkFormat.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace korvel {

// A stretch of the data that carries an unbroken chain of valid blocks. Positions are the scan's
// count of data bytes read at the moment the run was opened and closed.
struct WatermarkRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    uint32_t time = 0; // time stamp of the first block: seconds since 1970, the recorder's clock
    uint16_t number = 0;
    std::array<char, 8> tag{};
};

struct WatermarkScanResult {
    std::array<WatermarkRun, WATERMARK_MAX_RUNS> runs{};
    uint32_t runCount = 0; // closed runs; only these count
};

// Where the scan reads the audio data from, in order.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Up to size bytes; fewer only when the data ends, or when a failure follows that the next call
    // throws.
    virtual size_t read(uint8_t* buffer, size_t size) = 0;
};

// Reads dataSize bytes of audio with stride bytes per sample (1, 2 or 3) from source and records the
// runs in result as it goes. processed follows the bytes read (the progress); cancelled is asked once
// per block. Stops at the end of the data, at a short read or when cancelled; exceptions of the
// source pass through with the runs closed so far kept.
void scanWatermarks(AudioSource& source, uint32_t stride, uint32_t dataSize, WatermarkScanResult& result,
                    std::atomic<uint32_t>& processed, const std::function<bool()>& cancelled);

} // namespace korvel
