// The device event log: splitting, names, icons, details and dates, the filter, the export and the
// reading over a scripted link.
#include "FakeSerialPort.h"
#include "analysis/DeviceLog.h"
#include "app/Errors.h"
#include "app/Messages.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace korvel;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

namespace {

// Builds a record as the splitter reads it: a code byte, a length byte counting 4 time bytes plus
// the data, the time little-endian, then the data. record(2, t, le32(7)) is 10 bytes with a length
// byte of 8.
Bytes record(uint8_t code, uint32_t time, const Bytes& data) {
    Bytes out = {code, static_cast<uint8_t>(4 + data.size())};
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(time >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Takes the left side by value and appends to that copy, so chained sums never change their
// operands.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> codesOf(const Bytes& log) {
    std::vector<uint8_t> codes;
    splitEventLog(log.data(), log.size(), [&](const EventRecord& r) { codes.push_back(r.code()); });
    return codes;
}

// Time 0 is enough, because only the code and the data decide the detail text.
std::string detail(uint8_t code, const Bytes& data) {
    const Bytes bytes = record(code, 0, data);
    return EventDetail(EventRecord(bytes.data()));
}

// 2021-03-04 05:06:07 on the recorder's clock.
constexpr uint32_t TIME = 1614834367;
// The text expected for TIME: month/day/two-digit year, then time of day.
constexpr char DATE[] = "03/04/21 05:06:07";

} // namespace

TEST(EventLogSplit, FillersAreSkippedAndARecordRunningPastTheEndStops) {
    const Bytes a = record(0, TIME, {});
    const Bytes b = record(2, TIME, le32(7));
    // 0xFF bytes between and after records are fillers, and 600 of them yield no record.
    EXPECT_THAT(codesOf(a + Bytes{0xFF, 0xFF} + b + Bytes(5, 0xFF)), ::testing::ElementsAre(0, 2));
    EXPECT_TRUE(codesOf(Bytes(600, 0xFF)).empty());
    // The last 5 bytes are the start of a record: too short to be one.
    EXPECT_THAT(codesOf(a + b + Bytes{3, 12, 1, 2, 3}), ::testing::ElementsAre(0, 2));
    // A whole header whose length runs past the end ends the splitting.
    EXPECT_THAT(codesOf(a + record(3, TIME, Bytes(8, 0)) + b), ::testing::ElementsAre(0, 3, 2));
    Bytes cut = a + record(3, TIME, Bytes(8, 0)) + b;
    // Cutting one byte leaves b running past the end, so it is dropped. countEventRecords gives
    // the same 2.
    cut.resize(cut.size() - 1);
    EXPECT_THAT(codesOf(cut), ::testing::ElementsAre(0, 3));
    EXPECT_EQ(countEventRecords(cut.data(), cut.size()), 2u);
    // A length byte below 4 still steps on by length + 2.
    EXPECT_THAT(codesOf(Bytes{9, 0} + a + Bytes{0, 0, 0, 0}), ::testing::ElementsAre(9, 0));
}

TEST(EventLogTexts, NamesAndIconsByCode) {
    const struct {
        uint8_t code;
        const char* name;
        int icon;
    } cases[] = {
        {0, "Start log", 1},      {1, "Change time", 2},    {2, "Start record", 7},
        {3, "Stop record", 4},    {4, "PIN changed", 5},    {5, "Serial number", 5},
        {6, "Samplerate", 5},     {12, "Audio source", 5},  {15, "Timer", 5},
        {16, "Manager", 5},       {17, "Delete file", 6},   {19, "Firmware", 5},
        {22, "Play file", 3},     {24, "Load profile", 5},  {25, "Start after reset", 1},
        {26, "Unknown event", 0}, {40, "Unknown event", 0}, {255, "Unknown event", 0},
    };
    // Every code from 26 upward shares the "Unknown event" name and icon 0.
    for (const auto& c : cases) {
        EXPECT_STREQ(EventName(c.code), c.name) << int(c.code);
        EXPECT_EQ(EventIcon(c.code), c.icon) << int(c.code);
    }
}

TEST(EventLogTexts, DetailsByCodeAndLength) {
    // Code 17 file names are converted from this code page, so byte 0xE9 comes out as UTF-8 C3 A9.
    setAnsiCodePage(CodePage::Windows1252);
    const struct {
        uint8_t code;
        Bytes data;
        const char* text;
    } cases[] = {
        {0, {}, ""},
        {1, le32(TIME) + le32(0xFFFFFFFE), "03/04/21 05:06:07, id -2"},
        {1, le32(0x80000000) + le32(3), ", id 3"},
        {2, le32(42), "record number 42"},
        {3, le32(7) + Bytes{0x2B, 0x1A, 0xFF, 0x00}, "record number 7, data CRC 1A2Bh, header CRC 00FFh"},
        {4, {0}, "on"},
        {4, {1}, "change"},
        {4, {7}, "off"},
        {5, {0x39, 0x30}, "new serial is 12345"},
        {6, le32(44100), "new samplerate is 44100Hz"},
        {7, {2}, "new channels number is 2"},
        {8, {3}, "PCM-24"},
        {8, {4}, "Unknown format"},
        {9, le32(15), "activity time 15 s"},
        {10, {0, 0}, "voice activity off"},
        {10, {0x10, 0x27}, "activity level 10000"},
        {11, le32(0), "Off"},
        {11, le32(3 * 3600 + 25 * 60 + 59), "On (3 hours, 25 minutes)"},
        {12, {0x41}, "Left: External microphone; Rigth: Line input"},
        {12, {0x0C}, "Left: Line input, Line input; Rigth: No source"},
        {13, {2}, "Erase"},
        {13, {3}, "Unknown state"},
        {14, {9}, "On"},
        {15, Bytes{1, 0, 0, 0} + Bytes(12, 0), "Timer 2: Off"},
        {17, Bytes{'R', 'E', 'C', '0', '1', '.', 'W', 'A', 'V', 0} + Bytes(11, 'x'), "REC01.WAV"},
        {17, Bytes{'c', 'a', 'f', 0xE9, '.', 'w', 'a', 'v'}, "caf\xC3\xA9.wav"},
        {18, {0}, "highlevel"},
        {18, {1}, "lowlevel"},
        {20, {0xFA, 0x0A, 0}, "Manual (left channel: -3.0 dB, right channel: 5.0 dB)"},
        {20, {0xFD, 0x0A, 0}, "Manual (left channel: -1.5 dB, right channel: 5.0 dB)"},
        {20, {0, 0, 1}, "Automatic"},
        {20, {0, 0, 2}, "Adaptive"},
        {21, {0}, "Off"},
        {22, Bytes{'P', 'L', 'A', 'Y', '.', 'W', 'A', 'V'} + Bytes(13, 0), "PLAY.WAV"},
        {23, {0}, "default settings"},
        {23, {3}, "profile 3"},
        {23, {9}, "current profile"},
        {24, {1}, "profile 1"},
        {25, le32(5), ""},
        {40, le32(5), ""},
        // The wrong length for the code: no detail, whatever the data.
        {2, le32(42) + Bytes{0}, ""},
        {3, le32(7), ""},
        {17, Bytes(9, 'a'), ""},
        {22, Bytes(8, 'a'), ""},
        {20, {0, 0}, ""},
    };
    // Examples traced through the cases: 0xFFFFFFFE prints as id -2 and time 0x80000000 gives an
    // empty date. CRC bytes 2B 1A give 1A2Bh, and serial bytes 39 30 give 12345. 12359 seconds
    // gives 3 hours and 25 minutes with the seconds dropped. Gain byte 0xFA (-6) gives -3.0 dB, so
    // one step is half a dB. Timer index 1 is shown as "Timer 2". Any length the code does not
    // expect gives an empty detail.
    for (const auto& c : cases)
        EXPECT_EQ(detail(c.code, c.data), c.text)
            << "code " << int(c.code) << ", " << c.data.size() << " bytes";
}

TEST(EventLogTexts, DatesAreTheRecordersClockAndEmptyPastTheSignedRange) {
    // Times are unsigned 32-bit counts, and only the signed range from 0 to 0x7FFFFFFF gets a
    // text.
    EXPECT_EQ(EventDateText(TIME), DATE);
    EXPECT_EQ(EventDateText(0), "01/01/70 00:00:00");
    EXPECT_EQ(EventDateText(0x7FFFFFFF), "01/19/38 03:14:07");
    EXPECT_EQ(EventDateText(0x80000000), "");
    EXPECT_EQ(EventDateText(0xFFFFFFFF), "");
}

TEST(EventFilterTest, ShownListIsNumberedByTheFilter) {
    const Bytes log = record(0, TIME, {}) + record(2, TIME, le32(1)) +
                      record(3, TIME, le32(1) + Bytes(4, 0)) + record(2, TIME, le32(2)) +
                      record(40, TIME, {}) + record(2, TIME + 60, le32(3));
    // Six records: three with code 2, and one each with codes 0, 3 and 40.
    const DeviceLog deviceLog = DeviceLog::FromBytes(log);
    EXPECT_EQ(deviceLog.shown(EventFilter()).size(), 6u);

    const auto rows = eventRows(deviceLog.shown(EventFilter::only("Start record")));
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Rows are numbered by position in the filtered list, not in the whole log.
        EXPECT_EQ(rows[i].number, i);
        EXPECT_EQ(rows[i].event, "Start record");
        EXPECT_EQ(rows[i].icon, 7);
        EXPECT_EQ(rows[i].details, "record number " + std::to_string(i + 1));
    }

