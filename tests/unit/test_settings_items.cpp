// The setting items: menus, double-click steps, value texts, the registry, and the bytes they send.
#include "test_settings_fixture.h"

#include "settings/MenuTables.h"
#include "settings/PopupMenuState.h"
#include "settings/SettingChange.h"

#include <functional>

using namespace korvel;
using korvel::test::SentRequest;
using korvel::test::SettingsFixture;

namespace {

using Names = std::vector<std::string>;

// The entries of the item's prepared popup that carry a mark, as "text" + "*" (checked), "-" (greyed)
// or "x" (removed).
Names marks(const SettingItem& item) {
    Names out;
    // The popup is built from the item's current values, so each call shows the effect of whatever
    // setters ran just before it.
    const PopupMenuState popup = PopupMenuState::forItem(item);
    for (const auto& e : popup.entries()) {
        // One entry can add more than one mark, always in the order checked, greyed, removed;
        // "format at 32000 Hz" below expects PCM-24 both checked and greyed.
        if (e.checked)
            out.push_back(e.text + "*");
        if (e.greyed)
            out.push_back(e.text + "-");
        if (e.removed)
            out.push_back(e.text + "x");
    }
    return out;
}

} // namespace

// Each test starts from the values SetUp sets: mono with 0x22 sources, 16000 Hz PCM-16, VOX
// threshold 0, automatic gain at 0 and 0, button mode 1.
class Items : public SettingsFixture {};

TEST_F(Items, RegistryRunsBackwardsFromTheDisplayOrder) {
    Names display, registry;
    for (const SettingsRow& row : settings.displayRows())
        display.push_back(row.item->itemName());
    for (SettingItem* item : settings.registryOrder())
        registry.push_back(item->itemName());
    const Names expectedDisplay = {"Signal source(s)",
                                   "Sample rate",
                                   "Recording format",
                                   "VOX recording",
                                   "Gain control",
                                   "Loop recording",
                                   "Real-time monitoring",
                                   "Watermarks",
                                   "Timer 1",
                                   "Timer 2",
                                   "Timer 3",
                                   "Timer 4",
                                   "Timer 5",
                                   "Multi-function button",
                                   "LEDs status"};
    EXPECT_EQ(display, expectedDisplay);
    EXPECT_EQ(registry, Names(expectedDisplay.rbegin(), expectedDisplay.rend()));

    std::vector<int> groups;
    for (const SettingsRow& row : settings.displayRows())
        groups.push_back(row.group);
    // The fifteen rows fall into three groups: the first eight settings are group 0, the five
    // timers group 1, and the button and LEDs group 2.
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));

    std::vector<int> menus;
    for (const SettingsRow& row : settings.displayRows())
        menus.push_back(row.item->menuIndex());
    // Menu indexes match the row position for the first eight rows; all five timers share menu 11,
    // and the last two rows take 10 and 9.
    EXPECT_EQ(menus, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 11, 11, 11, 11, 11, 10, 9}));
    for (const SettingsRow& row : settings.displayRows()) {
        // Exactly sources, VOX, gain, loop and the rows on menu 11 (the five timers) must report
        // an editor; every other row must report none.
        const bool editor = row.item == &settings.sources() || row.item == &settings.vox() ||
                            row.item == &settings.gain() || row.item == &settings.loop() ||
                            row.item->menuIndex() == 11;
        EXPECT_EQ(row.item->hasEditor(), editor) << row.item->itemName();
    }
}

