// The ".key" file: a public-key blob of an RSA key in the layout the Windows provider exports.
//   0  u8   blob type 0x06 (public key)        1  u8   version 0x02
//   2  u16  reserved 0                          4  u32  key algorithm: 0x2400 signature (0xA400 exchange)
//   8  "RSA1"                                  12  u32  modulus bit length
//  16  u32  public exponent                    20  the modulus, bit length / 8 bytes, least significant first
#pragma once

#include <cstdint>
#include <vector>

struct evp_pkey_st;

namespace korvel {

inline constexpr uint32_t KEY_ALG_RSA_SIGN = 0x2400;
inline constexpr uint32_t KEY_ALG_RSA_KEYX = 0xA400;
inline constexpr uint32_t MIN_IMPORT_KEY_BITS = 512;
inline constexpr uint32_t MAX_IMPORT_KEY_BITS = 4096;

// The blob of an RSA key's public half, as a signature key. Throws CryptException.
std::vector<uint8_t> exportPublicKeyBlob(const evp_pkey_st* key);

// A verification key from a blob: RSA, signature or exchange algorithm, 512 to 4096 bits, with an odd
// modulus that fills them and an odd exponent from 3 up to the modulus. Throws CryptException; the
// caller owns the key (EVP_PKEY_free).
evp_pkey_st* importPublicKeyBlob(const std::vector<uint8_t>& blob);

} // namespace korvel
