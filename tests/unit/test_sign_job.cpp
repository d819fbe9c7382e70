/*
 * Tests that SignJob writes a ".dsg" signature into the output folder for each selected non-empty
 * file, rebuilding selected folder trees there, and that it reports problems through the host's
 * messages. The fixture opens one SigningKey for the whole suite and keeps its exported public
 * key. For each test it builds a source tree with ordinary, hidden and empty files, a hidden
 * folder and a FIFO, and marks selected rows in rows_. sign() runs a job with a scripted host,
 * verifies() checks a written signature against the public key, and written() lists the output
 * tree. The tests expect result 1 for a finished job and 2 for a stopped one.
 */
#include "recordings/RecordingRows.h"
#include "recordings/SignJob.h"
#include "recordings/SignatureCheck.h"
#include "test_sign_tools.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Each test gets a fresh fixture object, so source_, out_ and rows_ start over for every test,
// while the key is kept in statics.
class SignJobTest : public ::testing::Test {
protected:
    // The key store home and the key are created once for the suite and deleted in the reverse
    // order in TearDownTestSuite, so the key never outlives its home.
    static void SetUpTestSuite() {
        home_ = new KeyStoreHome;
        key_ = new SigningKey;
        YesAsker yes;
        // Opening may ask questions, and YesAsker answers yes to each one. If the assertion fails
        // it returns from this function, leaving blob_ empty.
        ASSERT_TRUE(key_->Open(yes));
        // verifies() later checks signatures with a VerificationKey built from this blob, not with
        // the SigningKey that wrote them.
        blob_ = key_->ExportPublicKey();
    }
    static void TearDownTestSuite() {
        delete key_;
        delete home_;
    }

    struct YesAsker : Asker {
        int ask(int, const std::string&) override { return ANSWER_YES; }
    };

    void SetUp() override {
        // records/ with a file, a hidden file, an empty file and a folder tree with hidden entries.
        writeBytes(source_ / "a.wav", std::vector<uint8_t>(3000, 1));
        writeBytes(source_ / ".hidden.wav", std::vector<uint8_t>(10, 2));
        // No test expects an "empty.wav.dsg", so this selected empty file must not be signed.
        writeBytes(source_ / "empty.wav", {});
        std::filesystem::create_directories(source_.path() / "2014" / "deep" / ".secret");
        writeBytes(source_ / "2014/b.txt", std::vector<uint8_t>(700000, 3));
        writeBytes(source_ / "2014/deep/.c.rng", std::vector<uint8_t>(5, 4));
        writeBytes(source_ / "2014/deep/.secret/d", std::vector<uint8_t>(1, 5));
        // An empty file inside the selected tree is also left without a signature, as the first
        // test's expected listing shows.
        writeBytes(source_ / "2014/deep/nothing", {});
        // The FIFO is not a regular file. The expected listing has no entry for it, and the job
        // must still finish with result 1.
        mkfifo((source_ / "2014/pipe").c_str(), 0600);
        // The rows are, in order: 0 "2014" (selected), 1 "a.wav" (not selected), 2 "empty.wav"
        // (selected) and 3 ".hidden.wav" (selected). The tests change the selection through these
        // indexes.
        rows_.add(entry("2014", true), true);
        rows_.add(entry("a.wav", false), false);
        rows_.add(entry("empty.wav", false), true);
        rows_.add(entry(".hidden.wav", false), true);
    }

    // A row with only a name and the folder flag, which is all the job reads from it here.
    static RecordingEntry entry(const std::string& name, bool folder) {
        RecordingEntry e;
        e.name = name;
        e.flags = folder ? ENTRY_IS_FOLDER : 0;
        return e;
    }

    // A new job is built on each call, so one test can sign several times with different hosts.
    // The progress percent is read after the run finishes.
    int sign(ScriptedHost& host) {
        SignJob job(*key_, out_.path().string(), rows_, source_.path().string());
        const int result = runJob(job, host);
        lastPercent_ = job.percent.load();
        return result;
    }

    // The hash is computed here over the whole source file. For example, verifies("2014/b.txt")
    // reads source/2014/b.txt and checks it against out/2014/b.txt.dsg.
    bool verifies(const std::string& relative) {
        Sha1Hash hash;
        const auto bytes = readBytes(source_ / relative);
        hash.update(bytes.data(), bytes.size());
        return VerificationKey(blob_).Verify(hash.digest(),
                                             readKeyOrSignatureFile(out_ / (relative + ".dsg")));
    }

    // Folders appear in the list as well as files, so a comparison covers the folders the job
    // created. Sorting removes any dependence on directory order.
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(out_.path()))
            out.push_back(std::filesystem::relative(e.path(), out_.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // These are shared by all tests and set only in SetUpTestSuite.
    static KeyStoreHome* home_;
    static SigningKey* key_;
    static std::vector<uint8_t> blob_;
    TempFolder source_;
    TempFolder out_;
    RecordingRows rows_;
    uint32_t lastPercent_ = 0;
};
KeyStoreHome* SignJobTest::home_ = nullptr;
SigningKey* SignJobTest::key_ = nullptr;
std::vector<uint8_t> SignJobTest::blob_;

using Names = std::vector<std::string>;

} // namespace

