// Checking a file against its ".dsg" signature and the signer's ".key" public key.
#pragma once

#include "recordings/Sha1Hash.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct evp_pkey_st;

namespace korvel {

inline constexpr char FILE_IS_AUTHENTIC[] = "File is authentic.";
inline constexpr char FILE_HAS_BEEN_CHANGED[] = "File has been changed.";
inline constexpr char INVALID_FILE_NAME[] = "Invalid file name or file not exists";
// Key and signature files hold 1 to this many bytes.
inline constexpr size_t MAX_KEY_OR_SIGNATURE_SIZE = 1024;

// True for a path that names an existing file (not a folder, nor a pipe or device).
bool isExistingFile(const std::string& path);

// The whole content of a key or signature file; "Invalid size of file:\n%s" (Exception) when it is
// empty or larger than 1024 bytes, FileException when it cannot be read.
std::vector<uint8_t> readKeyOrSignatureFile(const std::string& path);

class VerificationKey {
public:
    // Imports a ".key" blob; throws CryptException when it is not an importable public key.
    explicit VerificationKey(const std::vector<uint8_t>& blob);
    ~VerificationKey();
    VerificationKey(const VerificationKey&) = delete;
    VerificationKey& operator=(const VerificationKey&) = delete;

    // True when signature (the ".dsg" bytes) signs the digest, false when it does not (the file
    // was changed, or was signed with another key). Other failures throw CryptException.
    bool Verify(const Sha1Digest& digest, const std::vector<uint8_t>& signature) const;

private:
    evp_pkey_st* key_;
};

} // namespace korvel
