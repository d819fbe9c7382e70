// The recorder clock's conversions in zones with daylight saving, the clock commands and the label.
#include "FakeSerialPort.h"
#include "test_clock_zone.h"
#include "test_locale_scope.h"

#include "app/Bytes.h"
#include "device/Device.h"
#include "device/DeviceClock.h"
#include "device/TimeService.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::FakePortState;
using korvel::test::FakeSerialPort;
using korvel::test::LocaleScope;
using korvel::test::TimeZoneScope;

namespace {

// 2014-06-05 20:26:40 as the recorder counts it (and as UTC).
constexpr uint32_t JUNE_VALUE = 1402000000;
// 2014-01-15 12:00:00.
constexpr uint32_t JANUARY_VALUE = 1389787200;

// Expected values for one time zone, shared by the conversion and fixture tests.
struct Zone {
    const char* name;
    // Minutes to add to local standard time to get UTC, with daylight saving ignored: Berlin -60,
    // New York 300.
    int32_t standardBias; // minutes
    // Seconds, e.g. Berlin 7200 in June and 3600 in January.
    int64_t summerOffset; // local minus UTC, seconds
    int64_t winterOffset;
};
// One zone east and one west of UTC, both on daylight saving in June and not in January.
const Zone ZONES[] = {
    {"Europe/Berlin", -60, 7200, 3600},
    {"America/New_York", 300, -14400, -18000},
};

} // namespace

TEST(ClockConversion, TheRecorderValueIsTheLocalWallClockInEveryZone) {
    for (const Zone& zone : ZONES) {
        TimeZoneScope tz(zone.name);
        SCOPED_TRACE(zone.name);
        // The PC time whose local reading is the recorder's reading, in summer and in winter.
        EXPECT_EQ(recorderToPcTime(JUNE_VALUE), JUNE_VALUE - zone.summerOffset);
        // In Berlin, recorder value 1389787200 (12:00) maps to PC time 1389787200 - 3600, which
        // Berlin's local clock shows as 12:00.
        EXPECT_EQ(recorderToPcTime(JANUARY_VALUE), JANUARY_VALUE - zone.winterOffset);
        // The reverse conversion takes each PC time back to the recorder reading it came from.
        EXPECT_EQ(pcTimeToRecorder(JUNE_VALUE - zone.summerOffset), JUNE_VALUE);
        EXPECT_EQ(pcTimeToRecorder(JANUARY_VALUE - zone.winterOffset), JANUARY_VALUE);
        // While the PC is in daylight saving time the recorder gets the reading the PC shows.
        EXPECT_EQ(pcTimeToRecorder(JUNE_VALUE), JUNE_VALUE + zone.summerOffset);
        // A recorder value is formatted as the same reading in every zone, and the converted PC
        // time formatted in the local zone matches it.
        EXPECT_EQ(formatRecorderTime("%Y-%m-%d %H:%M:%S", JUNE_VALUE), "2014-06-05 20:26:40");
        EXPECT_EQ(formatLocalTime("%Y-%m-%d %H:%M:%S", recorderToPcTime(JUNE_VALUE)), "2014-06-05 20:26:40");
    }
}

TEST(ClockTexts, DateAndTimeFormsAreTheSameWhateverLocalesTheMachineHas) {
    // With glibc's en_US "%c" would read "Thu 05 Jun 2014 08:26:40 PM UTC", with C.UTF-8
    // "Thu Jun  5 20:26:40 2014"; the program writes the English C runtime's form everywhere.
    TimeZoneScope tz("Europe/Berlin");
    // "C" and the UTF-8 locales must all give the same text, so the result depends on no installed
    // locale.
    for (const char* locale : {"en_US.UTF-8", "C.UTF-8", "de_DE.UTF-8", "C"}) {
        LocaleScope scope(locale);
        SCOPED_TRACE(locale);
        // "%c" always comes out as MM/DD/YY HH:MM:SS with a 24-hour clock.
        EXPECT_EQ(formatRecorderTime("%c", JUNE_VALUE), "06/05/14 20:26:40");
        EXPECT_EQ(formatLocalTime("%c", recorderToPcTime(JUNE_VALUE)), "06/05/14 20:26:40");
        EXPECT_EQ(formatLocalTime("From %x at %X", recorderToPcTime(JANUARY_VALUE)),
                  "From 01/15/14 at 12:00:00");
        // Other conversions and literal percent signs pass through.
        EXPECT_EQ(formatRecorderTime("%%c %Y-%m-%d %%", JUNE_VALUE), "%c 2014-06-05 %");
    }
}

