/*
 * Reads key and signature files whole under a size bound and checks a SHA-1 digest against a
 * signature with an imported RSA public key. Each Verify call builds its own verification context
 * with PKCS #1 v1.5 padding and SHA-1, so one key can check many digests.
 */
#include "recordings/SignatureCheck.h"

#include "app/Errors.h"
#include "app/FileHandle.h"
#include "recordings/PublicKeyBlob.h"

#include <algorithm>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace korvel {

namespace {
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
} // namespace

bool isExistingFile(const std::string& path) {
    // Only regular files: a pipe or a device would block the reader or never end.
    return isRegularFile(path);
}

std::vector<uint8_t> readKeyOrSignatureFile(const std::string& path) {
    FileHandle file(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    const uint64_t size = file.size();
    // The bound is checked before allocating: a 1025-byte file is refused, a 1024-byte one is
    // read.
    if (size == 0 || size > MAX_KEY_OR_SIGNATURE_SIZE)
        throw formatException("Invalid size of file:\n%s", path.c_str());
    std::vector<uint8_t> content(static_cast<size_t>(size));
    // A read shorter than the size taken just before, as when the file shrank, is reported as a
    // bad size too.
    if (file.read(content.data(), content.size()) != content.size())
        throw formatException("Invalid size of file:\n%s", path.c_str());
    return content;
}

VerificationKey::VerificationKey(const std::vector<uint8_t>& blob) : key_(importPublicKeyBlob(blob)) {}

VerificationKey::~VerificationKey() {
    EVP_PKEY_free(key_);
}

bool VerificationKey::Verify(const Sha1Digest& digest, const std::vector<uint8_t>& signature) const {
    // The ".dsg" bytes are least significant first, as SignHash writes them; reversing gives the
    // big-endian order OpenSSL verifies.
    std::vector<uint8_t> bigEndian(signature.rbegin(), signature.rend());
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> context(EVP_PKEY_CTX_new(key_, nullptr));
    if (!context || EVP_PKEY_verify_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) != 1)
        throw CryptException();
    const int verdict =
        EVP_PKEY_verify(context.get(), bigEndian.data(), bigEndian.size(), digest.data(), digest.size());
    if (verdict == 1)
        return true;
    // Only 0 means a mismatch; a negative result is an error and throws. The error queue is
    // cleared so the mismatch leaves no entry behind.
    if (verdict == 0) {
        // A signature that does not match, or has the wrong length for the key: the file changed.
        ERR_clear_error();
        return false;
    }
    throw CryptException();
}

} // namespace korvel
