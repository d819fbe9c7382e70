/*
 * Unit tests for command-side helpers: PIN text parsing and the PIN change flow, delete payloads
 * and recorder names under the ANSI code page, UTF-8 conversion, the battery and memory gauges,
 * kilobyte text, overview rows and memory-state parsing. Tests that switch the process-wide code
 * page set Windows-1252 again at the end, so tests run after them see that page. The PIN and
 * memory tests drive a Device through a FakeSerialPort: replies are queued first, then the written
 * bytes are compared.
 */
#include "FakeSerialPort.h"
#include "app/Errors.h"
#include "app/NumberText.h"
#include "device/Device.h"
#include "device/Gauges.h"
#include "device/OverviewRows.h"
#include "device/PinChange.h"
#include "platform/CodePage.h"
#include "settings/RecordSeconds.h"

#include <gtest/gtest.h>

using namespace korvel;

// Leading spaces and a "0x" prefix are accepted, and parsing stops at the first non-hex character:
// "12g4" gives 0x12 and "x12" gives 0.
TEST(PinText, IsReadAsHexadecimalUpToTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    for (const Case c : {Case{"", 0}, Case{"1a2B", 0x1A2B}, Case{"1234", 0x1234}, Case{"00001234", 0x1234},
                         Case{"12g4", 0x12}, Case{"x12", 0}, Case{"0x1F", 0x1F}, Case{"  7", 7},
                         Case{"FFFFFFFFF", 0xFFFFFFFF}, Case{"99999999", 0x99999999}}) {
        EXPECT_EQ(parsePinText(c.text), c.value) << c.text;
    }
}

TEST(DeletePayload, IsTheAnsiPathWithSlashesAndATerminatingZero) {
    const auto payload = deletePayload("records\\2014\\a.wav");
    const std::string expected = "records/2014/a.wav";
    // The 18-character path plus its terminating zero, with each backslash turned into '/'.
    ASSERT_EQ(payload.size(), 19u);
    EXPECT_EQ(std::string(payload.begin(), payload.end() - 1), expected);
    EXPECT_EQ(payload.back(), 0);

    setAnsiCodePage(CodePage::Windows1252);
    // The two-byte UTF-8 é becomes the single Windows-1252 byte 0xE9.
    EXPECT_EQ(deletePayload("records/caf\xC3\xA9.wav"),
              (std::vector<uint8_t>{'r', 'e', 'c', 'o', 'r', 'd', 's', '/', 'c', 'a', 'f', 0xE9, '.', 'w',
                                    'a', 'v', 0}));
    // A character the code page cannot hold becomes '?'.
    EXPECT_EQ(deletePayload("\xD0\x96"), (std::vector<uint8_t>{'?', 0}));
    setAnsiCodePage(CodePage::Windows1251);
    // The same two-byte character fits in Windows-1251 as one byte.
    EXPECT_EQ(deletePayload("\xD0\x96"), (std::vector<uint8_t>{0xC6, 0}));
    setAnsiCodePage(CodePage::Windows1252);
}

TEST(RecorderName, OnlyANameThatSurvivesTheCodePageUnchangedIsSent) {
    struct Case {
        const char* path;
        CodePage page;
        bool sent;
    };
    const Case cases[] = {
        {"records/2014/a.wav", CodePage::Windows1252, true},
        {"records/B?b.WAV", CodePage::Windows1252, true},
        {"records/caf\xC3\xA9.wav", CodePage::Windows1252, true},
        {"records/B\xC5\x91"
         "b.WAV",
         CodePage::Windows1252, false},                      // not in the code page: '?'
        {"records/x\\y.WAV", CodePage::Windows1252, false},  // '\\' would be a separator
        {"records/a\xFF.wav", CodePage::Windows1252, false}, // broken UTF-8
        {"\xD0\x96.wav", CodePage::Windows1252, false},
        {"\xD0\x96.wav", CodePage::Windows1251, true},
    };
    // The code page is process-wide, so each case sets its own before checking.
    for (const Case& c : cases) {
        setAnsiCodePage(c.page);
        if (c.sent) {
            EXPECT_NO_THROW(checkRecorderName(c.path)) << c.path;
        } else {
            try {
                checkRecorderName(c.path);
                // Reached only if no exception was thrown for a name that should have been
                // refused.
                ADD_FAILURE() << c.path << " was let through";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(),
                          std::string("The name ") + c.path +
                              " cannot be passed to the recorder unchanged, so it is not deleted");
            }
        }
    }
    setAnsiCodePage(CodePage::Windows1252);
}

