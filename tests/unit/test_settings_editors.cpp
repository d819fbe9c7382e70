// The editors' opening and OK values, the gain editor's immediate commands and the level meter.
#include "test_settings_fixture.h"

#include "settings/Editors.h"
#include "settings/LevelMeter.h"

#include <cmath>

using namespace korvel;
using korvel::test::SentRequest;
using korvel::test::SettingsFixture;

TEST(SourceEditorValues, OpenAndOk) {
    struct Case {
        SourceValues opening;
        bool mono;
        SourceChoice left, right;
    };
    const Case cases[] = {
        {{1, 0x22}, true, SourceChoice::Internal, SourceChoice::Internal},
        {{2, 0x41}, false, SourceChoice::External, SourceChoice::Line},
        {{3, 0x07}, false, SourceChoice::External, SourceChoice::None}, // three channels open as stereo
        {{2, 0x68}, false, SourceChoice::None, SourceChoice::Internal}, // bit 8 alone shows no source
    };
    for (const Case& c : cases) {
        const SourceEditor editor = SourceEditor::open(c.opening);
        EXPECT_EQ(editor.mono, c.mono);
        EXPECT_EQ(editor.left, c.left);
        EXPECT_EQ(editor.right, c.right);
        EXPECT_EQ(editor.rightChannelEnabled(), !c.mono);
    }
    EXPECT_EQ(SourceEditor::open({3, 0x22}).result(), (SourceValues{2, 0x22}));
    // Mono with a line input on the right keeps the right half in the value.
    EXPECT_EQ((SourceEditor{true, SourceChoice::External, SourceChoice::Line}.result()),
              (SourceValues{1, 0x41}));
}

TEST(VoxEditorValues, OnAndOff) {
    const VoxEditor zero = VoxEditor::open({0, 30});
    EXPECT_EQ(zero.on(), (VoxValues{0, 30})); // "On" with the slider at 0 leaves VOX off
    const VoxEditor loud = VoxEditor::open({40000, 3});
    EXPECT_EQ(loud.threshold, VOX_THRESHOLD_MAX);
    EXPECT_EQ(loud.delay, VOX_DELAY_MIN);
    EXPECT_EQ(loud.off(), (VoxValues{0, 10}));
    EXPECT_EQ((VoxEditor{5000, 59}.on()), (VoxValues{5000, 59}));
}

TEST(LoopEditorValues, HoursAndMinutes) {
    const LoopEditor editor = LoopEditor::open({5 * 3600 + 7 * 60 + 30});
    EXPECT_EQ(editor.hours, 5);
    EXPECT_EQ(editor.minutes, 7);
    EXPECT_EQ(editor.ok(), (LoopValues{5 * 3600 + 7 * 60}));
    EXPECT_EQ(editor.off(), (LoopValues{0}));
    EXPECT_EQ((LoopEditor{0, 0}.ok()), (LoopValues{0}));
    EXPECT_EQ(LoopEditor::open({100 * 3600}).hours, LOOP_HOURS_MAX);
}

TEST(GainLevels, LabelsAndDecibels) {
    EXPECT_EQ(gainLevelLabel(-13), "Record level (-6.5 dB):");
    EXPECT_EQ(gainLevelLabel(88), "Record level (44.0 dB):");
    EXPECT_EQ(gainLevelFromDb(-6.5), -13);
    EXPECT_EQ(gainLevelFromDb(-20), -40);
    EXPECT_EQ(gainLevelFromDb(44), 88);
    EXPECT_EQ(gainLevelFromDb(44.5), std::nullopt);
    EXPECT_EQ(gainLevelFromDb(1.25), std::nullopt);
    EXPECT_EQ(gainLevelFromDb(std::nan("")), std::nullopt);
}

class GainEditorTest : public SettingsFixture {
protected:
    void expectSent(std::vector<SentRequest> expected) {
        EXPECT_EQ(sent(), expected);
        port->written.clear();
    }
};

