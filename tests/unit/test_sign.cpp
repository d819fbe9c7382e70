/*
 * Tests the signing chain for recordings. This covers the per-user key container with its
 * questions and private permissions, and the public key blob layout. It also checks that SHA-1
 * signatures are accepted by OpenSSL in both directions, that changed files, other keys and
 * damaged blobs are refused, and that an unroll job signs its output. Tests that open a store do
 * so inside their own KeyStoreHome or TempFolder, and an environment guard set before any test
 * runs sends a forgotten store to a path where no folder can be made. ScriptedAsker or
 * ScriptedHost answer the store's questions and record what was shown, and SharedKey makes one key
 * per suite.
 */
#include "app/Errors.h"
#include "recordings/PublicKeyBlob.h"
#include "recordings/SignatureCheck.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"
#include "test_sign_tools.h"
#include "test_temporaries.h"
#include "test_wav_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// No test of this binary may reach the real user's key store: one that forgets its own store
// (KeyStoreHome) finds a place where no folder can be made, even by root.
const bool keyStoreGuarded = setenv("XDG_DATA_HOME", "/proc/korvel-tests-have-no-key-store", 1) == 0;

// Answers the container and key questions with the given buttons, in order; reports get OK.
class ScriptedAsker : public Asker {
public:
    explicit ScriptedAsker(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    // Every question is recorded. A message with only an OK button gets ANSWER_OK without using a
    // scripted answer, and once the script runs out every question gets ANSWER_YES, so a
    // default-built asker agrees to everything.
    int ask(int type, const std::string& text) override {
        shown.push_back({type, text});
        if ((type & MSG_BUTTONS_MASK) == MSG_OK)
            return ANSWER_OK;
        if (next_ >= answers_.size())
            return ANSWER_YES;
        return answers_[next_++];
    }
    std::vector<Shown> shown;

private:
    std::vector<int> answers_;
    size_t next_ = 0;
};

// Returns the permission bits only, without the file type, for comparison with 0700 and 0600.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Signs the SHA-1 hash of the whole file, the same hash verifyFile recomputes, so any changed,
// added or removed byte changes what is checked.
std::vector<uint8_t> signFile(const SigningKey& key, const std::string& path) {
    Sha1Hash hash;
    const auto bytes = readBytes(path);
    hash.update(bytes.data(), bytes.size());
    return key.SignHash(hash);
}

bool verifyFile(const std::vector<uint8_t>& keyBlob, const std::string& path,
                const std::vector<uint8_t>& dsg) {
    Sha1Hash hash;
    const auto bytes = readBytes(path);
    hash.update(bytes.data(), bytes.size());
    // The blob is imported on every call; a blob that cannot be imported throws CryptException
    // rather than returning false, as the blob tests below show.
    return VerificationKey(keyBlob).Verify(hash.digest(), dsg);
}

// One key for the tests that only need some key: made once in a key store of its own.
class SharedKey : public ::testing::Test {
protected:
    // The key is created once inside its own KeyStoreHome, and the default asker answers yes to
    // both the container question and the key question.
    static void SetUpTestSuite() {
        home_ = new KeyStoreHome;
        key_ = new SigningKey;
        ScriptedAsker yes;
        ASSERT_TRUE(key_->Open(yes));
        blob_ = key_->ExportPublicKey();
    }
    static void TearDownTestSuite() {
        // The key is deleted before the home it lives in.
        delete key_;
        delete home_;
    }
    static KeyStoreHome* home_;
    static SigningKey* key_;
    static std::vector<uint8_t> blob_;
};
KeyStoreHome* SharedKey::home_ = nullptr;
SigningKey* SharedKey::key_ = nullptr;
std::vector<uint8_t> SharedKey::blob_;

} // namespace

