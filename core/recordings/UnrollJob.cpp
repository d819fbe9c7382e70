#include "recordings/UnrollJob.h"

#include "app/Bytes.h"
#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/PendingFile.h"
#include "recordings/FileBlocks.h"
#include "recordings/Sha1Hash.h"
#include "recordings/SigningKey.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace korvel {

namespace {

constexpr uint32_t HEADER_BUFFER_SIZE = 4096;
constexpr uint32_t RING_POSITION_OFFSET = 60;
constexpr uint64_t MAX_RING_FILE_SIZE = 0xFFFFFFFFull; // sizes and offsets are 32-bit

[[noreturn]] void failInvalid() {
    throw Exception(SOURCE_INVALID);
}

// The header length from where the "data" chunk header stands, or 0 when it stands nowhere.
uint32_t ringHeaderLength(const uint8_t* header) {
    for (const uint32_t length : {512u, 2048u, 4096u})
        if (std::memcmp(header + length - 8, "data", 4) == 0)
            return length;
    return 0;
}

// Copies the source bytes [from, from + n) to the end of the destination, hashing them on the way.
// Without a hash the system copies the bytes itself, never through the program; where it cannot,
// and for hashing, the bytes pass through a buffer.
class RingCopier {
public:
    RingCopier(FileHandle& source, PendingFile& destination, Sha1Hash* hash, std::atomic<uint32_t>& done,
               const std::function<void()>& checkCancelled)
        : source_(source), destination_(destination), hash_(hash), done_(done),
          checkCancelled_(checkCancelled), systemCopy_(hash == nullptr) {}

    // Allocates the destination's blocks before the copy. Writing into blocks that are already there
    // costs the system about a fifth less than reserving them page by page as the data arrives, and
    // on ext4 it spares the forced write-out of the whole new file when it replaces an older one.
    // The size is left alone: the blocks lie past the end until the copy reaches them. Where this
    // fails (no support, no space), the copy allocates as it goes and reports a real failure itself.
    void reserve(uint64_t size) {
        (void)fallocate(destination_.fd(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    }

    void copy(uint32_t from, uint32_t n) {
        while (n > 0 && systemCopy_) {
            const size_t wanted = std::min<size_t>(n, SYSTEM_COPY_BLOCK);
            loff_t offset = from;
            const ssize_t copied =
                copy_file_range(source_.fd(), &offset, destination_.fd(), nullptr, wanted, 0);
            if (copied < 0) {
                // Not supported between these files (or failed): the buffered copy goes on from
                // here and reports a real read or write failure with its file name.
                systemCopy_ = false;
                break;
            }
            if (copied == 0)
                failInvalid(); // the source ended early
            advance(from, n, static_cast<uint32_t>(copied));
        }
        if (n == 0)
            return;
        if (block_.empty())
            block_.resize(FILE_BLOCK_SIZE);
        source_.seek(from);
        while (n > 0) {
            const size_t wanted = std::min<size_t>(n, block_.size());
            if (source_.read(block_.data(), wanted) != wanted)
                failInvalid();
            if (hash_ != nullptr)
                hash_->update(block_.data(), wanted);
            destination_.write(block_.data(), wanted);
            advance(from, n, static_cast<uint32_t>(wanted));
        }
    }

private:
    static constexpr size_t SYSTEM_COPY_BLOCK = 1 << 20;

    void advance(uint32_t& from, uint32_t& n, uint32_t count) {
        from += count;
        n -= count;
        done_.fetch_add(count);
        checkCancelled_();
    }

    FileHandle& source_;
    PendingFile& destination_;
    Sha1Hash* hash_;
    std::atomic<uint32_t>& done_;
    const std::function<void()>& checkCancelled_;
    bool systemCopy_;
    std::vector<uint8_t> block_;
};

} // namespace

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
    const uint64_t size = source.size();
    // A source of 4 GiB or more cannot be a ring file: its offsets are 32-bit.
    if (size < HEADER_BUFFER_SIZE || size > MAX_RING_FILE_SIZE)
        failInvalid();
    const auto S = static_cast<uint32_t>(size);

    uint8_t header[HEADER_BUFFER_SIZE];
    if (source.read(header, sizeof header) != sizeof header)
        failInvalid();
    if (std::memcmp(header + 8, "WAVE", 4) != 0 || std::memcmp(header + 40, "krv4", 4) != 0)
        failInvalid();
    const uint32_t H = ringHeaderLength(header);
    if (H == 0)
        failInvalid();
    const uint32_t P = getLe32(header + RING_POSITION_OFFSET);
    // A ring position inside the header leaves no valid newer part: refused before anything is written.
    if (P > S || P < H)
        failInvalid();
    putLe32(header + RING_POSITION_OFFSET, 0);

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
    total.store(S);

    if (hash)
        hash->update(header, H);
    destination.write(header, H);
    const std::function<void()> checkCancelled = [this] { throwIfCancelled(); };
    RingCopier copier(source, destination, hash.get(), done, checkCancelled);
    copier.reserve(S);
    copier.copy(P, S - P);
    copier.copy(H, P - H);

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