TEST_F(Items, MenusCheckGreyAndRemove) {
    // This firmware does not offer adaptive gain, which the two gain cases below rely on to see
    // Adaptive removed.
    openLink("V2.00.00"); // no adaptive gain
    struct Case {
        const char* what;
        std::function<void()> set;
        SettingItem& item;
        Names marks;
    };
    // The cases run in order against the same settings, so each one inherits earlier changes:
    // "rate with PCM-24" keeps the 16000 Hz set just before it, and "format at 22050 Hz" keeps
    // that PCM-24.
    const Case cases[] = {
        {"mono",
         [&] {
             settings.sources().setValues({1, 0x22});
         },
         settings.sources(),
         {"Mono*"}},
        {"stereo",
         [&] {
             settings.sources().setValues({2, 0x22});
         },
         settings.sources(),
         {"Stereo*"}},
        {"three channels",
         [&] {
             // A count of 3 matches neither Mono nor Stereo, so no entry is checked.
             settings.sources().setValues({3, 0x22});
         },
         settings.sources(),
         {}},
        {"rate with A-Law",
         [&] {
             settings.rate().setRate(44100);
             settings.format().setFormat(FORMAT_ALAW);
         },
         settings.rate(),
         {"44100 Hz*"}},
        {"rate with PCM-16",
         [&] {
             settings.rate().setRate(16000);
             // With PCM-16, 44100 Hz is greyed; with PCM-24 in the next case, 32000 Hz is greyed
             // as well, and at 12345 Hz the greying stays while nothing is checked.
             settings.format().setFormat(FORMAT_PCM16);
         },
         settings.rate(),
         {"16000 Hz*", "44100 Hz-"}},
        {"rate with PCM-24",
         [&] { settings.format().setFormat(FORMAT_PCM24); },
         settings.rate(),
         {"16000 Hz*", "32000 Hz-", "44100 Hz-"}},
        {"rate outside the set",
         [&] { settings.rate().setRate(12345); },
         settings.rate(),
         {"32000 Hz-", "44100 Hz-"}},
        {"format at 22050 Hz", [&] { settings.rate().setRate(22050); }, settings.format(), {"PCM-24*"}},
        {"format at 32000 Hz",
         [&] { settings.rate().setRate(32000); },
         settings.format(),
         {"PCM-24*", "PCM-24-"}},
        {"format at 44100 Hz",
         [&] {
             settings.rate().setRate(44100);
             // Format 7 matches no entry, so nothing is checked; at 44100 Hz both PCM formats are
             // greyed.
             settings.format().setFormat(7);
         },
         settings.format(),
         {"PCM-16-", "PCM-24-"}},
        {"VOX off",
         [&] {
             // For the two-state items (VOX, loop, monitoring, LEDs, timers) the entry for the
             // current state is greyed instead of checked; a VOX threshold of 1 in the next case
             // greys nothing.
             settings.vox().setValues({0, 30});
         },
         settings.vox(),
         {"Off-"}},
        {"VOX on",
         [&] {
             settings.vox().setValues({1, 30});
         },
         settings.vox(),
         {}},
        {"gain adaptive without the capability",
         [&] {
             // Without the capability, the Adaptive entry is removed even while gain is adaptive,
             // and no other entry is checked.
             settings.gain().setValues({0, 0, GAIN_ADAPTIVE});
         },
         settings.gain(),
         {"Adaptivex"}},
        {"gain manual",
         [&] {
             // A mode value of 9 is still shown as Manual, while Adaptive stays removed.
             settings.gain().setValues({0, 0, 9});
         },
         settings.gain(),
         {"Adaptivex", "Manual*"}},
        {"loop off", [] {}, settings.loop(), {"Off-"}},
        {"monitoring off", [] {}, settings.monitoring(), {"Off-"}},
        {"LEDs on", [&] { settings.leds().setOn(true); }, settings.leds(), {"On-"}},
        {"button erase", [&] { settings.button().setMode(2); }, settings.button(), {"Erase*"}},
        {"button mode 5", [&] { settings.button().setMode(5); }, settings.button(), {}},
        {"timer off", [] {}, settings.timer(3), {"Off-"}},
        {"timer on", [&] { settings.timer(3).setValues({TIMER_ON}); }, settings.timer(3), {"On-"}},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(marks(c.item), c.marks) << c.what;
    }

    // Reopening with V2.03.00 grants adaptive gain, so the same adaptive value now checks the
    // entry instead of removing it.
    openLink("V2.03.00"); // adaptive gain
    settings.gain().setValues({0, 0, GAIN_ADAPTIVE});
    EXPECT_EQ(marks(settings.gain()), Names{"Adaptive*"});
}

