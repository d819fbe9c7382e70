// korvelctl stopped by Ctrl+C, SIGTERM, SIGHUP and SIGKILL while it works, and the files it writes:
// what it says, how it ends, and what it leaves behind.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include "app/Bytes.h"
#include "recordings/SignatureCheck.h"
#include "recordings/SigningKey.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>

using namespace korvel;
using korvel::test::RunningTool;
using korvel::test::runTool;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Stderr notices that korvelctl prints after the first stop signal. The tests wait for these
// texts.
constexpr char CANCELLING_AFTER_CURRENT_FILE[] = "Cancelling after the current file";
constexpr char UPLOAD_CANNOT_BE_INTERRUPTED[] = "The upload cannot be interrupted";

// Returns the whole file as bytes. A missing or unreadable file yields an empty vector.
Bytes readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A ring file of `size` bytes (sparse beyond its 512-byte header) whose ring position is half-way.
void writeRingFile(const fs::path& path, uint32_t size) {
    // Builds a header with the size fields derived from size. For 192 MiB, the RIFF field holds
    // size-8, offset 60 holds the half-way position size/2, and the data field holds size-512.
    Bytes header(512, 0);
    std::memcpy(&header[0], "RIFF", 4);
    putLe32(&header[4], size - 8);
    std::memcpy(&header[8], "WAVEfmt ", 8);
    putLe32(&header[16], 20);
    std::memcpy(&header[40], "krv4", 4);
    putLe32(&header[60], size / 2);
    std::memcpy(&header[504], "data", 4);
    putLe32(&header[508], size - 512);
    writeAll(path, header);
    // Extending the file leaves the space after the header unwritten, so even a 192 MiB ring costs
    // little disk.
    fs::resize_file(path, size);
}

// The names in a folder that look like temporaries: ".NAME.<...>.part".
std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A name counts when it starts with '.', is longer than 5 characters and ends in ".part".
        // For example, ".s.wav.dsg.1a.part" counts.
        if (name.front() == '.' && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            names.push_back(name);
    }
    return names;
}

bool hasTemporaryFor(const fs::path& folder, const std::string& name) {
    // rfind at position 0 is a prefix test for "." + name + ".".
    for (const std::string& temporary : temporaries(folder))
        if (temporary.rfind("." + name + ".", 0) == 0)
            return true;
    return false;
}

// Polls until the condition holds, at most timeoutSeconds.
template <typename Condition> bool eventually(Condition condition, int timeoutSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Approves every question, so the signing key opens with no one at the terminal.
struct YesAsker : Asker {
    int ask(int, const std::string&) override { return ANSWER_YES; }
};

class InterruptTest : public test::KorvelctlFixture {
protected:
    void SetUp() override {
        KorvelctlFixture::SetUp();
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        work = folder / "work";
        fs::create_directories(work);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        KorvelctlFixture::TearDown();
    }

    // korvelctl started in the background with the recorder's --port and --media-root.
    std::unique_ptr<RunningTool> startKorvelctl(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--port", options.linkPath.string(), "--media-root", options.mediaRoot.string()});
        return std::make_unique<RunningTool>(KORVELCTL_PATH, args);
    }

    // Counts the requests the recorder has received with one opcode. The tests use it to see
    // whether a job has reached the recorder yet.
    size_t requestCount(uint8_t opcode) const {
        size_t count = 0;
        for (const auto& request : recorder->requests())
            count += request.opcode == opcode;
        return count;
    }

    // Starts "unroll big.rng s.wav --sign --yes" over the old pair and freezes it while it writes.
    std::unique_ptr<RunningTool> frozenSignedUnroll() {
        auto tool = std::make_unique<RunningTool>(
            KORVELCTL_PATH, std::vector<std::string>{"unroll", (work / "big.rng").string(),
                                                     recording().string(), "--sign", "--yes"});
        const bool writing =
            eventually([&] { return hasTemporaryFor(work, "s.wav.dsg") || !tool->running(); });
        tool->signal(SIGSTOP);
        EXPECT_TRUE(writing && hasTemporaryFor(work, "s.wav.dsg") && readAll(recording()) == oldRecording)
            << "the unroll was not caught while it wrote: " << tool->errorSoFar();
        return tool;
    }

    fs::path recording() const { return work / "s.wav"; }
    fs::path signature() const { return work / "s.wav.dsg"; }
    void writeOldPair() {
        writeAll(recording(), oldRecording);
        writeAll(signature(), oldSignature);
    }
    // Hashes the recording with SHA-1 in 1 MiB blocks and verifies the .dsg file against the key's
    // exported public key. It is false if the key cannot be opened.
    bool signatureMatchesRecording() {
        SigningKey key;
        YesAsker yes;
        if (!key.Open(yes))
            return false;
        Sha1Hash hash;
        std::ifstream file(recording(), std::ios::binary);
        std::vector<char> block(1 << 20);
        // The last, partial read sets the fail state, but gcount still holds its bytes, so they
        // are hashed too.
        while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
            hash.update(reinterpret_cast<const uint8_t*>(block.data()), static_cast<size_t>(file.gcount()));
        return VerificationKey(key.ExportPublicKey())
            .Verify(hash.digest(), readKeyOrSignatureFile(signature()));
    }

    fs::path work;
    // Fixed fill patterns show whether either file of the old pair was replaced.
    const Bytes oldRecording = Bytes(1000, 0x11);
    const Bytes oldSignature = Bytes(256, 0x22);
};

} // namespace

