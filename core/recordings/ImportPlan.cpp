/*
 * Walks a volume's folder tree depth first, collecting every non-hidden regular file whose name
 * passes isRecordingName, then sorts the results by relative path. It also turns a source into its
 * archive name, makes numbered variants of a name and creates the parent folders of a target path.
 * Walk holds the identity of the one folder it must not enter and the list it fills: folder
 * recurses through sub-folders and hands each recording to file, which stats it and appends it to
 * found.
 */
#include "recordings/ImportPlan.h"

#include "app/Errors.h"
#include "recordings/FolderListing.h"
#include "recordings/RecordingEntry.h"
#include "recordings/UnrollJob.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace korvel {

namespace {

// Equality needs both sides known, so a failed stat never matches; a skipFolder that is empty or
// missing skips nothing.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
    bool operator==(const Identity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// stat follows symbolic links, so a link to a folder gets the identity of its target; a failed
// stat yields an unknown identity.
Identity identityOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, true};
}

// Loads the recording's info into a scratch entry only to ask whether it can be unrolled.
bool isUnrollableRing(const std::string& fullPath, const std::string& name) {
    RecordingEntry entry;
    entry.name = name;
    LoadRecordingInfo(fullPath, entry);
    return entry.isUnrollable();
}

class Walk {
public:
    Walk(bool unrollRings, const std::string& skipFolder)
        : unrollRings_(unrollRings), skip_(identityOf(skipFolder)) {}

    // Only the root's read failure reaches the caller; an unreadable sub-folder is dropped with
    // its contents. The root gets an empty path, so top-level items carry bare names and deeper
    // ones "a/REC1.WAV".
    void folder(const std::string& fullPath, const std::string& path, bool root) {
        std::vector<FolderItem> items;
        try {
            items = readFolder(fullPath);
        } catch (const FileException&) {
            if (root)
                throw;
            return;
        }
        for (const FolderItem& item : items) {
            if (item.hidden)
                continue;
            const std::string full = joinPath(fullPath, item.name);
            const std::string relative = path.empty() ? item.name : path + "/" + item.name;
            if (item.isFolder) {
                if (!(identityOf(full) == skip_))
                    folder(full, relative, false);
            } else if (item.isRegular && isRecordingName(item.name)) {
                file(full, relative, item.name);
            }
        }
    }

    std::vector<ImportSource> found;

private:
    // A file that cannot be stat'ed is left out. The time is in ns: 2 s and 5 ns give 2000000005.
    void file(const std::string& full, const std::string& relative, const std::string& name) {
        struct statx st {};
        if (statx(AT_FDCWD, full.c_str(), 0, STATX_SIZE | STATX_MTIME, &st) != 0)
            return; // gone meanwhile
        ImportSource source;
        source.path = relative;
        source.fullPath = full;
        source.size = st.stx_size;
        source.modified = static_cast<uint64_t>(st.stx_mtime.tv_sec) * 1000000000ull + st.stx_mtime.tv_nsec;
        // Short-circuit: the header is read only when rings are to be unrolled.
        source.unroll = unrollRings_ && isUnrollableRing(full, name);
        found.push_back(std::move(source));
    }

    const bool unrollRings_;
    const Identity skip_;
};

} // namespace

std::vector<ImportSource> findRecordings(const std::string& volumeRoot, bool unrollRings,
                                         const std::string& skipFolder) {
    Walk walk(unrollRings, skipFolder);
    walk.folder(volumeRoot, {}, true);
    // Plain byte order of the relative paths, not the user's collation.
    std::sort(walk.found.begin(), walk.found.end(),
              [](const ImportSource& a, const ImportSource& b) { return a.path < b.path; });
    return std::move(walk.found);
}

// Only the last component is renamed: "a/R.RNG" in volume "V" becomes "V/a/" followed by
// unrolledName("R.RNG").
std::string archiveName(const std::string& volume, const ImportSource& source) {
    std::string path = source.path;
    if (source.unroll) {
        const size_t slash = path.rfind('/');
        const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        path = path.substr(0, nameStart) + unrolledName(path.substr(nameStart));
    }
    return volume + "/" + path;
}

// Numbers 0 and 1 both return the name unchanged. A dot in a folder part or leading the file name
// is not an extension: "a.b/REC", 2 gives "a.b/REC-2" and ".x", 2 gives ".x-2".
std::string numberedName(const std::string& name, unsigned number) {
    if (number <= 1)
        return name;
    const size_t slash = name.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        dot = name.size(); // no extension (a leading dot is not one)
    return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
}

// The search starts at index 1, so a leading '/' never asks for an empty folder, and the text
// after the last slash is never created: "/x/y/f.wav" makes "/x" and "/x/y". Something that exists
// but is not a folder is reported as ENOTDIR.
void createFoldersFor(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat st {};
        if (error == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        throw FileException(FileException::Open, folder,
                            static_cast<uint32_t>(error == EEXIST ? ENOTDIR : error));
    }
}

} // namespace korvel