TEST_F(GainEditorTest, SendsEveryChangeAndRestoresOnCancel) {
    openLink("V2.00.00");
    for (int i = 0; i < 8; ++i)
        port->queueReplyHeader(0x45, 0);
    GainEditor editor(device, {10, 10, GAIN_AUTOMATIC});
    EXPECT_FALSE(editor.adaptiveOffered());
    EXPECT_FALSE(editor.manualControlsEnabled());

    editor.modeChosen(GAIN_MANUAL);
    expectSent({{0x45, {10, 10, 0}}});
    EXPECT_TRUE(editor.manualControlsEnabled());

    // Linked sliders: the right one moved, so the left one follows.
    editor.slidersMoved(10, -13, true);
    EXPECT_EQ(editor.current(), (GainValues{-13, -13, GAIN_MANUAL}));
    expectSent({{0x45, {0xF3, 0xF3, 0}}});
    // The left one moved: the right one follows, even if it moved as well.
    editor.slidersMoved(20, 0, true);
    EXPECT_EQ(editor.current(), (GainValues{20, 20, GAIN_MANUAL}));
    port->written.clear();
    // Not linked, and positions beyond the slider's range stay within it.
    editor.slidersMoved(-100, 100, false);
    EXPECT_EQ(editor.current(), (GainValues{-40, 88, GAIN_MANUAL}));
    port->written.clear();

    EXPECT_EQ(editor.ok(), (GainValues{-40, 88, GAIN_MANUAL}));
    editor.cancel();
    expectSent({{0x45, {10, 10, GAIN_AUTOMATIC}}});

    // Cancelled without a change: nothing is sent.
    GainEditor untouched(device, {0, 0, GAIN_MANUAL});
    untouched.cancel();
    expectSent({});
}

TEST_F(GainEditorTest, LinkFailuresOfTheImmediateCommandsAreIgnored) {
    openLink("V2.03.00");
    port->failWrites = true;
    GainEditor editor(device, {0, 0, GAIN_MANUAL});
    EXPECT_TRUE(editor.adaptiveOffered());
    EXPECT_NO_THROW(editor.modeChosen(GAIN_ADAPTIVE));
    EXPECT_NO_THROW(editor.cancel());
    EXPECT_EQ(editor.ok().mode, GAIN_ADAPTIVE);
}

TEST(LevelMeterTicks, FallFasterAndHoldTheLampForFiveTicks) {
    LevelMeter meter;
    EXPECT_EQ(meter.update(32767, GAIN_ALERT_LEVEL), 32767);
    EXPECT_TRUE(meter.alertLit());
    struct Tick {
        int displayed;
        bool lit;
    };
    const Tick ticks[] = {{31767, true}, {29767, true},  {26767, true}, {22767, true},
                          {17767, true}, {11767, false}, {4767, false}, {0, false}};
    for (const Tick& t : ticks) {
        EXPECT_EQ(meter.update(0, GAIN_ALERT_LEVEL), t.displayed);
        EXPECT_EQ(meter.alertLit(), t.lit) << t.displayed;
    }
    // A rise shows at once and lights the lamp again; the fall starts over at 1000.
    EXPECT_EQ(meter.update(30000, GAIN_ALERT_LEVEL), 30000);
    EXPECT_TRUE(meter.alertLit());
    EXPECT_EQ(meter.update(100, GAIN_ALERT_LEVEL), 29000);

    LevelMeter vox;
    EXPECT_EQ(vox.update(100, 0), 100); // a threshold of 0: always at or above it
    EXPECT_TRUE(vox.alertLit());
}

class LevelQueries : public SettingsFixture {};

TEST_F(LevelQueries, ReadTheInputLevels) {
    openLink();
    queueReply(0x4A, {0x34, 0x12});
    queueReply(0x50, {0xFF, 0x7F, 0xFF, 0xFF});
    EXPECT_EQ(readInputLevel(device), 0x1234);
    const InputLevels levels = readInputLevels(device);
    EXPECT_EQ(levels.left, 32767);
    EXPECT_EQ(levels.right, 32767); // beyond the scale: the meter's top
}
