// Where the watermark check finds the audio of a recording: the WAV header's format fields and the
// "data" chunk, found by walking the chunks after "fmt " in whatever order they come.
#pragma once

#include "app/FileHandle.h"

#include <cstdint>
#include <optional>

namespace korvel {

struct AudioLayout {
    uint32_t byteRate = 0;  // bytes per second, never 0
    uint32_t stride = 0;    // bytes per sample: 1, 2 or 3
    uint32_t blockSize = 0; // bytes per watermark block
    uint32_t dataSize = 0;  // length of the "data" chunk as its header states it
    int32_t loopStart = -1; // ringPosition of a loop recording's private chunk, else -1
    uint64_t dataOffset = 0;
};

// Reads "RIFF", "WAVE" and the "fmt " chunk (8, 16 or 24 bits per sample, a non-zero byte rate), then
// walks the chunks to "data", taking loopStart from a "krv4" chunk on the way. Nothing when the file is
// not such a WAV file or has no "data" chunk; a failing read throws FileException (read).
std::optional<AudioLayout> readAudioLayout(FileHandle& file);

} // namespace korvel
