// Reading a file in pieces where a failure must surface exactly where the data runs out.
#pragma once

#include "app/FileHandle.h"

#include <cstddef>
#include <cstdint>

namespace korvel {

// Reads up to size bytes from the file's current position. Returns fewer only at the end of the file,
// or when a read fails after some bytes arrived (the next call then meets the failure again). A read
// that fails before any byte arrived throws FileException (read) with the file's path.
size_t readSome(const FileHandle& file, void* buffer, size_t size);

// Reads up to size bytes at offset, through a buffer so that many small reads cost few system calls.
class BufferedFileReader {
public:
    explicit BufferedFileReader(FileHandle& file) : file_(file) {}

    // Up to size bytes at offset; fewer at the end of the file. Throws FileException (read).
    size_t readAt(uint64_t offset, void* out, size_t size);

private:
    static constexpr size_t BUFFER_SIZE = 64 * 1024;

    FileHandle& file_;
    uint8_t buffer_[BUFFER_SIZE];
    uint64_t bufferOffset_ = 0;
    size_t bufferLength_ = 0;
};

} // namespace korvel
