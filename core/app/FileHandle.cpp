/*
 * Wraps a POSIX file descriptor together with the path it was opened from, which every
 * FileException it throws names. open refuses folders and, for existing files, anything that is
 * not a regular file, checking both before and after the open; read and write loop until all bytes
 * have moved, retrying on EINTR. The handle owns its descriptor: a move hands it over and leaves
 * -1 behind, and open or move assignment closes the previous one first.
 */
#include "app/FileHandle.h"

#include "app/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace korvel {

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

// Without the self check, close() would drop the very descriptor about to be taken over.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void refuseIrregularFile(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode))
        throw FileException(FileException::Open, path, EISDIR);
    if (!S_ISREG(mode))
        throw FileException(FileException::Open, path, NOT_A_REGULAR_FILE);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FileHandle::open(const std::string& path, Access access, Disposition disposition) {
    close();
    const bool existing = disposition == Disposition::OpenExisting;
    struct stat st {};
    // Looked at before opening: opening a device may already do something (a watchdog starts).
    if (existing && ::stat(path.c_str(), &st) == 0)
        refuseIrregularFile(path, st.st_mode);
    int flags = O_CLOEXEC;
    flags |= access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
    if (disposition == Disposition::CreateAlways)
        flags |= O_CREAT | O_TRUNC;
    else if (disposition == Disposition::CreateNew)
        flags |= O_CREAT | O_EXCL;
    else
        flags |= O_NONBLOCK | O_NOCTTY; // a pipe swapped in after the look above cannot block the open
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        throw FileException(FileException::Open, path);
    // The mode is checked again on the opened descriptor, since the path may have changed after
    // stat; new files only refuse folders, existing ones anything irregular.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && (existing || S_ISDIR(st.st_mode))) {
        ::close(fd);
        refuseIrregularFile(path, st.st_mode);
    }
    // Non-blocking mode served only the open; later reads must block.
    if (existing)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    path_ = path;
}

void FileHandle::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

size_t FileHandle::read(void* buffer, size_t size) {
    size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    // Loops because read may return fewer bytes than asked; the total falls short of size only at
    // end of file, since errors throw.
    while (total < size) {
        const ssize_t n = ::read(fd_, out + total, size - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failRead();
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
    }
    return total;
}

void FileHandle::write(const void* buffer, size_t size) {
    size_t total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < size) {
        const ssize_t n = ::write(fd_, in + total, size - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWrite();
        }
        // A write that moves nothing would loop forever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            failWrite();
        }
        total += static_cast<size_t>(n);
    }
}

uint64_t FileHandle::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        failRead();
    return static_cast<uint64_t>(st.st_size);
}

void FileHandle::seek(uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        failRead();
}

void FileHandle::failRead() const {
    throw FileException(FileException::Read, path_);
}
void FileHandle::failWrite() const {
    throw FileException(FileException::Write, path_);
}

} // namespace korvel
