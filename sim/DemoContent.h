// Sample recordings for a demo volume: a few short WAV files in the recorder's layout, one in a
// sub-folder, and one loop recording (ring file).
#pragma once

#include "Bytes.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvel::sim {

// The private "krv4" chunk of a recording.
struct PrivateInfo {
    uint8_t modeFlags = 0; // bit 0 timer, bit 1 voice-activated, bit 2 loop
    uint8_t sourceCode = 0;
    uint32_t recordNumber = 0;
    uint32_t startTime = 0; // recorder clock value
    uint32_t ringPosition = 0;
    uint16_t serial = 0;
};

struct WavFormat {
    uint16_t tag = 1; // 1 PCM, 6 A-Law, 7 Mu-Law
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
};

// A recording header: RIFF, WAVE, "fmt " (fmtBody bytes), "krv4" (privateBody bytes), "data" header.
Bytes wavHeader(const WavFormat& format, const PrivateInfo& info, uint32_t dataLength, uint32_t fmtBody = 16,
                uint32_t privateBody = 32);

// A ring file header of headerLength bytes (512, 2048 or 4096): "krv4" at 40, ringPosition at 60,
// "data" at headerLength - 8.
Bytes ringHeader(const WavFormat& format, const PrivateInfo& info, uint32_t headerLength,
                 uint32_t dataLength);

uint16_t crc16(const uint8_t* data, size_t size);

// What the recorder's event log says about a demo recording.
struct DemoRecording {
    uint32_t number = 0;
    uint32_t start = 0;
    uint32_t seconds = 0;
    uint16_t dataCrc = 0;
    uint16_t headerCrc = 0;
};

// Writes the demo recordings below volume/records (existing files of the same names are replaced).
// now is the recorder clock; the recordings lie in the days before it. Returns them in time order.
// With watermarks, every recording carries them, and the first one has been tampered with: a stretch
// of foreign audio spliced in after its first second, followed by the end of another recording.
std::vector<DemoRecording> writeDemoContent(const std::filesystem::path& volume, uint32_t now,
                                            uint16_t serial, bool watermarks = false);

} // namespace korvel::sim
