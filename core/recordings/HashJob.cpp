/*
 * Streams a file through the caller's Sha1Hash in FILE_BLOCK_SIZE blocks, updating percent and
 * checking for a cancel after each block.
 */
#include "recordings/HashJob.h"

#include "app/FileHandle.h"
#include "recordings/FileBlocks.h"

#include <vector>

namespace korvel {

HashJob::HashJob(std::string path, Sha1Hash& hash) : Job(0), path_(std::move(path)), hash_(hash) {}

void HashJob::Execute() {
    FileHandle file(path_, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    const uint64_t size = file.size();
    // An empty file feeds nothing to the hash yet still completes.
    if (size != 0) {
        std::vector<uint8_t> block(FILE_BLOCK_SIZE);
        uint64_t hashed = 0;
        while (const size_t n = file.read(block.data(), block.size())) {
            hashed += n;
            // A file that grows while it is read still shows at most 100 %.
            percent.store(static_cast<uint32_t>(hashed >= size ? 100 : hashed * 100 / size));
            hash_.update(block.data(), n);
            throwIfCancelled();
        }
    }
    setResult(JOB_COMPLETE);
}

} // namespace korvel
