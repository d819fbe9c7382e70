// korvelctl's recording commands as a user runs them: listing the virtual recorder's demo volume,
// deleting through it, unrolling, signing and verifying files without any recorder, and importing
// the recordings into an archive.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <sstream>

using namespace korvel;
using korvel::test::runTool;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// Runs korvelctl as a separate process against the virtual recorder and checks the commands a user
// runs on recordings: listing, deleting, unrolling, signing, verifying and importing. Most checks
// compare the exact stdout, stderr and exit code. The helpers read and write whole files, and pull
// the opcodes and delete paths out of the requests the recorder logged. The fixture points
// XDG_DATA_HOME at the test folder so that each test starts with an empty key store, turns on the
// demo volume and makes a work folder. Most tests call startRecorder() themselves, while the first
// one runs the simulator as a background process.
std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The opcodes the recorder was sent, in order, and the paths of its delete requests.
std::vector<uint8_t> opcodes(const std::vector<sim::Request>& requests) {
    std::vector<uint8_t> out;
    for (const auto& r : requests)
        out.push_back(r.opcode);
    return out;
}
std::vector<std::string> deletedPaths(const std::vector<sim::Request>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests)
        if (r.opcode == 0x4C)
            out.emplace_back(r.payload.begin(), std::find(r.payload.begin(), r.payload.end(), uint8_t{0}));
    return out;
}

int shell(const std::string& command) {
    // Both output streams are discarded and only the status is returned, which is 0 when the
    // command succeeds.
    return std::system((command + " >/dev/null 2>&1").c_str());
}

class RecordingsCliTest : public test::KorvelctlFixture {
protected:
    void SetUp() override {
        KorvelctlFixture::SetUp();
        // The key store of this test only.
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        options.demo = true;
        work = folder / "work";
        fs::create_directories(work);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        KorvelctlFixture::TearDown();
    }
    fs::path records() const { return recorder->volumeRoot() / "records"; }

    fs::path work;
};

} // namespace

