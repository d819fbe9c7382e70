#include "recordings/ImportJob.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/LocalText.h"
#include "app/PendingFile.h"
#include "recordings/CopyCheck.h"
#include "recordings/FolderListing.h"
#include "recordings/ImportIndex.h"
#include "recordings/LayoutCopy.h"
#include "recordings/SignatureName.h"
#include "recordings/SigningKey.h"

#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvel {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The archive folder, created when missing, held with an exclusive lock for the whole import: two
// imports into one archive would take the same names and write the index at once.
class ArchiveLock {
public:
    explicit ArchiveLock(const std::string& folder) {
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            throw FileException(FileException::Open, folder);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            throw FileException(FileException::Open, folder);
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            throw formatException(IMPORT_BUSY, folder.c_str());
        }
    }
    ~ArchiveLock() { ::close(fd_); }
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;

private:
    int fd_ = -1;
};

FileHandle openForReading(const std::string& path) {
    return FileHandle(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
}

// The layout of the copy of a source as the source is now.
CopyLayout layoutOf(FileHandle& source, const ImportSource& planned) {
    return planned.unroll ? unrolledLayout(source) : plainLayout(source.size());
}

} // namespace

// A file copied under its temporary name, on its way to the check.
struct ImportJob::Copied {
    size_t item = 0;
    CopyLayout layout;
    std::string name; // in the archive, before the choice of a free one
    std::unique_ptr<PendingFile> file;
    uint64_t workCounted = 0;
};

// The checking thread: takes one copied file at a time from the copying one, which meanwhile copies
// the next. A failure of one file is its outcome; a cancel, or an index that cannot be written, stops
// both threads.
class ImportJob::CheckStage {
public:
    explicit CheckStage(ImportJob& job) : job_(job), thread_([this] { run(); }) {}
    ~CheckStage() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    CheckStage(const CheckStage&) = delete;
    CheckStage& operator=(const CheckStage&) = delete;

    // Waits until the checker is free for it; rethrows what stopped the checker.
    void submit(std::unique_ptr<Copied> copied) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !next_ || stopped_; });
        if (stopped_)
            std::rethrow_exception(failure_);
        next_ = std::move(copied);
        changed_.notify_all();
    }

    // Waits for the last file's check; rethrows what stopped the checker.
    void finish() {
        std::unique_lock lock(mutex_);
        closing_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return (!next_ && idle_) || stopped_; });
        if (stopped_)
            std::rethrow_exception(failure_);
    }

private:
    void run() {
        for (;;) {
            std::unique_ptr<Copied> copied;
            {
                std::unique_lock lock(mutex_);
                idle_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return next_ || closing_ || stopping_; });
                if (!next_ || stopping_)
                    return;
                copied = std::move(next_);
                idle_ = false;
                changed_.notify_all();
            }
            try {
                job_.check(*copied);
            } catch (...) {
                std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                stopped_ = true;
                changed_.notify_all();
                return;
            }
        }
    }

    ImportJob& job_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<Copied> next_;
    bool closing_ = false;
    bool idle_ = false;
    bool stopped_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

ImportJob::ImportJob(std::string volumeRoot, std::string volumeName, std::string archive,
                     ImportOptions options)
    : Job(JOB_NOT_COMPLETE), volumeRoot_(std::move(volumeRoot)), volumeName_(std::move(volumeName)),
      archive_(std::move(archive)), options_(options) {}

ImportJob::~ImportJob() = default;

std::optional<int> ImportJob::progressPercent() const {
    const uint64_t total = bytesTotal.load();
    if (total == 0)
        return filesTotal.load() == 0 ? 0 : static_cast<int>(filesDone.load() * 100 / filesTotal.load());
    return static_cast<int>(workDone.load() * 50 / total);
}

std::string ImportJob::progressText() const {
    constexpr double MB = 1024.0 * 1024.0;
    return localFormat(IMPORT_PROGRESS, filesDone.load(), filesTotal.load(), workDone.load() / 2 / MB,
                       bytesTotal.load() / MB);
}

void ImportJob::Execute() {
    try {
        importAll();
    } catch (...) {
        buildReport();
        throw;
    }
    buildReport();
    setResult(JOB_COMPLETE);
}

void ImportJob::importAll() {
    const ArchiveLock lock(archive_);
    index_ = std::make_unique<ImportIndex>(archive_);
    plan_ = findRecordings(volumeRoot_, options_.unroll, archive_);
    outcomes_.assign(plan_.size(), {});
    std::vector<size_t> todo;
    for (size_t item = 0; item < plan_.size(); ++item) {
        const ImportSource& source = plan_[item];
        if (index_->find({volumeName_, source.path, source.size, source.modified}) != nullptr)
            outcomes_[item].state = Outcome::Skipped;
        else
            todo.push_back(item);
    }
    if (todo.empty())
        return;
    uint64_t bytes = 0;
    for (const size_t item : todo)
        bytes += plan_[item].size;
    filesTotal.store(static_cast<uint32_t>(todo.size()));
    bytesTotal.store(bytes);
    if (options_.sign) {
        // Asked before any file is written, so that declining leaves nothing behind.
        key_ = std::make_unique<SigningKey>();
        if (!key_->Open(*this))
            throw SILENT_ABORT;
    }
    CheckStage stage(*this);
    for (const size_t item : todo) {
        throwIfCancelled();
        if (auto copied = copy(item))
            stage.submit(std::move(copied));
    }
    stage.finish();
}