// From the SetUp tree, the job should produce: .hidden.wav signed; a.wav skipped because it is not
// selected; empty.wav and 2014/deep/nothing skipped because they are empty; and every other file
// under 2014, hidden ones included, signed with its folders rebuilt.
TEST_F(SignJobTest, SignsSelectedFilesAndFolderTreesWithHiddenFilesButNotEmptyOnes) {
    ScriptedHost host;
    EXPECT_EQ(sign(host), 1);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(written(), (Names{".hidden.wav.dsg", "2014", "2014/b.txt.dsg", "2014/deep",
                                "2014/deep/.c.rng.dsg", "2014/deep/.secret", "2014/deep/.secret/d.dsg"}));
    // Every signature is checked against its source file, not just counted.
    for (const char* file : {".hidden.wav", "2014/b.txt", "2014/deep/.c.rng", "2014/deep/.secret/d"})
        EXPECT_TRUE(verifies(file)) << file;
    // The dialog was shown every source and its signature path.
    const auto paths = host.paths();
    // The host records each source and signature pair given to the dialog. Only one pair is looked
    // up here.
    EXPECT_NE(std::find(paths.begin(), paths.end(),
                        std::make_pair(source_ / "2014/b.txt", out_ / "2014/b.txt.dsg")),
              paths.end());
    EXPECT_EQ(rows_.rows.size(), 4u); // signing leaves the list alone
}

TEST_F(SignJobTest, OverwriteQuestionYesNoAndCancel) {
    rows_.rows[0].selected = false; // only empty.wav and .hidden.wav
    rows_.rows[1].selected = true;  // and a.wav
    // Old signatures are planted for the two selected non-empty files, so each run meets exactly
    // two overwrite questions.
    writeBytes(out_ / "a.wav.dsg", {'o', 'l', 'd'});
    writeBytes(out_ / ".hidden.wav.dsg", {'o', 'l', 'd'});
    {
        ScriptedHost no;
        no.answer = [](int, const std::string&) { return ANSWER_NO; };
        // Answering No to both still finishes with 1 and keeps the old bytes.
        EXPECT_EQ(sign(no), 1);
        const auto shown = no.shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].type, MSG_YES_NO_CANCEL | MSG_ICON_QUESTION);
        EXPECT_EQ(shown[0].text, "File " + (out_ / "a.wav.dsg") + " already exists\nOverwrite?");
        EXPECT_EQ(readBytes(out_ / "a.wav.dsg"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
    {
        ScriptedHost cancel;
        cancel.answer = [](int, const std::string&) { return ANSWER_CANCEL; };
        // Cancel at the first question stops the whole job with 2.
        EXPECT_EQ(sign(cancel), 2);
        EXPECT_EQ(cancel.shown().size(), 1u); // the job stops at the first question
    }
    ScriptedHost yes;
    // The scripted host's default answer replaces both old signatures with ones that verify.
    EXPECT_EQ(sign(yes), 1);
    EXPECT_EQ(yes.shown().size(), 2u);
    EXPECT_TRUE(verifies("a.wav"));
    EXPECT_TRUE(verifies(".hidden.wav"));
}

// Because "2014" is the first row, the folder failure comes before .hidden.wav is reached. The
// expected message ends with the system's error code.
TEST_F(SignJobTest, FolderThatCannotBeCreatedStopsTheJobWithItsCode) {
    writeBytes(out_ / "2014", {'x'}); // a file where the folder should go
    ScriptedHost host;
    EXPECT_EQ(sign(host), 2);
    const auto shown = host.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, MSG_ICON_EXCLAMATION);
    EXPECT_EQ(shown[0].text, "Can't create folder " + (out_ / "2014") + "\nError code: 17");
    // Only the planted file is present afterwards, so no signature was written after the failure.
    EXPECT_EQ(written(), Names{"2014"});
}

// a.wav is still selected but no longer exists. The message is matched only as a prefix, because
// the system's error text follows it.
TEST_F(SignJobTest, ReadFailureIsShownAndCancelLeavesNoPartialSignature) {
    rows_.rows[0].selected = false;
    rows_.rows[1].selected = true;
    std::filesystem::remove(source_ / "a.wav");
    ScriptedHost host;
    EXPECT_EQ(sign(host), 2);
    const auto shown = host.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, MSG_ICON_EXCLAMATION);
    EXPECT_EQ(shown[0].text.rfind("Error at open (create) file " + (source_ / "a.wav"), 0), 0u)
        << shown[0].text;
    EXPECT_TRUE(written().empty());

    // With only "2014" selected, cancelling before the run starts still creates the output folder
    // but writes no signature and shows no message.
    rows_.rows.clear();
    rows_.add(entry("2014", true), true);
    ScriptedHost quiet;
    SignJob job(*key_, out_.path().string(), rows_, source_.path().string());
    job.cancel();
    EXPECT_EQ(runJob(job, quiet), 2);
    EXPECT_TRUE(quiet.shown().empty());
    EXPECT_EQ(written(), Names{"2014"}); // the folder, but no ".dsg" of any kind
}

