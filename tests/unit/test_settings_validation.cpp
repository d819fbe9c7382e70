// The validation pass: every rule, its message and the order in which messages appear.
#include "test_settings_fixture.h"

#include "device/DeviceClock.h"
#include "settings/RecordSeconds.h"
#include "settings/SourceText.h"

#include <functional>

using namespace korvel;
using korvel::test::SettingsFixture;

namespace {

using Messages = std::vector<std::string>;

// A rate that does not suit the format produces these two messages, and the cases below always
// expect the format message before the rate message.
const char RATE_FOR_FORMAT[] = "Sample rate: Illegal sampling rate for selected recording format";
const char FORMAT_FOR_RATE[] = "Recording format: Illegal recording format for selected sampling rate";
// This message appears only when VOX is on, the setup is stereo and nothing feeds the left
// channel; with the same right-only source in mono the missing-source error is reported instead.
const char VOX_LEFT_ONLY[] = "VOX recording: VOX recording works only on the left channel. Recording with "
                             "these settings will not occur.";

// Builds an enabled one-time timer: only TIMER_ON is set, and the second field (which the weekly
// case sets) and the period are both zero.
TimerValues onceTimer(int64_t start, uint32_t duration) {
    return {TIMER_ON, 0, start, duration, 0};
}

} // namespace

class Validation : public SettingsFixture {};

TEST_F(Validation, RulesAndMessagesWithTheLinkClosed) {
    // The start is a day ahead of the PC clock, so no future start can become past while the cases
    // run.
    const int64_t future = pcNow() + 86400;
    struct Case {
        const char* what;
        std::function<void(RecorderSettings&)> change;
        Messages expected;
    };
    // Each case applies one change and expects the exact messages in their exact order; a valid
    // setup gives the single entry "No errors". A one-time timer that starts at the device's
    // current second already counts as passed.
    const Case cases[] = {
        {"all valid, timers off", [](RecorderSettings&) {}, {"No errors"}},
        {"PCM-16 at 44100 Hz",
         [](RecorderSettings& s) { s.rate().setRate(44100); },
         {FORMAT_FOR_RATE, RATE_FOR_FORMAT}},
        {"PCM-24 at 32000 Hz",
         [](RecorderSettings& s) {
             // PCM-24 is refused at 32000 Hz and PCM-16 at 44100 Hz, while PCM-16 at 32000 Hz and
             // Mu-Law at 44100 Hz pass, so which rates are legal depends on the format.
             s.rate().setRate(32000);
             s.format().setFormat(FORMAT_PCM24);
         },
         {FORMAT_FOR_RATE, RATE_FOR_FORMAT}},
        {"PCM-16 at 32000 Hz", [](RecorderSettings& s) { s.rate().setRate(32000); }, {"No errors"}},
        {"Mu-Law at 44100 Hz",
         [](RecorderSettings& s) {
             s.rate().setRate(44100);
             s.format().setFormat(FORMAT_MULAW);
         },
         {"No errors"}},
        {"a rate outside the set",
         [](RecorderSettings& s) { s.rate().setRate(12345); },
         {"Sample rate: Invalid bitrate"}},
        {"format 7",
         [](RecorderSettings& s) { s.format().setFormat(7); },
         {"Recording format: Unknown format"}},
        {"mono with a right-channel source only",
         [](RecorderSettings& s) {
             // Mono reads only the low nibble of the source code (0x22 in mono is one internal
             // microphone), so 0x10 leaves the single channel without a source.
             s.sources().setValues({1, 0x10});
         },
         {"Signal source(s): No one signal source"}},
        {"stereo without any source",
         [](RecorderSettings& s) {
             s.sources().setValues({2, 0x00});
         },
         {"Signal source(s): No one signal source"}},
        {"three channels",
         [](RecorderSettings& s) {
             // Both nibbles name a source, so only the channel count is wrong.
             s.sources().setValues({3, 0x22});
         },
         {"Signal source(s): Invalid channels number"}},
        {"zero channels and no source",
         [](RecorderSettings& s) {
             // With both source errors, the missing source is reported before the channel count.
             s.sources().setValues({0, 0x00});
         },
         {"Signal source(s): No one signal source", "Signal source(s): Invalid channels number"}},
        {"VOX, stereo, right source only",
         [](RecorderSettings& s) {
             // With VOX set, a stereo setup whose left nibble is empty gets the VOX message and
             // not the missing-source message.
             s.sources().setValues({2, 0x10});
             s.vox().setValues({5000, 10});
         },
         {VOX_LEFT_ONLY}},
        {"VOX, mono, right source only",
         [](RecorderSettings& s) {
             // The same right-only source in mono is a missing source, and the VOX rule adds
             // nothing more.
             s.sources().setValues({1, 0x10});
             s.vox().setValues({5000, 10});
         },
         {"Signal source(s): No one signal source"}},
        {"loop longer than the largest ring file",
         [](RecorderSettings& s) {
             // Stereo PCM-16 at 22050 Hz is 88200 bytes a second. The largest ring file holds
             // 24347 seconds of that, shown as 6:45:47 (6×3600 + 45×60 + 47), so 7 hours is
             // refused and the next case shows that 24347 is still accepted.
             s.sources().setValues({2, 0x22});
             s.rate().setRate(22050);
             s.loop().setLength(7 * 3600);
         },
         {"Loop recording: Under the current recording parameters ring duration can not exceed 6:45:47"}},
        {"loop as long as the ring allows",
         [](RecorderSettings& s) {
             s.sources().setValues({2, 0x22});
             s.rate().setRate(22050);
             s.loop().setLength(24347);
         },
         {"No errors"}},
        {"loop with format 7: the ring limit is silent",
         [](RecorderSettings& s) {
             // An unknown format has no byte rate, so the ring limit check stays silent even for
             // 23 hours and only the format error remains.
             s.format().setFormat(7);
             s.loop().setLength(23 * 3600);
         },
         {"Recording format: Unknown format"}},
        {"button mode 5",
         [](RecorderSettings& s) { s.button().setMode(5); },
         {"Multi-function button: Unknown state"}},
        {"one-time timer in the future",
         [future](RecorderSettings& s) { s.timer(0).setValues(onceTimer(future, 3600)); },
         {"No errors"}},
        {"one-time timer starting exactly now",
         [](RecorderSettings& s) { s.timer(0).setValues(onceTimer(s.device().Now(), 3600)); },
         {"Timer 1: Start time has already passed"}},
        {"one-time timer switched off",
         [](RecorderSettings& s) {
             // All fields are zero and TIMER_ON is clear, so no timer rule applies.
             s.timer(0).setValues({0, 0, 0, 0, 0});
         },
         {"No errors"}},
        {"zero duration",
         [future](RecorderSettings& s) { s.timer(2).setValues(onceTimer(future, 0)); },
         {"Timer 3: Invalid duration"}},
        {"periodic, duration equal to the period",
         [](RecorderSettings& s) {
             // A period equal to the duration is already an error; the period must be longer than
             // the duration.
             s.timer(1).setValues({TIMER_ON | TIMER_PERIODIC, 0, 0, 3600, 3600});
         },
         {"Timer 2: Repeat period less duration"}},
        {"periodic, period and duration 0",
         [](RecorderSettings& s) {
             // When both are zero, the duration error is reported first and the period error
             // second.
             s.timer(1).setValues({TIMER_ON | TIMER_PERIODIC, 0, 0, 0, 0});
         },
         {"Timer 2: Invalid duration", "Timer 2: Repeat period less duration"}},
        {"periodic with weekly bit, start long past",
         [](RecorderSettings& s) {
             // Start 0 is long past, yet neither this periodic timer nor the weekly one below gets
             // a past-start error.
             s.timer(1).setValues({TIMER_ON | TIMER_PERIODIC | TIMER_WEEKLY, 0, 0, 600, 3600});
         },
         {"No errors"}},
        {"weekly, start long past",
         [](RecorderSettings& s) {
             s.timer(4).setValues({TIMER_ON | TIMER_WEEKLY, 0x02, 0, 600, 0});
         },
         {"No errors"}},
    };
    for (const Case& c : cases) {
        // SetUp runs again for each case so that one case's change cannot leak into the next. The
        // timers and the loop are then cleared so that each expected list shows only the case's
        // own change.
        SetUp();
        for (int i = 0; i < TIMER_COUNT; ++i)
            settings.timer(i).setValues({});
        settings.loop().setLength(0);
        c.change(settings);
        // c.what names the case when its list of messages differs.
        EXPECT_EQ(validate(), c.expected) << c.what;
    }
}