    EventFilter noUnknown;
    // Row 26 covers every unknown code, so clearing it hides code 40 and leaves 5 records.
    noUnknown.setRow(26, false);
    const auto known = deviceLog.shown(noUnknown);
    EXPECT_EQ(known.size(), 5u);
    for (const auto& r : known)
        EXPECT_NE(r.code(), 40);
}

TEST(EventFilterTest, OnlyTakesNamesAndCodes) {
    // Names match regardless of case and surrounding spaces, and numbers are decimal codes.
    // "unknown event" and 255 both set row 26.
    const EventFilter filter = EventFilter::only(" start RECORD ,3, unknown event,255");
    for (int row = 0; row < EVENT_FILTER_ROWS; ++row)
        EXPECT_EQ(filter.row(row), row == 2 || row == 3 || row == 26) << row;
    // shows takes a code. "40" sets the shared unknown row, so code 27 is shown too, while code 25
    // has its own row.
    EXPECT_TRUE(EventFilter::only("40").shows(27));
    EXPECT_FALSE(EventFilter::only("40").shows(25));
    // An empty list, a partial name, a code above 255, a negative number, an empty item and a hex
    // number all throw.
    for (const char* bad : {"", "Start", "256", "-1", "2,,3", "0x10"})
        EXPECT_THROW(EventFilter::only(bad), Exception) << bad;
}

