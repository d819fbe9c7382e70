// The setting editors, the timer and profile dialogs and "Device time setup" on the offscreen
// platform, each over a Device linked to a virtual recorder on a real pty: what they show, what
// they hand back, what the recorder receives while they are open, and how they end when the link
// goes.
#include "GuiTestSupport.h"
#include "device/DeviceTimeDlg.h"
#include "settings/DialogEditorHost.h"
#include "settings/GainDialog.h"
#include "settings/LevelMeterView.h"
#include "settings/LoopDialog.h"
#include "settings/RecorderSettings.h"
#include "settings/SelectProfileDialog.h"
#include "settings/SettingOpcodes.h"
#include "settings/SourceDialog.h"
#include "settings/TimerDialog.h"
#include "settings/VoxDialog.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// A virtual recorder and a Device linked to it.
struct LinkedRecorder {
    RecorderSetup setup;
    std::unique_ptr<Device> device;

    // The firmware string is set before start() so the recorder reports it; tests pass older
    // strings to see how the dialogs react when a capability is missing.
    explicit LinkedRecorder(const std::string& firmware = "V2.05.01") {
        setup.options.firmware = firmware;
        setup.start();
        device = std::make_unique<Device>(setup.config());
        // Open() must succeed before any dialog is built, since every dialog reads from and writes
        // to this Device.
        if (!device->Open())
            throw std::runtime_error("the virtual recorder was not found");
        // Clears what Open() asked for, so received() reports only requests made by the dialog
        // under test.
        setup.recorder->clearRequests();
    }
    // Returns the payloads of every request with this opcode in the order they arrived, for
    // example each GAIN_WRITE the gain dialog sent; it returns an empty list if none came.
    Payloads received(uint8_t opcode) const {
        Payloads payloads;
        for (const auto& request : setup.recorder->requests())
            if (request.opcode == opcode)
                payloads.push_back(request.payload);
        return payloads;
    }
};