TEST_F(InterruptTest, DeletingFromARecorderThatStaysBusyStopsAtTheSecondSignal) {
    options.demo = true;
    startRecorder();
    // This fault keeps the recorder answering busy, so the delete never finishes on its own.
    recorder->addFault(sim::Fault::parse("busy:1000000"));
    struct Case {
        int signal;
        const char* file;
    };
    for (const Case c :
         {Case{SIGINT, "REC00001.WAV"}, Case{SIGTERM, "REC00002.WAV"}, Case{SIGHUP, "REC00003.WAV"}}) {
        const size_t deletesBefore = requestCount(0x4C);
        auto tool = startKorvelctl({"delete", std::string("records/") + c.file, "--yes"});
        // Signals only after the delete request (0x4C) has reached the recorder, so the job is in
        // progress when the signal arrives.
        ASSERT_TRUE(eventually([&] { return requestCount(0x4C) > deletesBefore; })) << c.signal;

        tool->signal(c.signal);
        EXPECT_TRUE(tool->waitForError(CANCELLING_AFTER_CURRENT_FILE))
            << c.signal << ": " << tool->errorSoFar();
        // Whether the job noticed the first one or not, the second one ends the program now.
        tool->signal(c.signal);
        const auto result = tool->finish(30);
        // The exit code is 128 plus the signal number: 130 for SIGINT, 143 for SIGTERM and 129 for
        // SIGHUP.
        EXPECT_EQ(result.exitCode, 128 + c.signal) << result.err;
        EXPECT_THAT(result.err, HasSubstr("Ctrl+C again"));
    }
}

TEST_F(InterruptTest, AnUploadGoesOnThroughSignalsAndItsFailureIsStillReported) {
    startRecorder();
    // 200 blocks of 256 bytes are sent, and the fault makes the recorder fail at block 150.
    recorder->addFault(sim::Fault::parse("block:150"));
    writeAll(folder / "fw.bin", Bytes(200 * 256, 0x5A));
    auto tool = startKorvelctl({"firmware", (folder / "fw.bin").string()});
    // Waits for ten firmware blocks (0x0C), so the signals land in the middle of the upload.
    ASSERT_TRUE(eventually([&] { return requestCount(0x0C) >= 10; }));

    tool->signal(SIGINT);
    EXPECT_TRUE(tool->waitForError(UPLOAD_CANNOT_BE_INTERRUPTED));
    const size_t blocksAtTheSignals = requestCount(0x0C);
    tool->signal(SIGTERM);
    tool->signal(SIGINT);
    const auto result = tool->finish(60);

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Device I/O error"));
    EXPECT_EQ(result.out, "");
    // The blocks went on after the signals, up to the one the recorder refused.
    EXPECT_GT(requestCount(0x0C), blocksAtTheSignals);
    EXPECT_GE(requestCount(0x0C), 150u);
    // A failed upload leaves the recorder with no stored firmware.
    EXPECT_TRUE(recorder->lastFirmware().empty());
}