TEST(EventFilterTest, TheDialogsFilterStartsAllSetAndStays) {
    // deviceLogFilter returns the same instance on every call. The test sets all rows again at the
    // end so that later tests find it fully set.
    EventFilter& filter = deviceLogFilter();
    for (int row = 0; row < EVENT_FILTER_ROWS; ++row)
        EXPECT_TRUE(filter.row(row));
    filter.setRow(5, false);
    EXPECT_FALSE(deviceLogFilter().row(5));
    filter.setAll(true);
}

TEST(EventLogExport, LinesAreNumberDateEventDetailsInTheAnsiCodePage) {
    setAnsiCodePage(CodePage::Windows1252);
    const Bytes log = record(3, TIME, le32(7) + Bytes{0x2B, 0x1A, 0xFF, 0x00}) +
                      record(2, 0x80000000, le32(9)) +
                      record(17, TIME, Bytes{0xE9, 't', 0xE9, '.', 'w', 'a', 'v', 0});
    const DeviceLog deviceLog = DeviceLog::FromBytes(log);
    // The process id keeps the file name apart from other runs.
    const fs::path path = fs::temp_directory_path() / ("korvel-log-" + std::to_string(::getpid()) + ".txt");
    exportEventLog(path.string(), deviceLog.shown(EventFilter()));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    // Each line is number, date, event and details, separated by tabs and ending in CRLF. Time
    // 0x80000000 leaves the date empty, and the file name goes back out as code-page bytes rather
    // than UTF-8.
    EXPECT_EQ(text, std::string("0\t") + DATE +
                        "\tStop record\trecord number 7, data CRC 1A2Bh, header CRC 00FFh\r\n" +
                        "1\t\tStart record\trecord number 9\r\n" + "2\t" + DATE +
                        "\tDelete file\t\xE9t\xE9.wav\r\n");

    // Only the filtered records, numbered from 0.
    const auto onlyStart = deviceLog.shown(EventFilter::only("2"));
    EXPECT_EQ(exportLine(eventRow(onlyStart[0], 0)), "0\t\tStart record\trecord number 9\r\n");

    // Long texts are cut: the details to 254 characters, the date to 126.
    const EventRow longRow{12, std::string(200, 'd'), "Timer", std::string(300, 'x'), 5};
    EXPECT_EQ(exportLine(longRow),
              "12\t" + std::string(126, 'd') + "\tTimer\t" + std::string(254, 'x') + "\r\n");
}

