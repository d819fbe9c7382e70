/*
 * Tests UnrollJob, which turns a ring recording (a header of H bytes and a ring position P) into a
 * WAV file of the same size, and the helpers signaturePath and unrolledName. ringBytes builds
 * source files and expectedUnroll gives the bytes each run should produce. Each run goes through
 * runJob with a ScriptedHost that records the messages shown. The tests expect 1 for a finished
 * run and 2 for a refused or stopped one. Many tests then list the folder to show that no
 * temporary file is left and that an older destination and its signature survive when the job
 * stops.
 */
#include "app/Bytes.h"
#include "app/Errors.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"
#include "test_jobs_host.h"
#include "test_wav_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Only the given names remain in the folder (no temporary or partial files).
std::vector<std::string> folderNames(const TempFolder& folder) {
    // The listing is not recursive and is sorted, so it can be compared as a whole.
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// What the user's key makes of a file: its ".dsg" content.
std::vector<uint8_t> signatureOf(const std::string& path) {
    struct YesAsker : Asker {
        int ask(int, const std::string&) override { return ANSWER_YES; }
    } yes;
    SigningKey key;
    if (!key.Open(yes))
        return {};
    const auto bytes = readBytes(path);
    Sha1Hash hash;
    hash.update(bytes.data(), bytes.size());
    return key.SignHash(hash);
}

struct UnrollRun {
    int result;
    std::vector<Shown> shown;
};

// Each call uses a new host and job, so the messages returned belong to this run only.
UnrollRun unroll(const std::string& source, const std::string& destination, bool sign = false) {
    ScriptedHost host;
    UnrollJob job(source, destination, sign);
    const int result = runJob(job, host);
    return {result, host.shown()};
}

} // namespace

TEST(Unroll, RingOf8192BytesWithHeader512AndPosition6000) {
    TempFolder dir;
    const auto ring = ringBytes(512, 8192, 6000);
    writeBytes(dir / "a.rng", ring);
    ScriptedHost host;
    UnrollJob job(dir / "a.rng", dir / "a.wav", false);
    // Before running, the job reports 2 and 0 percent.
    EXPECT_EQ(job.result(), 2);
    EXPECT_EQ(job.progressPercent(), 0);
    EXPECT_EQ(runJob(job, host), 1);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_EQ(host.finishedCount(), 1);
    const auto out = readBytes(dir / "a.wav");
    ASSERT_EQ(out.size(), 8192u);
    EXPECT_EQ(out, expectedUnroll(ring, 512, 6000));
    // The 2192 bytes from the ring position to the end of the file (8192 − 6000) follow the header
    // directly.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 512, out.begin() + 512 + 2192),
              std::vector<uint8_t>(ring.begin() + 6000, ring.end()));
    EXPECT_EQ(getLe32(&out[60]), 0u);
    EXPECT_EQ(getLe32(&out[4]), getLe32(&ring[4]));
    EXPECT_EQ(job.total.load(), 8192u);
    // The total counts the whole file, but the bytes done count only what follows the header: 8192
    // − 512 = 7680. 7680 / 8192 is 93.75 percent, which the job reports as 93.
    EXPECT_EQ(job.done.load(), 8192u - 512);
    EXPECT_EQ(job.progressPercent(), 93);
}

TEST(Unroll, HeaderLengthsAndRingPositionBoundaries) {
    TempFolder dir;
    struct Case {
        uint32_t H, size, P;
    };
    // These are the edge cases: the ring position equal to the header length, equal to the file
    // size, a file of exactly 4096 bytes that is all header, and a position one byte before the
    // end.
    for (const Case c : {Case{2048, 10000, 2048}, Case{2048, 10000, 10000}, Case{4096, 4096, 4096},
                         Case{4096, 600000, 300001}, Case{512, 4096, 512}, Case{512, 300000, 299999}}) {
        const auto ring = ringBytes(c.H, c.size, c.P);
        writeBytes(dir / "r.rng", ring);
        const UnrollRun run = unroll(dir / "r.rng", dir / "r.wav");
        ASSERT_EQ(run.result, 1) << c.H << " " << c.size << " " << c.P;
        EXPECT_EQ(readBytes(dir / "r.wav"), expectedUnroll(ring, c.H, c.P))
            << c.H << " " << c.size << " " << c.P;
    }
}

