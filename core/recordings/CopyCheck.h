// The check of a copy written by its layout: the copy read back, byte by byte against the prefix and
// the source's ranges as the source is now.
#pragma once

#include "app/FileHandle.h"
#include "recordings/LayoutCopy.h"
#include "recordings/RingLayout.h"
#include "recordings/Sha1Hash.h"

namespace korvel {

// True when the copy holds exactly the layout's bytes. hash (when given) is fed every byte of the copy
// as read back, in order, so that what is signed is what was checked. progress is told the range
// bytes compared. FileException when either file cannot be read.
bool copyMatches(FileHandle& copy, FileHandle& source, const CopyLayout& layout, Sha1Hash* hash,
                 const CopyProgress& progress);

} // namespace korvel