TEST_F(Items, CommandsChangeOnlyTheirValue) {
    SourceSetting& sources = settings.sources();
    sources.setValues({1, 0x21});
    for (auto [id, channels, code] : {std::tuple{CMD_STEREO, 2, 0x21},
                                      {CMD_INTERNAL_MICROPHONE, 2, 0x22},
                                      {CMD_EXTERNAL_MICROPHONE, 2, 0x11},
                                      {CMD_LINE_INPUT, 2, 0x44},
                                      {CMD_NO_SOURCE, 2, 0x00},
                                      {CMD_MONO, 1, 0x00},
                                      {CMD_RATE_8000, 1, 0x00}}) {
        sources.applyCommand(id);
        EXPECT_EQ(sources.values(),
                  (SourceValues{static_cast<uint16_t>(channels), static_cast<uint8_t>(code)}))
            << id;
    }

    // The rate starts at SetUp's 16000; the last pair shows a format command leaving the 44100
    // from the step before it.
    for (auto [id, rate] : {std::pair{CMD_RATE_8000, 8000u},
                            {CMD_RATE_11025, 11025u},
                            {CMD_RATE_16000, 16000u},
                            {CMD_RATE_22050, 22050u},
                            {CMD_RATE_32000, 32000u},
                            {CMD_RATE_44100, 44100u},
                            {CMD_FORMAT_ALAW, 44100u}}) {
        settings.rate().applyCommand(id);
        EXPECT_EQ(settings.rate().rate(), rate) << id;
    }
    // The format codes the commands set: A-Law 0, Mu-Law 1, PCM-16 2, PCM-24 3.
    for (auto [id, format] : {std::pair{CMD_FORMAT_PCM24, 3},
                              {CMD_FORMAT_ALAW, 0},
                              {CMD_FORMAT_PCM16, 2},
                              {CMD_FORMAT_MULAW, 1}}) {
        settings.format().applyCommand(id);
        EXPECT_EQ(settings.format().format(), format) << id;
    }

    settings.vox().setValues({500, 33});
    // Turning VOX off zeroes only the threshold; the delay of 33 is kept for when it is turned on
    // again.
    settings.vox().applyCommand(CMD_VOX_OFF);
    EXPECT_EQ(settings.vox().values(), (VoxValues{0, 33}));

    settings.gain().setValues({-13, 20, GAIN_MANUAL});
    // The mode commands change only the mode; both levels, -13 and 20, survive each switch.
    settings.gain().applyCommand(CMD_GAIN_ADAPTIVE);
    EXPECT_EQ(settings.gain().values(), (GainValues{-13, 20, GAIN_ADAPTIVE}));
    settings.gain().applyCommand(CMD_GAIN_MANUAL);
    EXPECT_EQ(settings.gain().values(), (GainValues{-13, 20, GAIN_MANUAL}));

    settings.loop().setLength(5400);
    settings.loop().applyCommand(CMD_LOOP_OFF);
    EXPECT_EQ(settings.loop().length(), 0u);

    settings.watermarks().applyCommand(CMD_WATERMARKS_ON);
    // A command that belongs to another popup is ignored, so watermarks stay on.
    settings.watermarks().applyCommand(CMD_LEDS_OFF); // another popup's command
    EXPECT_TRUE(settings.watermarks().on());

    const TimerValues timer{TIMER_PERIODIC | TIMER_PRIORITY | 0x30, 0x05, 1000, 60, 120};
    settings.timer(0).setValues(timer);
    // Timer on only ORs TIMER_ON into the flags, and timer off clears it again, giving back
    // exactly the values that were set.
    settings.timer(0).applyCommand(CMD_TIMER_ON);
    EXPECT_EQ(settings.timer(0).values().flags, timer.flags | TIMER_ON);
    settings.timer(0).applyCommand(CMD_TIMER_OFF);
    EXPECT_EQ(settings.timer(0).values(), timer);
}

