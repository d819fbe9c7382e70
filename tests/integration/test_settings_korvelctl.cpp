// korvelctl's settings, timer, profile and time commands as a user runs them.
#include "KorvelctlFixture.h"
#include "ToolProcess.h"

#include "app/Bytes.h"
#include "device/DeviceClock.h"
#include "settings/SettingOpcodes.h"
#include "settings/TimerRecord.h"

#include <gmock/gmock.h>
#include <sstream>
#include <thread>

using namespace korvel;
using korvel::test::runTool;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Fixture for running korvelctl as a user would: each test gets its own fixture object, and SetUp
// starts the virtual recorder, so every command in a test talks to a recorder that began with the
// factory settings.
class SettingsCommands : public test::KorvelctlFixture {
protected:
    void SetUp() override {
        KorvelctlFixture::SetUp();
        // The base SetUp has to run first so its options exist before the recorder starts.
        // OlderRecorder relies on the same order to change the firmware between these two calls.
        startRecorder();
    }
    // korvelctl that must succeed; its output.
    std::string ok(std::vector<std::string> args) {
        // EXPECT rather than ASSERT, so a failed run is still reported with its stderr and the
        // test goes on with whatever the tool printed.
        const auto result = korvelctl(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
    // Returns the text after the tab on the first line that begins with the name and a tab. For
    // example, "Sample rate\t16000 Hz" gives "16000 Hz". The tab stops a name that is a prefix of
    // a longer one from matching. A missing row returns a readable marker, so the comparison that
    // uses it fails with a clear message instead of matching an empty string.
    std::string row(const std::string& listing, const std::string& name) {
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + "\t", 0) == 0)
                return line.substr(name.size() + 1);
        return "(no row " + name + ")";
    }
};

} // namespace

// The full listing is one "name<TAB>value" row per setting, then a blank line, then the validation
// messages. With factory settings the only message is "No errors".
TEST_F(SettingsCommands, ListsEveryRowThenTheMessages) {
    const std::string out = ok({"settings"});
    EXPECT_EQ(out, "Signal source(s)\tMono. Internal microphone\n"
                   "Sample rate\t16000 Hz\n"
                   "Recording format\tPCM-16\n"
                   "VOX recording\tOff\n"
                   "Gain control\tAutomatic\n"
                   "Loop recording\tOff\n"
                   "Real-time monitoring\tOff\n"
                   "Watermarks\tOff\n"
                   "Timer 1\tOff\n"
                   "Timer 2\tOff\n"
                   "Timer 3\tOff\n"
                   "Timer 4\tOff\n"
                   "Timer 5\tOff\n"
                   "Multi-function button\tPlayback\n"
                   "LEDs status\tOn\n"
                   "\n"
                   "No errors\n");
    // validate prints only the message part of the listing.
    EXPECT_EQ(ok({"settings", "validate"}), "No errors\n");
    EXPECT_THAT(ok({"info"}), HasSubstr("Used memory, KB\t0\nMaximum record time, h:m:s\t37:16:57\n"));
}

