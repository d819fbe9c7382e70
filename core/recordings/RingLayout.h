// How a ring file lies on the volume, and how its copy is laid out: a copy is its first bytes as
// given (an unrolled ring's header), then ranges of the source in order. A plain file's copy is its
// one whole range; an unrolled ring's is its header with the ring position zeroed, then the newer
// part [P, S), then the older part [H, P).
#pragma once

#include "app/FileHandle.h"

#include <cstdint>
#include <vector>

namespace korvel {

inline constexpr char SOURCE_INVALID[] = "Source file is invalid or damaged";

struct ByteRange {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool operator==(const ByteRange&) const = default;
};

struct CopyLayout {
    std::vector<uint8_t> prefix;   // written as it is
    std::vector<ByteRange> ranges; // then these ranges of the source
    uint64_t size() const;
    bool operator==(const CopyLayout&) const = default;
};

// A copy of the first size bytes, unchanged.
CopyLayout plainLayout(uint64_t size);

// Reads and checks the ring header from the start of the file: its size S (below 4 GiB, at least
// 4096 bytes), "WAVE" at 8, "krv4" at 40, the header length H where "data" stands (512, 2048 or
// 4096), the ring position P at 60 within [H, S]. Throws Exception (SOURCE_INVALID) when any of it
// is wrong, FileException when reading fails. Leaves the file position after the first 4096 bytes.
CopyLayout unrolledLayout(FileHandle& source);

} // namespace korvel
