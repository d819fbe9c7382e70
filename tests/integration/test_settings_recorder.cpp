// The settings against the virtual recorder: read order, failures half-way, profiles and timers.
#include "RecorderFixture.h"

#include "../unit/test_clock_zone.h"
#include "app/Errors.h"
#include "device/DeviceClock.h"
#include "settings/LevelMeter.h"
#include "settings/MenuTables.h"
#include "settings/Profiles.h"
#include "settings/RecorderSettings.h"
#include "settings/SettingChange.h"
#include "settings/TimerEditor.h"

#include <set>
#include <thread>

using namespace korvel;
using korvel::test::RecorderFixture;
using korvel::test::TimeZoneScope;

namespace {

// One request as the virtual recorder received it. The defaulted == lets whole request sequences
// be compared.
struct Seen {
    uint8_t opcode;
    std::vector<uint8_t> payload;
    bool operator==(const Seen&) const = default;
};

// Prints the opcode in hex and the payload bytes in decimal, so a failing sequence comparison is
// readable.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << "0x" << std::hex << int(s.opcode) << std::dec << "[";
    for (uint8_t b : s.payload)
        out << ' ' << int(b);
    return out << " ]";
}

// The exact requests readAllSettings sends, in order. The five timers are read with 0x08 from slot
// 4 down to slot 0. The 0x48 read is the thirteenth entry.
const std::vector<Seen> READ_ALL = {
    {0x54, {}},  {0x4E, {}}, {0x08, {4}}, {0x08, {3}}, {0x08, {2}}, {0x08, {1}},
    {0x08, {0}}, {0x5E, {}}, {0x52, {}},  {0x14, {}},  {0x44, {}},  {0x46, {}},
    {0x48, {}},  {0x10, {}}, {0x0E, {}},  {0x12, {}},  {0x42, {}},
};

class SettingsOnRecorder : public RecorderFixture {
protected:
    // RecorderSettings is built on *device, so it must never outlive device. connect() resets
    // settings before device for this reason.
    std::unique_ptr<Device> device;
    std::unique_ptr<RecorderSettings> settings;