// A value that exists but is greyed out must be refused before anything is sent. The cycle command
// skips such values, and other misuse is reported with its own wording.
TEST_F(SettingsCommands, GreyedEntriesAreRefusedAndStepsFollowTheFormat) {
    // A successful set prints the changed row followed by the messages, not the whole listing.
    EXPECT_EQ(ok({"settings", "set", "Recording format", "PCM-16"}), "Recording format\tPCM-16\nNo errors\n");
    // A snapshot taken before the refused command, so the test can prove the refusal changed
    // nothing on the recorder.
    const std::string before = ok({"settings"});
    recorder->clearRequests();
    const auto refused = korvelctl({"settings", "set", "Sample rate", "44100 Hz"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(refused.err, "\"44100 Hz\" is not available for \"Sample rate\" with the current settings\n");
    // Requests are cleared just before the refused command, so any 0x0F seen here came from that
    // command.
    for (const auto& r : recorder->requests())
        EXPECT_NE(r.opcode, 0x0F) << "the rate was written";
    EXPECT_EQ(ok({"settings"}), before);

    EXPECT_EQ(ok({"settings", "set", "Sample rate", "32000 Hz"}), "Sample rate\t32000 Hz\nNo errors\n");
    // cycle moves to the next available entry; after 32000 Hz that is 8000 Hz.
    EXPECT_EQ(ok({"settings", "cycle", "Sample rate"}), "Sample rate\t8000 Hz\nNo errors\n");

    // The exit code depends on the simulated recorder offering adaptive gain, as the failure
    // message notes.
    const auto absent = korvelctl({"settings", "set", "Gain control", "Adaptive"});
    EXPECT_EQ(absent.exitCode, 0) << "the default recorder has adaptive gain";
    // 48000 Hz is not in the list at all, which is a different error from a greyed entry.
    const auto unknown = korvelctl({"settings", "set", "Sample rate", "48000 Hz"});
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_THAT(unknown.err, HasSubstr("has no entry \"48000 Hz\""));
    // Settings that have their own editor command cannot be cycled. The error points the user to
    // that command.
    const auto editor = korvelctl({"settings", "cycle", "Loop recording"});
    EXPECT_NE(editor.exitCode, 0);
    EXPECT_THAT(editor.err, HasSubstr("korvelctl settings loop"));
    // An unknown setting name is reported at the start of the error text.
    const auto noItem = korvelctl({"settings", "cycle", "Volume"});
    EXPECT_NE(noItem.exitCode, 0);
    EXPECT_THAT(noItem.err, StartsWith("There is no setting \"Volume\""));
}

// Each editor command writes to the recorder as soon as it runs. It prints the row and then the
// current messages, which can be a warning in place of "No errors".
TEST_F(SettingsCommands, EditorsWriteAtOnceAndShowTheMessages) {
    EXPECT_EQ(ok({"settings", "source", "--stereo", "--left", "none", "--right", "line"}),
              "Signal source(s)\tStereo. Left: No source; Rigth: Line input\nNo errors\n");
    // The stereo setup from the previous command is still in place. The VOX warning appears where
    // "No errors" would be, and the command still exits with 0.
    EXPECT_EQ(
        ok({"settings", "vox", "--threshold", "5000", "--delay", "20"}),
        "VOX recording\tOn, delay: 20 sec.\n"
        "VOX recording: VOX recording works only on the left channel. Recording with these settings will not "
        "occur.\n");
    EXPECT_EQ(ok({"settings", "vox", "--off"}), "VOX recording\tOff\nNo errors\n");
    // Gain values are printed with one decimal, so 44 shows as 44.0.
    EXPECT_EQ(ok({"settings", "gain", "--manual", "--left", "-6.5", "--right", "44"}),
              "Gain control\tManual (left channel: -6.5 dB, right channel: 44.0 dB)\nNo errors\n");
    // A 12-hour loop is accepted and written. Validation then reports that it exceeds what the
    // current parameters allow.
    EXPECT_EQ(
        ok({"settings", "loop", "--length", "12:00"}),
        "Loop recording\tOn (12 hours, 0 minutes)\n"
        "Loop recording: Under the current recording parameters ring duration can not exceed 9:19:14\n");
    EXPECT_EQ(ok({"settings", "loop", "--off"}), "Loop recording\tOff\nNo errors\n");
    // Mono sends only the left half; the right one stays in the editor's value.
    recorder->clearRequests();
    EXPECT_EQ(ok({"settings", "source", "--mono", "--left", "external"}),
              "Signal source(s)\tMono. External microphone\nNo errors\n");
    // The check looks for a write to 0x43 carrying the single byte 0x01 among all requests sent by
    // the mono command.
    bool sentLeftOnly = false;
    for (const auto& r : recorder->requests())
        sentLeftOnly |= r.opcode == 0x43 && r.payload == std::vector<uint8_t>{0x01};
    EXPECT_TRUE(sentLeftOnly);

    // Each argument is out of range or unknown: a 60-second delay, 44.5 dB of gain, a 24:00 loop,
    // and a "radio" source. Each must fail with a non-empty error.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"settings", "vox", "--delay", "60"},
                                                {"settings", "gain", "--left", "44.5"},
                                                {"settings", "loop", "--length", "24:00"},
                                                {"settings", "source", "--left", "radio"}}) {
        const auto refused = korvelctl(bad);
        EXPECT_NE(refused.exitCode, 0) << bad[1] << " " << bad[2];
        EXPECT_FALSE(refused.err.empty());
    }
}

