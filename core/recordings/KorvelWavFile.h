// Reader of one recording file's RIFF header: "RIFF", "WAVE", then exactly the chunks "fmt ",
// "krv4" and "data" one after the other.
#pragma once

#include "app/FileHandle.h"
#include "recordings/RecordingEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

class KorvelWavFile {
public:
    // The file cannot be opened or its RIFF structure is not what the reader expects.
    struct Exception {};

    // Opens an existing file for reading; throws Exception when it cannot.
    explicit KorvelWavFile(const std::string& path);

    // Reads exactly n bytes; a failed or short read throws Exception.
    void ReadExact(void* buffer, size_t n);
    // Reads a chunk header whose id must be `id`. Without a destination it returns the body length
    // and stays just after the header; otherwise the body must hold at least n bytes, the first n
    // are read into destination and the rest is skipped.
    uint32_t ReadChunk(const char id[4], uint32_t n, void* destination);
    // Reads and checks the whole header into the audio part of entry.
    void ReadHeader(RecordingEntry& entry);

private:
    FileHandle file_;
    uint64_t position_ = 0;
};

} // namespace korvel
