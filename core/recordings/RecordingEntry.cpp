/*
 * Parses the two 16-byte header blocks of a recording, recognises recording files by their
 * extension, and fills a list row's audio details. LoadRecordingInfo opens a .wav or .rng file
 * with KorvelWavFile and copies the format, the private block and the data length. It then derives
 * the duration and sets ENTRY_HAS_AUDIO_INFO. A .rng loop recording whose ring position is at
 * least 0x800 is also marked unrollable. A header that cannot be read leaves the row as it was.
 */
#include "recordings/RecordingEntry.h"

#include "app/Bytes.h"
#include "recordings/KorvelWavFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace korvel {

FormatBlock FormatBlock::fromBytes(const uint8_t* bytes) {
    FormatBlock block;
    // Each field is little-endian at its fixed WAVE "fmt " offset, so bytes must hold at least 16
    // bytes.
    block.formatTag = getLe16(bytes);
    block.channels = getLe16(bytes + 2);
    block.sampleRate = getLe32(bytes + 4);
    block.bytesPerSecond = getLe32(bytes + 8);
    block.blockAlign = getLe16(bytes + 12);
    block.bitsPerSample = getLe16(bytes + 14);
    return block;
}

PrivateBlock PrivateBlock::fromBytes(const uint8_t* bytes) {
    PrivateBlock block;
    std::memcpy(block.reserved0, bytes, 2);
    // Bytes 0-1 and 4-11 are copied uninterpreted; the ring position is little-endian at offset
    // 12.
    block.modeFlags = bytes[2];
    block.sourceCode = bytes[3];
    std::memcpy(block.reserved4, bytes + 4, 8);
    block.ringPosition = getLe32(bytes + 12);
    return block;
}

namespace {

bool endsWithIgnoringCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    // Compares only the last n characters, ASCII case-insensitively, so "REC.WAV" matches ".wav".
    return std::equal(text.end() - static_cast<std::ptrdiff_t>(n), text.end(), suffix, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool isRecordingName(const std::string& name) {
    return endsWithIgnoringCase(name, ".wav") || endsWithIgnoringCase(name, ".rng");
}

uint32_t recordingDuration(const FormatBlock& format, uint32_t dataLength) {
    const uint32_t channels = format.channels, rate = format.sampleRate, bits = format.bitsPerSample;
    if (channels == 0 || rate == 0 || bits == 0)
        return UNKNOWN_DURATION;
    // The divisor is taken as a 32-bit value; a product that wraps to zero has no duration.
    const uint32_t bitsPerSecond = channels * bits * rate;
    if (bitsPerSecond == 0)
        return UNKNOWN_DURATION;
    // The product is widened to 64 bits so that dataLength * 8 cannot overflow. For example, 2
    // channels * 16 bits * 44100 Hz = 1411200 bits/s, and 17640000 bytes * 8 / 1411200 gives 100
    // seconds.
    const uint64_t seconds = static_cast<uint64_t>(dataLength) * 8 / bitsPerSecond;
    // The result is clamped one below UNKNOWN_DURATION, so a real duration never reads as
    // "unknown".
    return static_cast<uint32_t>(std::min<uint64_t>(seconds, UNKNOWN_DURATION - 1));
}

void LoadRecordingInfo(const std::string& path, RecordingEntry& entry) {
    if (!isRecordingName(path))
        return;
    try {
        KorvelWavFile file(path);
        // The header is read into a scratch entry, so that a throw from ReadHeader leaves the
        // caller's row untouched.
        RecordingEntry header;
        file.ReadHeader(header);
        entry.format = header.format;
        entry.privateInfo = header.privateInfo;
        entry.dataLength = header.dataLength;
        entry.duration = recordingDuration(entry.format, entry.dataLength);
        entry.flags |= ENTRY_HAS_AUDIO_INFO;
        // The .rng test uses the row's name when it has one and the path otherwise.
        if (endsWithIgnoringCase(entry.name.empty() ? path : entry.name, ".rng") &&
            (entry.privateInfo.modeFlags & MODE_LOOP) != 0 &&
            entry.privateInfo.ringPosition >= MIN_UNROLL_RING_POSITION)
            entry.flags |= ENTRY_UNROLLABLE;
    } catch (const KorvelWavFile::Exception&) {
        // The row simply shows no audio details.
    }
}

} // namespace korvel
