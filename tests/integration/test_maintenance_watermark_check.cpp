// The watermark check through korvelctl on the virtual recorder's demo recordings: they carry
// watermarks while the recorder's setting is on, and one of them was spliced.
#include "RecorderFixture.h"
#include "ToolProcess.h"

#include "analysis/WatermarkScan.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using namespace korvel;
using korvel::test::runTool;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;
namespace fs = std::filesystem;

namespace {

// Runs the watermark check on the virtual recorder's demo recordings, either as the korvelctl
// subcommand or through WatermarkScan in the test's own process. The check's output is a table of
// stretches, each of which carries watermarks or does not. Each test sets its options before
// startRecorder(), because the demo files and the watermark setting come from those options.
// watermarks() runs the tool on a single file, and records() gives the folder the demo recordings
// lie in.
class WatermarkCheckTest : public test::RecorderFixture {
protected:
    test::ToolResult watermarks(const fs::path& file) {
        // No recorder and no port is involved: a port that does not exist shows it is never probed.
        return runTool(KORVELCTL_PATH,
                       {"--port", (folder / "no-such-port").string(), "watermarks", file.string()});
    }
    fs::path records() const { return recorder->volumeRoot() / "records"; }
};

} // namespace

TEST_F(WatermarkCheckTest, TheSplicedDemoRecordingShowsTwoRunsAndTheGap) {
    options.demo = true;
    startRecorder();
    // The table holds a header and then three stretches: a watermarked run, a gap, and a second
    // run. The regular expressions allow the times to vary within seconds.
    const auto result = watermarks(records() / "REC00001.WAV");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto rows = test::splitLines(result.out);
    ASSERT_EQ(rows.size(), 4u) << result.out;
    EXPECT_EQ(rows[0], "Begin\tEnd\tDuration\tInfo");
    // The two runs differ in their trailing number, 1 before the gap and 41 after it, which tells
    // them apart.
    EXPECT_THAT(rows[1], MatchesRegex("00:00:00\\.000\t00:00:01\\.[0-9]+\t[0-9:.]+\t.+, \"KVR2_661\", 1"));
    EXPECT_THAT(rows[2],
                MatchesRegex("00:00:01\\.[0-9]+\t00:00:0[12]\\.[0-9]+\t[0-9:.]+\tWatermarks not found"));
    EXPECT_THAT(rows[3],
                MatchesRegex("00:00:0[12]\\.[0-9]+\t00:00:02\\.[0-9]+\t[0-9:.]+\t.+, \"KVR2_661\", 41"));
}

TEST_F(WatermarkCheckTest, EveryOtherDemoRecordingIsOneUnbrokenRun) {
    options.demo = true;
    startRecorder();
    for (const char* name : {"REC00002.WAV", "REC00003.WAV", "2026-12/REC00004.WAV"}) {
        SCOPED_TRACE(name);
        // Going through WatermarkScan directly gives numeric rows, so each run's begin can be
        // checked as 0 and not as text.
        WatermarkScan scan((records() / name).string());
        scan.run();
        const auto rows = scan.fragmentRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].begin, 0u);
        EXPECT_THAT(rows[0].info, ::testing::HasSubstr("\"KVR2_661\""));
    }
    // The loop recording wraps in the middle of its file: the stretches there are named as the loop.
    WatermarkScan ring((records() / "LOOP0001.RNG").string());
    ring.run();
    std::vector<std::string> infos;
    for (const auto& row : ring.fragmentRows())
        infos.push_back(row.info.find("KVR2_661") != std::string::npos ? "run" : row.info);
    EXPECT_THAT(infos, ElementsAre("Continue of record loop", "run", "Begin of record loop", "run"));
}

TEST_F(WatermarkCheckTest, WithWatermarkingOffTheRecordingsCarryNone) {
    options.demo = true;
    options.watermarking = false;
    startRecorder();
    const auto result = watermarks(records() / "REC00002.WAV");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With watermarking off, the whole one-second file is a single gap row whose exact times cover
    // it from start to end.
    EXPECT_THAT(test::splitLines(result.out),
                ElementsAre("Begin\tEnd\tDuration\tInfo",
                            "00:00:00.000\t00:00:01.000\t00:00:01.000\tWatermarks not found"));
}

TEST_F(WatermarkCheckTest, FilesItCannotCheckAreErrors) {
    const fs::path text = folder / "notes.wav";
    std::ofstream(text) << "not a recording";
    // A text file yields no table at all: stdout stays empty, the message goes to stderr, and the
    // exit code is nonzero.
    const auto refused = watermarks(text);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Watermarks not found\n");

    // A missing path fails when it is opened, with a message that differs from the one for an
    // unreadable file.
    const auto missing = watermarks(folder / "none.wav");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.err,
                ::testing::StartsWith("Error at open (create) file " + (folder / "none.wav").string()));
}
