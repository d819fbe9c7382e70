/*
 * Wraps one OpenSSL SHA-1 context: the constructor allocates and initialises it, update and
 * tryUpdate feed bytes, and the first digest call finalises into digest_ and sets finished_, after
 * which feeding fails.
 */
#include "recordings/Sha1Hash.h"

#include "app/Errors.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace korvel {

Sha1Hash::Sha1Hash() : context_(EVP_MD_CTX_new()) {
    if (context_ == nullptr)
        throw CryptException();
    // A throwing constructor runs no destructor, so the context is freed here before leaving.
    if (EVP_DigestInit_ex(context_, EVP_sha1(), nullptr) != 1) {
        CryptException error;
        EVP_MD_CTX_free(context_);
        throw error;
    }
}

Sha1Hash::~Sha1Hash() {
    EVP_MD_CTX_free(context_);
}

void Sha1Hash::update(const void* data, size_t size) {
    if (finished_) {
        ERR_raise(ERR_LIB_EVP, EVP_R_UPDATE_ERROR);
        throw CryptException();
    }
    if (EVP_DigestUpdate(context_, data, size) != 1)
        throw CryptException();
}

bool Sha1Hash::tryUpdate(const void* data, size_t size) noexcept {
    return !finished_ && EVP_DigestUpdate(context_, data, size) == 1;
}

const Sha1Digest& Sha1Hash::digest() {
    if (!finished_) {
        unsigned int length = 0;
        // Finalised only once; later calls return the stored bytes, and a length other than 20
        // counts as failure.
        if (EVP_DigestFinal_ex(context_, digest_.data(), &length) != 1 || length != digest_.size())
            throw CryptException();
        finished_ = true;
    }
    return digest_;
}

} // namespace korvel
