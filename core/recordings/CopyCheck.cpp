#include "recordings/CopyCheck.h"

#include "recordings/FileBlocks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvel {

namespace {

constexpr size_t CHECK_BLOCK = 4 * FILE_BLOCK_SIZE;

// Reads exactly n bytes, or fewer at the end of the file.
bool readFully(FileHandle& file, uint8_t* buffer, size_t n) {
    return file.read(buffer, n) == n;
}

} // namespace

bool copyMatches(FileHandle& copy, FileHandle& source, const CopyLayout& layout, Sha1Hash* hash,
                 const CopyProgress& progress) {
    if (copy.size() != layout.size())
        return false;
    std::vector<uint8_t> copied(std::max<size_t>(CHECK_BLOCK, layout.prefix.size()));
    std::vector<uint8_t> original(CHECK_BLOCK);
    copy.seek(0);
    const size_t prefix = layout.prefix.size();
    if (prefix > 0) {
        if (!readFully(copy, copied.data(), prefix) ||
            std::memcmp(copied.data(), layout.prefix.data(), prefix) != 0)
            return false;
        if (hash != nullptr)
            hash->update(copied.data(), prefix);
    }
    for (const ByteRange& range : layout.ranges) {
        source.seek(range.offset);
        for (uint64_t left = range.length; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, CHECK_BLOCK));
            if (!readFully(copy, copied.data(), n) || !readFully(source, original.data(), n) ||
                std::memcmp(copied.data(), original.data(), n) != 0)
                return false;
            if (hash != nullptr)
                hash->update(copied.data(), n);
            left -= n;
            progress(n);
        }
    }
    return true;
}

} // namespace korvel
