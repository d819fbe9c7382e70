// Timer texts, the next start of a periodic timer, overlaps, the wire record and the editor's values.
#include "test_clock_zone.h"
#include "test_settings_fixture.h"

#include "device/DeviceClock.h"
#include "settings/TimerEditor.h"
#include "settings/TimerTexts.h"

using namespace korvel;
using korvel::test::SentRequest;
using korvel::test::SettingsFixture;
using korvel::test::TimeZoneScope;

namespace {

constexpr int64_t HOUR = 3600;
constexpr int64_t DAY = 86400;
// 2026-12-07 10:00:00 UTC.
constexpr int64_t DEC_7_10AM = 1796637600;

// The head bytes go from offset 0, followed by start, duration and period as little-endian 32-bit
// values at offsets 4, 8 and 12. Bytes not set stay zero because the record is value-initialised.
TimerRecord record(std::initializer_list<uint8_t> head, uint32_t start, uint32_t duration, uint32_t period) {
    TimerRecord r{};
    std::copy(head.begin(), head.end(), r.begin());
    putLe32(r.data() + 4, start);
    putLe32(r.data() + 8, duration);
    putLe32(r.data() + 12, period);
    return r;
}

} // namespace

// The cases show bit 0 is Sunday and bits 1 to 6 run Monday to Saturday. For example, 0x0A has
// bits 1 and 3 set, giving "mon, wed". Bit 7 names no day, so 0x80 gives an empty text.
TEST(WeekDayList, NamesMondayFirstAndSundayLast) {
    struct Case {
        uint8_t days;
        const char* text;
    };
    for (const Case c : {Case{0x23, "mon, fri, sun"},
                         {0x00, ""},
                         {0x80, ""},
                         {0x01, "sun"},
                         {0xFF, "mon, tue, wed, thu, fri, sat, sun"},
                         {0x0A, "mon, wed"}}) {
        EXPECT_EQ(WeekDayList(c.days), c.text) << int(c.days);
        // Parsing the text back gives only day bits, so the expected value is masked the same way;
        // 0xFF comes back without bit 7.
        EXPECT_EQ(weekDaysFromList(c.text), c.days & WEEK_DAYS_ALL) << c.text;
    }
    // Blank text means no days. Order and spacing do not matter: "sun,mon, sat" gives bits 0, 1
    // and 6, which is 0x43. An unknown name or an empty item between commas rejects the whole
    // list.
    EXPECT_EQ(weekDaysFromList("  "), 0);
    EXPECT_EQ(weekDaysFromList("sun,mon, sat"), 0x43);
    EXPECT_EQ(weekDaysFromList("mon,funday"), std::nullopt);
    EXPECT_EQ(weekDaysFromList("mon,,tue"), std::nullopt);
    EXPECT_EQ(weekDaysFromList(","), std::nullopt);
}

// Only a periodic timer with a non-zero period has a next start, and only once now is strictly
// past the first start. The result is the first start strictly after now. With an hourly period
// and now at 10 h 0 min 5 s, that is 11 h; exactly on 2 days gives 3 days. The on flag does not
// affect this.
TEST(NearestStart, IsTheFirstStartAfterNow) {
    struct Case {
        const char* what;
        uint8_t flags;
        uint32_t period;
        int64_t now; // relative to the start
        std::optional<int64_t> next;
    };
    const Case cases[] = {
        {"one-time", TIMER_ON, DAY, 5 * DAY, std::nullopt},
        {"weekly", TIMER_ON | TIMER_WEEKLY, DAY, 5 * DAY, std::nullopt},
        {"period 0", TIMER_ON | TIMER_PERIODIC, 0, 5 * DAY, std::nullopt},
        {"start in the future", TIMER_ON | TIMER_PERIODIC, DAY, -1, std::nullopt},
        {"start exactly now", TIMER_ON | TIMER_PERIODIC, DAY, 0, std::nullopt},
        {"a second after the start", TIMER_ON | TIMER_PERIODIC, DAY, 1, DAY},
        {"exactly on a later start", TIMER_ON | TIMER_PERIODIC, DAY, 2 * DAY, 3 * DAY},
        {"between starts", TIMER_ON | TIMER_PERIODIC | TIMER_WEEKLY, HOUR, 10 * HOUR + 5, 11 * HOUR},
        {"off but periodic", TIMER_PERIODIC, DAY, DAY + 1, 2 * DAY},
    };
    const int64_t start = DEC_7_10AM;
    for (const Case& c : cases) {
        // The fields are flags, week days, start, duration and period; every case lasts 60
        // seconds.
        const TimerValues timer{c.flags, 0, start, 60, c.period};
        const auto next = nearestStart(timer, start + c.now);
        EXPECT_EQ(next.has_value(), c.next.has_value()) << c.what;
        if (next && c.next) {
            EXPECT_EQ(*next, start + *c.next) << c.what;
        }
    }
}