TEST(EventLogExport, AFileThatCannotBeCreatedIsAFileError) {
    const DeviceLog deviceLog = DeviceLog::FromBytes(record(0, TIME, {}));
    try {
        exportEventLog("/nonexistent-folder/log.txt", deviceLog.shown(EventFilter()));
        FAIL();
    } catch (const FileException& e) {
        EXPECT_EQ(e.operation(), FileException::Open);
        EXPECT_THAT(e.message(),
                    ::testing::StartsWith("Error at open (create) file /nonexistent-folder/log.txt"));
    }
}

namespace {

struct ScriptedRecorder {
    // Each queued reply is read by the device in the order requests are made.
    std::shared_ptr<test::FakePortState> port = std::make_shared<test::FakePortState>();
    Device device{DeviceConfig{}};

    ScriptedRecorder() { device.attachPort(std::make_unique<test::FakeSerialPort>(port)); }

    void queueLength(uint32_t length) {
        // The 0x5A reply carries the log length as 4 little-endian bytes, and each 0x5B reply
        // carries a 256-byte page.
        port->queueReplyHeader(0x5A, 4);
        port->queue(le32(length));
    }
    void queuePage(const Bytes& page) {
        port->queueReplyHeader(0x5B, 256);
        port->queue(page);
    }
    // The page numbers of the 0x5B requests written.
    std::vector<uint32_t> pagesAsked() const {
        std::vector<uint32_t> pages;
        const Bytes& w = port->written;
        for (size_t i = 0; i + 6 <= w.size();) {
            const uint32_t length = w[i + 2] | w[i + 3] << 8 | w[i + 4] << 16 | w[i + 5] << 24;
            if (w[i + 1] == 0x5B)
                pages.push_back(w[i + 6] | w[i + 7] << 8 | w[i + 8] << 16 | w[i + 9] << 24);
            i += 6 + length;
        }
        return pages;
    }
};

struct RecordingAsker : Asker {
    std::vector<std::pair<int, std::string>> asked;
    int ask(int type, const std::string& text) override {
        asked.emplace_back(type, text);
        return ANSWER_OK;
    }
};

} // namespace

// 300 bytes need two 256-byte pages. Only the first 300 bytes are split, so the two records placed
// past them in page 1 are not counted. 29 records of 10 bytes fill 290 bytes.
TEST(DeviceLogRead, ThreeHundredBytesAreTwoPagesOfWhichThreeHundredAreSplit) {
    Bytes log;
    for (uint32_t i = 0; i < 29; ++i)
        log = log + record(2, TIME, le32(i));
    log.resize(300, 0xFF); // 290 bytes of records, then fillers up to 300
    // Beyond the length the page holds what would split as more records.
    Bytes page1 = Bytes(log.begin() + 256, log.end()) + record(0, TIME, {}) + record(2, TIME, le32(99));
    page1.resize(256, 0xFF);
    ScriptedRecorder r;
    r.queueLength(300);
    r.queuePage(Bytes(log.begin(), log.begin() + 256));
    r.queuePage(page1);
    const DeviceLog deviceLog = DeviceLog::Read(r.device);
    EXPECT_EQ(deviceLog.length(), 300u);
    EXPECT_THAT(r.pagesAsked(), ::testing::ElementsAre(0, 1));
    EXPECT_EQ(deviceLog.recordCount(), 29u);
}