TEST(Unroll, InvalidSourcesAreRefusedBeforeAnythingIsWritten) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule: a size below 4096, a position past the end, a position inside the
    // header, or a position of zero.
    std::vector<Case> cases = {
        {"shorter than 4096 bytes", ringBytes(512, 4095, 600)},
        {"ring position beyond the end", ringBytes(2048, 9000, 9001)},
        {"ring position inside the header", ringBytes(2048, 9000, 2047)},
        {"ring position zero", ringBytes(512, 9000, 0)},
    };
    auto damaged = [&](const char* what, size_t offset) {
        auto bytes = ringBytes(2048, 9000, 5000);
        // Flipping the 0x20 bit changes one byte of the marker at that offset, so the check fails
        // for that marker alone.
        bytes[offset] ^= 0x20;
        cases.push_back({what, bytes});
    };
    damaged("no WAVE", 8);
    damaged("no krv4", 40);
    damaged("no data at 504, 2040 or 4088", 2040);
    for (const Case& c : cases) {
        writeBytes(dir / "bad.rng", c.bytes);
        const UnrollRun run = unroll(dir / "bad.rng", dir / "out.wav");
        EXPECT_EQ(run.result, 2) << c.what;
        ASSERT_EQ(run.shown.size(), 1u) << c.what;
        EXPECT_EQ(run.shown[0].text, SOURCE_INVALID) << c.what;
        EXPECT_EQ(run.shown[0].type, MSG_ICON_EXCLAMATION) << c.what;
        // Only the source remains, so each refusal comes before any output file is created.
        EXPECT_EQ(folderNames(dir), std::vector<std::string>{"bad.rng"}) << c.what;
    }
}

