/*
 * Locates the key container under the user's data folder, checks that it and the PEM file inside
 * are owned by the effective user with modes 0700 and 0600, and loads an RSA private key from it,
 * generating and storing a 2048-bit one if the user agrees. Open must succeed before SignHash or
 * ExportPublicKey, which throw while key_ is null. SignHash finishes the caller's hash and returns
 * the signature reversed, which VerificationKey::Verify reverses back.
 */
#include "recordings/SigningKey.h"

#include "app/Errors.h"
#include "app/PendingFile.h"
#include "recordings/PublicKeyBlob.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr char KEY_FILE_NAME[] = "signature.pem";
// Bounds the PEM text read into memory; a larger key file is refused with EFBIG before any buffer
// is allocated.
constexpr off_t MAX_KEY_FILE_SIZE = 64 * 1024;

// Owns a raw descriptor so each throw after open still closes it; -1 means nothing to close.
struct Fd {
    int fd = -1;
    explicit Fd(int value) : fd(value) {}
    ~Fd() {
        if (fd >= 0)
            close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// XDG_DATA_HOME is used only when absolute, then HOME, then the password entry's home, then "/";
// with HOME=/home/u the result is "/home/u/.local/share".
std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = getpwuid(geteuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return std::string(home) + "/.local/share";
}

// Makes sure an open file or folder of the key store is ours and private to us.
void makePrivate(int fd, const std::string& path, bool folder) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        throw FileException(FileException::Open, path);
    if ((folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        throw FileException(FileException::Open, path, folder ? ENOTDIR : EINVAL);
    // Entries of another user are refused, never taken over; only the owner's own entries get
    // their mode corrected.
    if (st.st_uid != geteuid())
        throw FileException(FileException::Open, path, EPERM);
    const mode_t wanted = folder ? 0700 : 0600;
    // Only permission bits are compared: a folder at 0755 is tightened to 0700, a file at 0644 to
    // 0600.
    if ((st.st_mode & 0777) != wanted && fchmod(fd, wanted) != 0)
        throw FileException(FileException::Open, path);
}

void createFolders(const std::string& path) {
    // Creates each prefix in turn, skipping the leading slash: for "/a/b" it tries "/a" then
    // "/a/b", accepting existing ones. The last pass takes substr(0, npos), the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileException(FileException::Open, part);
        if (slash == std::string::npos)
            break;
    }
}

void checkContainer(const std::string& container) {
    // O_NOFOLLOW makes a symbolic link at the container's name fail the open instead of being
    // followed, and O_DIRECTORY refuses anything but a folder.
    const Fd folder(open(container.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0)
        throw FileException(FileException::Open, container);
    makePrivate(folder.fd, container, true);
}

// The key in the container, or nullptr when the container holds none.
EVP_PKEY* loadKey(const std::string& path) {
    // O_NONBLOCK keeps a pipe at the key's name from blocking the open; makePrivate then refuses
    // anything but a regular file.
    const Fd file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        // Only an absent file means "no key yet"; any other open error is reported.
        if (errno == ENOENT)
            return nullptr;
        throw FileException(FileException::Open, path);
    }
    makePrivate(file.fd, path, false);
    struct stat st {};
    if (fstat(file.fd, &st) != 0)
        throw FileException(FileException::Read, path);
    if (st.st_size > MAX_KEY_FILE_SIZE)
        throw FileException(FileException::Read, path, EFBIG);
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // read may return fewer bytes or be interrupted: EINTR is retried, and end of file before
    // st_size bytes, as when the file shrank, is reported as EIO.
    while (got < text.size()) {
        const ssize_t n = read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileException(FileException::Read, path, n < 0 ? errno : EIO);
        got += static_cast<size_t>(n);
    }
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    // The private key text is wiped from memory once parsed, whether or not parsing succeeded.
    std::fill(text.begin(), text.end(), '\0');
    if (key == nullptr)
        throw CryptException();
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        ERR_raise(ERR_LIB_EVP, EVP_R_EXPECTING_AN_RSA_KEY);
        throw CryptException();
    }
    return key;
}

// Writes a new key beside its final name and links it into place, so that the container never
// holds half a key and a key made meanwhile by another instance is kept.
void storeKey(EVP_PKEY* key, const std::string& path) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    // The key is written as unencrypted PEM, with no cipher and no passphrase.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw CryptException();
    char* pem = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &pem);
    PendingFile file(path, 0600);
    file.write(pem, static_cast<size_t>(size));
    file.sync();
    file.commitUnlessExists();
}

} // namespace

