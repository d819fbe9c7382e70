// The event log of the virtual recorder through the core and korvelctl: what the session did, the
// filter, the export, the raw copy that decodes without a recorder, and the failures.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include "analysis/DeviceLog.h"
#include "device/DeviceClock.h"

#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using namespace korvel;
using korvel::test::runTool;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes, without line-ending changes.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EventLogTest : public test::KorvelctlFixture {
protected:
    // Saves profile 2 and sets the clock, as a user would in a session.
    void doSomething() {
        // The Device lives only inside this function and is destroyed before korvelctl is started.
        auto device = openDevice();
        const uint8_t slot = 2;
        // This one-byte command with slot 2 shows up in the log as "Save profile" with "profile
        // 2", and SetTime shows up as "Change time".
        device->Command(0x40, &slot, 1);
        device->SetTime(pcNow());
    }
};

} // namespace

TEST_F(EventLogTest, ListsWhatTheRecorderDidInThisSession) {
    startRecorder();
    doSomething();
    const auto result = korvelctl({"log"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // A header, "Start log" as number 0, then the two actions of doSomething as 1 and 2.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], "Number\tDate\tEvent\tDetails");
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("0\t.+\tStart log\t"));
    EXPECT_THAT(lines[2], ::testing::MatchesRegex("1\t.+\tSave profile\tprofile 2"));
    EXPECT_THAT(lines[3], ::testing::MatchesRegex("2\t.+\tChange time\t.+, id 0"));
}

TEST_F(EventLogTest, FilterAndExportAreTheCoresShownList) {
    // With demo set, the log holds record events such as "Stop record", which the export check
    // relies on.
    options.demo = true;
    startRecorder();
    doSomething();
    const DeviceLog log = DeviceLog::FromBytes(recorder->eventLog());

    // The tool's filter mixes a name and numbers in another order, yet must print exactly what the
    // core shows for "2,23,24", so "Start record" stands for 2 here and the order of entries
    // changes nothing.
    const auto only = korvelctl({"log", "--only", "Start record,24,23"});
    ASSERT_EQ(only.exitCode, 0) << only.err;
    std::string expected = "Number\tDate\tEvent\tDetails\n";
    for (const auto& row : eventRows(log.shown(EventFilter::only("2,23,24"))))
        expected +=
            std::to_string(row.number) + "\t" + row.date + "\t" + row.event + "\t" + row.details + "\n";
    EXPECT_EQ(only.out, expected);

    const fs::path exported = folder / "log.txt";
    const auto result = korvelctl({"log", "--only", "3", "--export", exported.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With --export the rows go only to the file; stdout stays empty.
    EXPECT_EQ(result.out, "");
    std::string lines;
    for (const auto& row : eventRows(log.shown(EventFilter::only("3"))))
        lines += exportLine(row);
    EXPECT_EQ(readText(exported), lines);
    EXPECT_THAT(lines, ::testing::StartsWith("0\t"));
    EXPECT_THAT(lines, HasSubstr("\tStop record\trecord number 1, data CRC "));

    // The event is named "Stop record", so "Stop recording" is no known name; the tool fails and
    // repeats the text in its error.
    const auto bad = korvelctl({"log", "--only", "Stop recording"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_THAT(bad.err, HasSubstr("Stop recording"));
}

TEST_F(EventLogTest, ARawCopyDecodesWithoutTheRecorder) {
    startRecorder();
    doSomething();
    const fs::path raw = folder / "log.bin";
    const auto live = korvelctl({"log", "--save-raw", raw.string()});
    ASSERT_EQ(live.exitCode, 0) << live.err;
    const std::string bytes = readText(raw);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), recorder->eventLog());

    recorder.reset();
    // With the recorder gone and --port pointing at a path that does not exist, the output can
    // come only from the raw file.
    const auto offline =
        runTool(KORVELCTL_PATH, {"--port", (folder / "no-such-port").string(), "log", "--raw", raw.string()});
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    EXPECT_EQ(offline.out, live.out);

    std::ofstream(folder / "empty.bin").close();
    // An empty raw file is a valid empty log with exit code 0; a missing one fails with the open
    // error.
    const auto empty = runTool(KORVELCTL_PATH, {"log", "--raw", (folder / "empty.bin").string()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "Log is empty\n");
    const auto missing = runTool(KORVELCTL_PATH, {"log", "--raw", (folder / "none.bin").string()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.err, HasSubstr("Error at open (create) file " + (folder / "none.bin").string()));
}

TEST_F(EventLogTest, LinkFailuresAndRecordersWithoutALog) {
    startRecorder();
    // When the log request gets no reply, korvelctl fails with only the generic I/O message on
    // stderr.
    recorder->addFault(sim::Fault::parse("silent:0x5B"));
    const auto silent = korvelctl({"log"});
    EXPECT_NE(silent.exitCode, 0);
    EXPECT_EQ(silent.err, "Device I/O error\n");

    recorder.reset();
    options.firmware = "V2.04.09"; // the event log came with 2.05
    startRecorder();
    auto device = openDevice();
    EXPECT_FALSE(device->capabilities() & CAP_EVENT_LOG);
    // Counts every question and answers OK, so the check below shows that openDeviceLog gives up
    // without asking.
    struct Silent : Asker {
        int asked = 0;
        int ask(int, const std::string&) override { return ++asked, ANSWER_OK; }
    } ui;
    recorder->clearRequests();
    // Without the capability it returns false before sending any request.
    EXPECT_FALSE(openDeviceLog(*device, ui));
    EXPECT_EQ(ui.asked, 0);
    EXPECT_TRUE(recorder->requests().empty());
    // The Device is released first, so korvelctl can reach the recorder and fails only for want of
    // a log.
    device.reset();
    EXPECT_NE(korvelctl({"log"}).exitCode, 0);
}
