#include "app/SingleInstance.h"

#include "app/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvel {

namespace {
// Read-only is enough for flock, and lets every user of the machine open a lock file that the
// first one created. Opening an existing file without O_CREAT also passes the kernel's
// protected_regular rule for files of other users in /tmp.
int openLockFile(const std::filesystem::path& path) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        const int created = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
        if (created >= 0 || errno != EEXIST)
            return created;
        // Another process created it meanwhile: open that one.
    }
    return -1;
}
} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& folder)
    : path_(folder / (std::string("korvel-") + INSTANCE_MUTEX_NAME + ".lock")) {
    const int fd = openLockFile(path_);
    if (fd < 0) {
        trace("instance lock %s: %s\n", path_.c_str(), std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            state_ = State::HeldElsewhere;
        } else {
            trace("instance lock %s: %s\n", path_.c_str(), std::strerror(error));
        }
        return;
    }
    fd_ = fd;
    state_ = State::Acquired;
}

SingleInstance::~SingleInstance() {
    // The file stays: removing it would let a third process lock a new file while a second one
    // still holds the old one open.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace korvel