    void SetUp() override {
        RecorderFixture::SetUp();
        startRecorder();
        connect();
    }
    void connect() {
        settings.reset();
        device.reset();
        // The virtual recorder clears the exclusive-use mark of a closed line on its own thread; a
        // reopen straight after a close may find the line still marked for a moment.
        for (int attempt = 0; !device; ++attempt) {
            try {
                device = openDevice();
            } catch (const std::runtime_error&) {
                if (attempt == 20)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        // Requests made while opening are cleared, so seen() shows only what a test itself caused.
        settings = std::make_unique<RecorderSettings>(*device);
        recorder->clearRequests();
    }
    std::vector<Seen> seen() const {
        std::vector<Seen> out;
        for (const auto& r : recorder->requests())
            out.push_back({r.opcode, r.payload});
        return out;
    }
    // Runs one validation pass and keeps just the message texts.
    std::vector<std::string> messages() {
        MessageList list;
        settings->ValidationPass(list);
        std::vector<std::string> texts;
        for (const auto& m : list.messages())
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace

// With the factory settings, readAllSettings sends exactly READ_ALL and fills each item with the
// recorder's defaults.
TEST_F(SettingsOnRecorder, ReadsEveryItemInRegistryOrder) {
    settings->readAllSettings();
    EXPECT_EQ(seen(), READ_ALL);
    EXPECT_EQ(settings->sources().values(), (SourceValues{1, 0x22}));
    EXPECT_EQ(settings->rate().rate(), 16000u);
    EXPECT_EQ(settings->format().format(), FORMAT_PCM16);
    EXPECT_EQ(settings->gain().values().mode, GAIN_AUTOMATIC);
    EXPECT_EQ(settings->vox().values(), (VoxValues{0, 10}));
    EXPECT_TRUE(settings->leds().on());
    EXPECT_EQ(settings->button().mode(), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"No errors"});
}

TEST_F(SettingsOnRecorder, AFailureHalfWayKeepsWhatWasNotRead) {
    // Writes threshold 1234 and delay 30 to the recorder. The local values are then changed
    // without writing, so whatever is read back shows the recorder's value and whatever is not
    // read keeps these local markers.
    settings->vox().setValues({1234, 30});
    settings->vox().writeToDevice();
    settings->vox().setValues({0, 99});
    settings->rate().setRate(1);
    settings->sources().setValues({7, 0x77});
    recorder->clearRequests();

    // The single 0x48 reply arrives without its reply bit, so that read throws DeviceIOError.
    recorder->addFault(sim::Fault::parse("nobit:0x48:once"));
    EXPECT_THROW(settings->readAllSettings(), Device::DeviceIOError);
    // The threshold was read, the delay and every item after the VOX item kept their values.
    EXPECT_EQ(settings->vox().values(), (VoxValues{1234, 99}));
    EXPECT_EQ(settings->rate().rate(), 1u);
    EXPECT_EQ(settings->sources().values(), (SourceValues{7, 0x77}));
    // The first 13 requests of READ_ALL, up to and including the failed 0x48, were sent; nothing
    // after it was.
    EXPECT_EQ(seen(), std::vector<Seen>(READ_ALL.begin(), READ_ALL.begin() + 13));

    // A failing first command of a two-command write: the second is never sent.
    recorder->clearRequests();
    // The sources write is two commands, 0x13 and then 0x43. The one-shot fault makes the first of
    // them fail.
    recorder->addFault(sim::Fault::parse("nobit:0x13:once"));
    settings->sources().setValues({2, 0x11});
    EXPECT_THROW(settings->sources().writeToDevice(), Device::DeviceIOError);
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x13, {2, 0}}}));
    recorder->clearRequests();
    // The fault was used up, so the same write now sends both commands.
    settings->sources().writeToDevice();
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x13, {2, 0}}, {0x43, {0x11}}}));
}

// Saving a profile sends a single command. Loading sends one command and then reads everything
// back. Slot 0 holds the defaults, and invalid slots are refused locally.
TEST_F(SettingsOnRecorder, ProfilesSaveLoadAndRestoreTheDefaults) {
    settings->readAllSettings();
    changeByCommand(settings->rate(), CMD_RATE_22050);
    recorder->clearRequests();
    saveProfile(*device, 2);
    EXPECT_EQ(seen(), (std::vector<Seen>{{0x40, {2}}}));

    changeByCommand(settings->rate(), CMD_RATE_8000);
    changeByCommand(settings->leds(), CMD_LEDS_OFF);
    recorder->clearRequests();
    // Loading sends 0x41 with the slot number, then re-reads every item in READ_ALL order, so the
    // local values match the restored profile.
    loadProfile(*settings, 2);
    std::vector<Seen> expected = {{0x41, {2}}};
    expected.insert(expected.end(), READ_ALL.begin(), READ_ALL.end());
    EXPECT_EQ(seen(), expected);
    EXPECT_EQ(settings->rate().rate(), 22050u);
    EXPECT_TRUE(settings->leds().on());

    loadProfile(*settings, 0);
    EXPECT_EQ(settings->rate().rate(), 16000u);

    recorder->clearRequests();
    // Both calls throw before any request is sent. The check of seen() afterwards confirms the
    // line stayed quiet.
    EXPECT_THROW(saveProfile(*device, 0), Exception);
    EXPECT_THROW(loadProfile(*settings, 4), Exception);
    EXPECT_TRUE(seen().empty());
    // "Default settings" maps to slot 0 only for loading. A plain number also names a slot, and
    // "Profile 4" names none.
    EXPECT_EQ(findProfileSlot("Default settings", ProfileMode::Load), 0);
    EXPECT_EQ(findProfileSlot("Default settings", ProfileMode::Save), std::nullopt);
    EXPECT_EQ(findProfileSlot("3", ProfileMode::Save), 3);
    EXPECT_EQ(findProfileSlot("Profile 4", ProfileMode::Load), std::nullopt);
}

