// SHA-1 over the exact bytes of a file, fed in blocks in file order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

namespace korvel {

using Sha1Digest = std::array<uint8_t, 20>;

class Sha1Hash {
public:
    // Throws CryptException when the provider cannot create the hash.
    Sha1Hash();
    ~Sha1Hash();
    Sha1Hash(const Sha1Hash&) = delete;
    Sha1Hash& operator=(const Sha1Hash&) = delete;

    // Throws CryptException; no data may follow once the digest was taken.
    void update(const void* data, size_t size);
    // The same without throwing: false on failure (the hash is then of no use).
    bool tryUpdate(const void* data, size_t size) noexcept;
    // The digest of everything fed so far; the hash is finished by the first call.
    const Sha1Digest& digest();

private:
    evp_md_ctx_st* context_;
    Sha1Digest digest_{};
    bool finished_ = false;
};

} // namespace korvel