TEST_F(Validation, FreeSpaceChecksOnlyWhileTheLinkIsOpen) {
    const int64_t future = pcNow() + 86400;
    // PCM-16 mono at 16000 Hz: 32000 bytes a second; 100 seconds are free.
    settings.loop().setLength(3600);
    settings.timer(0).setValues(onceTimer(future, 3600));
    EXPECT_EQ(validate(), Messages{"No errors"});

    // With the link open and 3200000 bytes free, 3200000 / 32000 = 100 seconds fit, so the
    // one-hour timer and the one-hour loop are both too long; the timer message comes before the
    // loop message.
    openLinkWithFree(3200000);
    EXPECT_EQ(validate(), (Messages{"Timer 1: insufficient free space for this duration",
                                    "Loop recording: insufficient free space"}));

    // Exactly 100 seconds fits, so the free-space limit is inclusive.
    settings.timer(0).setValues(onceTimer(future, 100));
    settings.loop().setLength(100);
    EXPECT_EQ(validate(), Messages{"No errors"});

    // An unknown format cannot be turned into a time: every free-space check is silent.
    settings.format().setFormat(7);
    settings.timer(0).setValues(onceTimer(future, 3600));
    settings.loop().setLength(3600);
    EXPECT_EQ(validate(), Messages{"Recording format: Unknown format"});
}