TEST_F(Items, DoubleClickSteps) {
    struct RateCase {
        uint32_t rate;
        uint16_t format;
        uint32_t next;
    };
    // Each step goes to the next rate the current format allows and otherwise wraps to 8000:
    // PCM-24 stops at 22050, PCM-16 at 32000, Mu-Law reaches 44100, and an unlisted rate such as
    // 12345 goes to 8000.
    for (const RateCase c : {RateCase{8000, 3, 11025},
                             {11025, 3, 16000},
                             {16000, 3, 22050},
                             {22050, 2, 32000},
                             {22050, 3, 8000},
                             {32000, 1, 44100},
                             {32000, 2, 8000},
                             {44100, 0, 8000},
                             {12345, 0, 8000}}) {
        settings.rate().setRate(c.rate);
        settings.format().setFormat(c.format);
        settings.rate().cycleValue();
        EXPECT_EQ(settings.rate().rate(), c.next) << c.rate << " with format " << c.format;
    }
    struct FormatCase {
        uint16_t format;
        uint32_t rate;
        uint16_t next;
    };
    // Formats step the same way against the rate: Mu-Law at 44100 skips both PCM formats and wraps
    // to A-Law 0, PCM-16 at 32000 skips PCM-24, and an unknown 7 goes to 0.
    for (const FormatCase c : {FormatCase{0, 44100, 1},
                               {1, 32000, 2},
                               {1, 44100, 0},
                               {2, 22050, 3},
                               {2, 32000, 0},
                               {3, 8000, 0},
                               {7, 8000, 0}}) {
        settings.format().setFormat(c.format);
        settings.rate().setRate(c.rate);
        settings.format().cycleValue();
        EXPECT_EQ(settings.format().format(), c.next) << c.format << " at " << c.rate;
    }
    // Modes 0, 1 and 2 cycle; an unknown mode 5 restarts at 0.
    for (auto [mode, next] : {std::pair{0, 1}, {1, 2}, {2, 0}, {5, 0}}) {
        settings.button().setMode(static_cast<uint8_t>(mode));
        settings.button().cycleValue();
        EXPECT_EQ(settings.button().mode(), next) << mode;
    }
    settings.leds().setOn(false);
    settings.leds().cycleValue();
    EXPECT_TRUE(settings.leds().on());

    // Items with an editor do not step.
    settings.loop().setLength(60);
    settings.sources().setValues({1, 0x22});
    // Loop and sources have editors, so a double-click leaves their values unchanged.
    settings.loop().cycleValue();
    settings.sources().cycleValue();
    EXPECT_EQ(settings.loop().length(), 60u);
    EXPECT_EQ(settings.sources().values(), (SourceValues{1, 0x22}));
}

TEST_F(Items, ValueTexts) {
    struct Case {
        std::function<void()> set;
        const SettingItem& item;
        const char* text;
    };
    const Case cases[] = {
        {[&] {
             settings.sources().setValues({1, 0x21});
         },
         settings.sources(), "Mono. External microphone"},
        {[&] {
             settings.sources().setValues({2, 0x41});
         },
         settings.sources(), "Stereo. Left: External microphone; Rigth: Line input"},
        {[&] {
             settings.sources().setValues({3, 0x22});
         },
         settings.sources(),
         "Invalid channels number. Left: Internal microphone; Rigth: Internal microphone"},
        {[&] { settings.rate().setRate(44100); }, settings.rate(), "44100 Hz"},
        {[&] { settings.rate().setRate(0); }, settings.rate(), "0 Hz"},
        {[&] { settings.format().setFormat(FORMAT_MULAW); }, settings.format(), "Mu-Law"},
        {[&] { settings.format().setFormat(4); }, settings.format(), "Unknown format"},
        {[&] {
             settings.vox().setValues({0, 30});
         },
         settings.vox(), "Off"},
        {[&] {
             settings.vox().setValues({4000, 30});
         },
         settings.vox(), "On, delay: 30 sec."},
        {[&] {
             // Levels count half decibels: -13 shows as -6.5 dB and 88 as 44.0 dB.
             settings.gain().setValues({-13, 88, GAIN_MANUAL});
         },
         settings.gain(), "Manual (left channel: -6.5 dB, right channel: 44.0 dB)"},
        {[&] {
             // An unnamed mode 7 is shown as Manual, with the levels still printed.
             settings.gain().setValues({0, 0, 7});
         },
         settings.gain(), "Manual (left channel: 0.0 dB, right channel: 0.0 dB)"},
        {[&] {
             settings.gain().setValues({0, 0, GAIN_AUTOMATIC});
         },
         settings.gain(), "Automatic"},
        {[&] {
             settings.gain().setValues({0, 0, GAIN_ADAPTIVE});
         },
         settings.gain(), "Adaptive"},
        {[&] { settings.loop().setLength(0); }, settings.loop(), "Off"},
        {[&] { settings.loop().setLength(23 * 3600 + 59 * 60 + 59); }, settings.loop(),
         "On (23 hours, 59 minutes)"},
        {[&] { settings.monitoring().setOn(true); }, settings.monitoring(), "On"},
        {[&] { settings.button().setMode(0); }, settings.button(), "Disabled"},
        {[&] { settings.button().setMode(5); }, settings.button(), "Unknown state"},
    };
    for (const Case& c : cases) {
        c.set();
        // Each setter runs just before its text is read, so the cases do not depend on one
        // another's order.
        EXPECT_EQ(c.item.formatValue(), c.text);
    }
}

