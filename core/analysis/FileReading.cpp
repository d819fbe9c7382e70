/*
 * Reads a file in whole chunks, retrying interrupted and partial reads. It also offers an offset
 * reader that refills one 64 KiB buffer, starting at the requested offset, whenever a request
 * falls outside what the buffer holds.
 */
#include "analysis/FileReading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace korvel {

size_t readSome(const FileHandle& file, void* buffer, size_t size) {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t total = 0;
    while (total < size) {
        const ssize_t n = ::read(file.fd(), out + total, size - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A failure after some bytes arrived returns those bytes instead; only a failure with
            // nothing read reaches failRead.
            if (total == 0)
                file.failRead();
            break;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return total;
}

size_t BufferedFileReader::readAt(uint64_t offset, void* out, size_t size) {
    // A request counts as buffered only if all of [offset, offset + size) lies inside the buffered
    // range.
    const bool inside = offset >= bufferOffset_ && offset + size <= bufferOffset_ + bufferLength_;
    if (!inside && size <= BUFFER_SIZE) {
        file_.seek(offset);
        bufferOffset_ = offset;
        // The length is cleared before the read: if readSome throws, the buffer, already moved to
        // the new offset, must not claim the old bytes.
        bufferLength_ = 0;
        bufferLength_ = readSome(file_, buffer_, BUFFER_SIZE);
    } else if (!inside) {
        file_.seek(offset);
        // Requests larger than the buffer bypass it and read straight into out.
        return readSome(file_, out, size);
    }
    // After a refill at the end of the file, an offset past the bytes read yields 0.
    if (offset >= bufferOffset_ + bufferLength_)
        return 0;
    const size_t n = std::min<uint64_t>(size, bufferOffset_ + bufferLength_ - offset);
    std::memcpy(out, buffer_ + (offset - bufferOffset_), n);
    return n;
}

} // namespace korvel