std::unique_ptr<ImportJob::Copied> ImportJob::copy(size_t item) {
    const ImportSource& source = plan_[item];
    auto copied = std::make_unique<Copied>();
    copied->item = item;
    try {
        FileHandle input = openForReading(source.fullPath);
        // What the listing saw is what is imported: a file that grew since is not this recording.
        copied->layout = source.unroll ? unrolledLayout(input) : plainLayout(source.size);
        if (copied->layout.size() != source.size)
            throw Exception(IMPORT_MISMATCH);
        copied->name = archiveName(volumeName_, source);
        const std::string first = joinPath(archive_, copied->name);
        createFoldersFor(first);
        std::string target = first;
        for (unsigned number = 2; exists(target) || exists(target + ".dsg"); ++number) {
            if (number > MAX_IMPORT_NAME_NUMBER)
                throw formatException(IMPORT_NO_FREE_NAME, first.c_str());
            target = numberedName(first, number);
        }
        copied->file = std::make_unique<PendingFile>(target);
        copyLayout(input, *copied->file, copied->layout, nullptr, [this, &copied](uint64_t count) {
            workDone.fetch_add(count);
            copied->workCounted += count;
            throwIfCancelled();
        });
        return copied;
    } catch (const Exception& e) {
        fail(item, e.message(), copied->workCounted);
        return nullptr;
    }
}

void ImportJob::check(Copied& copied) {
    const ImportSource& source = plan_[copied.item];
    if (afterCopy)
        afterCopy(source);
    std::string name;
    try {
        FileHandle readBack = openForReading(copied.file->temporaryPath());
        FileHandle input = openForReading(source.fullPath);
        std::unique_ptr<Sha1Hash> hash;
        if (key_)
            hash = std::make_unique<Sha1Hash>();
        const CopyLayout now = layoutOf(input, source);
        const bool matches = now == copied.layout && copyMatches(readBack, input, copied.layout, hash.get(),
                                                                 [this, &copied](uint64_t count) {
                                                                     workDone.fetch_add(count);
                                                                     copied.workCounted += count;
                                                                     if (cancelled())
                                                                         throw CancelException();
                                                                 });
        if (!matches)
            throw Exception(IMPORT_MISMATCH);
        std::unique_ptr<PendingFile> signature;
        if (key_) {
            signature = std::make_unique<PendingFile>(signaturePath(copied.file->finalPath()));
            const std::vector<uint8_t> bytes = key_->SignHash(*hash);
            signature->write(bytes.data(), bytes.size());
        }
        name = commit(copied, signature.get());
    } catch (const Exception& e) {
        fail(copied.item, e.message(), copied.workCounted);
        return;
    }
    // From here on the recording is in the archive: an index that does not say so would import it
    // again, so a failure to write it removes the recording and stops the import.
    try {
        index_->add({volumeName_, source.path, source.size, source.modified}, name);
    } catch (...) {
        const std::string path = joinPath(archive_, name);
        unlink(path.c_str());
        if (key_)
            unlink((path + ".dsg").c_str());
        throw;
    }
    workDone.fetch_add(2 * copied.layout.size() - copied.workCounted);
    filesDone.fetch_add(1);
    outcomes_[copied.item] = {Outcome::Imported, name};
}

// Gives the copy (and its signature) the first free name from the one chosen at the copy on; the
// archive name used.
std::string ImportJob::commit(Copied& copied, PendingFile* signature) {
    const std::string first = joinPath(archive_, copied.name);
    for (unsigned number = 1; number <= MAX_IMPORT_NAME_NUMBER; ++number) {
        const std::string target = numberedName(first, number);
        if (exists(target + ".dsg") || !copied.file->commitUnlessExists(target))
            continue;
        if (signature != nullptr && !signature->commitUnlessExists(target + ".dsg")) {
            // Another program took the name in the moment between: the recording goes again, never
            // beside a signature that is not its own.
            unlink(target.c_str());
            break;
        }
        return numberedName(copied.name, number);
    }
    throw formatException(IMPORT_NO_FREE_NAME, first.c_str());
}

void ImportJob::fail(size_t item, const std::string& reason, uint64_t workCounted) {
    workDone.fetch_add(2 * plan_[item].size - std::min(workCounted, 2 * plan_[item].size));
    filesDone.fetch_add(1);
    outcomes_[item] = {Outcome::Failed, reason};
}

void ImportJob::buildReport() {
    report_ = {};
    for (size_t item = 0; item < outcomes_.size(); ++item) {
        const Outcome& outcome = outcomes_[item];
        switch (outcome.state) {
        case Outcome::Skipped:
            ++report_.skipped;
            break;
        case Outcome::Imported:
            report_.imported.push_back(outcome.text);
            break;
        case Outcome::Failed:
            report_.failed.push_back({plan_[item].path, outcome.text});
            break;
        case Outcome::Pending:
            break;
        }
    }
}

} // namespace korvel
