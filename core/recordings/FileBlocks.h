// The block size of the jobs that stream whole files (hashing, signing, unrolling). Larger than
// the recorder program's historic 1024 and 4096 bytes for speed, small enough that a job looks
// at its cancel request at least once per MiB.
#pragma once

#include <cstddef>

namespace korvel {

inline constexpr size_t FILE_BLOCK_SIZE = 256 * 1024;

} // namespace korvel