// Runs the dialog modally; the link closes shortly after it opened. Returns how it ended (a dialog
// that stays open past the guard ends with 99, so a broken watch fails instead of hanging).
int execUntilTheLinkCloses(QDialog& dialog, Device& device) {
    // The timers are parented to the dialog, so neither fires once the dialog is gone; at 150 ms
    // the link closes while exec() is still running.
    QTimer::singleShot(150, &dialog, [&device] { device.Close(); });
    // The guard at 3000 ms only matters if closing the link did not end the dialog; the result 99
    // then differs from Rejected and the test fails.
    QTimer::singleShot(3000, &dialog, [&dialog] { dialog.done(99); });
    return dialog.exec();
}

} // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    void gainChangesGoToTheRecorderAtOnceAndCancelRestores() {
        LinkedRecorder r;
        // Opens in automatic mode at 0/0, so both sliders and the "change both" box start
        // disabled.
        GainDialog dialog(*r.device, {0, 0, GAIN_AUTOMATIC});
        dialog.show();
        auto* left = dialog.findChild<QSlider*>("leftSlider");
        auto* right = dialog.findChild<QSlider*>("rightSlider");
        auto* both = dialog.findChild<QCheckBox*>("changeBoth");
        QVERIFY(!left->isEnabled() && !right->isEnabled() && !both->isEnabled());
        QCOMPARE(dialog.findChild<QLabel*>("leftLevelLabel")->text(), QString("Record level (0.0 dB):"));

        // Switching to manual writes the current values at once with mode byte 0, before any
        // slider moves.
        dialog.findChild<QRadioButton*>("manual")->click();
        QCOMPARE(r.received(op::GAIN_WRITE), Payloads({{0, 0, 0}}));
        QVERIFY(left->isEnabled() && right->isEnabled() && both->isEnabled());

        both->setChecked(true);
        // With "change both" checked, moving the right slider drags the left one along, and each
        // move sends a write.
        right->setValue(-13);
        QCOMPARE(left->value(), -13);
        // The label shows half the slider value: -13 reads as -6.5 dB.
        QCOMPARE(dialog.findChild<QLabel*>("leftLevelLabel")->text(), QString("Record level (-6.5 dB):"));
        QCOMPARE(dialog.findChild<QLabel*>("rightLevelLabel")->text(), QString("Record level (-6.5 dB):"));
        // -13 goes out as the byte 0xF3, its two's complement form, once per channel, with mode
        // byte 0 for manual.
        QCOMPARE(r.received(op::GAIN_WRITE).back(), std::vector<uint8_t>({0xF3, 0xF3, 0}));
        // result() reflects the values on screen while the dialog is still open, not only after
        // OK.
        QCOMPARE(dialog.result(), (GainValues{-13, -13, GAIN_MANUAL}));

        // Esc cancels: the opening values go back before the dialog closes.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // The third write restores the opening values 0/0 with mode byte 1 for the automatic mode
        // the dialog opened in.
        QCOMPARE(r.received(op::GAIN_WRITE), Payloads({{0, 0, 0}, {0xF3, 0xF3, 0}, {0, 0, 1}}));
    }

    void gainCancelledUnchangedSendsNothing() {
        LinkedRecorder r;
        // Opens in manual mode, so the sliders show the given values; since nothing moved,
        // reject() has nothing to restore.
        GainDialog dialog(*r.device, {4, -2, GAIN_MANUAL});
        dialog.show();
        QCOMPARE(dialog.findChild<QSlider*>("leftSlider")->value(), 4);
        QCOMPARE(dialog.findChild<QSlider*>("rightSlider")->value(), -2);
        dialog.reject();
        QVERIFY(r.received(op::GAIN_WRITE).empty());
    }

    void adaptiveGainIsOfferedOnlyWithTheCapability_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("offered");
        // Firmware 2.02 lacks adaptive gain and 2.03 has it, so these two rows test the boundary
        // from both sides.
        QTest::newRow("2.02") << "V2.02.00" << false;
        QTest::newRow("2.03") << "V2.03.00" << true;
    }
    void adaptiveGainIsOfferedOnlyWithTheCapability() {
        QFETCH(QString, firmware);
        QFETCH(bool, offered);
        LinkedRecorder r(firmware.toStdString());
        GainDialog dialog(*r.device, {0, 0, GAIN_MANUAL});
        dialog.show();
        auto* adaptive = dialog.findChild<QRadioButton*>("adaptive");
        // Without the capability the button is hidden and disabled, which keeps it out of keyboard
        // focus as well.
        QCOMPARE(adaptive->isVisible(), offered);
        QCOMPARE(adaptive->isEnabled(), offered);
    }

    void theGainMeterFallsFasterAndItsLampGoesOutOnTheFifthTickBelow() {
        LinkedRecorder r;
        GainDialog dialog(*r.device, {0, 0, GAIN_AUTOMATIC});
        LevelMeterView* meter = dialog.leftMeter();
        QCOMPARE(meter->accessibleName(), QString("Left channel"));
        // The left input is at full scale and the right one is low, so only the left alert lamp
        // should light.
        r.setup.recorder->setInputLevels(std::pair{uint16_t(32767), uint16_t(100)});
        // tick() runs one level query and meter update directly, so the test does not depend on
        // timer timing.
        dialog.tick();
        QCOMPARE(meter->level(), 32767);
        QVERIFY(meter->alertLit());
        // A lit left lamp is drawn in red.
        QCOMPARE(meter->lampColour(), QColor(0xe0, 0x20, 0x20));
        QCOMPARE(dialog.rightMeter()->level(), 100);
        QVERIFY(!dialog.rightMeter()->alertLit());

        // The ticks are driven here, one query each, so none is missed.
        r.setup.recorder->setInputLevels(std::pair{uint16_t(0), uint16_t(0)});
        // With input at 0, each tick lowers the level by 1000 more than the last: 32767 → 31767
        // (−1000), 29767 (−2000), … 4767 (−7000), then it clamps at 0. The lamp stays lit for the
        // first five falling ticks and goes out on the sixth.
        const struct {
            int level;
            bool lit;
        } ticks[] = {{31767, true}, {29767, true},  {26767, true}, {22767, true},
                     {17767, true}, {11767, false}, {4767, false}, {0, false}};
        for (const auto& expected : ticks) {
            dialog.tick();
            QCOMPARE(meter->level(), expected.level);
            QCOMPARE(meter->alertLit(), expected.lit);
        }
        // An unlit lamp is drawn in grey.
        QCOMPARE(meter->lampColour(), QColor(0x9a, 0xa0, 0xa6));

        // Screen readers read the meter's name and value.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(meter);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        QCOMPARE(accessible->text(QAccessible::Name), QString("Left channel"));
        QCOMPARE(accessible->text(QAccessible::Value), QString("0"));
        // The value interface reports a maximum of 32767, the same full-scale value the meter
        // reached above.
        QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), 32767);
    }

    void theVoxMeterComparesWithTheSliderAndOnKeepsItsThreshold() {
        LinkedRecorder r;
        // Opens with threshold 0 and delay 25 s; the delay spin box holds that second value.
        VoxDialog dialog(*r.device, {0, 25});
        auto* threshold = dialog.findChild<QSlider*>("threshold");
        QCOMPARE(threshold->value(), 0);
        QCOMPARE(dialog.findChild<QSpinBox*>("delay")->value(), 25);
        r.setup.recorder->setInputLevels(std::pair{uint16_t(5000), uint16_t(0)});
        threshold->setValue(4000);
        // Level 5000 is above the 4000 threshold, so the lamp lights green and the accessible
        // value shows the raw level.
        dialog.tick();
        QVERIFY(dialog.meter()->alertLit());
        QCOMPARE(dialog.meter()->lampColour(), QColor(0x20, 0xc0, 0x40));
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog.meter())->text(QAccessible::Value),
                 QString("5000"));
        // Above the level now: the lamp holds four more ticks.
        threshold->setValue(6000);
        // After the threshold is raised above the level, ticks 1–4 keep the lamp lit and tick 5
        // turns it off.
        for (int tick = 1; tick <= 5; ++tick) {
            dialog.tick();
            QCOMPARE(dialog.meter()->alertLit(), tick < 5);
        }
        // Six level queries: one for the tick at threshold 4000 and five for the loop, one per
        // tick().
        QVERIFY(r.received(op::INPUT_LEVEL).size() == 6);

        dialog.findChild<QPushButton*>("ok")->click();
        // OK returns the slider value as the threshold together with the unchanged delay.
        QCOMPARE(dialog.result(), (VoxValues{6000, 25}));
    }

    void voxOnWithTheSliderAtZeroAndOffKeepTheDelay() {
        LinkedRecorder r;
        {
            VoxDialog dialog(*r.device, {0, 12});
            // With the threshold at 0 the accept button is labelled "On".
            QCOMPARE(dialog.findChild<QPushButton*>("ok")->text(), QString("On"));
            dialog.findChild<QPushButton*>("ok")->click();
            // Accepting with the slider at 0 hands back threshold 0 and keeps the delay.
            QCOMPARE(dialog.result(), (VoxValues{0, 12}));
        }
        VoxDialog dialog(*r.device, {3000, 40});
        // "Off" also accepts the dialog; the base QDialog::result() is Accepted while the typed
        // result() holds the values.
        dialog.findChild<QPushButton*>("off")->click();
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
        // Off forces the threshold to 0 but keeps the delay of 40.
        QCOMPARE(dialog.result(), (VoxValues{0, 40}));
    }

    void sourceDialogOpensOddCountsAsStereoAndKeepsTheRightHalf() {
        LinkedRecorder r;
        {
            // A channel count of 3 is odd and not 1, so it opens as stereo; result() normalises
            // the count to 2 and keeps the second value 0x21 as given.
            SourceDialog dialog(*r.device, {3, 0x21});
            QVERIFY(!dialog.findChild<QCheckBox*>("mono")->isChecked());
            QVERIFY(dialog.findChild<QRadioButton*>("leftExternal")->isChecked());
            QVERIFY(dialog.findChild<QRadioButton*>("rightInternal")->isChecked());
            QCOMPARE(dialog.result(), (SourceValues{2, 0x21}));
        }
        SourceDialog dialog(*r.device, {2, 0x42});
        auto* mono = dialog.findChild<QCheckBox*>("mono");
        // Mono disables the right channel's choices and sets the count to 1, while the second
        // value stays unchanged.
        mono->click();
        QVERIFY(!dialog.findChild<QRadioButton*>("rightLine")->isEnabled());
        QCOMPARE(dialog.result(), (SourceValues{1, 0x42}));
        // Switching back to stereo enables the right side again.
        mono->click();
        QVERIFY(dialog.findChild<QRadioButton*>("rightLine")->isEnabled());
    }

    void loopDialogOkAndOff() {
        LinkedRecorder r;
        // 3·3600 + 20·60 = 12000 seconds splits into 3 hours and 20 minutes.
        LoopDialog dialog(*r.device, {3 * 3600 + 20 * 60});
        QCOMPARE(dialog.findChild<QSpinBox*>("hours")->value(), 3);
        QCOMPARE(dialog.findChild<QSpinBox*>("minutes")->value(), 20);
        dialog.findChild<QSpinBox*>("minutes")->setValue(45);
        dialog.accept();
        // 3 hours and 45 minutes is 12300 seconds.
        QCOMPARE(dialog.result().length, 3u * 3600 + 45 * 60);
        LoopDialog off(*r.device, {3600});
        // "Off" accepts the dialog and hands back length 0 no matter what was shown.
        off.findChild<QPushButton*>("off")->click();
        QCOMPARE(off.QDialog::result(), int(QDialog::Accepted));
        QCOMPARE(off.result().length, 0u);
    }

    void theTimerEditorsOkTakesEverythingAndOffOnlySwitchesOff() {
        LinkedRecorder r;
        RecorderSettings settings(*r.device);
        TimerSetting& timer = settings.timer(1);
        // Timer index 1 gets its title "Timer 2" in the dialog; periodic mode enables the
        // repetition box and disables the weekday box.
        timer.setValues({TIMER_ON | TIMER_PERIODIC, 0x3E, localDateTime(2027, 1, 4, 8, 0, 0), 3600, 86400});
        // The editors are hosted with no parent widget; runEditor() runs the modal TimerDialog
        // through them.
        DialogEditorHost editors(*r.device, nullptr);
        {
            // whenModal runs this lambda on the TimerDialog once it is shown modally, while
            // runEditor() is blocked in it.
            const auto fill = whenModal<TimerDialog>([](TimerDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QString("Timer 2"));
                QVERIFY(dialog->findChild<QRadioButton*>("periodic")->isChecked());
                QVERIFY(dialog->findChild<QWidget*>("repetition")->isEnabled());
                QVERIFY(!dialog->findChild<QWidget*>("weekDays")->isEnabled());
                // Switching to "once" disables the repetition box, but the period value stays as
                // it was.
                dialog->findChild<QRadioButton*>("once")->click();
                QVERIFY(!dialog->findChild<QWidget*>("repetition")->isEnabled());
                dialog->findChild<QCheckBox*>("ignoreRecordSwitch")->setChecked(true);
                dialog->findChild<QDateEdit*>("startDate")->setDate(QDate(2027, 3, 1));
                dialog->findChild<QTimeEdit*>("startTime")->setTime(QTime(10, 30, 0));
                // 1 hour 30 minutes becomes a duration of 5400 seconds.
                dialog->findChild<QSpinBox*>("durationHours")->setValue(1);
                dialog->findChild<QSpinBox*>("durationMinutes")->setValue(30);
                dialog->accept();
            });
            QCOMPARE(timer.runEditor(editors), DIALOG_OK);
        }
        const TimerValues ok = timer.values();
        // OK takes the "once" choice (no periodic flag) and the ignore-record-switch box, which
        // maps to TIMER_PRIORITY.
        QCOMPARE(ok.flags, uint8_t(TIMER_ON | TIMER_PRIORITY));
        QCOMPARE(ok.start, localDateTime(2027, 3, 1, 10, 30, 0));
        QCOMPARE(ok.duration, 5400u);
        // The period and weekdays from before are kept even though "once" no longer uses them.
        QCOMPARE(ok.period, 86400u);
        QCOMPARE(ok.weekDays, uint8_t(0x3E));

        const auto off = whenModal<TimerDialog>([](TimerDialog* dialog) {
            dialog->findChild<QSpinBox*>("durationHours")->setValue(5);
            // The 5-hour duration typed before Off is dropped: Off only clears TIMER_ON and keeps
            // every other stored value.
            dialog->findChild<QPushButton*>("off")->click();
        });
        QCOMPARE(timer.runEditor(editors), TIMER_DIALOG_OFF);
        TimerValues expected = ok;
        expected.flags &= static_cast<uint8_t>(~TIMER_ON);
        QCOMPARE(timer.values(), expected);
    }

    void aWeeklyTimerKeepsItsDaysWhereWeeklyTimersAreHidden() {
        // This firmware has no weekly timers, so the weekly choice and the day boxes are hidden.
        LinkedRecorder r("V1.90.00"); // no weekly timers
        TimerDialog dialog(*r.device, "Timer 1",
                           {TIMER_ON | TIMER_WEEKLY, 0x23, localDateTime(2027, 1, 4, 8, 0, 0), 60, 0});
        dialog.show();
        QVERIFY(!dialog.findChild<QRadioButton*>("weekly")->isVisible());
        QVERIFY(!dialog.findChild<QWidget*>("weekDays")->isVisible());
        // Although hidden, the weekly choice stays checked and the day boxes keep their state, so
        // the stored days survive.
        QVERIFY(dialog.findChild<QRadioButton*>("weekly")->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>("sunday")->isChecked());
        QCOMPARE(dialog.findChild<QCheckBox*>("wednesday")->text(), QString("Wendesday"));
        const TimerValues result = dialog.result();
        // The hidden weekly mode is still returned, with the weekday mask unchanged.
        QCOMPARE(result.flags, uint8_t(TIMER_WEEKLY));
        QCOMPARE(result.weekDays, uint8_t(0x23));
    }

    void theTimerEditorShowsTheRecordersCurrentTime() {
        LinkedRecorder r;
        // The Device reports a time three days behind the PC, so the button must use the
        // recorder's clock, not the PC's.
        r.device->setClockOffset(-86400 * 3);
        TimerDialog dialog(*r.device, "Timer 1", {});
        dialog.findChild<QPushButton*>("deviceCurrentTime")->click();
        // The two-second tolerance allows for the time that passes between the click and the
        // check.
        QVERIFY(std::abs(dialog.editor().chosenStart() - r.device->Now()) <= 2);
    }

    void deviceTimeSetupRunsFromTheChosenTimeOrFromThePc() {
        LinkedRecorder r;
        // A clock offset of 3600 makes the dialog open at the PC time minus one hour, as the check
        // below shows.
        r.device->setClockOffset(3600);
        DeviceTimeDlg dialog(*r.device);
        QCOMPARE(dialog.windowTitle(), QString("Device time setup"));
        QVERIFY(std::abs(dialog.chosenTime() - (pcNow() - 3600)) <= 2);
        dialog.findChild<QDateEdit*>("date")->setDate(QDate(2030, 6, 1));
        dialog.findChild<QTimeEdit*>("time")->setTime(QTime(12, 0, 0));
        // Waiting a little over a second and then ticking shows that the chosen time keeps running
        // on from the value typed in.
        QTest::qWait(1100);
        dialog.tick();
        const int64_t chosen = localDateTime(2030, 6, 1, 12, 0, 0);
        // After about 1.1 s the chosen time is 1 to 3 seconds past 12:00:00 on 1 June 2030.
        QVERIFY(dialog.chosenTime() >= chosen + 1 && dialog.chosenTime() <= chosen + 3);
        dialog.findChild<QPushButton*>("synchronize")->click();
        // "Synchronize" replaces the chosen time with the PC's current time.
        QVERIFY(std::abs(dialog.chosenTime() - pcNow()) <= 1);
        QCOMPARE(r.device->clockOffset(), int64_t(3600)); // the link's offset changes only on OK
    }

    void profileDialogsOfferTheirSlots() {
        LinkedRecorder r;
        // Save mode lists only the three profiles; Load mode adds "Default settings" at index 0.
        SelectProfileDialog save(*r.device, ProfileMode::Save);
        SelectProfileDialog load(*r.device, ProfileMode::Load);
        auto texts = [](SelectProfileDialog& dialog) {
            QStringList list;
            auto* box = dialog.findChild<QComboBox*>("profile");
            for (int i = 0; i < box->count(); ++i)
                list << box->itemText(i);
            return list;
        };
        QCOMPARE(texts(save), QStringList({"Profile 1", "Profile 2", "Profile 3"}));
        QCOMPARE(texts(load), QStringList({"Default settings", "Profile 1", "Profile 2", "Profile 3"}));
        load.accept();
        // Accepting Load at its first entry, "Default settings", yields slot 0.
        QCOMPARE(load.slot(), std::optional<ProfileSlot>(0));
    }

    void everyDialogEndsCancelledWhenTheLinkCloses_data() {
        QTest::addColumn<QString>("dialog");
        // One data row per dialog type; the final else in the test builds the "time" dialog.
        for (const char* name : {"source", "vox", "gain", "loop", "timer", "profile", "time"})
            QTest::newRow(name) << QString(name);
    }
    void everyDialogEndsCancelledWhenTheLinkCloses() {
        QFETCH(QString, dialog);
        LinkedRecorder r;
        Device& device = *r.device;
        std::unique_ptr<QDialog> shown;
        if (dialog == "source")
            shown = std::make_unique<SourceDialog>(device, SourceValues{1, 0x02});
        else if (dialog == "vox")
            shown = std::make_unique<VoxDialog>(device, VoxValues{100, 10});
        else if (dialog == "gain") {
            auto gain = std::make_unique<GainDialog>(device, GainValues{0, 0, GAIN_MANUAL});
            // The slider is moved before clearRequests(), so any write it sends is cleared; a
            // restore on cancel would be a new write.
            gain->findChild<QSlider*>("leftSlider")->setValue(10); // a change that Cancel would restore
            shown = std::move(gain);
        } else if (dialog == "loop")
            shown = std::make_unique<LoopDialog>(device, LoopValues{60});
        else if (dialog == "timer")
            shown = std::make_unique<TimerDialog>(device, "Timer 1", TimerValues{});
        else if (dialog == "profile")
            shown = std::make_unique<SelectProfileDialog>(device, ProfileMode::Load);
        else
            shown = std::make_unique<DeviceTimeDlg>(device);
        // Clears requests from construction so the check below sees only what happens once the
        // link closes.
        r.setup.recorder->clearRequests();
        // The dialog must end as Rejected when the link closes, well before the 3000 ms guard.
        QCOMPARE(execUntilTheLinkCloses(*shown, device), int(QDialog::Rejected));
        // A lost link ends the gain dialog without the restore.
        QVERIFY(r.received(op::GAIN_WRITE).empty());
    }
};

QTEST_MAIN(SettingsDialogsTest)
#include "test_settings_dialogs.moc"
