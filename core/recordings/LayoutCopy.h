// Writes a copy of a file by its layout: the prefix, then each range of the source, appended to a
// pending file. Without a hash the system copies the ranges itself, never through the program;
// where it cannot, and for hashing, the bytes pass through a buffer.
#pragma once

#include "app/FileHandle.h"
#include "app/PendingFile.h"
#include "recordings/RingLayout.h"
#include "recordings/Sha1Hash.h"

#include <cstdint>
#include <functional>

namespace korvel {

// Told the count of range bytes copied after every block; may throw to stop the copy (a cancel).
using CopyProgress = std::function<void(uint64_t count)>;

// Appends the copy to destination, feeding hash (when given) every byte in order. A source that ends
// before a range does is SOURCE_INVALID; read and write failures are FileExceptions of their file.
void copyLayout(FileHandle& source, PendingFile& destination, const CopyLayout& layout, Sha1Hash* hash,
                const CopyProgress& progress);

} // namespace korvel