TEST_F(InterruptTest, AStoppedSignedUnrollKeepsTheOldRecordingWithItsSignature) {
    // 192 MiB makes the unroll last long enough to be frozen while it writes.
    writeRingFile(work / "big.rng", 192u << 20);
    struct Case {
        const char* what;
        std::vector<int> signals;
    };
    for (const Case& c : {Case{"Ctrl+C", {SIGINT}}, Case{"SIGTERM", {SIGTERM}},
                          Case{"two signals: the second ends it at once", {SIGHUP, SIGTERM}}}) {
        writeOldPair();
        auto tool = frozenSignedUnroll();
        for (const int signal : c.signals)
            tool->signal(signal);
        tool->signal(SIGCONT);
        const auto result = tool->finish(60);

        // Either signal may be the one that ends the run, so 128 plus the first or the last signal
        // is accepted.
        EXPECT_THAT(std::vector<int>({128 + c.signals.front(), 128 + c.signals.back()}),
                    ::testing::Contains(result.exitCode))
            << c.what << ": " << result.err;
        // The stopped run must leave the old recording, its signature and no .part file behind.
        EXPECT_EQ(readAll(recording()), oldRecording) << c.what;
        EXPECT_EQ(readAll(signature()), oldSignature) << c.what;
        EXPECT_THAT(temporaries(work), ::testing::IsEmpty()) << c.what;
    }
}

TEST_F(InterruptTest, WhatAKilledUnrollLeftIsRemovedByTheNextOne) {
    writeRingFile(work / "big.rng", 64u << 20);
    writeOldPair();
    auto tool = frozenSignedUnroll();
    // SIGKILL gives the tool no chance to clean up, so its temporaries stay on disk.
    tool->signal(SIGKILL);
    tool->finish(30);
    EXPECT_EQ(temporaries(work).size(), 2u); // the recording's and the signature's
    EXPECT_EQ(readAll(signature()), oldSignature);

    // The next unroll to the same target removes the leftovers and writes the full 64 MiB with a
    // valid signature.
    const auto again = runTool(
        KORVELCTL_PATH, {"unroll", (work / "big.rng").string(), recording().string(), "--sign", "--yes"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_THAT(temporaries(work), ::testing::IsEmpty());
    EXPECT_EQ(fs::file_size(recording()), 64u << 20);
    EXPECT_TRUE(signatureMatchesRecording());
}

TEST_F(InterruptTest, WrittenFilesReplaceWhatIsThereAndNeverWriteThroughALink) {
    startRecorder();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"key export", {"key", "export", "--yes"}, "PublicKey.key"},
        {"log --export", {"log", "--export"}, "log.txt"},
        {"log --save-raw", {"log", "--save-raw"}, "log.bin"},
    };
    for (const Case& c : cases) {
        const fs::path path = work / c.name;
        const fs::path victim = work / (std::string("victim-of-") + c.name);
        writeAll(victim, {'k', 'e', 'e', 'p'});
        // The output path is a symlink to a file that must stay "keep". The command has to replace
        // the link with a regular file instead of writing through it.
        fs::create_symlink(victim, path);
        std::vector<std::string> args = c.args;
        // The path goes in at index 2, after "key export" or after "log" and its option, which
        // keeps --yes last.
        args.insert(args.begin() + 2, path.string());
        const auto result = korvelctl(args);
        ASSERT_EQ(result.exitCode, 0) << c.what << ": " << result.err;
        EXPECT_EQ(readAll(victim), (Bytes{'k', 'e', 'e', 'p'})) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
        EXPECT_GT(fs::file_size(path), 4u) << c.what;
        EXPECT_THAT(temporaries(work), ::testing::IsEmpty()) << c.what;
    }
}
