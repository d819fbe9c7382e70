/*
 * Helpers for the verify flow and SignatureVerification, which loads key and signature when built
 * and, after the caller hashes the file through hash(), compares the digest.
 */
#include "recordings/SignatureVerification.h"

#include "app/Ask.h"

namespace korvel {

std::optional<VerifyPath> firstInvalidVerifyPath(const VerifyPaths& paths) {
    for (const VerifyPath which : {VERIFY_FILE, VERIFY_SIGNATURE, VERIFY_KEY})
        if (!isExistingFile(paths[which]))
            return which;
    return std::nullopt;
}

std::string signatureFieldFor(const std::string& file) {
    return file + ".dsg";
}

VerifyVerdict verifyVerdict(bool authentic) {
    if (authentic)
        return {FILE_IS_AUTHENTIC, MSG_ICON_INFORMATION};
    return {FILE_HAS_BEEN_CHANGED, MSG_ICON_EXCLAMATION};
}

// Members are built in declaration order, key_ then signature_ then hash_, so the key file is read
// and imported before the signature file is read.
SignatureVerification::SignatureVerification(const std::string& signaturePath, const std::string& keyPath)
    : key_(readKeyOrSignatureFile(keyPath)), signature_(readKeyOrSignatureFile(signaturePath)) {}

bool SignatureVerification::verify() {
    return key_.Verify(hash_.digest(), signature_);
}

} // namespace korvel