TEST_F(Validation, MessagesFollowTheRegistryAndOverlapsComeLast) {
    const int64_t future = pcNow() + 86400;
    settings.timer(0).setValues(onceTimer(future, 3600));        // 10:00 for 1 h
    settings.timer(1).setValues(onceTimer(future + 3600, 1800)); // touches Timer 1 at 11:00
    settings.timer(3).setValues(onceTimer(future + 1000, 60));   // inside Timer 1
    settings.timer(4).setValues({TIMER_ON | TIMER_PERIODIC, 0, future, 3600, 600}); // overlaps, but periodic
    settings.loop().setLength(24 * 3600);
    // Three channels of PCM-16 at 16000 Hz are 96000 bytes a second, which limits the ring to
    // 22369 seconds (6:12:49), so the 24-hour loop is refused.
    settings.sources().setValues({3, 0x22});
    // Single-item messages come in registry order (timer, then loop, then sources), and overlap
    // messages follow after all of them, reported on Timer 1. Touching end to start at 11:00
    // already counts as an overlap, and the periodic timer is not reported as overlapping.
    EXPECT_EQ(
        validate(),
        (Messages{
            "Timer 5: Repeat period less duration",
            "Loop recording: Under the current recording parameters ring duration can not exceed 6:12:49",
            "Signal source(s): Invalid channels number",
            "Timer 1: Overlapped by timer 2",
            "Timer 1: Overlapped by timer 4",
        }));
    EXPECT_EQ(messages.messages()[3].item, &settings.timer(0));
    // Every timer in an overlap is marked, not only the one the message names; Timer 3, which is
    // unset, stays clear.
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(settings.timer(i).hasError) << i;
    EXPECT_FALSE(settings.timer(2).hasError);
    EXPECT_TRUE(settings.loop().hasError);
    EXPECT_FALSE(settings.rate().hasError);

    // The marks are cleared at the start of every pass.
    for (int i = 0; i < TIMER_COUNT; ++i)
        settings.timer(i).setValues({});
    settings.loop().setLength(0);
    settings.sources().setValues({1, 0x22});
    EXPECT_EQ(validate(), Messages{"No errors"});
    // A clean pass attaches no item to "No errors", and every displayed row loses its mark.
    EXPECT_EQ(messages.messages()[0].item, nullptr);
    for (const SettingsRow& row : settings.displayRows())
        EXPECT_FALSE(row.item->hasError) << row.item->itemName();
}

TEST(RecordSeconds, ExamplesAndUnknowns) {
    struct Case {
        uint64_t bytes;
        uint16_t format, channels;
        uint32_t rate;
        uint32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {MAX_RING_FILE_BYTES, FORMAT_ALAW, 1, 8000, 268433, "74:33:53"},
        {MAX_RING_FILE_BYTES, FORMAT_PCM16, 2, 22050, 24347, "6:45:47"},
        {MAX_RING_FILE_BYTES, FORMAT_PCM24, 2, 44100, 8115, "2:15:15"},
        {0, FORMAT_PCM16, 1, 16000, 0, "0:00:00"},
        {1000, 7, 1, 16000, UNKNOWN_SECONDS, "??:??:??"},
        {1000, FORMAT_PCM16, 0, 16000, UNKNOWN_SECONDS, "??:??:??"},
        {1000, FORMAT_PCM16, 1, 0, UNKNOWN_SECONDS, "??:??:??"},
        // A free count no recorder has: no overflow, and no time that looks unknown or short.
        {UINT64_MAX, FORMAT_ALAW, 1, 8000, UNKNOWN_SECONDS - 1, "1193046:28:14"},
        {UINT64_MAX, FORMAT_PCM24, 65535, 0xFFFFFFFF, 21845, "6:04:05"},
    };
    // In the first maximal case the result stops one below UNKNOWN_SECONDS, at 4294967294 seconds
    // = 1193046:28:14. In the second, the byte rate 3 × 65535 × 4294967295 fits 64 bits and leaves
    // 21845 seconds = 6:04:05.
    for (const Case& c : cases) {
        const uint32_t seconds = recordSeconds(c.bytes, c.format, c.channels, c.rate);
        EXPECT_EQ(seconds, c.seconds) << c.bytes << " " << c.format;
        EXPECT_EQ(formatRecordTime(seconds), c.text);
    }
}

TEST(SourceText, Examples) {
    struct Case {
        uint8_t code;
        uint16_t channels;
        const char* text;
    };
    // The low nibble is the left (or only) channel and the high nibble the right one. Bit 1 reads
    // External microphone, bit 2 Internal microphone, and bits 4 and 8 Line input, and several set
    // bits list every name. Only a channel count of 1 gives the mono form; 0 and 3 channels are
    // shown as stereo.
    const Case cases[] = {
        {0x22, 1, "Internal microphone"},
        {0x21, 1, "External microphone"},
        {0x41, 2, "Left: External microphone; Rigth: Line input"},
        {0x10, 2, "Left: No source; Rigth: External microphone"},
        {0x00, 2, "Left: No source; Rigth: No source"},
        {0x00, 1, "No source"},
        {0x0F, 1, "External microphone, Internal microphone, Line input, Line input"},
        {0x84, 3, "Left: Line input; Rigth: Line input"},
        {0x30, 0, "Left: No source; Rigth: External microphone, Internal microphone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceText(c.code, c.channels), c.text) << int(c.code) << "/" << c.channels;
}