TEST(ClockConversion, StandardBiasIgnoresDaylightSaving) {
    for (const Zone& zone : ZONES) {
        TimeZoneScope tz(zone.name);
        SCOPED_TRACE(zone.name);
        EXPECT_EQ(standardBiasMinutes(), zone.standardBias);
        // Only the standard bias applies even in June: New York gives 1402000000 + 300 * 60 =
        // 1402018000.
        EXPECT_EQ(recorderToUtc(JUNE_VALUE), JUNE_VALUE + zone.standardBias * 60);
        EXPECT_EQ(utcToRecorder(JUNE_VALUE), JUNE_VALUE - zone.standardBias * 60);
    }
}

TEST(ClockConversion, ReadingsOutsideTheRecorderRangeFallBack) {
    TimeZoneScope tz("America/New_York");
    // 1970-01-01 00:00:00 UTC is still 1969 in New York.
    EXPECT_EQ(pcTimeToRecorder(0), CLOCK_FALLBACK_TIME);
    // Negative PC times are outside the range as well.
    EXPECT_EQ(pcTimeToRecorder(-86400 * 365), CLOCK_FALLBACK_TIME);
    // 18000 s is 1970-01-01 00:00:00 New York standard time, the smallest reading, so it maps to
    // 0.
    EXPECT_EQ(pcTimeToRecorder(18000), 0u);
    // Beyond what 32 bits count (year 2106) the value would wrap to another date.
    EXPECT_EQ(pcTimeToRecorder(int64_t{1} << 33), CLOCK_FALLBACK_TIME);
    // The inverse of the previous case: recorder 0 is PC time 18000 in New York.
    EXPECT_EQ(recorderToPcTime(0), 18000);
}

TEST(ClockConversion, PickerRangeIsLocal) {
    TimeZoneScope tz("Europe/Berlin");
    // The bounds are Berlin local midnights, one hour before the UTC midnights (946684800 - 3600 =
    // 946681200).
    const PickerRange range = pickerRange();
    EXPECT_EQ(range.first, 946681200); // 2000-01-01 00:00:00 CET
    EXPECT_EQ(range.last, 2145913200); // 2038-01-01 00:00:00 CET
    // A summer date and time: the system decides daylight saving.
    EXPECT_EQ(localDateTime(2014, 6, 5, 22, 26, 40), JUNE_VALUE);
}

namespace {

// A Device wired to a fake port; each test queues the recorder's replies before issuing a command
// and then inspects port->written.
struct ClockFixture : ::testing::Test {
    std::shared_ptr<FakePortState> port = std::make_shared<FakePortState>();
    Device device{DeviceConfig{}};
    void SetUp() override { device.attachPort(std::make_unique<FakeSerialPort>(port)); }

    // Queues a reply to opcode 0x06 whose 4-byte little-endian payload is the clock value.
    void queueClock(uint32_t value) {
        port->queueReplyHeader(0x06, 4);
        std::vector<uint8_t> bytes(4);
        putLe32(bytes.data(), value);
        port->queue(bytes);
    }
    // Frames are 6 header bytes (marker, opcode, 32-bit little-endian length at offset 2) followed
    // by the payload; this returns the payload of the frame starting at headerAt.
    std::vector<uint8_t> sentPayload(size_t headerAt = 0) const {
        const uint32_t length = getLe32(port->written.data() + headerAt + 2);
        return {port->written.begin() + static_cast<long>(headerAt) + 6,
                port->written.begin() + static_cast<long>(headerAt) + 6 + length};
    }
};

} // namespace

TEST_F(ClockFixture, GetTimeSetsTheOffsetSoTheLabelShowsTheRecorderReadingAnywhere) {
    for (const Zone& zone : ZONES) {
        TimeZoneScope tz(zone.name);
        SCOPED_TRACE(zone.name);
        queueClock(JUNE_VALUE);
        const int64_t time = device.GetTime();
        EXPECT_EQ(time, JUNE_VALUE - zone.summerOffset);
        // The offset is PC now minus the device time just read, within a second.
        EXPECT_NEAR(static_cast<double>(device.clockOffset()), static_cast<double>(pcNow() - time), 1);
        // "Device time: %c"; the clock runs on, so allow the second to have turned.
        const std::string label = deviceTimeLabel(device.Now(), "");
        EXPECT_TRUE(label == "Device time: 06/05/14 20:26:40" || label == "Device time: 06/05/14 20:26:41")
            << label;
    }
}

