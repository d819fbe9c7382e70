/*
 * Reads a folder with readdir, skipping "." and "..", and describes each entry for the recordings
 * list. walkFolder drives both readFolder and listFolder: it opens the folder, checks once whether
 * it lies on FAT or exFAT, and hands each name with its hidden flag to a visitor. statusOf fills
 * type, size and creation time from statx, following a symbolic link only to report what it points
 * at. readFolder keeps every entry; listFolder drops hidden ones and turns the rest into rows.
 */
#include "recordings/FolderListing.h"

#include "app/Errors.h"
#include "recordings/FileTime.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr long EXFAT_MAGIC = 0x2011BAB0;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// FAT keeps hidden and system attributes that its Linux drivers expose by an ioctl.
bool isFatFamily(int dirFd) {
    struct statfs fs {};
    if (fstatfs(dirFd, &fs) != 0)
        return false;
    // A failing fstatfs counts as not FAT, so no attribute ioctl is tried.
    return fs.f_type == MSDOS_SUPER_MAGIC || fs.f_type == EXFAT_MAGIC;
}

bool hasHiddenOrSystemAttribute(int dirFd, const char* name) {
    // O_NOFOLLOW makes a symbolic link fail to open and so read as not hidden; O_NONBLOCK keeps a
    // FIFO from blocking the open.
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint32_t attributes = 0;
    // An ioctl that fails counts as no attributes, so the entry stays visible.
    const bool known = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
    close(fd);
    return known && (attributes & (ATTR_HIDDEN | ATTR_SYS)) != 0;
}

struct Status {
    bool isFolder = false;
    bool isRegular = false;
    bool isLinkedFolder = false;
    uint64_t size = 0;
    uint64_t created = 0;
};

Status statusOf(int dirFd, const char* name) {
    Status status;
    struct statx own {};
    // When statx fails the status stays all false and zero: neither folder nor regular, size 0,
    // time 0.
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &own) !=
        0)
        return status;
    struct statx shown = own;
    if (S_ISLNK(own.stx_mode)) {
        // A link shows what it points to; a dangling one shows itself.
        struct statx target {};
        if (statx(dirFd, name, 0, STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &target) == 0)
            shown = target;
    }
    // Taken from the entry itself, so a link to a folder is never a folder to enter;
    // isLinkedFolder lets listFolder still flag it as one.
    status.isFolder = S_ISDIR(own.stx_mode);
    status.isLinkedFolder = !status.isFolder && S_ISDIR(shown.stx_mode);
    status.isRegular = S_ISREG(shown.stx_mode);
    status.size = shown.stx_size;
    // Birth time when the filesystem reports it, otherwise the modification time.
    const auto& time = (shown.stx_mask & STATX_BTIME) ? shown.stx_btime : shown.stx_mtime;
    status.created = fileTimeFromUnix(time.tv_sec, time.tv_nsec);
    return status;
}

template <typename Visit> void walkFolder(const std::string& folder, Visit visit) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        throw FileException(FileException::Open, folder);
    const int dirFd = dirfd(dir.get());
    const bool fat = isFatFamily(dirFd);
    for (;;) {
        // Cleared so that a null from readdir can be told apart: errno still 0 means the end,
        // anything else a read error.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0)
                throw FileException(FileException::Read, folder);
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const bool hidden = name.front() == '.' || (fat && hasHiddenOrSystemAttribute(dirFd, entry->d_name));
        visit(dirFd, name, hidden);
    }
}

} // namespace

std::vector<FolderItem> readFolder(const std::string& folder) {
    std::vector<FolderItem> items;
    walkFolder(folder, [&items](int dirFd, const std::string& name, bool hidden) {
        const Status status = statusOf(dirFd, name.c_str());
        items.push_back({name, status.isFolder, status.isRegular, hidden});
    });
    return items;
}

std::vector<RecordingEntry> listFolder(const std::string& folder) {
    std::vector<RecordingEntry> entries;
    walkFolder(folder, [&entries](int dirFd, const std::string& name, bool hidden) {
        if (hidden)
            return;
        const Status status = statusOf(dirFd, name.c_str());
        RecordingEntry entry;
        entry.name = name;
        entry.created = status.created;
        if (status.isFolder || status.isLinkedFolder)
            entry.flags |= ENTRY_IS_FOLDER;
        else
            entry.size = status.size; // a folder has no size of its own, as on the recorder's volume
        entries.push_back(std::move(entry));
    });
    return entries;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // An empty folder yields the bare name, and "a/" with "b" gives "a/b".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace korvel