TEST(CodePage, RoundTripsAndReplacesBrokenUtf8) {
    EXPECT_EQ(fromAnsi("\x80", CodePage::Windows1252), "\xE2\x82\xAC"); // the euro sign
    EXPECT_EQ(toAnsi("\xE2\x82\xAC", CodePage::Windows1252), "\x80");
    // The literal is split so that "b" is not read as part of the \xFF escape; the invalid byte
    // and the truncated sequence at the end each become '?'.
    EXPECT_EQ(toAnsi("a\xFF"
                     "b\xC3",
                     CodePage::Windows1252),
              "a?b?");
}

TEST(BatteryGauge, FollowsTheStatusPanelRules) {
    struct Case {
        uint16_t word;
        bool charging;
        int percent;
        GaugeColour colour;
    };
    // Percent is (word + 127) >> 8: 2048 gives 8 (red), 5120 gives 20 (amber), 7680 gives 30
    // (green). Results below 2 read 0, and 96 shows as 100 when not charging.
    const Case cases[] = {
        {25600, false, 100, GaugeColour::Green}, {26000, true, 100, GaugeColour::Green},
        {256, false, 0, GaugeColour::Red},       {24576, false, 100, GaugeColour::Green}, // 96 % not charging
        {24576, true, 96, GaugeColour::Green},   {2048, false, 8, GaugeColour::Red},
        {5120, false, 20, GaugeColour::Amber},   {7680, false, 30, GaugeColour::Green},
        {0x180, false, 0, GaugeColour::Red}, // (384 + 127) >> 8 = 1, below 2
    };
    for (const auto& c : cases) {
        const auto reading = batteryGauge({c.word, c.charging});
        EXPECT_EQ(reading.percent, c.percent) << c.word;
        EXPECT_EQ(reading.colour, c.colour) << c.word;
    }
}

TEST(MemoryGauge, PercentOfFreeBytesAndNothingForZeroCapacity) {
    EXPECT_FALSE(memoryGauge({0, 0, 0}).has_value());
    // Percent of free bytes is truncated, 99 of 1000 giving 9; 249 free is amber and 250 free is
    // green.
    const auto low = memoryGauge({1000, 99, 901});
    ASSERT_TRUE(low);
    EXPECT_EQ(low->percent, 9);
    EXPECT_EQ(low->colour, GaugeColour::Red);
    EXPECT_EQ(memoryGauge({1000, 249, 751})->colour, GaugeColour::Amber);
    EXPECT_EQ(memoryGauge({1000, 250, 750})->colour, GaugeColour::Green);
}

TEST(KilobyteText, RoundsUpAndGroupsByThree) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    // Bytes round up to whole KiB (1025 gives 2), and thousands are separated by spaces: 4 GiB is
    // 4 194 304.
    for (const Case c : {Case{0, "0"}, Case{1, "1"}, Case{1024, "1"}, Case{1025, "2"},
                         Case{1023 * 1024, "1 023"}, Case{4ull << 30, "4 194 304"},
                         Case{1000000ull * 1024, "1 000 000"}, Case{999999ull * 1024, "999 999"}}) {
        EXPECT_EQ(formatKilobytes(c.bytes), c.text) << c.bytes;
    }
}

