/*
 * Reads the fixed RIFF header of a recording through a FileHandle, turning every open, read, seek
 * or format failure into the one Exception type. position_ follows the file offset, so ReadChunk
 * can seek past a chunk's unread body. ReadHeader calls ReadChunk in the required order.
 */
#include "recordings/KorvelWavFile.h"

#include "app/Bytes.h"
#include "app/Errors.h"

#include <cstring>

namespace korvel {

KorvelWavFile::KorvelWavFile(const std::string& path) {
    try {
        file_.open(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    } catch (const FileException&) {
        throw Exception{};
    }
}

// position_ advances only after a full read, keeping it equal to the file offset.
void KorvelWavFile::ReadExact(void* buffer, size_t n) {
    size_t got = 0;
    try {
        got = file_.read(buffer, n);
    } catch (const FileException&) {
        throw Exception{};
    }
    if (got != n)
        throw Exception{};
    position_ += n;
}

// Example: a body of 18 bytes read with n = 16 takes 16 bytes, then seeks 2 further. A shorter
// body than n is rejected before reading.
uint32_t KorvelWavFile::ReadChunk(const char id[4], uint32_t n, void* destination) {
    uint8_t header[8];
    ReadExact(header, sizeof header);
    if (std::memcmp(header, id, 4) != 0)
        throw Exception{};
    const uint32_t length = getLe32(header + 4);
    if (destination == nullptr)
        return length;
    if (length < n)
        throw Exception{};
    ReadExact(destination, n);
    // Skipping past the end is allowed here; the next read then comes short.
    position_ += length - n;
    try {
        file_.seek(position_);
    } catch (const FileException&) {
        throw Exception{};
    }
    return length;
}

void KorvelWavFile::ReadHeader(RecordingEntry& entry) {
    uint8_t riff[12];
    ReadExact(riff, sizeof riff);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        throw Exception{};
    uint8_t format[16];
    ReadChunk("fmt ", sizeof format, format);
    uint8_t privateBody[16];
    ReadChunk("krv4", sizeof privateBody, privateBody);
    // Reads only the "data" chunk's header, leaving the file at the first audio byte.
    const uint32_t dataLength = ReadChunk("data", 0, nullptr);
    entry.format = FormatBlock::fromBytes(format);
    entry.privateInfo = PrivateBlock::fromBytes(privateBody);
    entry.dataLength = dataLength;
}

} // namespace korvel