// The cancel happens inside the answer to the overwrite question, so the job has already been told
// Yes when it sees the request to stop.
TEST_F(SignJobTest, ASignatureToBeOverwrittenIsGoneRatherThanLeftWhenTheJobStops) {
    rows_.rows[0].selected = false;
    rows_.rows[1].selected = true; // a.wav
    rows_.rows[2].selected = false;
    rows_.rows[3].selected = false;
    writeBytes(out_ / "a.wav.dsg", {'o', 'l', 'd'});
    SignJob job(*key_, out_.path().string(), rows_, source_.path().string());
    ScriptedHost host;
    host.answer = [&job](int, const std::string&) {
        job.cancel(); // Yes, then Ctrl+C while the file is read
        return ANSWER_YES;
    };
    EXPECT_EQ(runJob(job, host), 2);
    EXPECT_EQ(host.shown().size(), 1u);
    EXPECT_TRUE(written().empty()); // neither the older signature nor a temporary
}

// Each case names the same output folder, under source/2014/signed, in a different way; the last
// case names source/2014 itself. The output must not become part of the tree being signed.
TEST_F(SignJobTest, ADestinationInsideTheSignedFolderIsNeverSignedItself) {
    rows_.rows.clear();
    rows_.add(entry("2014", true), true);
    const std::string inside = source_ / "2014/signed";
    std::filesystem::create_directory(inside);
    std::filesystem::create_directory_symlink(inside, out_ / "link");
    const struct {
        const char* spelling;
        std::string destination; // as the user gave it
        std::string root;        // the folder it names
    } cases[] = {
        {"inside", inside, inside},
        {"through a link", out_ / "link", inside},
        {"with ..", source_ / "2014/deep/../signed", inside},
        {"the signed folder itself", source_ / "2014", source_ / "2014"},
    };
    for (const auto& c : cases) {
        if (c.root != inside)
            std::filesystem::remove_all(inside); // the tree below is then the only new one
        ScriptedHost host;
        SignJob job(*key_, c.destination, rows_, source_.path().string());
        // Every spelling should finish cleanly with no messages.
        EXPECT_EQ(runJob(job, host), 1) << c.spelling;
        EXPECT_TRUE(host.shown().empty()) << c.spelling;
        Names signedTree;
        // The job places its output for the "2014" row in a "2014" folder under the destination.
        const std::filesystem::path tree = std::filesystem::path(c.root) / "2014";
        for (const auto& e : std::filesystem::recursive_directory_iterator(tree))
            signedTree.push_back(std::filesystem::relative(e.path(), tree).string());
        std::sort(signedTree.begin(), signedTree.end());
        // This is the same list as the first test's "2014" subtree. Any entry for "signed" or for
        // a nested "2014" here would mean the output had been signed too.
        EXPECT_EQ(signedTree,
                  (Names{"b.txt.dsg", "deep", "deep/.c.rng.dsg", "deep/.secret", "deep/.secret/d.dsg"}))
            << c.spelling;
        // Removing the output before the next case keeps the source tree the same for every case.
        std::filesystem::remove_all(tree);
    }
}

// The three 120-character levels make the path long while every single name stays short.
TEST_F(SignJobTest, EveryFileOfADeepFolderGetsASignatureOfItsOwn) {
    std::string relative = "long";
    for (int level = 0; level < 3; ++level)
        relative += "/" + std::string(120, static_cast<char>('a' + level));
    std::filesystem::create_directories(source_ / relative);
    writeBytes(source_ / (relative + "/one.wav"), std::vector<uint8_t>(100, 1));
    writeBytes(source_ / (relative + "/two.wav"), std::vector<uint8_t>(100, 2));
    rows_.rows.clear();
    rows_.add(entry("long", true), true);
    ScriptedHost host;
    EXPECT_EQ(sign(host), 1);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_TRUE(verifies(relative + "/one.wav"));
    EXPECT_TRUE(verifies(relative + "/two.wav"));

    // A name that cannot take ".dsg" stops the job with the reason, leaving what was signed.
    const std::string tooLong = relative + "/" + std::string(252, 'x');
    // Its name is 252 characters; with ".dsg" added it becomes 256, which is too long for a name.
    writeBytes(source_ / tooLong, {1});
    ScriptedHost refused;
    EXPECT_EQ(sign(refused), 2);
    const auto shown = refused.shown();
    // The rerun may first ask about the signatures the earlier run left, so the refusal is checked
    // as the last message.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, MSG_ICON_EXCLAMATION);
    EXPECT_EQ(shown.back().text, "Signature file name is too long:\n" + (out_ / tooLong) + ".dsg");
}