TEST(OverviewRows, MemoryValuesAndTheRecordTimeTheFreeBytesHold) {
    // 4,000,000,000 bytes, all of them used; with 16-bit mono at 0 Hz the time is unknown.
    const MemoryState full{4000000000ull, 0, 4000000000ull};
    // 4000000000 / 1024 = 3906250 KiB; with no free bytes the record time is zero.
    EXPECT_EQ(memoryRowValues(full, recordSeconds(full.free, 2, 1, 16000)),
              (std::array<std::string, 4>{"3 906 250", "0", "3 906 250", "0:00:00"}));
    EXPECT_EQ(memoryRowValues(full, recordSeconds(full.free, 2, 1, 0))[3], "??:??:??");
    // An hour, a minute and a second of 16-bit mono at 8000 Hz.
    EXPECT_EQ(memoryRowValues({1 << 30, 3661u * 16000, 0}, recordSeconds(3661u * 16000, 2, 1, 8000))[3],
              "1:01:01");
    EXPECT_EQ(serialNumberText(417), "417");
    // 0x8000 is the lowest value for which a full format is advised.
    EXPECT_TRUE(fullFormatAdvised(0x8000));
    EXPECT_FALSE(fullFormatAdvised(0x7FFF));
}

namespace {
struct PinFixture : ::testing::Test {
    std::shared_ptr<test::FakePortState> port = std::make_shared<test::FakePortState>();
    Device device;
    void SetUp() override { device.attachPort(std::make_unique<test::FakeSerialPort>(port)); }
    // Queues a reply to opcode 0x02 carrying the PIN as 4 little-endian bytes.
    void recorderPin(uint32_t pin) {
        port->queueReplyHeader(0x02, 4);
        port->queue({uint8_t(pin), uint8_t(pin >> 8), uint8_t(pin >> 16), uint8_t(pin >> 24)});
    }
};
} // namespace

TEST_F(PinFixture, ChangeChecksConfirmationTextThenCurrentValue) {
    // The confirmation mismatch is found before any command is sent.
    EXPECT_EQ(changePin(device, "", "1234", "01234"), PinChangeOutcome::ConfirmationMismatch);
    EXPECT_TRUE(port->written.empty());

    recorderPin(0x1234);
    // "1235" parses to 0x1235, not the recorder's 0x1234, so only the 6-byte read frame is
    // written.
    EXPECT_EQ(changePin(device, "1235", "1", "1"), PinChangeOutcome::InvalidCurrent);
    EXPECT_EQ(port->written.size(), 6u); // only the read

    port->written.clear();
    recorderPin(0);
    port->queueReplyHeader(0x03, 0);
    // Empty texts parse to 0, matching the recorder's PIN 0, so a read frame is followed by a set
    // frame carrying the 4-byte new PIN 0.
    EXPECT_EQ(changePin(device, "", "", ""), PinChangeOutcome::Changed);
    EXPECT_EQ(port->written,
              (std::vector<uint8_t>{0x55, 0x02, 0, 0, 0, 0, 0x55, 0x03, 4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(pinChangeMessage(PinChangeOutcome::InvalidCurrent), "Invalid current PIN-code");
    EXPECT_STREQ(pinChangeMessage(PinChangeOutcome::ConfirmationMismatch),
                 "New PIN-code and confirmation mismatch");
}

TEST_F(PinFixture, MemoryStateKeepsCapacityFreeAndUsed) {
    port->queueReplyHeader(0x67, 16);
    // The payload is an 8-byte little-endian capacity (1 << 32) and an 8-byte free count (0x40 in
    // byte 3, so 1 << 30).
    port->queue({0, 0, 0, 0, 1, 0, 0, 0, /* free */ 0, 0, 0, 0x40, 0, 0, 0, 0});
    device.ReadMemoryState();
    EXPECT_EQ(device.memoryState().capacity, 1ull << 32);
    EXPECT_EQ(device.memoryState().free, 1ull << 30);
    // Used is not in the payload; it is capacity minus free.
    EXPECT_EQ(device.memoryState().used, (1ull << 32) - (1ull << 30));
}
