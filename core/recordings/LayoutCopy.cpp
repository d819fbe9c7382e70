#include "recordings/LayoutCopy.h"

#include "app/Errors.h"
#include "recordings/FileBlocks.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace korvel {

namespace {

constexpr size_t SYSTEM_COPY_BLOCK = 1 << 20;

class RangeCopier {
public:
    RangeCopier(FileHandle& source, PendingFile& destination, Sha1Hash* hash, const CopyProgress& progress)
        : source_(source), destination_(destination), hash_(hash), progress_(progress),
          systemCopy_(hash == nullptr) {}

    // Allocates the destination's blocks before the copy. Writing into blocks that are already there
    // costs the system about a fifth less than reserving them page by page as the data arrives, and
    // on ext4 it spares the forced write-out of the whole new file when it replaces an older one.
    // The size is left alone: the blocks lie past the end until the copy reaches them. Where this
    // fails (no support, no space), the copy allocates as it goes and reports a real failure itself.
    void reserve(uint64_t size) {
        (void)fallocate(destination_.fd(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    }

    void copy(uint64_t from, uint64_t n) {
        while (n > 0 && systemCopy_) {
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(n, SYSTEM_COPY_BLOCK));
            loff_t offset = static_cast<loff_t>(from);
            const ssize_t copied =
                copy_file_range(source_.fd(), &offset, destination_.fd(), nullptr, wanted, 0);
            if (copied < 0) {
                // Not supported between these files (or failed): the buffered copy goes on from
                // here and reports a real read or write failure with its file name.
                systemCopy_ = false;
                break;
            }
            if (copied == 0)
                throw Exception(SOURCE_INVALID); // the source ended early
            advance(from, n, static_cast<uint64_t>(copied));
        }
        if (n == 0)
            return;
        if (block_.empty())
            block_.resize(FILE_BLOCK_SIZE);
        source_.seek(from);
        while (n > 0) {
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(n, block_.size()));
            if (source_.read(block_.data(), wanted) != wanted)
                throw Exception(SOURCE_INVALID);
            if (hash_ != nullptr)
                hash_->update(block_.data(), wanted);
            destination_.write(block_.data(), wanted);
            advance(from, n, wanted);
        }
    }

private:
    void advance(uint64_t& from, uint64_t& n, uint64_t count) {
        from += count;
        n -= count;
        progress_(count);
    }

    FileHandle& source_;
    PendingFile& destination_;
    Sha1Hash* hash_;
    const CopyProgress& progress_;
    bool systemCopy_;
    std::vector<uint8_t> block_;
};

} // namespace

void copyLayout(FileHandle& source, PendingFile& destination, const CopyLayout& layout, Sha1Hash* hash,
                const CopyProgress& progress) {
    if (!layout.prefix.empty()) {
        if (hash != nullptr)
            hash->update(layout.prefix.data(), layout.prefix.size());
        destination.write(layout.prefix.data(), layout.prefix.size());
    }
    RangeCopier copier(source, destination, hash, progress);
    copier.reserve(layout.size());
    for (const ByteRange& range : layout.ranges)
        copier.copy(range.offset, range.length);
}

} // namespace korvel
