// One check of a file against its signature and the signer's public key, as the verify dialog and
// the command line run it: the three paths checked, the key and the signature read and imported,
// then (by the caller, in the hashing job) the file hashed, then the verdict.
#pragma once

#include "recordings/Sha1Hash.h"
#include "recordings/SignatureCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// The three paths in the order they are checked.
enum VerifyPath { VERIFY_FILE = 0, VERIFY_SIGNATURE = 1, VERIFY_KEY = 2 };
using VerifyPaths = std::array<std::string, 3>;

// The first path, in the order file, signature, key, that names no existing file (missing, a
// folder, a pipe or a device); nothing when all three do. Its message is INVALID_FILE_NAME.
std::optional<VerifyPath> firstInvalidVerifyPath(const VerifyPaths& paths);

// The signature path that goes with a newly chosen file: the file's own path with ".dsg".
std::string signatureFieldFor(const std::string& file);

// The verdict as the user is told it: the text and its message-box icon.
struct VerifyVerdict {
    const char* text;
    int type;
};
VerifyVerdict verifyVerdict(bool authentic);

class SignatureVerification {
public:
    // Reads the key file (1 to 1024 bytes, "Invalid size of file:\n%s" otherwise) and imports it,
    // then reads the signature file under the same size rule. Throws Exception (its message is for
    // the user): FileException, CryptException for a key that cannot be imported.
    SignatureVerification(const std::string& signaturePath, const std::string& keyPath);

    // The hash the file is fed into (by the hashing job).
    Sha1Hash& hash() { return hash_; }
    // After the whole file was hashed: true when the signature matches. Throws CryptException.
    bool verify();

private:
    VerificationKey key_;
    std::vector<uint8_t> signature_;
    Sha1Hash hash_;
};

} // namespace korvel