TEST(SigningKeyStore, ContainerLivesUnderTheUsersDataFolder) {
    KeyStoreHome home;
    EXPECT_EQ(keyContainerPath(), home.path().string() + "/Korvel Manager/keys/Korvel4Container");
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // A relative XDG_DATA_HOME is not used; the path falls back to HOME/.local/share.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(keyContainerPath(), "/home/someone/.local/share/Korvel Manager/keys/Korvel4Container");
    // HOME is restored for the tests that follow.
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(SigningKeyStore, FreshProfileAsksForContainerThenKeyAndNoStopsQuietly) {
    KeyStoreHome home;
    const std::filesystem::path container = keyContainerPath();
    {
        // Answering no to the first question creates nothing, and the key question is never asked.
        ScriptedAsker no({ANSWER_NO});
        SigningKey key;
        EXPECT_FALSE(key.Open(no));
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_EQ(no.shown[0].text, CONTAINER_MISSING_QUESTION);
        EXPECT_EQ(no.shown[0].type, MSG_YES_NO | MSG_ICON_QUESTION);
        EXPECT_FALSE(std::filesystem::exists(container));
    }
    {
        // Answering yes and then no leaves the container and its parent folder created as private
        // (0700) but empty.
        ScriptedAsker yesNo({ANSWER_YES, ANSWER_NO});
        SigningKey key;
        EXPECT_FALSE(key.Open(yesNo));
        ASSERT_EQ(yesNo.shown.size(), 2u);
        EXPECT_EQ(yesNo.shown[1].text, KEY_MISSING_QUESTION);
        EXPECT_EQ(yesNo.shown[1].type, MSG_YES_NO | MSG_ICON_QUESTION);
        EXPECT_TRUE(std::filesystem::is_directory(container));
        EXPECT_EQ(modeOf(container), 0700u);
        EXPECT_EQ(modeOf(container.parent_path()), 0700u);
        EXPECT_TRUE(std::filesystem::is_empty(container));
    }
    // With the container present only the key question remains, and the new private key file is
    // written as 0600.
    ScriptedAsker yes;
    SigningKey key;
    ASSERT_TRUE(key.Open(yes));
    ASSERT_EQ(yes.shown.size(), 1u); // only the key question now
    EXPECT_EQ(yes.shown[0].text, KEY_MISSING_QUESTION);
    EXPECT_EQ(modeOf(container / "signature.pem"), 0600u);
    const auto blob = key.ExportPublicKey();
    // The blob is a 20-byte header plus a 2048-bit (256-byte) modulus.
    EXPECT_EQ(blob.size(), 20u + 256u);

    // Opened again: no questions, the same key.
    ScriptedAsker again;
    SigningKey reopened;
    ASSERT_TRUE(reopened.Open(again));
    EXPECT_TRUE(again.shown.empty());
    EXPECT_EQ(reopened.ExportPublicKey(), blob);
}

TEST(SigningKeyStore, LoosePermissionsAreMadePrivateAndBrokenKeysReported) {
    KeyStoreHome home;
    ScriptedAsker yes;
    SigningKey key;
    ASSERT_TRUE(key.Open(yes));
    const std::filesystem::path container = keyContainerPath();
    chmod(container.c_str(), 0755);
    chmod((container / "signature.pem").c_str(), 0644);
    SigningKey reopened;
    // Reopening tightens a container and key file opened to others back to 0700 and 0600.
    ASSERT_TRUE(reopened.Open(yes));
    EXPECT_EQ(modeOf(container), 0700u);
    EXPECT_EQ(modeOf(container / "signature.pem"), 0600u);

    writeBytes((container / "signature.pem").string(), {'n', 'o', 't', ' ', 'a', ' ', 'k', 'e', 'y'});
    ScriptedAsker asker;
    SigningKey broken;
    // A key file that does not parse makes Open fail and is reported with an exclamation icon and
    // the provider error prefix.
    EXPECT_FALSE(broken.Open(asker));
    ASSERT_EQ(asker.shown.size(), 1u);
    EXPECT_EQ(asker.shown[0].type, MSG_ICON_EXCLAMATION);
    EXPECT_EQ(asker.shown[0].text.rfind(
                  "Error at function reference of cryptographic service provider\nError code 0x", 0),
              0u)
        << asker.shown[0].text;

    // A container that is a file, not a folder.
    std::filesystem::remove_all(container);
    // A plain file at the container path makes Open fail with the open (create) file error for
    // that path.
    writeBytes(container.string(), {1});
    ScriptedAsker other;
    EXPECT_FALSE(SigningKey().Open(other));
    ASSERT_EQ(other.shown.size(), 1u);
    EXPECT_EQ(other.shown[0].text.rfind("Error at open (create) file " + container.string(), 0), 0u)
        << other.shown[0].text;
}

TEST_F(SharedKey, PublicKeyBlobIsTheProvidersLayoutAndOpensslReadsIt) {
    // The header holds the type byte 0x06, version 0x02, two zero bytes, the signature algorithm
    // id, the "RSA1" magic, a bit length of 2048 and the exponent 65537, and the modulus follows
    // it.
    ASSERT_EQ(blob_.size(), 276u);
    EXPECT_EQ(blob_[0], 0x06);
    EXPECT_EQ(blob_[1], 0x02);
    EXPECT_EQ(getLe16(&blob_[2]), 0);
    EXPECT_EQ(getLe32(&blob_[4]), KEY_ALG_RSA_SIGN);
    EXPECT_EQ(std::string(blob_.begin() + 8, blob_.begin() + 12), "RSA1");
    EXPECT_EQ(getLe32(&blob_[12]), 2048u);
    EXPECT_EQ(getLe32(&blob_[16]), 65537u);

    TempFolder dir;
    writeBytes(dir / "PublicKey.key", blob_);
    // OpenSSL's own reader of the provider's blobs; written back out, the same bytes but for the
    // algorithm id, which OpenSSL always writes as the exchange kind.
    const auto [status, output] =
        runCommand("openssl rsa -pubin -inform MSBLOB -in " + quoted(dir / "PublicKey.key") +
                   " -outform MSBLOB -out " + quoted(dir / "again.key"));
    ASSERT_EQ(status, 0) << output;
    auto again = readBytes(dir / "again.key");
    ASSERT_EQ(again.size(), blob_.size());
    // Only the algorithm id is put back before the byte-for-byte comparison.
    putLe32(&again[4], KEY_ALG_RSA_SIGN);
    EXPECT_EQ(again, blob_);
}

TEST_F(SharedKey, OpensslVerifiesOurSignatureAfterByteReversal) {
    TempFolder dir;
    writeBytes(dir / "a.wav", std::vector<uint8_t>(100000, 0x5A));
    const auto dsg = signFile(*key_, dir / "a.wav");
    ASSERT_EQ(dsg.size(), 256u);
    writeBytes(dir / "a.wav.dsg", dsg);
    // Our signature bytes are in the reverse order of what OpenSSL expects, so the copy given to
    // OpenSSL is reversed, while verifyFile takes the original order.
    writeBytes(dir / "sig.be", reversed(dsg));
    writeBytes(dir / "K.key", blob_);
    auto [status, output] = runCommand("openssl rsa -pubin -inform MSBLOB -in " + quoted(dir / "K.key") +
                                       " -pubout -out " + quoted(dir / "pub.pem"));
    ASSERT_EQ(status, 0) << output;
    std::tie(status, output) =
        runCommand("openssl dgst -sha1 -verify " + quoted(dir / "pub.pem") + " -signature " +
                   quoted(dir / "sig.be") + " " + quoted(dir / "a.wav"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "Verified OK\n");
    EXPECT_TRUE(verifyFile(blob_, dir / "a.wav", dsg));
}

TEST(SignatureInterop, WeVerifyAKeyAndSignatureMadeByOpensslAlone) {
    TempFolder dir;
    writeBytes(dir / "a.wav", std::vector<uint8_t>(5000, 0x11));
    // OpenSSL-made keys of 1024 and 3072 bits carry the exchange algorithm id and are still
    // accepted for verification, and flipping one bit at byte 2500 must then fail.
    for (const char* bits : {"1024", "3072"}) {
        const std::string pem = dir / (std::string("k") + bits + ".pem");
        const std::string keyFile = dir / (std::string("k") + bits + ".key");
        auto [status, output] = runCommand(std::string("openssl genrsa -out ") + quoted(pem) + " " + bits);
        ASSERT_EQ(status, 0) << output;
        std::tie(status, output) =
            runCommand("openssl rsa -in " + quoted(pem) + " -pubout -outform MSBLOB -out " + quoted(keyFile));
        ASSERT_EQ(status, 0) << output;
        std::tie(status, output) = runCommand("openssl dgst -sha1 -sign " + quoted(pem) + " -out " +
                                              quoted(dir / "sig.be") + " " + quoted(dir / "a.wav"));
        ASSERT_EQ(status, 0) << output;
        // readKeyOrSignatureFile applies the 1 to 1024 byte size rule before the blob is used.
        const auto blob = readKeyOrSignatureFile(keyFile);
        EXPECT_EQ(getLe32(&blob[4]), KEY_ALG_RSA_KEYX) << bits;
        const auto dsg = reversed(readBytes(dir / "sig.be"));
        EXPECT_TRUE(verifyFile(blob, dir / "a.wav", dsg)) << bits;
        auto changed = readBytes(dir / "a.wav");
        changed[2500] ^= 1;
        writeBytes(dir / "b.wav", changed);
        EXPECT_FALSE(verifyFile(blob, dir / "b.wav", dsg)) << bits;
    }
}

TEST_F(SharedKey, OneChangedByteAnywhereOrAnotherKeyMeansChanged) {
    TempFolder dir;
    WavShape shape;
    shape.dataLength = 3000;
    shape.audioBytes = 3000;
    const auto original = wavBytes(shape);
    writeBytes(dir / "a.wav", original);
    const auto dsg = signFile(*key_, dir / "a.wav");
    EXPECT_TRUE(verifyFile(blob_, dir / "a.wav", dsg));
    // The offsets cover the first byte, two bytes near the start, the middle and the last byte.
    for (size_t offset : {size_t(0), size_t(5), size_t(40), original.size() / 2, original.size() - 1}) {
        auto changed = original;
        changed[offset] ^= 0x01;
        writeBytes(dir / "a.wav", changed);
        EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", dsg)) << offset;
    }
    auto longer = original;
    longer.push_back(0);
    writeBytes(dir / "a.wav", longer);
    EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", dsg));
    // The original file is restored, so the checks below can fail only because of the key or the
    // signature.
    writeBytes(dir / "a.wav", original);

    // The public key of another key pair, and signatures of the wrong length.
    auto [status, output] =
        runCommand("openssl genrsa 2048 2>/dev/null | openssl rsa -pubout -outform MSBLOB -out " +
                   quoted(dir / "other.key"));
    ASSERT_EQ(status, 0) << output;
    EXPECT_FALSE(verifyFile(readBytes(dir / "other.key"), dir / "a.wav", dsg));
    // A signature one byte short, a single byte and 256 bytes of 0xFF all return false rather than
    // throwing.
    EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", std::vector<uint8_t>(dsg.begin() + 1, dsg.end())));
    EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", std::vector<uint8_t>(1, 7)));
    EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", std::vector<uint8_t>(256, 0xFF)));
}

TEST_F(SharedKey, RingSignatureDoesNotVerifyTheUnrolledFileAndTheReverse) {
    TempFolder dir;
    writeBytes(dir / "a.rng", ringBytes(2048, 40000, 30000));
    const auto ringDsg = signFile(*key_, dir / "a.rng");
    ScriptedHost host;
    // The true argument makes the job sign its output: runJob returns 1 and writes a.wav.dsg next
    // to the WAV without asking anything, since the key already exists.
    UnrollJob job(dir / "a.rng", dir / "a.wav", true);
    ASSERT_EQ(runJob(job, host), 1);
    EXPECT_TRUE(host.shown().empty()); // the key exists: no questions
    const auto wavDsg = readBytes(dir / "a.wav.dsg");
    EXPECT_TRUE(verifyFile(blob_, dir / "a.wav", wavDsg));
    // Each signature covers only the file it was made from, so neither verifies the other file.
    EXPECT_FALSE(verifyFile(blob_, dir / "a.wav", ringDsg));
    EXPECT_FALSE(verifyFile(blob_, dir / "a.rng", wavDsg));
}

TEST(SignatureFiles, SizeRuleAndBrokenKeyBlobs) {
    TempFolder dir;
    // Sizes 0 and 1025 are refused with the same message and 1024 is read, so 1 to 1024 bytes are
    // accepted.
    writeBytes(dir / "empty.dsg", {});
    writeBytes(dir / "big.key", std::vector<uint8_t>(1025, 1));
    writeBytes(dir / "max.dsg", std::vector<uint8_t>(1024, 1));
    for (const char* name : {"empty.dsg", "big.key"}) {
        try {
            readKeyOrSignatureFile(dir / name);
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Invalid size of file:\n" + (dir / name));
        }
    }
    EXPECT_EQ(readKeyOrSignatureFile(dir / "max.dsg").size(), 1024u);
    EXPECT_THROW(readKeyOrSignatureFile(dir / "missing.key"), FileException);
    // A folder does not count as an existing file.
    EXPECT_FALSE(isExistingFile(dir.path().string()));
    EXPECT_FALSE(isExistingFile(dir / "missing.key"));
    EXPECT_TRUE(isExistingFile(dir / "max.dsg"));

    // A valid 512-bit blob, then damaged ones.
    auto [status, output] =
        runCommand("openssl genrsa 512 2>/dev/null | openssl rsa -pubout -outform MSBLOB -out " +
                   quoted(dir / "small.key"));
    ASSERT_EQ(status, 0) << output;
    const auto good = readBytes(dir / "small.key");
    // A 512-bit blob is 20 header bytes plus a 64-byte modulus.
    ASSERT_EQ(good.size(), 84u);
    // The undamaged 512-bit blob imports, and each refused case below changes a single field of
    // it.
    VerificationKey accepted(good);
    auto blobWith = [&](auto change) {
        auto blob = good;
        change(blob);
        return blob;
    };
    std::vector<std::vector<uint8_t>> refused = {
        blobWith([](auto& b) { b[0] = 0x07; }),                // a private key blob
        blobWith([](auto& b) { b[1] = 0x03; }),                // another version
        blobWith([](auto& b) { putLe32(&b[4], 0x6600); }),     // not an RSA signature or exchange key
        blobWith([](auto& b) { b[11] = '2'; }),                // "RSA2"
        blobWith([](auto& b) { putLe32(&b[12], 256); }),       // too few bits
        blobWith([](auto& b) { putLe32(&b[12], 8192); }),      // too many bits
        blobWith([](auto& b) { b.pop_back(); }),               // modulus cut short
        blobWith([](auto& b) { b.push_back(0); }),             // one byte too many
        blobWith([](auto& b) { putLe32(&b[16], 0); }),         // no exponent
        std::vector<uint8_t>(good.begin(), good.begin() + 19), // no room for the header
    };
    // Blobs in good shape whose numbers make no RSA key: any signature would pass or none could.
    const std::vector<std::pair<std::vector<uint8_t>, const char*>> unusable = {
        {blobWith([](auto& b) {
             std::fill(b.begin() + 20, b.end(), 0);
             putLe32(&b[16], 2);
         }),
         "invalid modulus"},                                            // modulus 0, exponent 2
        {blobWith([](auto& b) { b[20] &= 0xFE; }), "invalid modulus"},  // an even modulus
        {blobWith([](auto& b) { b.back() = 0; }), "invalid modulus"},   // shorter than its bit length
        {blobWith([](auto& b) { putLe32(&b[16], 2); }), "bad e value"}, // an even exponent
        {blobWith([](auto& b) { putLe32(&b[16], 1); }), "bad e value"}, // exponent 1
    };
    for (const auto& [blob, reason] : unusable)
        refused.push_back(blob);
    // Every refused blob throws CryptException with the provider error prefix, and those from the
    // unusable list must also name their reason.
    for (size_t i = 0; i < refused.size(); ++i) {
        try {
            VerificationKey key(refused[i]);
            ADD_FAILURE() << "blob " << i << " was imported";
        } catch (const CryptException& e) {
            EXPECT_EQ(e.message().rfind(
                          "Error at function reference of cryptographic service provider\nError code 0x", 0),
                      0u)
                << i << ": " << e.message();
            // The unusable blobs were appended last, so entry i belongs to unusable[i -
            // firstUnusable].
            const size_t firstUnusable = refused.size() - unusable.size();
            if (i >= firstUnusable) {
                EXPECT_THAT(e.message(), ::testing::HasSubstr(unusable[i - firstUnusable].second)) << i;
            }
        }
    }
}

TEST(SigningKeyStore, UnrollAndSignDeclinedLeavesNothingBehind) {
    KeyStoreHome home;
    TempFolder dir;
    writeBytes(dir / "a.rng", ringBytes(512, 8192, 6000));
    ScriptedHost host;
    host.answer = [](int, const std::string&) { return ANSWER_NO; };
    UnrollJob job(dir / "a.rng", dir / "a.wav", true);
    // The declined job returns 2: only the container question is asked, and neither the WAV nor
    // its signature is left behind.
    EXPECT_EQ(runJob(job, host), 2);
    const auto shown = host.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CONTAINER_MISSING_QUESTION);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.wav.dsg"));
}

TEST(SigningKeyStore, APrivateKeyLeftByAKilledKeyCreationIsRemovedWhenTheStoreIsOpened) {
    KeyStoreHome home;
    ScriptedAsker yes;
    {
        SigningKey made;
        ASSERT_TRUE(made.Open(yes));
    }
    const std::filesystem::path container = keyContainerPath();
    // One temporary key file is named after a process that no longer runs and one after this
    // process; opening the store removes only the first.
    const std::string left = temporaryName("signature.pem", goneProcess());
    const std::string stillWriting = temporaryName("signature.pem", getpid());
    for (const std::string& name : {left, stillWriting})
        writeBytes((container / name).string(), {'k', 'e', 'y'});
    SigningKey key;
    ASSERT_TRUE(key.Open(yes));
    EXPECT_FALSE(std::filesystem::exists(container / left));
    EXPECT_TRUE(std::filesystem::exists(container / stillWriting));
}
