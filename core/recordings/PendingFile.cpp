/*
 * Writes a file under a hidden temporary name in the folder of its final path and renames it into
 * place on commit. The destructor removes the temporary file when commit was never reached or
 * failed. write retries interrupted writes.
 */
#include "recordings/PendingFile.h"

#include "app/Errors.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace korvel {

namespace {

constexpr int MAX_NAME_ATTEMPTS = 16;
constexpr size_t MAX_KEPT_NAME_LENGTH = 200;

// The temporary name is ".NAME.<8 hex><4 hex>.part" in the final folder, so the rename stays on
// one file system. Process id, a per-process seed and a counter cut to 16 bits keep concurrent
// names apart.
std::string temporaryName(const std::string& finalPath) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const size_t slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    if (name.size() > MAX_KEPT_NAME_LENGTH)
        name = "korvel"; // the suffix must not push a long name over the system's limit
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%04x.part", seed ^ static_cast<unsigned>(getpid()),
                  counter.fetch_add(1) & 0xFFFF);
    return folder + "." + name + suffix;
}

} // namespace

// O_EXCL never reuses an existing file; a name clash tries a fresh name up to 16 times, and any
// other error throws at once.
PendingFile::PendingFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
    for (int attempt = 0;; ++attempt) {
        temporaryPath_ = temporaryName(finalPath_);
        fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            return;
        if (errno != EEXIST || attempt + 1 >= MAX_NAME_ATTEMPTS)
            throw FileException(FileException::Open, finalPath_);
    }
}

PendingFile::~PendingFile() {
    if (!committed_) {
        closeFile();
        unlink(temporaryPath_.c_str());
    }
}

void PendingFile::closeFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Retries after EINTR and continues after partial writes; a write returning 0 is reported as
// ENOSPC so errno says why.
void PendingFile::write(const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            throw FileException(FileException::Write, finalPath_);
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

// fd_ is cleared before closing so the destructor never closes it twice. If close or rename fails,
// committed_ stays false and the destructor removes the temporary file.
void PendingFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
        throw FileException(FileException::Write, finalPath_);
    committed_ = true;
}

} // namespace korvel
