/*
 * Converts between an OpenSSL RSA public key and a blob: a 20-byte header (type, version, two zero
 * bytes, algorithm, "RSA1", bit length, 32-bit exponent, all little-endian) followed by the
 * modulus as little-endian bytes. Every failure throws CryptException; format errors first raise a
 * reason on the OpenSSL error queue. Import checks the header field by field, then the numbers,
 * before building the key.
 */
#include "recordings/PublicKeyBlob.h"

#include "app/Bytes.h"
#include "app/Errors.h"

#include <cstring>
#include <memory>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pemerr.h>
#include <openssl/rsaerr.h>

namespace korvel {

namespace {

constexpr uint8_t BLOB_PUBLIC_KEY = 0x06;
constexpr uint8_t BLOB_VERSION = 0x02;
constexpr size_t BLOB_HEADER_SIZE = 20;

// Deleters for unique_ptr, so every OpenSSL object is freed on each throw path.
struct BnFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Pushes the reason under the PEM library so a caller reading the error queue sees why the blob
// was refused.
[[noreturn]] void failBlob(int reason) {
    ERR_raise(ERR_LIB_PEM, reason);
    throw CryptException();
}

// The caller owns the returned number through Bn.
Bn bnParam(const EVP_PKEY* key, const char* name) {
    BIGNUM* value = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &value) != 1)
        throw CryptException();
    return Bn(value);
}

// An RSA modulus is the product of two odd primes and fills its stated length; the exponent is odd,
// at least 3 and below the modulus. Anything else cannot tell a signature from a forgery.
void requireUsableRsaKey(const BIGNUM* n, const BIGNUM* e, uint32_t bits) {
    // The modulus must have more than bits - 8 bits, so its top byte is not zero: for 2048 bits it
    // needs at least 2041. The exponent must be odd, above 1 and below the modulus.
    if (!BN_is_odd(n) || BN_num_bits(n) <= static_cast<int>(bits) - 8) {
        ERR_raise(ERR_LIB_RSA, RSA_R_INVALID_MODULUS);
        throw CryptException();
    }
    if (!BN_is_odd(e) || BN_is_one(e) || BN_cmp(e, n) >= 0) {
        ERR_raise(ERR_LIB_RSA, RSA_R_BAD_E_VALUE);
        throw CryptException();
    }
}

} // namespace

// Exponents over 32 bits are refused because the header holds them in 4 bytes. A length that is
// not a multiple of 8 rounds up: 2047 bits give 256 modulus bytes, and BN_bn2lebinpad pads the
// high end with zeros.
std::vector<uint8_t> exportPublicKeyBlob(const EVP_PKEY* key) {
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        ERR_raise(ERR_LIB_EVP, EVP_R_EXPECTING_AN_RSA_KEY);
        throw CryptException();
    }
    const Bn n = bnParam(key, OSSL_PKEY_PARAM_RSA_N);
    const Bn e = bnParam(key, OSSL_PKEY_PARAM_RSA_E);
    const int bits = EVP_PKEY_get_bits(key);
    if (bits <= 0 || BN_num_bits(e.get()) > 32)
        failBlob(PEM_R_UNSUPPORTED_KEY_COMPONENTS);
    const size_t modulusBytes = (static_cast<size_t>(bits) + 7) / 8;
    std::vector<uint8_t> blob(BLOB_HEADER_SIZE + modulusBytes);
    blob[0] = BLOB_PUBLIC_KEY;
    blob[1] = BLOB_VERSION;
    putLe16(&blob[2], 0);
    putLe32(&blob[4], KEY_ALG_RSA_SIGN);
    std::memcpy(&blob[8], "RSA1", 4);
    putLe32(&blob[12], static_cast<uint32_t>(bits));
    putLe32(&blob[16], static_cast<uint32_t>(BN_get_word(e.get())));
    if (BN_bn2lebinpad(n.get(), &blob[BLOB_HEADER_SIZE], static_cast<int>(modulusBytes)) < 0)
        throw CryptException();
    return blob;
}

// Checks run in order of the header bytes. Both RSA algorithm ids are accepted. Bits must lie in
// the import range and be a multiple of 8, and the blob must be exactly 20 + bits/8 bytes: 276 for
// 2048. Fewer bytes are too short, more are an inconsistent header.
EVP_PKEY* importPublicKeyBlob(const std::vector<uint8_t>& blob) {
    if (blob.size() < BLOB_HEADER_SIZE)
        failBlob(PEM_R_KEYBLOB_TOO_SHORT);
    if (blob[0] != BLOB_PUBLIC_KEY)
        failBlob(PEM_R_EXPECTING_PUBLIC_KEY_BLOB);
    if (blob[1] != BLOB_VERSION)
        failBlob(PEM_R_BAD_VERSION_NUMBER);
    const uint32_t algorithm = getLe32(&blob[4]);
    if (algorithm != KEY_ALG_RSA_SIGN && algorithm != KEY_ALG_RSA_KEYX)
        failBlob(PEM_R_UNSUPPORTED_PUBLIC_KEY_TYPE);
    if (std::memcmp(&blob[8], "RSA1", 4) != 0)
        failBlob(PEM_R_BAD_MAGIC_NUMBER);
    const uint32_t bits = getLe32(&blob[12]);
    const uint32_t exponent = getLe32(&blob[16]);
    if (bits < MIN_IMPORT_KEY_BITS || bits > MAX_IMPORT_KEY_BITS || bits % 8 != 0)
        failBlob(PEM_R_UNSUPPORTED_KEY_COMPONENTS);
    const size_t modulusBytes = bits / 8;
    if (blob.size() != BLOB_HEADER_SIZE + modulusBytes)
        failBlob(blob.size() < BLOB_HEADER_SIZE + modulusBytes ? PEM_R_KEYBLOB_TOO_SHORT
                                                               : PEM_R_INCONSISTENT_HEADER);

    const Bn n(BN_lebin2bn(&blob[BLOB_HEADER_SIZE], static_cast<int>(modulusBytes), nullptr));
    const Bn e(BN_new());
    if (!n || !e || BN_set_word(e.get(), exponent) != 1)
        throw CryptException();
    requireUsableRsaKey(n.get(), e.get(), bits);
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> builder(OSSL_PARAM_BLD_new());
    if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        throw CryptException();
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(builder.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    // On success the caller owns the returned key and must free it with EVP_PKEY_free.
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        throw CryptException();
    return key;
}

} // namespace korvel
