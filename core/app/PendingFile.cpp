#include "app/PendingFile.h"

#include "app/Errors.h"
#include "app/FileHandle.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr int MAX_NAME_ATTEMPTS = 16;
// A longer name is shortened in the temporary's name, so the suffix cannot push it over the
// system's limit of 255 bytes; its hash keeps it apart from other long names.
constexpr size_t MAX_KEPT_NAME_LENGTH = 200;
constexpr size_t SHORTENED_NAME_LENGTH = 180;
constexpr char SUFFIX[] = ".part";
constexpr size_t HEX_DIGITS = 8;

struct SplitPath {
    std::string folder; // with its trailing slash; empty for the current folder
    std::string name;
};

SplitPath split(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

uint32_t fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// The part of the temporary's name that stands for the final name.
std::string stemFor(const std::string& name) {
    if (name.size() <= MAX_KEPT_NAME_LENGTH)
        return name;
    size_t cut = SHORTENED_NAME_LENGTH;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut; // never inside a character
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", fnv1a(name));
    return name.substr(0, cut) + hash;
}

std::string temporaryName(const std::string& stem, unsigned process, unsigned unique) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x-%08x%s", process, unique, SUFFIX);
    return "." + stem + suffix;
}

bool parseHex(std::string_view text, unsigned long& value) {
    value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
    return true;
}

// The names of the temporaries for one final name: ".STEM.<process>-<unique>.part".
class TemporaryPattern {
public:
    explicit TemporaryPattern(const std::string& stem) : prefix_("." + stem + ".") {}

    // The process that wrote the temporary named name, if name is one. Allocates nothing: it is
    // asked about every name of a folder.
    bool match(std::string_view name, pid_t& process) const {
        const std::string_view suffix(SUFFIX);
        const size_t length = prefix_.size() + HEX_DIGITS + 1 + HEX_DIGITS + suffix.size();
        if (name.size() != length || name.substr(0, prefix_.size()) != prefix_ ||
            name[prefix_.size() + HEX_DIGITS] != '-' || name.substr(length - suffix.size()) != suffix)
            return false;
        unsigned long pid = 0, unique = 0;
        if (!parseHex(name.substr(prefix_.size(), HEX_DIGITS), pid) ||
            !parseHex(name.substr(prefix_.size() + HEX_DIGITS + 1, HEX_DIGITS), unique) || pid == 0 ||
            pid > static_cast<unsigned long>(INT32_MAX))
            return false;
        process = static_cast<pid_t>(pid);
        return true;
    }

private:
    const std::string prefix_;
};

bool processIsGone(pid_t process) {
    return kill(process, 0) != 0 && errno == ESRCH;
}

} // namespace

void PendingFile::removeLeftovers(const std::string& finalPath) {
    const SplitPath target = split(finalPath);
    const std::string stem = stemFor(target.name);
    DIR* folder = opendir(target.folder.empty() ? "." : target.folder.c_str());
    if (folder == nullptr)
        return; // creating the file reports what is wrong with the folder
    const TemporaryPattern pattern(stem);
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        pid_t process = 0;
        if (!pattern.match(entry->d_name, process) || !processIsGone(process))
            continue;
        struct stat st {};
        if (fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid())
            unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(folder);
}

PendingFile::PendingFile(std::string finalPath, mode_t mode) : finalPath_(std::move(finalPath)) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    // Only a regular file (or a link, which is replaced) may be replaced: renaming over a pipe or a
    // device would put a plain file in its place, /dev/null included when run as root.
    struct stat existing {};
    if (lstat(finalPath_.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode))
        refuseIrregularFile(finalPath_, existing.st_mode);
    removeLeftovers(finalPath_);
    const SplitPath target = split(finalPath_);
    const std::string stem = stemFor(target.name);
    for (int attempt = 0;; ++attempt) {
        temporaryPath_ = target.folder + temporaryName(stem, static_cast<unsigned>(getpid()),
                                                       seed + counter.fetch_add(1) * 0x9E3779B9u);
        // Registered before it exists, so no moment is left in which a signal would miss it.
        registration_ = std::make_unique<TemporaryRegistration>(temporaryPath_);
        fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0)
            return;
        const int error = errno;
        registration_.reset();
        if (error != EEXIST || attempt + 1 >= MAX_NAME_ATTEMPTS)
            throw FileException(FileException::Open, finalPath_, static_cast<uint32_t>(error));
    }
}

PendingFile::~PendingFile() {
    if (!committed_) {
        closeFile();
        forgetTemporary();
    }
}

void PendingFile::closeFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void PendingFile::forgetTemporary() {
    unlink(temporaryPath_.c_str());
    registration_.reset();
}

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

void PendingFile::sync() {
    if (fsync(fd_) != 0)
        throw FileException(FileException::Write, finalPath_);
}

void PendingFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
        throw FileException(FileException::Write, finalPath_);
    committed_ = true;
    registration_.reset();
}

bool PendingFile::commitUnlessExists() {
    const bool linked = commitUnlessExists(finalPath_);
    if (!linked) {
        // The temporary name has served.
        forgetTemporary();
        committed_ = true;
    }
    return linked;
}

bool PendingFile::commitUnlessExists(const std::string& path) {
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw FileException(FileException::Write, path);
    }
    if (link(temporaryPath_.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw FileException(FileException::Write, path);
    }
    forgetTemporary();
    committed_ = true;
    finalPath_ = path;
    return true;
}

void writeWholeFile(const std::string& path, const void* data, size_t size) {
    PendingFile file(path);
    file.write(data, size);
    file.commit();
}

void removeExistingFile(const std::string& path) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        throw FileException(FileException::Write, path);
}

} // namespace korvel