std::string keyContainerPath() {
    return dataHome() + "/Korvel Manager/keys/" + KEY_CONTAINER_NAME;
}

SigningKey::~SigningKey() {
    EVP_PKEY_free(key_);
}

bool SigningKey::Open(Asker& asker) {
    // Any key from an earlier call is dropped first, so a failed Open leaves isOpen false.
    EVP_PKEY_free(key_);
    key_ = nullptr;
    try {
        const std::string container = keyContainerPath();
        struct stat st {};
        // lstat, so a link at the container's name counts as present and is then refused by
        // checkContainer rather than followed.
        if (lstat(container.c_str(), &st) != 0) {
            if (errno != ENOENT)
                throw FileException(FileException::Open, container);
            if (asker.ask(MSG_YES_NO | MSG_ICON_QUESTION, CONTAINER_MISSING_QUESTION) != ANSWER_YES)
                return false;
            createFolders(container);
        }
        checkContainer(container);
        const std::string path = container + "/" + KEY_FILE_NAME;
        // A run killed while it stored a new key left a private key under a temporary name.
        PendingFile::removeLeftovers(path);
        EVP_PKEY* key = loadKey(path);
        if (key == nullptr) {
            if (asker.ask(MSG_YES_NO | MSG_ICON_QUESTION, KEY_MISSING_QUESTION) != ANSWER_YES)
                return false;
            EVP_PKEY* made =
                EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(SIGNING_KEY_BITS));
            if (made == nullptr)
                throw CryptException();
            try {
                storeKey(made, path);
            } catch (...) {
                EVP_PKEY_free(made);
                throw;
            }
            EVP_PKEY_free(made);
            // The key is loaded back from the file, so the one in use is the stored one, which is
            // another instance's key if that one was linked in first.
            key = loadKey(path);
            if (key == nullptr)
                throw FileException(FileException::Open, path, ENOENT);
        }
        key_ = key;
        return true;
    } catch (const Exception& e) {
        asker.ask(MSG_ICON_EXCLAMATION, e.message());
        return false;
    }
}

std::vector<uint8_t> SigningKey::SignHash(Sha1Hash& hash) const {
    if (key_ == nullptr) {
        ERR_raise(ERR_LIB_EVP, EVP_R_NO_KEY_SET);
        throw CryptException();
    }
    // Taking the digest finishes the caller's hash; it accepts no more data.
    const Sha1Digest& digest = hash.digest();
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> context(EVP_PKEY_CTX_new(key_, nullptr));
    size_t length = 0;
    // The first EVP_PKEY_sign, with a null buffer, only reports the signature size, 256 bytes for
    // a 2048-bit key; the vector is trimmed afterwards to the length actually written.
    if (!context || EVP_PKEY_sign_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) != 1 ||
        EVP_PKEY_sign(context.get(), nullptr, &length, digest.data(), digest.size()) != 1)
        throw CryptException();
    std::vector<uint8_t> signature(length);
    if (EVP_PKEY_sign(context.get(), signature.data(), &length, digest.data(), digest.size()) != 1)
        throw CryptException();
    signature.resize(length);
    std::reverse(signature.begin(), signature.end());
    return signature;
}

std::vector<uint8_t> SigningKey::ExportPublicKey() const {
    if (key_ == nullptr) {
        ERR_raise(ERR_LIB_EVP, EVP_R_NO_KEY_SET);
        throw CryptException();
    }
    return exportPublicKeyBlob(key_);
}

void SigningKey::ExportPublicKeyFile(const std::string& path) const {
    const std::vector<uint8_t> blob = ExportPublicKey();
    writeWholeFile(path, blob.data(), blob.size());
}

} // namespace korvel