TEST_F(SettingsOnRecorder, ATimerReadsBackIdenticallyAfterReconnecting) {
    // Both zones observe daylight saving time. The timer must round-trip between local time and
    // the recorder's time in each of them.
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        TimeZoneScope tz(zone);
        SCOPED_TRACE(zone);
        settings->readAllSettings();
        TimerEditor editor = TimerEditor::open(settings->timer(1).values(), device->capabilities());
        editor.type = TimerType::Weekly;
        // A July date falls in daylight saving time in both zones, so a conversion that ignored
        // the offset would shift the start by an hour.
        editor.showTime(localDateTime(2027, 7, 4, 9, 30, 15)); // in daylight saving time
        editor.durationHours = 2;
        editor.durationMinutes = 5;
        editor.weekDays = 0x41;
        editor.ignoreRecordSwitch = true;
        // Answers the editor callbacks: every dialog but the timer one is cancelled, and the timer
        // dialog returns the prepared values with OK.
        struct Host : EditorHost {
            TimerValues result;
            int editSources(SourceValues&) override { return DIALOG_CANCEL; }
            int editVox(VoxValues&) override { return DIALOG_CANCEL; }
            int editGain(GainValues&) override { return DIALOG_CANCEL; }
            int editLoop(LoopValues&) override { return DIALOG_CANCEL; }
            int editTimer(const std::string&, TimerValues& values) override {
                values = result;
                return DIALOG_OK;
            }
        } host;
        host.result = editor.ok();
        ASSERT_TRUE(changeByEditor(settings->timer(1), host));
        const TimerValues written = settings->timer(1).values();
        const std::string text = settings->timer(1).formatValue();

        // A new device and a new RecorderSettings, so the compared values come from the recorder
        // only.
        connect();
        settings->readAllSettings();
        EXPECT_EQ(settings->timer(1).values(), written);
        EXPECT_EQ(settings->timer(1).formatValue(), text);
        // With ignoreRecordSwitch set, the written flags carry TIMER_PRIORITY along with TIMER_ON
        // and TIMER_WEEKLY.
        EXPECT_EQ(written.flags, TIMER_ON | TIMER_PRIORITY | TIMER_WEEKLY);
    }
}

TEST_F(SettingsOnRecorder, TheClockRunsOnFromTheTimeSet) {
    TimeZoneScope tz("Europe/Berlin");
    const int64_t set = localDateTime(2025, 6, 1, 12, 0, 0);
    device->SetTime(set);
    // The recorder's clock holds exactly the converted value at the moment it is set.
    EXPECT_EQ(recorder->clock() - pcTimeToRecorder(set), 0u);
    // After 1.1 s the clock must have advanced, by 1 to 3 seconds to allow for scheduling delays.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const int64_t read = device->GetTime();
    EXPECT_GE(read, set + 1);
    EXPECT_LE(read, set + 3);
    EXPECT_EQ(device->Now(), read);
}

// Ten readings must all stay within INPUT_LEVEL_MAX. At least two must differ, which shows the
// simulated signal changes.
TEST_F(SettingsOnRecorder, LevelQueriesGiveAMovingSignalWithinTheScale) {
    std::set<int> seenLevels;
    for (int i = 0; i < 10; ++i) {
        const uint16_t level = readInputLevel(*device);
        const InputLevels both = readInputLevels(*device);
        EXPECT_LE(level, INPUT_LEVEL_MAX);
        EXPECT_LE(both.left, INPUT_LEVEL_MAX);
        EXPECT_LE(both.right, INPUT_LEVEL_MAX);
        seenLevels.insert(level);
    }
    EXPECT_GT(seenLevels.size(), 1u);
}