// Oversized or malformed numbers and dates must be refused with a specific message rather than
// reduced modulo a type's range, and nothing may be written.
TEST_F(SettingsCommands, NumbersAndDatesOutOfShapeAreRefusedNotWrapped) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A valid once-timer command without a duration. The lambda appends each case's duration
    // arguments to a copy of it.
    const std::vector<std::string> once = {"timer", "1", "set", "--once", "--start", "2030-01-04 09:00"};
    auto timer = [&once](std::vector<std::string> more) {
        std::vector<std::string> args = once;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Case cases[] = {
        // 2^32 + 1 hours once became one hour.
        {timer({"--duration", "4294967297:00"}), "The duration's hours can be at most 23"},
        {timer({"--duration", "1:4294967356"}), "The duration's minutes can be at most 59"},
        {timer({"--duration", "-1:00"}), "A duration is written HH:MM"},
        {timer({"--duration", " 1:00"}), "A duration is written HH:MM"},
        {timer({"--duration", "1:00:00"}), "A duration is written HH:MM"},
        {{"timer", "1", "set", "--periodic", "--start", "2030-01-04 09:00", "--duration", "1:00", "--period",
          "4294967303:00:00"},
         "The period's days can be at most 7"},
        // The day and the hour run together.
        {{"timer", "1", "set", "--once", "--start", "2027-01-0409:00", "--duration", "1:00"},
         "A date and time is written \"YYYY-MM-DD HH:MM[:SS]\", not \"2027-01-0409:00\""},
        {{"timer", "1", "set", "--once", "--start", "2027-01-04  09:00", "--duration", "1:00"},
         "A date and time is written"},
        {{"timer", "1", "set", "--once", "--start", "+2027-01-04 09:00", "--duration", "1:00"},
         "A date and time is written"},
        {{"time", "set", "2027-01-04 09:00:00x"}, "A date and time is written"},
        {{"time", "set", "27-01-04 09:00"}, "A date and time is written"},
        {{"settings", "loop", "--length", "4294967297:00"}, "The loop length is H:MM, at most 23:59"},
        {{"settings", "loop", "--length", "1:-5"}, "The loop length is H:MM, at most 23:59"},
    };
    // For each case, requests are cleared first, so the check sees only what this run sent.
    for (const Case& c : cases) {
        recorder->clearRequests();
        const auto refused = korvelctl(c.args);
        EXPECT_NE(refused.exitCode, 0) << refused.out;
        EXPECT_THAT(refused.err, HasSubstr(c.error));
        // No timer write, no loop write and no 0x07 may appear. 0x07 is the opcode the protocol
        // tests use to set the recorder's clock.
        for (const auto& r : recorder->requests())
            EXPECT_TRUE(r.opcode != op::TIMER_WRITE && r.opcode != op::LOOP_WRITE && r.opcode != 0x07)
                << "written";
    }
    // Single digits still read as they did.
    EXPECT_THAT(ok({"timer", "1", "set", "--once", "--start", "2030-1-4 9:05", "--duration", "01:5"}),
                HasSubstr(" for 1 h 05 m\n"));
}

