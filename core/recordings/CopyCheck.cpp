/*
 * Verifies a written copy against its CopyLayout, which is the prefix bytes followed by each
 * source range in order. copyMatches first rejects a copy of the wrong size or a source shorter
 * than the furthest range end. It then tries a memory-mapped comparison and falls back to buffered
 * reads when mapping is not possible. Both ways compare in CHECK_BLOCK pieces, feed matching copy
 * bytes to the optional hash in file order, and report each compared range piece to progress.
 */
#include "recordings/CopyCheck.h"

#include "app/Errors.h"
#include "app/MappedFile.h"
#include "recordings/FileBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace korvel {

namespace {

// Pieces of four file blocks: progress advances and the hash is fed once per piece.
constexpr size_t CHECK_BLOCK = 4 * FILE_BLOCK_SIZE;

// Passed to compareBlock through readGuarded's void* context; matches and hashed carry the outcome
// back.
struct Block {
    const uint8_t* copied;
    const uint8_t* expected;
    size_t n;
    Sha1Hash* hash;
    bool matches = false;
    bool hashed = true;
};

void compareBlock(void* context) {
    Block& block = *static_cast<Block*>(context);
    block.matches = std::memcmp(block.copied, block.expected, block.n) == 0;
    // The hash is fed only bytes that matched; a failed tryUpdate leaves hashed false, which the
    // caller turns into a CryptException.
    if (block.matches && block.hash != nullptr)
        block.hashed = block.hash->tryUpdate(block.copied, block.n);
}

// The length of source that must be mapped, the end of the furthest range: ranges {0, 100} and
// {500, 20} give 520.
uint64_t sourceEndOf(const CopyLayout& layout) {
    uint64_t end = 0;
    for (const ByteRange& range : layout.ranges)
        end = std::max(end, range.offset + range.length);
    return end;
}

// With both files seen in memory, which spares copying every byte into the program twice; nothing
// when the system cannot map them.
std::optional<bool> mappedMatches(FileHandle& copy, FileHandle& source, const CopyLayout& layout,
                                  Sha1Hash* hash, const CopyProgress& progress) {
    const MappedFile copied(copy, layout.size()), original(source, sourceEndOf(layout));
    if (!copied.valid() || !original.valid())
        return std::nullopt;
    uint64_t at = 0;
    // A page that cannot be read is a read failure of its file, as read() would report it.
    auto compare = [&](const uint8_t* expected, size_t n) {
        Block block{copied.data() + at, expected, n, hash};
        // readGuarded returns the faulting address when a page cannot be read; contains() tells
        // which mapping it lay in, so the exception names that file.
        if (const void* fault = readGuarded(compareBlock, &block))
            throw FileException(FileException::Read, copied.contains(fault) ? copied.path() : original.path(),
                                static_cast<uint32_t>(EIO));
        if (!block.hashed)
            throw CryptException();
        // at moves through the copy in step with the prefix and then the ranges, since the copy
        // holds them back to back.
        at += n;
        return block.matches;
    };
    // The prefix is compared once as a whole and is not reported to progress.
    if (!layout.prefix.empty() && !compare(layout.prefix.data(), layout.prefix.size()))
        return false;
    for (const ByteRange& range : layout.ranges) {
        for (uint64_t done = 0; done < range.length;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(range.length - done, CHECK_BLOCK));
            if (!compare(original.data() + range.offset + done, n))
                return false;
            done += n;
            // Reported only after a piece matched, so on a mismatch progress stops short of the
            // range length.
            progress(n);
        }
    }
    return true;
}

// Reads exactly n bytes, or fewer at the end of the file.
bool readFully(FileHandle& file, uint8_t* buffer, size_t n) {
    // A short read at the end of a file makes the comparison fail rather than compare stale buffer
    // bytes.
    return file.read(buffer, n) == n;
}

bool readMatches(FileHandle& copy, FileHandle& source, const CopyLayout& layout, Sha1Hash* hash,
                 const CopyProgress& progress) {
    // The copy buffer must also hold the whole prefix, which is read in one piece.
    std::vector<uint8_t> copied(std::max<size_t>(CHECK_BLOCK, layout.prefix.size()));
    std::vector<uint8_t> original(CHECK_BLOCK);
    // The copy is read from its start straight through; the source seeks to each range in turn.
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

} // namespace

bool copyMatches(FileHandle& copy, FileHandle& source, const CopyLayout& layout, Sha1Hash* hash,
                 const CopyProgress& progress) {
    // A copy of the wrong length cannot match, and the check costs no reading.
    if (copy.size() != layout.size())
        return false;
    // Mapping past the end would fault at once: a source that is shorter now cannot match.
    if (source.size() < sourceEndOf(layout))
        return false;
    // nullopt means mapping failed and nothing was hashed yet; any other value is the answer, and
    // the read pass is not run.
    if (const auto matches = mappedMatches(copy, source, layout, hash, progress))
        return *matches;
    return readMatches(copy, source, layout, hash, progress);
}

} // namespace korvel
