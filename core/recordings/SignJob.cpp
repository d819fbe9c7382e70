#include "recordings/SignJob.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/PendingFile.h"
#include "recordings/FileBlocks.h"
#include "recordings/FolderListing.h"
#include "recordings/Sha1Hash.h"
#include "recordings/SignatureName.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace korvel {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder by its device and inode, whatever the spelling of its path (links, "..").
std::optional<std::pair<uint64_t, uint64_t>> folderIdentity(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::make_pair(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A pipe or a device would block the job or never end; such entries are not signed.
bool isUnreadableKind(const std::string& path) {
    return exists(path) && !isRegularFile(path);
}

// Appends a name to both paths and cuts them back when it goes out of scope.
class PathStep {
public:
    PathStep(std::string& a, std::string& b, const std::string& name)
        : a_(a), b_(b), aLength_(a.size()), bLength_(b.size()) {
        a = joinPath(a, name);
        b = joinPath(b, name);
    }
    ~PathStep() {
        a_.resize(aLength_);
        b_.resize(bLength_);
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    std::string& a_;
    std::string& b_;
    size_t aLength_, bLength_;
};

} // namespace

SignJob::SignJob(const SigningKey& key, std::string destinationFolder, RecordingsList& list,
                 std::string sourceFolder)
    : Job(JOB_NOT_COMPLETE), key_(key), list_(list), destination_(std::move(destinationFolder)),
      source_(std::move(sourceFolder)) {}

void SignJob::Execute() {
    // The chosen folder may lie inside a folder being signed: it is never walked as a source.
    noteDestinationFolder();
    for (int row = list_.nextSelected(0); row >= 0; row = list_.nextSelected(row + 1)) {
        const RecordingEntry entry = list_.entry(row);
        const PathStep step(source_, destination_, entry.name);
        if (entry.isFolder())
            signFolder();
        else
            signFile();
    }
    setResult(JOB_COMPLETE);
}

void SignJob::signFolder() {
    if (!isFolder(destination_) && mkdir(destination_.c_str(), 0777) != 0) {
        const int error = errno;
        askf(MSG_ICON_EXCLAMATION, "Can't create folder %s\nError code: %u", destination_.c_str(),
             static_cast<unsigned>(error));
        throw SILENT_ABORT;
    }
    noteDestinationFolder();
    // Hidden and system entries are signed too, files of every extension.
    for (const FolderItem& item : readFolder(source_)) {
        // Only real folders are entered (a link could lead in a circle), and only plain files signed.
        if (!item.isFolder && !item.isRegular)
            continue;
        const PathStep step(source_, destination_, item.name);
        if (!item.isFolder)
            signFile();
        else if (!isDestinationFolder(source_))
            signFolder();
    }
}

void SignJob::noteDestinationFolder() {
    if (const auto identity = folderIdentity(destination_))
        destinationFolders_.insert(*identity);
}

bool SignJob::isDestinationFolder(const std::string& path) const {
    const auto identity = folderIdentity(path);
    return identity && destinationFolders_.count(*identity) != 0;
}

void SignJob::signFile() {
    throwIfCancelled();
    if (isUnreadableKind(source_))
        return;
    try {
        const std::string signature = signaturePath(destination_);
        if (host() != nullptr)
            host()->showPaths(source_, signature);
        percent.store(0);
        if (exists(signature)) {
            const int answer = askf(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION,
                                    "File %s already exists\nOverwrite?", signature.c_str());
            if (answer == ANSWER_CANCEL)
                throw SILENT_ABORT;
            if (answer != ANSWER_YES)
                return;
        }
        FileHandle source(source_, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
        const uint64_t size = source.size();
        if (size == 0)
            return; // nothing to sign: no ".dsg"
        // An older signature is overwritten from here on: whatever stops the job before the new
        // one is in place leaves no signature rather than one that may not match.
        removeExistingFile(signature);
        PendingFile output(signature);
        Sha1Hash hash;
        std::vector<uint8_t> block(FILE_BLOCK_SIZE);
        uint64_t hashed = 0;
        while (const size_t n = source.read(block.data(), block.size())) {
            hashed += n;
            percent.store(static_cast<uint32_t>(hashed >= size ? 100 : hashed * 100 / size));
            hash.update(block.data(), n);
            throwIfCancelled();
        }
        const std::vector<uint8_t> bytes = key_.SignHash(hash);
        output.write(bytes.data(), bytes.size());
        output.commit();
    } catch (const Exception& e) {
        ask(MSG_ICON_EXCLAMATION, e.message());
        throw SILENT_ABORT;
    }
}

} // namespace korvel