// An empty --days list must clear days already stored on a weekly timer, not keep them or fail.
TEST_F(SettingsCommands, EmptyDaysMakeAWeeklyTimerWithoutDays) {
    // Timer 4 is first made weekly on two days, so the second command has days to clear.
    ok({"timer", "4", "set", "--weekly", "--start", "2030-01-01 08:00", "--duration", "2:00", "--days",
        "mon,wed"});
    recorder->clearRequests();
    const std::string out = ok(
        {"timer", "4", "set", "--weekly", "--start", "2030-01-01 08:00", "--duration", "2:00", "--days", ""});
    EXPECT_THAT(out, HasSubstr(" for 2 h 00 m\n"));
    EXPECT_THAT(out, Not(HasSubstr("repeat on")));
    bool written = false;
    for (const auto& r : recorder->requests()) {
        // Byte 0 of a timer record is the slot index counted from zero, so timer 4 on the command
        // line is slot 3. Byte 1 holds the flags and byte 2 the week days, which must now be 0.
        if (r.opcode == op::TIMER_WRITE && r.payload.size() == TIMER_RECORD_SIZE && r.payload[0] == 3) {
            written = true;
            EXPECT_EQ(r.payload[1], TIMER_ON | TIMER_WEEKLY);
            EXPECT_EQ(r.payload[2], 0);
        }
    }
    // Guards against the loop above passing because no matching write happened at all.
    EXPECT_TRUE(written);
}

namespace {

// A recorder whose firmware has no weekly timers.
class OlderRecorder : public test::KorvelctlFixture {
protected:
    // The firmware string is set between the base SetUp and startRecorder, so the recorder starts
    // with it. With this firmware, capabilities() lacks CAP_WEEKLY_TIMERS, as the test asserts.
    void SetUp() override {
        KorvelctlFixture::SetUp();
        options.firmware = "V1.09.01";
        startRecorder();
    }
};

} // namespace

// A weekly timer read from an older recorder keeps its days when edited. New days, or making a
// timer weekly that was not weekly before, are refused.
TEST_F(OlderRecorder, ATimerReadAsWeeklyStaysWeeklyButNoTimerBecomesWeekly) {
    {
        // The timer as an earlier program left it: weekly on Monday and Wednesday.
        auto device = openDevice();
        ASSERT_EQ(device->capabilities() & CAP_WEEKLY_TIMERS, 0u);
        // The record goes straight through the device, bypassing korvelctl's capability check. The
        // device closes at the end of the block, before korvelctl opens the line.
        TimerValues weekly;
        weekly.flags = TIMER_ON | TIMER_WEEKLY;
        weekly.weekDays = 0x0A;
        weekly.start = localDateTime(2030, 1, 1, 8, 0, 0);
        weekly.duration = 3600;
        const TimerRecord record = encodeTimerRecord(2, weekly);
        device->Command(op::TIMER_WRITE, record.data(), record.size());
    }
    // Timer 3 (slot 2) is set as weekly with no --days. The days already read from the recorder
    // are kept, so the output still repeats on mon and wed.
    const auto kept =
        korvelctl({"timer", "3", "set", "--weekly", "--start", "2030-02-01 09:00", "--duration", "1:30"});
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_THAT(kept.out, HasSubstr(" for 1 h 30 m, repeat on mon, wed\n"));

    // Both commands are refused with the same message: one picks new days for the weekly timer,
    // and the other turns timer 1, which was not weekly, into a weekly one.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"timer", "3", "set", "--weekly", "--start", "2030-02-01 09:00",
                                   "--duration", "1:30", "--days", "fri"},
          {"timer", "1", "set", "--weekly", "--start", "2030-02-01 09:00", "--duration", "1:30"}}) {
        const auto result = korvelctl(refused);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.err, "This recorder has no weekly timers\n");
    }
}