TEST_F(Items, WritesCarryTheDescribedPayloads) {
    openLink();
    // One empty reply per request, in the order the requests go out; sources and VOX each send
    // two, so ten items make these twelve requests.
    for (uint8_t op : {0x13, 0x43, 0x0F, 0x11, 0x47, 0x49, 0x45, 0x15, 0x53, 0x5D, 0x55, 0x4F})
        port->queueReplyHeader(op, 0);
    settings.sources().setValues({1, 0x21});
    settings.rate().setRate(22050);
    settings.vox().setValues({5000, 45});
    settings.gain().setValues({-40, 88, GAIN_MANUAL});
    settings.loop().setLength(5400);
    settings.monitoring().setOn(true);
    settings.watermarks().setOn(true);
    settings.button().setMode(5);
    for (SettingItem* item : std::initializer_list<SettingItem*>{
             &settings.sources(), &settings.rate(), &settings.format(), &settings.vox(), &settings.gain(),
             &settings.loop(), &settings.monitoring(), &settings.watermarks(), &settings.leds(),
             &settings.button()})
        item->writeToDevice();
    // Multi-byte values go little-endian: 22050 is 0x5622, the threshold 5000 is 0x1388, the
    // loop's 5400 seconds 0x1518, and the left gain of -40 goes out as the byte 0xD8.
    EXPECT_EQ(sent(), (std::vector<SentRequest>{
                          {0x13, {1, 0}},
                          {0x43, {0x01}}, // mono: the right half stays home
                          {0x0F, {0x22, 0x56, 0, 0}},
                          {0x11, {2, 0}},
                          {0x47, {0x88, 0x13}},
                          {0x49, {45, 0, 0, 0}},
                          {0x45, {0xD8, 88, 0}},
                          {0x15, {0x18, 0x15, 0, 0}},
                          {0x53, {1}},
                          {0x5D, {1}},
                          {0x55, {0}},
                          {0x4F, {5}},
                      }));
    // Only the sent byte loses the right half; the stored source code stays 0x21.
    EXPECT_EQ(settings.sources().values().sourceCode, 0x21);
}

TEST_F(Items, ReadsKeepWhatTheRecorderSent) {
    openLink();
    // Replies are consumed in the order the reads run: sources read channels then code, then
    // button, monitoring and gain.
    queueReply(0x12, {3, 0});
    queueReply(0x42, {0x41});
    queueReply(0x4E, {5});
    // A monitoring byte of 0x7F is read as on.
    queueReply(0x52, {0x7F});
    // 0xF3 is -13 as a signed byte, 0x10 is 16, and a mode byte of 2 is read as adaptive.
    queueReply(0x44, {0xF3, 0x10, 2});
    settings.sources().readFromDevice();
    settings.button().readFromDevice();
    settings.monitoring().readFromDevice();
    settings.gain().readFromDevice();
    EXPECT_EQ(settings.sources().values(), (SourceValues{3, 0x41}));
    EXPECT_EQ(settings.button().mode(), 5);
    EXPECT_TRUE(settings.monitoring().on());
    EXPECT_EQ(settings.gain().values(), (GainValues{-13, 16, GAIN_ADAPTIVE}));

    // Three channels go back as three.
    port->written.clear();
    port->queueReplyHeader(0x13, 0);
    port->queueReplyHeader(0x43, 0);
    settings.sources().writeToDevice();
    // With three channels the code is not reduced, so 0x41 goes back as it was read.
    EXPECT_EQ(sent(), (std::vector<SentRequest>{{0x13, {3, 0}}, {0x43, {0x41}}}));
}

TEST_F(Items, WatermarksNeedTheCapability) {
    // A link whose identity was never accepted has no capabilities at all.
    device.attachPort(std::make_unique<test::FakeSerialPort>(port));
    settings.watermarks().setOn(true);
    settings.watermarks().readFromDevice();
    // Without the capability a read turns watermarks off, and neither the write nor the command
    // that follow sends anything.
    EXPECT_FALSE(settings.watermarks().on());
    settings.watermarks().setOn(true);
    settings.watermarks().writeToDevice();
    changeByCommand(settings.watermarks(), CMD_WATERMARKS_OFF);
    EXPECT_TRUE(port->written.empty());

    openLink();
    queueReply(0x5E, {1});
    settings.watermarks().readFromDevice();
    EXPECT_TRUE(settings.watermarks().on());
    // With the capability the read is sent as 0x5E with an empty payload.
    EXPECT_EQ(sent(), (std::vector<SentRequest>{{0x5E, {}}}));
}

