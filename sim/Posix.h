// Small helpers around POSIX descriptors and errors.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace korvel::sim {

inline void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

[[noreturn]] inline void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace korvel::sim
