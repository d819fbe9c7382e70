// A read-only view of a file's bytes in memory, for comparing and hashing them without copying them
// into the program first. A page that cannot be read when it is touched (the file was cut short
// meanwhile, its device went away) raises SIGBUS, which would end the program: readGuarded() turns
// it into a read failure of the file.
#pragma once

#include "app/FileHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

class MappedFile {
public:
    // Maps the first size bytes of the open file; size 0 maps nothing. valid() is false when the
    // system cannot map the file (the caller reads it instead).
    MappedFile(const FileHandle& file, uint64_t size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool valid() const { return size_ == 0 || data_ != nullptr; }
    const uint8_t* data() const { return static_cast<const uint8_t*>(data_); }
    const std::string& path() const { return path_; }
    // Whether the address lies in the view.
    bool contains(const void* address) const;

private:
    void* data_ = nullptr;
    uint64_t size_;
    std::string path_;
};

// Runs body(context), which touches mapped pages and nothing that needs cleaning up (no allocation,
// no lock, no exception): nullptr when it ran to its end, else the address of the page it touched
// that could not be read. Callable from any thread.
const void* readGuarded(void (*body)(void* context), void* context);

} // namespace korvel