TEST_F(Items, ATwoCommandItemStopsAtTheFirstFailure) {
    openLink();
    settings.vox().setValues({100, 20});
    // The threshold read succeeds, the delay read is answered with the wrong length.
    queueReply(0x46, {0x10, 0x27});
    queueReply(0x48, {1, 2});
    EXPECT_THROW(settings.vox().readFromDevice(), Device::DeviceIOError);
    EXPECT_EQ(settings.vox().values(), (VoxValues{10000, 20}));

    port->written.clear();
    port->incoming.clear();
    // A write command must be answered without data; this reply makes the first request fail, so
    // the second one is never sent.
    queueReply(0x13, {0}); // a command answered with data
    EXPECT_THROW(settings.sources().writeToDevice(), Device::DeviceIOError);
    EXPECT_EQ(sent(), (std::vector<SentRequest>{{0x13, {1, 0}}})); // no 0x43 after it
}

TEST_F(Items, EditorsStoreOnlyWhatOkReturns) {
    struct Host : EditorHost {
        int result = DIALOG_OK;
        std::string title;
        int editSources(SourceValues& v) override {
            // Each edit method overwrites the values it is given before returning the result, so
            // any change that remains after a cancel would come from storing those values.
            v = {2, 0x14};
            return result;
        }
        int editVox(VoxValues& v) override {
            v = {700, 15};
            return result;
        }
        int editGain(GainValues& v) override {
            v = {1, 2, GAIN_MANUAL};
            return result;
        }
        int editLoop(LoopValues& v) override {
            v = {60};
            return result;
        }
        int editTimer(const std::string& t, TimerValues& v) override {
            title = t;
            v = {TIMER_PERIODIC, 0x02, 5000, 60, 600};
            return result;
        }
    } host;
    const TimerValues before{TIMER_ON | TIMER_WEEKLY, 0x7F, 1000, 30, 0};
    settings.timer(2).setValues(before);

    host.result = DIALOG_CANCEL;
    // On cancel, every row reports no change, whether or not it has an editor.
    for (const SettingsRow& row : settings.displayRows())
        EXPECT_FALSE(changeByEditor(*row.item, host)) << row.item->itemName(); // nothing is written
    EXPECT_EQ(settings.sources().values(), (SourceValues{1, 0x22}));
    EXPECT_EQ(settings.timer(2).values(), before);

    host.result = TIMER_DIALOG_OFF;
    // TIMER_DIALOG_OFF throws away the host's values and only clears TIMER_ON in the stored flags.
    EXPECT_EQ(settings.timer(2).runEditor(host), TIMER_DIALOG_OFF);
    EXPECT_EQ(settings.timer(2).values(), (TimerValues{TIMER_WEEKLY, 0x7F, 1000, 30, 0}));
    // The title counts timers from 1, so index 2 is "Timer 3".
    EXPECT_EQ(host.title, "Timer 3");

    host.result = DIALOG_OK;
    EXPECT_EQ(settings.timer(2).runEditor(host), DIALOG_OK);
    // OK stores the host's values and adds TIMER_ON to their flags.
    EXPECT_EQ(settings.timer(2).values(), (TimerValues{TIMER_ON | TIMER_PERIODIC, 0x02, 5000, 60, 600}));
    settings.sources().runEditor(host);
    settings.vox().runEditor(host);
    settings.gain().runEditor(host);
    settings.loop().runEditor(host);
    EXPECT_EQ(settings.sources().values(), (SourceValues{2, 0x14}));
    EXPECT_EQ(settings.vox().values(), (VoxValues{700, 15}));
    EXPECT_EQ(settings.gain().values(), (GainValues{1, 2, GAIN_MANUAL}));
    EXPECT_EQ(settings.loop().length(), 60u);
    // Items without an editor cancel at once.
    EXPECT_EQ(settings.rate().runEditor(host), DIALOG_CANCEL);
}
