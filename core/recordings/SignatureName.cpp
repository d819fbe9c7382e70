/*
 * Appends ".dsg" to a path and refuses, never shortens, a result past the system's name or path
 * limits.
 */
#include "recordings/SignatureName.h"

#include "app/Errors.h"

namespace korvel {

std::string signaturePath(const std::string& path) {
    std::string signature = path + ".dsg";
    const size_t slash = signature.rfind('/');
    // For "/a/bc.dsg" the slash is at 2, so 9 - 2 - 1 = 6 name bytes.
    const size_t nameLength = slash == std::string::npos ? signature.size() : signature.size() - slash - 1;
    if (nameLength > MAX_FILE_NAME_BYTES || signature.size() > MAX_PATH_BYTES)
        throw formatException(SIGNATURE_NAME_TOO_LONG, signature.c_str());
    return signature;
}

} // namespace korvel
