/*
 * Deletes the selected rows of the recordings list on the recorder. Execute first walks every
 * selected tree through checkRecorderName, so all names are checked before anything is deleted. It
 * then takes the first selected row again and again: a folder is emptied depth first, the row is
 * removed from the list and the item is deleted on the recorder. path_ holds the current path,
 * grown and cut back around each step. DeletionLinkScope switches the device to delete time-outs
 * for its lifetime, and on leaving switches back to link time-outs and marks a remount pending.
 */
#include "recordings/DeletionJob.h"

#include "app/Errors.h"
#include "recordings/FolderListing.h"

namespace korvel {

DeletionJob::DeletionJob(Device& device, RecordingsList& list, std::string volumeRoot,
                         std::string listedFolder)
    : Job(JOB_NOT_COMPLETE), device_(device), list_(list), volumeRoot_(std::move(volumeRoot)),
      path_(std::move(listedFolder)) {}

void DeletionJob::Execute() {
    checkNames();
    // Always asking from row 0 works because removeRow drops the handled row; the loop ends when
    // no selected row remains.
    for (int row; (row = list_.nextSelected(0)) >= 0;) {
        throwIfCancelled();
        const RecordingEntry entry = list_.entry(row);
        const size_t formerLength = path_.size();
        path_ = joinPath(path_, entry.name);
        if (entry.isFolder())
            emptyFolder(path_);
        list_.removeRow(row);
        deleteOnRecorder(path_);
        // Cutting path_ back to its former length lets the next row join onto the listed folder
        // again.
        path_.resize(formerLength);
    }
    setResult(JOB_COMPLETE);
}

void DeletionJob::checkNames() const {
    for (int row = list_.nextSelected(0); row >= 0; row = list_.nextSelected(row + 1)) {
        const RecordingEntry entry = list_.entry(row);
        checkTree(joinPath(path_, entry.name), entry.isFolder());
    }
}

void DeletionJob::checkTree(const std::string& path, bool isFolder) const {
    throwIfCancelled();
    checkRecorderName(pathOnVolume(volumeRoot_, path));
    if (!isFolder)
        return;
    std::vector<FolderItem> items;
    try {
        items = readFolder(path);
    } catch (const FileException&) {
        // The deletion itself meets the unreadable folder and reports it in its turn.
        return;
    }
    for (const FolderItem& item : items)
        checkTree(joinPath(path, item.name), item.isFolder);
}

void DeletionJob::emptyFolder(std::string& path) {
    // Hidden and system entries go too: the recorder deletes only empty folders.
    for (const FolderItem& item : readFolder(path)) {
        throwIfCancelled();
        const size_t formerLength = path.size();
        path = joinPath(path, item.name);
        // Children are deleted before their folder, so each folder is empty when its own delete is
        // sent.
        if (item.isFolder)
            emptyFolder(path);
        deleteOnRecorder(path);
        path.resize(formerLength);
    }
    list_.removeFolderEntry(path);
}

void DeletionJob::deleteOnRecorder(const std::string& path) {
    list_.setStatusText(path);
    device_.DeleteFile(pathOnVolume(volumeRoot_, path));
    // Each delete waits for the recorder to be ready before the next command goes out.
    device_.WaitReady(this);
}

DeletionLinkScope::DeletionLinkScope(Device& device) : device_(device) {
    device_.SetTimeouts(Device::DELETE_TIMEOUT_MS);
}

DeletionLinkScope::~DeletionLinkScope() {
    try {
        device_.SetTimeouts(Device::LINK_TIMEOUT_MS);
    } catch (...) {
        // A link that is gone needs no time-outs; the next use of it finds out.
    }
    device_.setRemountPending(true);
}

std::string pathOnVolume(const std::string& root, const std::string& path) {
    std::string base = root;
    // Trailing slashes of the root are dropped, but a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The path must be longer than the root plus one separator and must start with the root at a
    // component boundary: root "/media/rec" accepts "/media/rec/a" but rejects "/media/rec" and
    // "/media/record/a".
    if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 ||
        (base != "/" && path[base.size()] != '/'))
        throw formatException("%s is not on the recorder's volume", path.c_str());
    std::string relative = path.substr(base == "/" ? 1 : base.size() + 1);
    const size_t start = relative.find_first_not_of('/');
    // Leading slashes of the rest are stripped: "/media/rec//a" gives "a", and a rest made only of
    // slashes gives an empty string.
    return start == std::string::npos ? std::string() : relative.substr(start);
}

} // namespace korvel
