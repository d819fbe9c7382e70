/*
 * Locates the audio of a WAV recording. It reads the 20-byte RIFF/WAVE/fmt header and the first 16
 * bytes of the format chunk, then reads chunk headers in sequence until it reaches "data". Every
 * read goes through one BufferedFileReader at absolute offsets, and a short read at any step means
 * there is no layout.
 */
#include "analysis/AudioLayout.h"

#include "analysis/FileReading.h"
#include "analysis/WatermarkFormat.h"
#include "app/Bytes.h"

#include <cstring>

namespace korvel {
namespace {

constexpr uint8_t MODE_LOOP = 0x04;

bool idIs(const uint8_t* at, const char* id) {
    return std::memcmp(at, id, 4) == 0;
}

} // namespace

std::optional<AudioLayout> readAudioLayout(FileHandle& file) {
    BufferedFileReader reader(file);
    AudioLayout layout;

    uint8_t riff[20];
    if (reader.readAt(0, riff, sizeof riff) < sizeof riff)
        return std::nullopt;
    // The format chunk's length sits at offset 16, and the chunk walk starts right after that
    // chunk. For example, a length of 18 puts the first header at 20 + 18 = 38.
    const uint32_t formatLength = getLe32(riff + 16);
    if (!idIs(riff, "RIFF") || !idIs(riff + 8, "WAVE") || !idIs(riff + 12, "fmt ") || formatLength < 16)
        return std::nullopt;
    uint8_t format[16];
    if (reader.readAt(sizeof riff, format, sizeof format) < sizeof format)
        return std::nullopt;
    layout.byteRate = getLe32(format + 8);
    const uint16_t bits = getLe16(format + 14);
    if (layout.byteRate == 0 || (bits != 8 && bits != 16 && bits != 24))
        return std::nullopt;
    layout.stride = bits / 8u;
    layout.blockSize = watermarkBlockSize(layout.stride);

    // Every chunk moves the position on by at least 9 bytes, and a header beyond the end of the file
    // ends the walk, so the walk ends on any file.
    uint64_t position = sizeof riff + uint64_t{formatLength};
    for (;;) {
        uint8_t header[8];
        if (reader.readAt(position, header, sizeof header) < sizeof header)
            return std::nullopt;
        const uint32_t length = getLe32(header + 4);
        if (length == 0)
            return std::nullopt;
        const uint64_t body = position + sizeof header;
        if (idIs(header, "data")) {
            layout.dataSize = length;
            layout.dataOffset = body;
            return layout;
        }
        if (idIs(header, "krv4")) {
            uint8_t privateBlock[16];
            // loopStart is taken only when the whole 16-byte private block is read and the loop
            // bit is set in its mode byte; otherwise it stays -1.
            if (reader.readAt(body, privateBlock, sizeof privateBlock) == sizeof privateBlock &&
                (privateBlock[2] & MODE_LOOP))
                layout.loopStart = static_cast<int32_t>(getLe32(privateBlock + 12));
        }
        position = body + length;
    }
}

} // namespace korvel