TEST(DeviceLogRead, ALengthBeyondTheBoundIsADeviceErrorBeforeAnyPage) {
    ScriptedRecorder r;
    r.queueLength(MAX_EVENT_LOG_LENGTH + 1);
    EXPECT_THROW(DeviceLog::Read(r.device), Device::DeviceIOError);
    // The length is rejected before any page is requested.
    EXPECT_TRUE(r.pagesAsked().empty());

    ScriptedRecorder atBound;
    // The largest 32-bit value is rejected too.
    atBound.queueLength(0xFFFFFFFF);
    EXPECT_THROW(DeviceLog::Read(atBound.device), Device::DeviceIOError);
}

TEST(DeviceLogRead, TheCommandTellsEmptyLogsAndFailures) {
    // Model and version with 4 zero bytes after them, so serial 0 and status 0.
    const Bytes identity = [] {
        std::string text = "001KRVL2V2.05.01";
        Bytes id(text.begin(), text.end());
        id.resize(20, 0);
        return id;
    }();
    auto connected = [&](ScriptedRecorder& r) {
        DeviceIdentity id;
        std::copy(identity.begin(), identity.end(), id.begin());
        r.device.setIdentity(id);
        ASSERT_TRUE(r.device.CheckIdentity());
        ASSERT_TRUE(r.device.capabilities() & CAP_EVENT_LOG);
    };

    {
        ScriptedRecorder empty;
        connected(empty);
        empty.queueLength(0);
        RecordingAsker ui;
        // A zero length gives "Log is empty" without reading any page.
        EXPECT_FALSE(openDeviceLog(empty.device, ui));
        EXPECT_THAT(ui.asked, ::testing::ElementsAre(std::make_pair(MSG_OK, std::string("Log is empty"))));
        EXPECT_TRUE(empty.pagesAsked().empty());
    }
    {
        ScriptedRecorder fillers;
        connected(fillers);
        fillers.queueLength(20);
        fillers.queuePage(Bytes(256, 0xFF));
        RecordingAsker ui;
        // Pages of fillers only split into no records, which gives the same empty message.
        EXPECT_FALSE(openDeviceLog(fillers.device, ui));
        EXPECT_THAT(ui.asked, ::testing::ElementsAre(std::make_pair(MSG_OK, std::string("Log is empty"))));
    }
    {
        ScriptedRecorder silent;
        connected(silent);
        silent.queueLength(600); // then no page arrives
        RecordingAsker ui;
        // A missing page is reported to the user as DEVICE_IO_ERROR, and openDeviceLog returns an
        // empty result.
        EXPECT_FALSE(openDeviceLog(silent.device, ui));
        EXPECT_THAT(ui.asked, ::testing::ElementsAre(std::make_pair(MSG_OK, std::string(DEVICE_IO_ERROR))));
    }
    {
        ScriptedRecorder good;
        connected(good);
        good.queueLength(10);
        Bytes page = record(2, TIME, le32(1));
        page.resize(256, 0);
        good.queuePage(page);
        RecordingAsker ui;
        const auto log = openDeviceLog(good.device, ui);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->recordCount(), 1u);
        EXPECT_TRUE(ui.asked.empty());
    }
    {
        ScriptedRecorder withoutLog; // no identity checked: no capabilities
        RecordingAsker ui;
        // Without the event-log capability nothing is written to the port and nothing is asked.
        EXPECT_FALSE(openDeviceLog(withoutLog.device, ui));
        EXPECT_TRUE(withoutLog.port->written.empty());
        EXPECT_TRUE(ui.asked.empty());
    }
}
