// Where the signature of a file is kept: beside the file's own name, with ".dsg" appended.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {

// The longest file name and the longest path the system opens, in bytes.
inline constexpr size_t MAX_FILE_NAME_BYTES = 255;
inline constexpr size_t MAX_PATH_BYTES = 4095;

inline constexpr char SIGNATURE_NAME_TOO_LONG[] = "Signature file name is too long:\n%s";

// path + ".dsg". Never cut to fit: a cut name would be shared by every file of a long folder path,
// each signature replacing the last. Throws Exception (SIGNATURE_NAME_TOO_LONG) when the name or the
// path would pass the system's limits.
std::string signaturePath(const std::string& path);

} // namespace korvel
