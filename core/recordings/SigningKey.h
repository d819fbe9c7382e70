// The user's signature key pair, kept in the key container "Korvel4Container": a private folder
// under the user's data folder holding the private key as a PEM file.
#pragma once

#include "app/Ask.h"
#include "recordings/Sha1Hash.h"

#include <string>
#include <vector>

struct evp_pkey_st;

namespace korvel {

inline constexpr char KEY_CONTAINER_NAME[] = "Korvel4Container";
inline constexpr char CONTAINER_MISSING_QUESTION[] = "User keys container not exists. Create new?";
inline constexpr char KEY_MISSING_QUESTION[] = "User key not exists. Create new?";
inline constexpr int SIGNING_KEY_BITS = 2048;

// $XDG_DATA_HOME (or ~/.local/share) + "/Korvel Manager/keys/Korvel4Container".
std::string keyContainerPath();

class SigningKey {
public:
    SigningKey() = default;
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // Opens the container and its signature key, asking before creating either. True when the key
    // is ready; false when the user declined, or when an error was shown through the asker.
    bool Open(Asker& asker);
    bool isOpen() const { return key_ != nullptr; }

    // The ".dsg" content for a hash: the RSA PKCS #1 v1.5 signature of its SHA-1 digest, least
    // significant byte first. Finishes the hash. Throws CryptException.
    std::vector<uint8_t> SignHash(Sha1Hash& hash) const;
    // The ".key" content: the public key blob of the signature key. Throws CryptException.
    std::vector<uint8_t> ExportPublicKey() const;
    // Writes the ".key" content to a file, replacing one only once it is complete. Throws
    // CryptException or FileException.
    void ExportPublicKeyFile(const std::string& path) const;

private:
    evp_pkey_st* key_ = nullptr;
};

} // namespace korvel
