// The fuzz input as a file the program opens by its path: one file in memory for the whole run,
// rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace korvel::fuzz {

class FuzzFile {
public:
    static FuzzFile& instance() {
        static FuzzFile file;
        return file;
    }

    void set(const uint8_t* data, size_t size) {
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
    }
    std::string path() const { return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd_); }

private:
    FuzzFile() : fd_(::memfd_create("korvel-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0)
            std::abort();
    }

    int fd_;
};

} // namespace korvel::fuzz