// Timers, profiles and the clock in one session. Later steps depend on the state left by earlier
// ones.
TEST_F(SettingsCommands, TimersProfilesAndTheClock) {
    const std::string set =
        ok({"timer", "2", "set", "--once", "--start", "2030-03-01 10:00", "--duration", "1:30"});
    EXPECT_THAT(set, StartsWith("Timer 2\t"));
    EXPECT_THAT(set, HasSubstr(" for 1 h 30 m\n"));
    // Showing one timer prints only its row, which is the first line of the set command's output.
    EXPECT_EQ(ok({"timer", "2"}), set.substr(0, set.find('\n') + 1));
    EXPECT_EQ(ok({"timer", "2", "off"}), "Timer 2\tOff\nNo errors\n");
    // Switching the timer back on restores exactly the row and messages printed when it was set.
    EXPECT_EQ(ok({"timer", "2", "on"}), set);
    // A start in the past is still written. The command succeeds and adds a validation message.
    const auto past =
        ok({"timer", "3", "set", "--once", "--start", "2001-01-01 00:00", "--duration", "0:10"});
    EXPECT_THAT(past, HasSubstr("Timer 3: Start time has already passed\n"));
    const auto weekly = ok({"timer", "4", "set", "--weekly", "--start", "2030-01-01 08:00", "--duration",
                            "2:00", "--days", "mon,wed", "--priority"});
    EXPECT_THAT(weekly, HasSubstr("for 2 h 00 m, repeat on mon, wed\n"));
    // The listing has five timers, so timer 6 does not exist.
    EXPECT_NE(korvelctl({"timer", "6"}).exitCode, 0);
    EXPECT_NE(korvelctl({"timer", "1", "set", "--once", "--start", "2030-02-30 10:00", "--duration", "1:00"})
                  .exitCode,
              0);

    EXPECT_EQ(ok({"profile", "save", "2"}), "Settings saved to Profile 2\n");
    // Sample rate is changed after the save, so the load has something to undo. Profiles can be
    // named either "Profile 2" or "2".
    ok({"settings", "set", "Sample rate", "8000 Hz"});
    EXPECT_EQ(row(ok({"profile", "load", "Profile 2"}), "Sample rate"), "16000 Hz");
    ok({"settings", "set", "Sample rate", "8000 Hz"});
    // Slot 0 restores the factory settings, timers included, so the timer 2 set above is Off
    // again.
    const std::string defaults = ok({"profile", "load", "0"});
    EXPECT_EQ(row(defaults, "Sample rate"), "16000 Hz");
    EXPECT_EQ(row(defaults, "Timer 2"), "Off");
    // The defaults slot can be loaded but not saved to.
    EXPECT_NE(korvelctl({"profile", "save", "Default settings"}).exitCode, 0);

    // The tool prints the device time as MM/DD/YY.
    EXPECT_EQ(ok({"time", "set", "2025-06-01 12:00:00"}), "Device time: 06/01/25 12:00:00\n");
    // Sleeping a little over a second means the clock must have moved past :00 while staying
    // within the same ten seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const std::string now = ok({"time"});
    EXPECT_THAT(now, StartsWith("Device time: 06/01/25 12:00:0"));
    EXPECT_NE(now, "Device time: 06/01/25 12:00:00\n");
    EXPECT_NE(korvelctl({"time", "set", "1999-12-31 23:59:59"}).exitCode, 0);
    // The failure is only expected to mention the time service.
    const auto service = korvelctl({"time", "sync-service"});
    EXPECT_NE(service.exitCode, 0);
    EXPECT_THAT(service.err, HasSubstr("time service"));
}

// Whether a timer start is past or future is decided against the recorder's clock, in the set
// command, in validate, and after a profile load.
TEST_F(SettingsCommands, TimersAreJudgedByTheRecordersClockNotThePcs) {
    // The PC's clock is years before 2028; the recorder's is after it.
    ok({"time", "set", "2030-01-01 12:00:00"});
    const std::string passed = "Timer 1: Start time has already passed\n";
    EXPECT_THAT(ok({"timer", "1", "set", "--once", "--start", "2028-01-01 10:00", "--duration", "1:00"}),
                HasSubstr(passed));
    EXPECT_THAT(ok({"settings", "validate"}), HasSubstr(passed));
    // A period of "1:00:00" is one day, since the first field is days. Starts fall on 12-30, 12-31
    // and 01-01 at 10:00, all before noon on 01-01 by the recorder's clock, so the nearest is
    // 01/02/30 at 10:00.
    const std::string periodic = ok({"timer", "2", "set", "--periodic", "--start", "2029-12-30 10:00",
                                     "--duration", "0:15", "--period", "1:00:00"});
    EXPECT_THAT(periodic, HasSubstr(", nearest start 01/02/30 at 10:00:00\n"));

    // Loading the profile runs validation again, and the past timer is still reported.
    ok({"profile", "save", "3"});
    EXPECT_THAT(ok({"profile", "load", "3"}), HasSubstr(passed));
}