// The base timer runs from t to t + 1 hour, and its end counts as part of it. A timer starting
// exactly at the end overlaps, one starting a second later does not, and a zero-length timer at
// the same start overlaps.
TEST(TimerOverlap, OnlyOneTimeTimersThatAreOnAndTouchingCounts) {
    const int64_t t = DEC_7_10AM;
    const TimerValues tenForAnHour{TIMER_ON, 0, t, 3600, 0};
    struct Case {
        const char* what;
        TimerValues other;
        bool overlap;
    };
    const Case cases[] = {
        {"touching at 11:00", {TIMER_ON, 0, t + HOUR, 1800, 0}, true},
        {"a second later", {TIMER_ON, 0, t + HOUR + 1, 1800, 0}, false},
        {"ending where the first starts", {TIMER_ON, 0, t - 1800, 1800, 0}, true},
        {"inside", {TIMER_ON, 0, t + 60, 60, 0}, true},
        {"around", {TIMER_ON, 0, t - HOUR, 3 * 3600, 0}, true},
        {"zero duration at the same start", {TIMER_ON, 0, t, 0, 0}, true},
        {"the other is off", {0, 0, t, 3600, 0}, false},
        {"the other is periodic", {TIMER_ON | TIMER_PERIODIC, 0, t, 3600, DAY}, false},
        {"the other is weekly", {TIMER_ON | TIMER_WEEKLY, 0x7F, t, 3600, 0}, false},
        {"priority does not matter", {TIMER_ON | TIMER_PRIORITY, 0, t, 3600, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timersOverlap(tenForAnHour, c.other), c.overlap) << c.what;
        // Swapping the arguments must give the same answer in every case.
        EXPECT_EQ(timersOverlap(c.other, tenForAnHour), c.overlap) << c.what << " (swapped)";
    }
}

// The zone is set to UTC, so the dates are printed as the start's UTC time.
TEST(TimerTexts, ValueColumnAndSummaryInTheFixedEnglishForms) {
    TimeZoneScope tz("UTC");
    const int64_t t = DEC_7_10AM;
    struct Case {
        TimerValues timer;
        int64_t now;
        const char* text;
    };
    // In the third case, now is one day and 5 seconds after the start, so the next start strictly
    // after now is t + 2 days, on 12/09. In the fourth case, now is before the start, so no
    // nearest start is added. The period there is 2 × 86400 + 3 × 3600 + 300 seconds, printed as
    // "2 d 3 h 05 m". A weekly timer whose only day bit is bit 7 prints no "repeat on" part.
    const Case cases[] = {
        {{0, 0, t, 5400, 0}, t, "Off"},
        {{TIMER_ON, 0, t, 5400, 0}, t, "12/07/26 at 10:00:00 for 1 h 30 m"},
        {{TIMER_ON | TIMER_PERIODIC, 0, t, 900, DAY},
         t + DAY + 5,
         "From 12/07/26 at 10:00:00 for 0 h 15 m, repeat in 1 d 0 h 00 m, nearest start 12/09/26 at "
         "10:00:00"},
        {{TIMER_ON | TIMER_PERIODIC, 0, t, 900, 2 * DAY + 3 * HOUR + 300},
         t - 5,
         "From 12/07/26 at 10:00:00 for 0 h 15 m, repeat in 2 d 3 h 05 m"},
        {{TIMER_ON | TIMER_PERIODIC, 0, t, 900, 0},
         t + DAY,
         "From 12/07/26 at 10:00:00 for 0 h 15 m, repeat in 0 d 0 h 00 m"},
        {{TIMER_ON | TIMER_WEEKLY, 0x0A, t, 7200, 0},
         t,
         "From 12/07/26 at 10:00:00 for 2 h 00 m, repeat on mon, wed"},
        {{TIMER_ON | TIMER_WEEKLY, 0x80, t, 7200, 0}, t, "From 12/07/26 at 10:00:00 for 2 h 00 m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timerValueText(c.timer, c.now), c.text);

    // The printed timer number is byte 0 plus one: 1 gives "Timer 2", 4 gives "Timer 5" and 0
    // gives "Timer 1". When the timer is off, only "Off" follows the number.
    EXPECT_EQ(TimerSummaryText(record({1, 0x07, 0}, static_cast<uint32_t>(t), 3600, 86400)),
              "Timer 2: priority, periodic, start: 12/07/26 10:00:00, duration: 3600 s, period: 86400 s");
    EXPECT_EQ(TimerSummaryText(record({4, 0x06}, 0, 0, 0)), "Timer 5: Off");
    EXPECT_EQ(TimerSummaryText(record({0, 0x0D, 0x22}, static_cast<uint32_t>(t), 60, 120)),
              "Timer 1: periodic, weekly, start: 12/07/26 10:00:00, duration: 60 s, period: 120 s, "
              "days: mon, "
              "fri");
    // A weekly timer that is not periodic prints no period, and no day bits leave "days: " with
    // nothing after it.
    EXPECT_EQ(TimerSummaryText(record({2, 0x09, 0x00}, static_cast<uint32_t>(t), 60, 120)),
              "Timer 3: weekly, start: 12/07/26 10:00:00, duration: 60 s, days: ");
}

// Berlin is one hour ahead of UTC in December, so the encoded start is the recorder's wall clock:
// DEC_7_10AM + 3600.
TEST(TimerRecordLayout, CarriesTheStartAsTheRecorderWallClock) {
    TimeZoneScope tz("Europe/Berlin");
    const TimerValues timer{TIMER_ON | TIMER_PRIORITY | TIMER_WEEKLY, 0x3E, DEC_7_10AM, 5400, 86400};
    const TimerRecord r = encodeTimerRecord(3, timer);
    EXPECT_EQ(r, record({3, 0x0B, 0x3E, 0}, static_cast<uint32_t>(DEC_7_10AM + 3600), 5400, 86400));
    // Byte 0 of a reply is not used; byte 3 is ignored.
    TimerRecord reply = r;
    // Decoding ignores byte 0 (the timer number) and byte 3, so a reply with different values
    // there decodes to the same timer.
    reply[0] = 9;
    reply[3] = 0xAA;
    EXPECT_EQ(decodeTimerRecord(reply), timer);

    // A start before 1970 in local time is sent as the fallback value.
    const TimerRecord early = encodeTimerRecord(0, {TIMER_ON, 0, -7200, 60, 0});
    // The fallback value is a fixed constant and does not depend on the start given.
    EXPECT_EQ(getLe32(early.data() + 4), 946670400u);
}

class TimerItem : public SettingsFixture {};

TEST_F(TimerItem, ReadsAndWritesItsRecord) {
    TimeZoneScope tz("America/New_York");
    openLink();
    // The reply has byte 0 set to 7, but the timer read is number 1. The request carries only the
    // number, as sent() shows.
    queueReply(0x08, {7, 0x05, 0x00, 0x00, 0x20, 0x6C, 0x11, 0x6B, 0x10, 0x0E, 0, 0, 0x80, 0x51, 0x01, 0x00});
    settings.timer(1).readFromDevice();
    EXPECT_EQ(sent(), (std::vector<SentRequest>{{0x08, {1}}}));
    // 1796303904 (2026-12-03 13:18:24 on the recorder) is 18:18:24 UTC in New York winter.
    EXPECT_EQ(settings.timer(1).values(), (TimerValues{0x05, 0, 1796303904 + 5 * 3600, 3600, 86400}));
    // This timer is the only item reported as depending on the current time.
    EXPECT_TRUE(settings.timer(1).needsTimeRefresh());
    EXPECT_EQ(settings.timeDependentItems(), std::vector<SettingItem*>{&settings.timer(1)});

    // Clearing the written bytes lets sent() show only the write. The write sends the decoded
    // record back unchanged, with byte 0 set to the timer number 1.
    port->written.clear();
    port->queueReplyHeader(0x09, 0);
    settings.timer(1).writeToDevice();
    EXPECT_EQ(sent(), (std::vector<SentRequest>{{0x09,
                                                 {1, 0x05, 0x00, 0x00, 0x20, 0x6C, 0x11, 0x6B, 0x10, 0x0E, 0,
                                                  0, 0x80, 0x51, 0x01, 0x00}}}));
}

// Berlin is one hour ahead of UTC in December, so 10:00 UTC opens as 11:00. The duration of 5459
// seconds opens as 1 h 30 m, and the 59 seconds are lost. A period of 3 days and 1 hour opens as 3
// d 1 h.
TEST(TimerEditorValues, OpenAndOk) {
    TimeZoneScope tz("Europe/Berlin");
    // A weekly timer on a recorder without weekly timers keeps its kind and days through OK.
    const TimerValues weekly{TIMER_ON | TIMER_WEEKLY | 0x40, 0x8A, DEC_7_10AM, 5400 + 59, 3 * 86400 + 3600};
    TimerEditor editor = TimerEditor::open(weekly, 0);
    EXPECT_FALSE(editor.weeklyOffered);
    EXPECT_EQ(editor.type, TimerType::Weekly);
    EXPECT_TRUE(editor.weekDaysEnabled());
    // Weekly kind with zero capability flags: the weekly choice is not offered, but the kind and
    // its day picker stay.
    EXPECT_FALSE(editor.repetitionEnabled());
    EXPECT_EQ((std::array{editor.year, editor.month, editor.day, editor.hour, editor.minute, editor.second}),
              (std::array{2026, 12, 7, 11, 0, 0}));
    EXPECT_EQ(editor.durationHours, 1);
    EXPECT_EQ(editor.durationMinutes, 30);
    EXPECT_EQ(editor.periodDays, 3);
    EXPECT_EQ(editor.periodHours, 1);
    // The on bit and the unused bits are not the editor's; seconds of the duration are dropped.
    EXPECT_EQ(editor.ok(), (TimerValues{TIMER_WEEKLY, 0x0A, DEC_7_10AM, 5400, 3 * 86400 + 3600}));

    // Both kind bits open as periodic; OK writes only one of them.
    editor = TimerEditor::open(
        {TIMER_ON | TIMER_PERIODIC | TIMER_WEEKLY | TIMER_PRIORITY, 0, DEC_7_10AM, 30 * 3600, 9 * 86400},
        CAP_WEEKLY_TIMERS);
    EXPECT_TRUE(editor.weeklyOffered);
    EXPECT_EQ(editor.type, TimerType::Periodic);
    // A 30-hour duration is cut to 23 hours and a 9-day period to 7 days.
    EXPECT_EQ(editor.durationHours, 23); // the spinners' ranges
    EXPECT_EQ(editor.periodDays, 7);
    EXPECT_EQ(editor.ok().flags, TIMER_PERIODIC | TIMER_PRIORITY);

    // The pickers combine as local time, the system deciding daylight saving.
    editor.year = 2014;
    editor.month = 6;
    editor.day = 5;
    editor.hour = 22;
    editor.minute = 26;
    editor.second = 40;
    editor.type = TimerType::Once;
    editor.ignoreRecordSwitch = false;
    // A June date, so the system applies summer time when converting the local pickers.
    EXPECT_EQ(editor.chosenStart(), 1402000000);
    // A one-time timer with the record switch not ignored leaves no flag bits set at all.
    EXPECT_EQ(editor.ok().flags, 0);
}