TEST_F(ClockFixture, SetTimeSendsTheWallClockAndMovesTheOffset) {
    TimeZoneScope tz("Europe/Berlin");
    port->queueReplyHeader(0x07, 0);
    device.SetTime(JUNE_VALUE);
    // One frame: 6 header bytes plus a 4-byte clock value.
    ASSERT_EQ(port->written.size(), 10u);
    EXPECT_EQ(port->written[1], 0x07);
    // Berlin is on summer time in June, so the recorder gets the local reading, PC time + 7200.
    EXPECT_EQ(getLe32(sentPayload().data()), JUNE_VALUE + 7200);
    EXPECT_NEAR(static_cast<double>(device.Now()), JUNE_VALUE, 1);
}

TEST_F(ClockFixture, TimeServiceCommandsUseTheStandardBiasAndLeaveTheOffset) {
    TimeZoneScope tz("America/New_York");
    // An arbitrary offset, so the checks below show that the service commands do not change it.
    device.setClockOffset(1234);
    queueClock(JUNE_VALUE);
    // The standard bias of 300 minutes is added even in June, with no daylight-saving hour.
    EXPECT_EQ(device.GetTimeUtc(), JUNE_VALUE + 300 * 60);
    EXPECT_EQ(device.clockOffset(), 1234);

    port->written.clear();
    port->queueReplyHeader(0x59, 0);
    device.SetTimeFromService(5, JUNE_VALUE);
    const auto payload = sentPayload();
    ASSERT_EQ(payload.size(), 8u);
    EXPECT_EQ(port->written[1], 0x59);
    EXPECT_EQ(getLe32(payload.data()), 5u);
    // The second word is the UTC time converted to New York standard time, 1402000000 - 18000.
    EXPECT_EQ(getLe32(payload.data() + 4), JUNE_VALUE - 300 * 60);
    EXPECT_EQ(device.clockOffset(), 1234);
}

TEST(DeviceTimeLabel, CarriesThePendingMessage) {
    TimeZoneScope tz("UTC");
    EXPECT_EQ(deviceTimeLabel(JUNE_VALUE, ""), "Device time: 06/05/14 20:26:40");
    EXPECT_EQ(deviceTimeLabel(JUNE_VALUE, SYNC_IN_PROGRESS),
              "Device time: 06/05/14 20:26:40 (Synchronization in progress)");
    EXPECT_EQ(deviceTimeLabel(JUNE_VALUE, SYNC_ERROR),
              "Device time: 06/05/14 20:26:40 (Synchronization error)");
}

TEST(TimeAnswer, IsScannedLikeThreeUnsignedNumbers) {
    struct Case {
        const char* text;
        int count;
        uint32_t first, second, third;
    };
    const Case cases[] = {
        {"5 1402000000 1", 3, 5, 1402000000, 1},
        {"  5\n1402000000\t0 trailing text", 3, 5, 1402000000, 0},
        {"5 1402000000 1xyz", 3, 5, 1402000000, 1},
        {"no numbers here", 0, 0, 0, 0},
        {"5 1402000000", 2, 5, 1402000000, 0},
        {"5abc 1 1", 1, 5, 0, 0},
        {"", 0, 0, 0, 0},
        {"-5 1 1", 0, 0, 0, 0},
        {"4294967295 4294967296 1", 1, 4294967295u, 0, 0},
        {"7 8 99999999999999999999999", 2, 7, 8, 0},
    };
    // scanTimeAnswer returns how many numbers it read before the first failure: text glued to a
    // number, a minus sign or a value beyond 32 bits ends the scan, while text after the third
    // number is ignored.
    for (const Case& c : cases) {
        uint32_t numbers[3] = {};
        EXPECT_EQ(scanTimeAnswer(c.text, numbers), c.count) << c.text;
        const uint32_t expected[3] = {c.first, c.second, c.third};
        // Only the slots that the count says were filled are compared.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(numbers[i], expected[i]) << c.text << " #" << i;
    }
}