TEST(Unroll, SourceOf4GiBOrMoreIsInvalidInsteadOfTruncated) {
    TempFolder dir;
    // A sparse file: 4 GiB + 8192 bytes whose low 32 bits of size look like a fine ring file.
    const auto ring = ringBytes(512, 8192, 6000);
    writeBytes(dir / "huge.rng", ring);
    // truncate extends the file sparsely. Its size modulo 2³² is 8192, the same as the valid ring
    // written above, so only a check of the full size can refuse it.
    ASSERT_EQ(truncate((dir / "huge.rng").c_str(), (1ll << 32) + 8192), 0);
    const UnrollRun run = unroll(dir / "huge.rng", dir / "out.wav");
    EXPECT_EQ(run.result, 2);
    ASSERT_EQ(run.shown.size(), 1u);
    EXPECT_EQ(run.shown[0].text, SOURCE_INVALID);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

TEST(Unroll, OpenAndCreateFailuresNameTheFile) {
    TempFolder dir;
    ASSERT_EQ(mkfifo((dir / "pipe.rng").c_str(), 0600), 0);
    // The FIFO is refused as not a regular file, so the run does not block waiting for a writer.
    const UnrollRun pipe = unroll(dir / "pipe.rng", dir / "out.wav"); // refused, not waited on
    ASSERT_EQ(pipe.shown.size(), 1u);
    EXPECT_EQ(pipe.shown[0].text,
              "Error at open (create) file " + (dir / "pipe.rng") + "\nNot a regular file");

    const UnrollRun missing = unroll(dir / "missing.rng", dir / "out.wav");
    ASSERT_EQ(missing.shown.size(), 1u);
    // The source name and error code are followed by the system's own text, so only the start of
    // the message is compared.
    EXPECT_EQ(missing.shown[0].text.rfind(
                  "Error at open (create) file " + (dir / "missing.rng") + "\nError code 2", 0),
              0u)
        << missing.shown[0].text;

    writeBytes(dir / "a.rng", ringBytes(512, 8192, 6000));
    // When the destination folder does not exist, the message names the destination rather than
    // the source.
    const UnrollRun noFolder = unroll(dir / "a.rng", dir / "no/such/out.wav");
    EXPECT_EQ(noFolder.result, 2);
    ASSERT_EQ(noFolder.shown.size(), 1u);
    EXPECT_EQ(noFolder.shown[0].text.rfind("Error at open (create) file " + (dir / "no/such/out.wav"), 0), 0u)
        << noFolder.shown[0].text;
}

TEST(Unroll, CancelledRunLeavesNoPartialFileAndKeepsAnOlderDestination) {
    TempFolder dir;
    writeBytes(dir / "a.rng", ringBytes(512, 3 * 1024 * 1024, 1024 * 1024));
    writeBytes(dir / "a.wav", {'o', 'l', 'd'});
    ScriptedHost host;
    UnrollJob job(dir / "a.rng", dir / "a.wav", false);
    // The job is cancelled before it runs. The bytes done must be above zero and below the full
    // data length, so it stops partway through and not before the first write.
    job.cancel();
    EXPECT_EQ(runJob(job, host), 2);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_GT(job.done.load(), 0u);
    EXPECT_LT(job.done.load(), 3u * 1024 * 1024 - 512);
    // The older destination keeps its content, and the folder shows no temporary file.
    EXPECT_EQ(readBytes(dir / "a.wav"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(folderNames(dir), (std::vector<std::string>{"a.rng", "a.wav"}));
}

TEST(Unroll, ExistingDestinationIsReplacedWhenComplete) {
    TempFolder dir;
    const auto ring = ringBytes(4096, 20000, 7000);
    writeBytes(dir / "a.rng", ring);
    writeBytes(dir / "a.wav", std::vector<uint8_t>(50000, 9));
    // The old file is longer than the new one. A byte-for-byte match shows it was replaced
    // completely, with none of its old tail left.
    EXPECT_EQ(unroll(dir / "a.rng", dir / "a.wav").result, 1);
    EXPECT_EQ(readBytes(dir / "a.wav"), expectedUnroll(ring, 4096, 7000));
}

TEST(Unroll, ASignedRecordingNeverStandsBesideAnOlderSignature) {
    KeyStoreHome home;
    TempFolder dir;
    const auto ring = ringBytes(512, 1024 * 1024, 300000);
    writeBytes(dir / "a.rng", ring);
    const std::vector<uint8_t> oldRecording(1000, 0x11), oldSignature(256, 0x22);
    const std::string recording = dir / "s.wav", signature = dir / "s.wav.dsg";
    // A folder with a file inside cannot be removed or replaced the way a file can, so every step
    // that needs to do so fails.
    auto blockedBy = [](const std::string& path) { // a folder that no file can replace
        std::filesystem::create_directory(path);
        writeBytes(path + "/inside", {1});
    };
    enum class Left { Old, Gone, New, Folder };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool cancel;
        int result;
        Left recordingLeft, signatureLeft;
    };
    // In the last case the older signature cannot be removed, so the recording is not replaced
    // either. A new recording never ends up beside an old signature.
    const std::vector<Case> cases = {
        {"complete",
         [&] {
             writeBytes(recording, oldRecording);
             writeBytes(signature, oldSignature);
         },
         false, 1, Left::New, Left::New},
        {"cancelled",
         [&] {
             writeBytes(recording, oldRecording);
             writeBytes(signature, oldSignature);
         },
         true, 2, Left::Old, Left::Old},
        // A folder where the recording goes is refused before anything is written or removed.
        {"recording cannot be replaced",
         [&] {
             blockedBy(recording);
             writeBytes(signature, oldSignature);
         },
         false, 2, Left::Folder, Left::Old},
        {"older signature cannot be removed",
         [&] {
             writeBytes(recording, oldRecording);
             blockedBy(signature);
         },
         false, 2, Left::Old, Left::Folder},
    };
    for (const Case& c : cases) {
        // Both paths are cleared first, including folders left by the blocking cases, so every
        // case starts from its own prepare step.
        std::filesystem::remove_all(recording);
        std::filesystem::remove_all(signature);
        c.prepare();
        ScriptedHost host;
        UnrollJob job(dir / "a.rng", recording, true);
        if (c.cancel)
            job.cancel();
        EXPECT_EQ(runJob(job, host), c.result) << c.what;
        const auto shown = host.shown();
        const auto failures = std::count_if(shown.begin(), shown.end(),
                                            [](const Shown& m) { return m.type == MSG_ICON_EXCLAMATION; });
        // An exclamation message is expected only when the run fails without being cancelled.
        EXPECT_EQ(failures, c.result == 2 && !c.cancel ? 1 : 0) << c.what;
        auto check = [&](const std::string& path, Left left, const std::vector<uint8_t>& old,
                         const std::function<std::vector<uint8_t>()>& fresh) {
            switch (left) {
            case Left::Old:
                EXPECT_EQ(readBytes(path), old) << c.what << ": " << path;
                break;
            case Left::Gone:
                EXPECT_FALSE(std::filesystem::exists(path)) << c.what << ": " << path;
                break;
            case Left::New:
                EXPECT_EQ(readBytes(path), fresh()) << c.what << ": " << path;
                break;
            case Left::Folder:
                EXPECT_TRUE(std::filesystem::is_directory(path)) << c.what << ": " << path;
                break;
            }
        };
        check(recording, c.recordingLeft, oldRecording, [&] { return expectedUnroll(ring, 512, 300000); });
        // The new signature is compared with what the user's key makes of the recording on disk
        // now. This works because the job signs with the key found through this test's
        // KeyStoreHome.
        check(signature, c.signatureLeft, oldSignature, [&] { return signatureOf(recording); });
        std::vector<std::string> expected = {"a.rng"};
        if (std::filesystem::exists(recording))
            expected.push_back("s.wav");
        if (std::filesystem::exists(signature))
            expected.push_back("s.wav.dsg");
        EXPECT_EQ(folderNames(dir), expected) << c.what; // no temporaries
    }
}

TEST(Unroll, SignatureNameIsTheWholePathWithDsgOrRefusedWhereTheSystemCannotHoldIt) {
    // Two folder names of 200 bytes make a path well over 254 bytes, while every single name stays
    // within the limit.
    const std::string longFolder = "/" + std::string(200, 'f') + "/" + std::string(200, 'g');
    const std::string deepFolder = [] {
        std::string path;
        for (int level = 0; level < 15; ++level)
            path += "/" + std::string(255, 'd');
        return path; // 3840 bytes
    }();
    const struct {
        std::string path;
        bool fits;
    } cases[] = {
        {"/tmp/a.wav", true},
        {longFolder + "/a.wav", true},                     // far beyond 254 characters, kept whole
        {longFolder + "/" + std::string(251, 'n'), true},  // a name of 255 bytes with ".dsg"
        {longFolder + "/" + std::string(252, 'n'), false}, // 256
        {"/" + std::string(252, 'n'), false},
        {std::string(252, 'n'), false},
        {deepFolder + "/" + std::string(250, 'p'), true},  // 4091 + ".dsg" = 4095 bytes
        {deepFolder + "/" + std::string(251, 'p'), false}, // 4096
    };
    for (const auto& c : cases) {
        if (c.fits) {
            EXPECT_EQ(signaturePath(c.path), c.path + ".dsg") << c.path.size();
            continue;
        }
        // A refusal is thrown as an Exception whose message names the full signature path.
        try {
            signaturePath(c.path);
            ADD_FAILURE() << "accepted " << c.path.size();
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Signature file name is too long:\n" + c.path + ".dsg");
        }
    }
    // Only the text after the last dot is replaced, and an upper-case extension is replaced too. A
    // name with no dot gets ".wav" added.
    EXPECT_EQ(unrolledName("LOOP0001.RNG"), "LOOP0001.wav");
    EXPECT_EQ(unrolledName("a.b.rng"), "a.b.wav");
    EXPECT_EQ(unrolledName("noext"), "noext.wav");
}

TEST(Unroll, SignedUnrollIntoADeepFolderKeepsEachSignatureBesideItsFile) {
    TempFolder dir;
    std::string deep = dir.path().string();
    for (int level = 0; level < 3; ++level) {
        deep += "/" + std::string(120, 'a' + level);
        std::filesystem::create_directory(deep);
    }
    KeyStoreHome home;
    writeBytes(dir / "a.rng", ringBytes(512, 8192, 6000));
    writeBytes(dir / "b.rng", ringBytes(512, 8192, 7000));
    ASSERT_EQ(unroll(dir / "a.rng", deep + "/a.wav", true).result, 1);
    ASSERT_EQ(unroll(dir / "b.rng", deep + "/b.wav", true).result, 1);
    // Both signatures are 256 bytes long and differ from each other, so each one belongs to its
    // own file.
    EXPECT_EQ(std::filesystem::file_size(deep + "/a.wav.dsg"), 256u);
    EXPECT_EQ(std::filesystem::file_size(deep + "/b.wav.dsg"), 256u);
    EXPECT_NE(readBytes(deep + "/a.wav.dsg"), readBytes(deep + "/b.wav.dsg"));

    // A name the system cannot hold with ".dsg" is refused before any question or file.
    const std::string tooLong = deep + "/" + std::string(252, 'x');
    // The refusal comes before anything is written: there is one message and no recording at the
    // long name.
    const UnrollRun refused = unroll(dir / "a.rng", tooLong, true);
    EXPECT_EQ(refused.result, 2);
    ASSERT_EQ(refused.shown.size(), 1u);
    EXPECT_EQ(refused.shown[0].text, "Signature file name is too long:\n" + tooLong + ".dsg");
    EXPECT_FALSE(std::filesystem::exists(tooLong));
}

TEST(Unroll, SoxReadsTheUnrolledHeader) {
    // The test is skipped where soxi is not installed.
    if (system("command -v soxi >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soxi is not installed";
    TempFolder dir;
    // A real ring header as the recorder writes it: "fmt " of 20 bytes, "krv4" filling up to "data".
    const auto ring = ringBytes(2048, 2048 + 16000, 2048 + 6000);
    writeBytes(dir / "a.rng", ring);
    ASSERT_EQ(unroll(dir / "a.rng", dir / "a.wav").result, 1);
    std::string output;
    for (const char* option : {"-r", "-c", "-b", "-s"}) {
        // Single quotes around the path keep the shell from splitting or expanding it.
        const std::string command = std::string("soxi ") + option + " '" + (dir / "a.wav") + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    // The output holds the rate, channels, bits per sample and sample count, one per line.
    EXPECT_EQ(output, "8000\n1\n16\n8000\n");
}