TEST_F(RecordingsCliTest, LsShowsTheDemoRecordingsWithTheirAudioDetails) {
    // Here the simulator runs as its own process, given the same link and media root that
    // korvelctl is given.
    test::BackgroundTool sim(KORVEL_SIM_PATH, {"--link", options.linkPath.string(), "--media-root",
                                               options.mediaRoot.string(), "--demo"});
    // Waiting for the simulator's first line to say ready keeps ls from racing its start.
    ASSERT_THAT(sim.firstLine(), HasSubstr("ready"));
    const auto result = korvelctl({"ls"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto rows = test::splitLines(result.out);
    ASSERT_GE(rows.size(), 6u) << result.out;
    EXPECT_EQ(rows[0], "Name\tSize, KB\tCreated\tRecording mode\tAudio summary\tDuration\tSource");
    // The folder row has an empty size and empty audio cells but does have a creation time, which
    // "_" accepts whatever its value.
    EXPECT_THAT(test::splitCells(rows[1]),
                ::testing::ElementsAre("2026-12", "", ::testing::_, "", "", "", ""));
    bool ring = false;
    for (const auto& row : rows) {
        const auto c = test::splitCells(row);
        // Every row must keep exactly seven cells, so a stray tab inside a value would show up
        // here.
        ASSERT_EQ(c.size(), 7u) << row;
        if (c[0] == "LOOP0001.RNG") {
            ring = true;
            EXPECT_EQ(c[3], "M-L");
            EXPECT_EQ(c[4], "8000 Hz, mono, PCM 16 bits");
            EXPECT_EQ(c[5], "0:00:02");
            EXPECT_EQ(c[6], "Internal microphone");
        }
        if (c[0] == "REC00003.WAV") {
            EXPECT_EQ(c[4], "8000 Hz, stereo, Mu-Law");
        }
    }
    EXPECT_TRUE(ring) << result.out;

    const auto bySize = korvelctl({"ls", "--sort", "size", "--desc"});
    ASSERT_EQ(bySize.exitCode, 0) << bySize.err;
    const auto sorted = test::splitLines(bySize.out);
    // Sorted by size in descending order, the loop file comes first at 34 KB, and the folder,
    // which has no size, comes last.
    EXPECT_THAT(sorted[1], StartsWith("LOOP0001.RNG\t34\t"));
    EXPECT_THAT(sorted.back(), StartsWith("2026-12\t"));
    // An unknown sort key is an error; the tool does not fall back to some default order.
    EXPECT_NE(korvelctl({"ls", "--sort", "colour"}).exitCode, 0);
}

TEST_F(RecordingsCliTest, LsShowsControlCharactersInNamesAsEscapes) {
    // Names a user may well meet: one that would retitle the terminal, one with a tab, one with a
    // line feed, one with a backslash.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"a\x1b]0;owned\x07.wav", "a\\x1b]0;owned\\x07.wav"},
        {"tab\there.wav", "tab\\there.wav"},
        {"two\nlines.wav", "two\\nlines.wav"},
        {"back\\slash.wav", "back\\\\slash.wav"},
    };
    // Each file holds ten zero bytes, because only the names are under test.
    for (const auto& [name, shown] : names)
        writeAll(work / name, std::vector<uint8_t>(10, 0));
    const auto listed = korvelctl({"ls", work.string()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // No raw escape byte may reach the output in any column.
    EXPECT_EQ(listed.out.find('\x1b'), std::string::npos);
    const auto rows = test::splitLines(listed.out);
    // There is one row per file plus the header, so a line feed in a name must not split that
    // file's row.
    ASSERT_EQ(rows.size(), names.size() + 1) << listed.out;
    std::vector<std::string> shownNames;
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto c = test::splitCells(rows[i]);
        ASSERT_EQ(c.size(), 7u) << rows[i];
        shownNames.push_back(c[0]);
    }
    std::vector<std::string> expected;
    for (const auto& [name, shown] : names)
        expected.push_back(shown);
    // The listing order is not pinned, so the names are compared as a set.
    EXPECT_THAT(shownNames, ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(RecordingsCliTest, UnrollSignExportAndVerifyWithoutTouchingTheRecorder) {
    // The recorder is started only so that the test can show, at the end, that none of these
    // commands sent it a request. Clearing the log first drops the traffic from startup.
    startRecorder();
    recorder->clearRequests();
    const std::string ring = (records() / "LOOP0001.RNG").string();
    const std::string out = (work / "out.wav").string();
    const std::string key = (work / "K.key").string();

    // The two key questions are asked on the terminal.
    const auto unroll = korvelctl({"unroll", ring, out, "--sign"}, "y\ny\n");
    // Both "y" answers come from stdin, one for the container and one for the key, while the
    // questions themselves go to stderr.
    ASSERT_EQ(unroll.exitCode, 0) << unroll.err;
    EXPECT_THAT(unroll.err, HasSubstr("User keys container not exists. Create new?"));
    EXPECT_THAT(unroll.err, HasSubstr("User key not exists. Create new?"));
    // The unrolled file is exactly as long as the loop file it came from.
    EXPECT_EQ(fs::file_size(out), fs::file_size(ring));
    EXPECT_EQ(fs::file_size(out + ".dsg"), 256u);

    const auto exported = korvelctl({"key", "export", key});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.err, ""); // the key exists now: no questions
    EXPECT_EQ(fs::file_size(key), 276u);

    // No --sig is given here, so verify finds the signature beside the file, at out + ".dsg".
    const auto verified = korvelctl({"verify", out, "--key", key});
    EXPECT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_EQ(verified.out, "File is authentic.\n");

    // OpenSSL agrees, after turning the signature around.
    auto dsg = readAll(out + ".dsg");
    // The stored signature bytes are in the reverse order of what openssl dgst expects, so
    // reversing them lets OpenSSL check the same SHA-1 signature.
    std::reverse(dsg.begin(), dsg.end());
    writeAll(work / "sig.be", dsg);
    // The exported key is read as an MSBLOB public key and rewritten as PEM for the dgst step.
    ASSERT_EQ(shell("openssl rsa -pubin -inform MSBLOB -in '" + key + "' -pubout -out '" +
                    (work / "pub.pem").string() + "'"),
              0);
    EXPECT_EQ(shell("openssl dgst -sha1 -verify '" + (work / "pub.pem").string() + "' -signature '" +
                    (work / "sig.be").string() + "' '" + out + "'"),
              0);

    // One byte changed.
    auto bytes = readAll(out);
    // Flipping one bit of the middle byte keeps the length the same. The changed copy has no
    // signature beside it, so the original signature is passed with --sig.
    bytes[bytes.size() / 2] ^= 0x40;
    writeAll(work / "changed.wav", bytes);
    const auto changed =
        korvelctl({"verify", (work / "changed.wav").string(), "--sig", out + ".dsg", "--key", key});
    // Exit 0 means authentic, 1 means changed, and, as the cases below show, 2 means an error that
    // gives no verdict.
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_EQ(changed.out, "File has been changed.\n");

    const auto missing = korvelctl({"verify", (work / "none.wav").string(), "--key", key});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "Invalid file name or file not exists\n" + (work / "none.wav").string() + "\n");
    // A key file of 1025 bytes is refused because of its size.
    writeAll(work / "big.key", std::vector<uint8_t>(1025, 1));
    const auto big = korvelctl({"verify", out, "--key", (work / "big.key").string()});
    EXPECT_EQ(big.exitCode, 2);
    EXPECT_EQ(big.err, "Invalid size of file:\n" + (work / "big.key").string() + "\n");
    // A key in good shape whose modulus is 0 and exponent 2 is no key: an error, not a verdict.
    auto malformed = readAll(key);
    // Only the first 16 bytes of the real key are kept as they are, so the file keeps its size and
    // layout and can fail only when the key is used.
    std::fill(malformed.begin() + 20, malformed.end(), 0);
    malformed[16] = 2;
    malformed[17] = malformed[18] = malformed[19] = 0;
    writeAll(work / "malformed.key", malformed);
    const auto noKey = korvelctl({"verify", out, "--key", (work / "malformed.key").string()});
    EXPECT_EQ(noKey.exitCode, 2);
    EXPECT_EQ(noKey.out, "");
    // The message is followed by a hex error code whose value is not pinned, so "invalid modulus"
    // is checked separately.
    EXPECT_THAT(noKey.err, StartsWith("Error at function reference of cryptographic service provider\n"
                                      "Error code 0x"));
    EXPECT_THAT(noKey.err, HasSubstr("invalid modulus"));

    // Overwriting is asked for; --no keeps the file.
    const auto kept = korvelctl({"unroll", ring, out, "--no"});
    // Answering No to the overwrite question exits with 1 and leaves the earlier output at its
    // full length.
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(readAll(out).size(), fs::file_size(ring));
    const auto asked = korvelctl({"unroll", ring, work.string()}, "c\n");
    EXPECT_EQ(asked.exitCode, 0) << asked.err; // a new name in the folder: LOOP0001.wav
    EXPECT_TRUE(fs::exists(work / "LOOP0001.wav"));

    const auto invalid =
        korvelctl({"unroll", (records() / "REC00001.WAV").string(), (work / "x.wav").string()});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err, "Source file is invalid or damaged\n");
    EXPECT_FALSE(fs::exists(work / "x.wav"));

    // Signing a folder tree, then again with the overwrite question answered No.
    const auto signedTree = korvelctl({"sign", records().string(), "--to", work.string()});
    ASSERT_EQ(signedTree.exitCode, 0) << signedTree.err;
    EXPECT_TRUE(fs::exists(work / "records" / "2026-12" / "REC00004.WAV.dsg"));
    EXPECT_TRUE(fs::exists(work / "records" / "LOOP0001.RNG.dsg"));
    const fs::path signature = work / "records" / "REC00001.WAV.dsg";
    const auto before = readAll(signature);
    // "c" cancels at the overwrite question and exits with 1. --no skips the existing file, exits
    // with 0 and leaves the old signature unchanged byte for byte.
    const auto cancelled = korvelctl(
        {"sign", (records() / "REC00001.WAV").string(), "--to", (work / "records").string()}, "c\n");
    EXPECT_EQ(cancelled.exitCode, 1) << cancelled.err;
    EXPECT_THAT(cancelled.err, HasSubstr("File " + signature.string() + " already exists\nOverwrite?"));
    const auto answeredNo = korvelctl(
        {"sign", (records() / "REC00001.WAV").string(), "--to", (work / "records").string(), "--no"});
    EXPECT_EQ(answeredNo.exitCode, 0) << answeredNo.err;
    EXPECT_EQ(readAll(signature), before);

    // None of these commands spoke to the recorder.
    EXPECT_TRUE(recorder->requests().empty());
}

TEST_F(RecordingsCliTest, DeleteAsksFirstAndDeletesThroughTheRecorder) {
    startRecorder();
    // A nested folder holding a hidden file shows that deleting a folder reaches entries whose
    // names start with a dot.
    fs::create_directories(records() / "2026-12" / "inner");
    std::ofstream(records() / "2026-12" / "inner" / ".hidden") << "x";

    // Answering "n" to the question declines: the exit code is 1 and the file stays.
    const auto declined = korvelctl({"delete", "records/REC00001.WAV"}, "n\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_THAT(declined.err, HasSubstr("Do you want to delete selected file(s)?"));
    EXPECT_TRUE(fs::exists(records() / "REC00001.WAV"));

    // Paths can be given relative to the volume or as full paths under its mount point. Both forms
    // are deleted, and a folder goes with everything in it.
    const auto deleted = korvelctl({"delete", "records/REC00001.WAV", (records() / "2026-12").string(),
                                    "records/REC00002.WAV", "--yes"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_FALSE(fs::exists(records() / "REC00001.WAV"));
    EXPECT_FALSE(fs::exists(records() / "REC00002.WAV"));
    EXPECT_FALSE(fs::exists(records() / "2026-12"));
    EXPECT_TRUE(fs::exists(records() / "REC00003.WAV"));

    // A path that climbs out of the volume is refused with its own message.
    const auto outside = korvelctl({"delete", "../../escape", "--yes"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_EQ(outside.err, "Not a file or folder on the recorder's volume: ../../escape\n");

    // From here on the recorder answers with a failing status. The command stops with exit 1, and
    // the loop file named after the refused path is not deleted.
    recorder->addFault(sim::Fault::parse("status:0xFF"));
    const auto refused = korvelctl({"delete", "records/REC00003.WAV", "records/LOOP0001.RNG", "--yes"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Device I/O error\n");
    EXPECT_TRUE(fs::exists(records() / "LOOP0001.RNG"));
}

TEST_F(RecordingsCliTest, ANameTheRecorderWouldReadDifferentlyIsRefusedBeforeAnythingIsSent) {
    startRecorder();
    // The names hold bytes outside ASCII, a question mark, a backslash, and a slash that makes x a
    // subfolder.
    for (const char* name : {"B\xC5\x91"
                             "b.WAV",
                             "B?b.WAV", "x\\y.WAV", "x/y.WAV",
                             "f2/B\xC5\x91"
                             "b.WAV",
                             "f2/ok.WAV"}) {
        fs::create_directories((records() / name).parent_path());
        std::ofstream(records() / name) << "x";
    }
    // Each pair is the path given and the name the error reports. For a folder, the error names
    // the offending entry found inside it.
    const std::pair<std::string, std::string> refusals[] = {
        {"records/B\xC5\x91"
         "b.WAV",
         "records/B\xC5\x91"
         "b.WAV"},
        {"records/x\\y.WAV", "records/x\\y.WAV"},
        {"records/f2", "records/f2/B\xC5\x91"
                       "b.WAV"}, // found inside a folder to delete
    };
    // Cleared so that only requests caused by the refused deletes are looked at.
    recorder->clearRequests();
    for (const auto& [given, named] : refusals) {
        const auto refused = korvelctl({"delete", given, "--yes"});
        EXPECT_EQ(refused.exitCode, 1) << given;
        EXPECT_EQ(refused.err, "The name " + named +
                                   " cannot be passed to the recorder unchanged, so it is not deleted\n");
    }
    // No delete request reached the recorder at all, not even for f2/ok.WAV beside the bad name,
    // so a folder is checked as a whole before anything is sent.
    EXPECT_TRUE(deletedPaths(recorder->requests()).empty());
    for (const char* name : {"B\xC5\x91"
                             "b.WAV",
                             "B?b.WAV", "x\\y.WAV", "x/y.WAV", "f2/ok.WAV"})
        EXPECT_TRUE(fs::exists(records() / name)) << name;

    // A name that is the same in the recorder's code page goes as it is.
    const auto deleted = korvelctl({"delete", "records/B?b.WAV", "--yes"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_FALSE(fs::exists(records() / "B?b.WAV"));
    // Deleting the question-mark name leaves the file with bytes outside ASCII untouched.
    EXPECT_TRUE(fs::exists(records() / "B\xC5\x91"
                                       "b.WAV"));
}

TEST_F(RecordingsCliTest, DeleteTakesEachPathOnceAndLetsTheRecorderPresentItsVolumeAgain) {
    startRecorder();
    fs::create_directories(records() / "f1");
    std::ofstream(records() / "f1" / "a.wav") << "x";
    recorder->clearRequests();
    recorder->addFault(sim::Fault::parse("busy:400")); // some four seconds of a busy recorder

    // The folder is named twice, once with a trailing slash, and its file is named on its own as
    // well. Each path is still sent only once, with the file before the folder.
    const auto result = korvelctl({"delete", "records/f1", "records/f1/a.wav", "records/f1/", "--yes"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Busy answers are reported on stderr while the command waits, and the command then finishes
    // normally.
    EXPECT_THAT(result.err, HasSubstr("The recorder is busy, please wait\n"));
    EXPECT_EQ(deletedPaths(recorder->requests()),
              (std::vector<std::string>{"records/f1/a.wav", "records/f1"}));
    const auto sent = opcodes(recorder->requests());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 0x66) << "the volume is presented again before the command ends";
    EXPECT_FALSE(fs::exists(records() / "f1"));
    // Only the folder goes; the records folder itself stays.
    EXPECT_TRUE(fs::exists(records()));
}

TEST_F(RecordingsCliTest, SignaturesDeepInFoldersStayBesideTheirFilesAndVerifyFindsThem) {
    startRecorder();
    const std::string ring = (records() / "LOOP0001.RNG").string();
    fs::path deep = work;
    // Three components of 100 characters each make paths several hundred bytes long.
    for (const char letter : {'a', 'b', 'c'})
        deep /= std::string(100, letter);
    fs::create_directories(deep);
    const std::string key = (work / "K.key").string();
    for (const char* name : {"first.wav", "second.wav"}) {
        // --yes answers both key questions and any overwrite question, so nothing needs to be fed
        // on stdin.
        const auto unrolled = korvelctl({"unroll", ring, (deep / name).string(), "--sign", "--yes"});
        ASSERT_EQ(unrolled.exitCode, 0) << unrolled.err;
    }
    ASSERT_EQ(korvelctl({"key", "export", key}).exitCode, 0);
    for (const char* name : {"first.wav", "second.wav"}) {
        const auto verified = korvelctl({"verify", (deep / name).string(), "--key", key});
        EXPECT_EQ(verified.exitCode, 0) << name << ": " << verified.err;
        EXPECT_EQ(verified.out, "File is authentic.\n");
    }
    // Signing a folder into a folder inside it signs the tree once, never its own output.
    fs::create_directories(deep / "signed");
    // The output folder lies inside the very tree being signed.
    const auto tree = korvelctl({"sign", work.string(), "--to", (deep / "signed").string(), "--yes"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_TRUE(fs::exists(deep / "signed" / "work" / "K.key.dsg"));
    // The output folder's own path must not reappear under the signed copy.
    EXPECT_FALSE(fs::exists(deep / "signed" / "work" / deep.lexically_relative(work) / "signed"));

    // The file name is 252 characters long, so the signature name made from it, with ".dsg" added,
    // is 256 characters long. Verify refuses that name with exit 2.
    const std::string tooLong = (deep / std::string(252, 'x')).string();
    writeAll(tooLong, {1});
    const auto refused = korvelctl({"verify", tooLong, "--key", key});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "Signature file name is too long:\n" + tooLong + ".dsg\n");
}

TEST_F(RecordingsCliTest, ImportCopiesOnceReportsFailuresWithTheirReasonAndExitsByThem) {
    startRecorder();
    // this-> is needed because this local variable shadows the member function of the same name.
    const fs::path records = this->records();
    const fs::path archive = work / "archive";
    // The archive gets a folder named after the recorder's volume, with the volume's tree inside
    // it.
    const fs::path imported = archive / "KRVL2_00417" / "records";

    const auto first = korvelctl({"import", archive.string(), "--sign", "--yes"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // These are the five demo recordings: four WAV files plus the loop file, which is stored
    // unrolled as LOOP0001.wav with the same size.
    EXPECT_EQ(first.out, "Imported: 5, skipped (imported before): 0, failed: 0\n");
    EXPECT_EQ(fs::file_size(imported / "LOOP0001.wav"), fs::file_size(records / "LOOP0001.RNG"));
    EXPECT_EQ(fs::file_size(imported / "2026-12" / "REC00004.WAV.dsg"), 256u);

    // A new recording, and one whose folder in the archive is blocked by a file.
    fs::create_directories(records / "2027-01");
    std::ofstream(records / "2027-01" / "REC00005.WAV") << "new";
    std::ofstream(records / "REC00006.WAV") << "newer";
    // A plain file sits where the subfolder must go, so creating a file inside it fails.
    std::ofstream(imported / "2027-01") << "in the way";
    const auto second = korvelctl({"import", archive.string()});
    // A single failure makes the exit code 1, yet the other new file, REC00006.WAV, is still
    // imported.
    EXPECT_EQ(second.exitCode, 1) << second.err;
    const auto lines = test::splitLines(second.out);
    ASSERT_EQ(lines.size(), 2u) << second.out;
    EXPECT_EQ(lines[0], "Imported: 1, skipped (imported before): 5, failed: 1");
    // The reason stays on one line, with the message's line break written as a backslash followed
    // by n, then error code 20.
    EXPECT_THAT(lines[1], StartsWith("Failed: records/2027-01/REC00005.WAV: Error at open (create) file " +
                                     (imported / "2027-01").string() + "\\nError code 20"));
    EXPECT_TRUE(fs::exists(imported / "REC00006.WAV"));

    fs::remove(imported / "2027-01");
    const auto third = korvelctl({"import", archive.string()});
    EXPECT_EQ(third.exitCode, 0) << third.err;
    // With the blocking file removed, only the file that failed before is imported, and the six
    // imported earlier are skipped.
    EXPECT_EQ(third.out, "Imported: 1, skipped (imported before): 6, failed: 0\n");

    const auto noArchive = korvelctl({"import"});
    EXPECT_NE(noArchive.exitCode, 0);
    // Leaving out the archive folder is a usage error, not an import into some default place.
    EXPECT_THAT(noArchive.err, HasSubstr("DEST is required"));
}
