#include "recordings/UnrollJob.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/PendingFile.h"
#include "recordings/LayoutCopy.h"
#include "recordings/Sha1Hash.h"
#include "recordings/SigningKey.h"

#include <memory>
#include <vector>

namespace korvel {

std::string unrolledName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".wav";
}

UnrollJob::UnrollJob(std::string source, std::string destination, bool sign)
    : Job(JOB_NOT_COMPLETE), source_(std::move(source)), destination_(std::move(destination)), sign_(sign) {}

std::optional<int> UnrollJob::progressPercent() const {
    const uint32_t all = total.load();
    if (all == 0)
        return 0;
    return static_cast<int>(done.load() * 100.0 / all);
}

void UnrollJob::Execute() {
    FileHandle source(source_, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    // A damaged ring is refused before anything is written.
    const CopyLayout layout = unrolledLayout(source);

    // A signature name the system cannot hold is refused before any question or file.
    const std::string signatureFile = sign_ ? signaturePath(destination_) : std::string();
    // The key is opened before anything is created, so that declining it leaves nothing behind.
    SigningKey key;
    std::unique_ptr<Sha1Hash> hash;
    if (sign_) {
        if (!key.Open(*this))
            throw SILENT_ABORT;
        hash = std::make_unique<Sha1Hash>();
    }

    PendingFile destination(destination_);
    std::unique_ptr<PendingFile> signature;
    if (sign_)
        signature = std::make_unique<PendingFile>(signatureFile);
    total.store(static_cast<uint32_t>(layout.size()));

    copyLayout(source, destination, layout, hash.get(), [this](uint64_t count) {
        done.fetch_add(static_cast<uint32_t>(count));
        throwIfCancelled();
    });

    if (signature) {
        const std::vector<uint8_t> bytes = key.SignHash(*hash);
        signature->write(bytes.data(), bytes.size());
        // The older signature goes before the recording it signs is replaced: whatever stops the
        // program between the two renames leaves a recording without a signature, never a wrong one.
        removeExistingFile(signature->finalPath());
    }
    destination.commit();
    if (signature)
        signature->commit();
    setResult(JOB_COMPLETE);
}

} // namespace korvel
