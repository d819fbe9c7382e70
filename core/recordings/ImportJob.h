// The job "Import recordings": every recording on the recorder's volume that the archive folder has
// not received before goes into ARCHIVE/VOLUME/<its folder>/, ring files unrolled unless told not to.
// Each copy is read back and compared with its source as the source is then, and is put in place
// only when the two match, never over another file: a name that is taken (after a format the
// recorder starts again at REC00001.WAV) gives NAME-2.EXT, NAME-3.EXT, ... With signing, the ".dsg" of
// the bytes read back stands beside it. The archive's index remembers what was imported, so the
// next run takes only what is new. While one file is checked the next is copied.
#pragma once

#include "app/Job.h"
#include "recordings/ImportPlan.h"
#include "recordings/ImportReport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class ImportIndex;
class PendingFile;
class SigningKey;

inline constexpr char IMPORT_TITLE[] = "Import recordings";
inline constexpr char IMPORT_PROGRESS[] = "%u of %u files, %.1f of %.1f MB";
inline constexpr char IMPORT_MISMATCH[] = "The copy does not match the recording (did it change meanwhile?)";
inline constexpr char IMPORT_NO_FREE_NAME[] = "No free name for %s";
inline constexpr char IMPORT_BUSY[] = "Another import into %s is running";
// A name NAME-<number>.EXT is tried up to this number.
inline constexpr unsigned MAX_IMPORT_NAME_NUMBER = 9999;

struct ImportOptions {
    bool unroll = true; // ring files that can be unrolled are
    bool sign = false;  // a ".dsg" beside each recording imported
};

class ImportJob : public Job {
public:
    // volumeRoot: the volume's folder; volumeName: its label, the archive's folder for it;
    // archive: the folder that receives the recordings (created when missing). Starts with the
    // result 2; 1 once every recording was imported, skipped or reported as failed.
    ImportJob(std::string volumeRoot, std::string volumeName, std::string archive, ImportOptions options);
    ~ImportJob() override;

    void Execute() override;
    const char* title() const override { return IMPORT_TITLE; }
    std::optional<int> progressPercent() const override;
    // "3 of 17 files, 120.5 of 1024.0 MB".
    std::string progressText() const override;

    // What was done, complete once the job has ended (also when it was cancelled or failed).
    const ImportReport& report() const { return report_; }

    std::atomic<uint32_t> filesTotal{0};
    std::atomic<uint32_t> filesDone{0};
    std::atomic<uint64_t> bytesTotal{0};
    // Every byte counts twice: once copied, once checked.
    std::atomic<uint64_t> workDone{0};

    // Called on the checking thread once a file is copied and before it is checked (for tests).
    std::function<void(const ImportSource&)> afterCopy;

private:
    struct Copied;
    class CheckStage;

    void importAll();
    std::unique_ptr<Copied> copy(size_t item);
    void check(Copied& copied);
    std::string commit(Copied& copied, PendingFile* signature);
    void fail(size_t item, const std::string& reason, uint64_t workCounted);
    void buildReport();

    const std::string volumeRoot_;
    const std::string volumeName_;
    const std::string archive_;
    const ImportOptions options_;

    std::vector<ImportSource> plan_;
    struct Outcome {
        enum { Pending, Skipped, Imported, Failed } state = Pending;
        std::string text; // the archive name, or the reason of the failure
    };
    // One per planned recording; each written by one thread only, read once both have ended.
    std::vector<Outcome> outcomes_;
    std::unique_ptr<ImportIndex> index_;
    std::unique_ptr<SigningKey> key_;
    ImportReport report_;
};

} // namespace korvel
