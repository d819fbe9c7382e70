// The Settings page on the offscreen platform, connected to a virtual recorder over a real pty:
// the list's rows, menus, double-click and Enter, the change flow up to what the recorder holds,
// the validation messages and marks, unplugging and reconnecting, profiles and the clock.
#include "SettingsTestSupport.h"
#include "app/AppSettings.h"
#include "app/Translation.h"
#include "device/DeviceTimeDlg.h"
#include "settings/LoopDialog.h"
#include "settings/MenuTables.h"
#include "settings/SelectProfileDialog.h"
#include "settings/SettingOpcodes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTranslator>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// Reads four bytes as a little-endian 32-bit value, for example {0x00, 0x7D, 0x00, 0x00} gives
// 0x7D00 = 32000. It returns 0 for shorter input, and the top byte is widened first so shifting it
// by 24 cannot overflow a signed int.
uint32_t le32(const std::vector<uint8_t>& bytes) {
    return bytes.size() < 4 ? 0 : bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
}

// Text of the page's label that shows the recorder's clock.
QString timeLine(const ConnectedWindow& w) {
    return w.page->findChild<QLabel*>("deviceTime")->text();
}

} // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    // Clears the stored settings before each test so that saved column widths and the like do not
    // carry over from one test to the next.
    void init() { PrivateSettings::clear(); }

    void showsTheGroupsAndEveryRowFirstRowSelected() {
        ConnectedWindow w;
        QVERIFY(w.open());
        SettingsModel* model = w.model();
        // The three top-level rows are the groups; their children are the settings in display
        // order.
        QCOMPARE(model->rowCount(), 3);
        QStringList groups, names;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            groups << group.data().toString();
            for (int r = 0; r < model->rowCount(group); ++r)
                names << model->index(r, 0, group).data().toString();
        }
        QCOMPARE(groups, QStringList({"Recording settings", "Sheduled recording sessions", "Miscellaneous"}));
        QCOMPARE(names, QStringList({"Signal source(s)", "Sample rate", "Recording format", "VOX recording",
                                     "Gain control", "Loop recording", "Real-time monitoring", "Watermarks",
                                     "Timer 1", "Timer 2", "Timer 3", "Timer 4", "Timer 5",
                                     "Multi-function button", "LEDs status"}));
        // The first setting row, the signal sources, is selected when the page opens.
        QCOMPARE(w.list()->selectedItem(), &w.settings().sources());
        // The factory settings as the recorder reports them, each row marked as checked.
        QCOMPARE(w.value(w.settings().rate()), QString("16000 Hz"));
        QCOMPARE(w.value(w.settings().sources()), QString("Mono. Internal microphone"));
        QCOMPARE(w.value(w.settings().gain()), QString("Automatic"));
        QCOMPARE(w.messages(), QStringList({"No errors"}));
        // After opening, every displayed row carries the Ok mark.
        for (const SettingsRow& row : w.settings().displayRows())
            QCOMPARE(w.mark(*row.item), RowMark::Ok);
    }

    void doubleClickStepsThroughTheCycle_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("steps");
        // From 16000 Hz with PCM-16 the cycle skips 44100 Hz: 22050 → 32000 → 8000 → 11025.
        QTest::newRow("rate with PCM-16")
            << 2 << 16000 << "Sample rate" << QStringList{"22050 Hz", "32000 Hz", "8000 Hz", "11025 Hz"};
        // With A-Law, 44100 Hz is allowed and the cycle wraps to 8000 after it.
        QTest::newRow("rate with A-Law reaches 44100")
            << 0 << 22050 << "Sample rate" << QStringList{"32000 Hz", "44100 Hz", "8000 Hz"};
        // With PCM-24 at 22050 Hz, the next allowed rate is 8000 Hz.
        QTest::newRow("rate at 22050 with PCM-24") << 3 << 22050 << "Sample rate" << QStringList{"8000 Hz"};
        // At 32000 Hz, PCM-24 is skipped, so the format after PCM-16 is A-Law.
        QTest::newRow("format at PCM-16 with 32000 Hz")
            << 2 << 32000 << "Recording format" << QStringList{"A-Law"};
        // At 16000 Hz every format is allowed, so four double-clicks go all the way round back to
        // A-Law.
        QTest::newRow("format through the rate's limit")
            << 0 << 16000 << "Recording format" << QStringList{"Mu-Law", "PCM-16", "PCM-24", "A-Law"};
        QTest::newRow("LEDs toggle") << 2 << 16000 << "LEDs status" << QStringList{"Off", "On"};
        QTest::newRow("button") << 2 << 16000 << "Multi-function button" << QStringList{"Erase", "Disabled"};
    }
    void doubleClickStepsThroughTheCycle() {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(QString, row);
        QFETCH(QStringList, steps);
        ConnectedWindow w;
        // The starting format and rate are written on the recorder before the window opens, so the
        // page reads them on connect.
        onRecorder(w.setup, [&](RecorderSettings& s) {
            s.format().setFormat(static_cast<uint16_t>(format));
            s.format().writeToDevice();
            s.rate().setRate(static_cast<uint32_t>(rate));
            s.rate().writeToDevice();
        });
        QVERIFY(w.open());
        SettingItem* item = w.settings().findItem(row.toStdString());
        QVERIFY(item);
        for (const QString& expected : steps) {
            // Each double-click must trigger exactly one revalidation, which may arrive after the
            // value changes.
            const int before = w.revalidations;
            w.doubleClick(*item);
            QCOMPARE(w.value(*item), expected);
            QTRY_COMPARE(w.revalidations, before + 1);
        }
        // The window and device are destroyed before the recorder is read directly, so the last
        // stepped value is what the recorder holds.
        w.window.reset();
        w.device.reset();
        onRecorder(w.setup, [&](RecorderSettings& s) {
            QCOMPARE(QString::fromStdString(s.findItem(row.toStdString())->formatValue()), steps.last());
        });
    }

    void theRatePopupGreysWhatTheFormatForbids() {
        ConnectedWindow w; // PCM-16 at 16000 Hz
        QVERIFY(w.open());
        // Clearing requests shows that only opening the popup writes nothing.
        w.setup.recorder->clearRequests();
        {
            // A PopupWatch with no entry name only records the menu's entries and the place it
            // appeared; given a name, it picks that entry.
            PopupWatch popup;
            w.rightClick(w.settings().rate());
            QVERIFY(popup.seen);
            // 44100 Hz is greyed for PCM-16, and only the current rate has a check mark.
            QVERIFY(!popup.entry("44100 Hz")->enabled);
            QVERIFY(popup.entry("32000 Hz")->enabled);
            QVERIFY(popup.entry("16000 Hz")->checked);
            QVERIFY(!popup.entry("8000 Hz")->checked);
        }
        QVERIFY(w.received(op::RATE_WRITE).empty());
        {
            PopupWatch popup("32000 Hz");
            w.rightClick(w.settings().rate());
            QVERIFY(popup.seen);
        }
        QCOMPARE(w.value(w.settings().rate()), QString("32000 Hz"));
        // Choosing 32000 Hz from the menu writes the rate once, little-endian.
        QCOMPARE(w.received(op::RATE_WRITE).size(), size_t(1));
        QCOMPARE(le32(w.received(op::RATE_WRITE).front()), 32000u);
        // The format popup now greys PCM-24.
        PopupWatch formats;
        w.rightClick(w.settings().format());
        // At 32000 Hz the format menu greys PCM-24, the reverse of the same rule.
        QVERIFY(!formats.entry("PCM-24")->enabled);
        QVERIFY(formats.entry("PCM-16")->checked);
    }

    void aForbiddenPairReadFromTheRecorderIsShownAndReported() {
        ConnectedWindow w;
        onRecorder(w.setup, [](RecorderSettings& s) {
            // 44100 Hz with the default PCM-16 is a forbidden pair, written on the recorder before
            // the page connects.
            s.rate().setRate(44100);
            s.rate().writeToDevice();
        });
        QVERIFY(w.open());
        QCOMPARE(w.value(w.settings().rate()), QString("44100 Hz"));
        QCOMPARE(w.value(w.settings().format()), QString("PCM-16"));
        // Both rows are reported: the format message comes first and the rate message second.
        QCOMPARE(w.messages(),
                 QStringList({"Recording format: Illegal recording format for selected sampling rate",
                              "Sample rate: Illegal sampling rate for selected recording format"}));
        QCOMPARE(w.mark(w.settings().rate()), RowMark::Error);
        QCOMPARE(w.mark(w.settings().format()), RowMark::Error);
        QCOMPARE(w.mark(w.settings().sources()), RowMark::Ok);
        // The error mark is also exposed to accessibility as the description "Has errors".
        QCOMPARE(w.model()->indexOf(w.settings().rate()).data(Qt::AccessibleDescriptionRole).toString(),
                 QString("Has errors"));

        // Selecting a message selects its row; "No errors" would select nothing.
        w.list()->selectItem(w.settings().leds());
        // The second message, index 1, is the rate's, so selecting it moves the list selection to
        // the rate row and the focus to the list.
        w.page->messageList()->setCurrentIndex(w.page->messages()->index(1));
        QCOMPARE(w.list()->selectedItem(), &w.settings().rate());
        QVERIFY(w.list()->hasFocus());

        // Stepping the format (PCM-24 is skipped at this rate) clears both messages and marks at once.
        w.doubleClick(w.settings().format());
        QCOMPARE(w.value(w.settings().format()), QString("A-Law"));
        QTRY_COMPARE(w.messages(), QStringList({"No errors"}));
        QCOMPARE(w.mark(w.settings().rate()), RowMark::Ok);
    }

    void selectingNoErrorsLeavesTheSelectionAlone() {
        ConnectedWindow w;
        QVERIFY(w.open());
        QCOMPARE(w.messages(), QStringList({"No errors"}));
        w.list()->selectItem(w.settings().loop());
        // Index 0 is the "No errors" entry, which points at no row, so the loop row stays
        // selected.
        w.page->messageList()->setCurrentIndex(w.page->messages()->index(0));
        QCOMPARE(w.list()->selectedItem(), &w.settings().loop());
    }

    void adaptiveGainOnlyWithTheCapabilityButShownWhenRead_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("offered");
        QTest::newRow("without adaptive gain") << "V2.02.00" << false;
        QTest::newRow("with adaptive gain") << "V2.05.01" << true;
    }
    void adaptiveGainOnlyWithTheCapabilityButShownWhenRead() {
        QFETCH(QString, firmware);
        QFETCH(bool, offered);
        ConnectedWindow w;
        // The recorder is restarted with the given firmware before the page connects, so its
        // capabilities come from that version.
        w.setup.stop();
        w.setup.options.firmware = firmware.toStdString();
        w.setup.start();
        onRecorder(w.setup, [](RecorderSettings& s) {
            // The recorder already holds the adaptive mode, so the row shows "Adaptive" even on
            // firmware that cannot offer it.
            s.gain().setValues({0, 0, GAIN_ADAPTIVE});
            s.gain().writeToDevice();
        });
        QVERIFY(w.open());
        QCOMPARE(w.value(w.settings().gain()), QString("Adaptive"));
        PopupWatch popup;
        w.rightClick(w.settings().gain());
        QVERIFY(popup.seen);
        // The menu offers "Adaptive" only with the capability; Auto, Manual and Setup... are
        // always there.
        QCOMPARE(popup.entry("Adaptive") != nullptr, offered);
        QVERIFY(popup.entry("Auto") && popup.entry("Manual") && popup.entry("Setup..."));
    }

    void enterOpensTheEditorOrThePopupUnderTheRow() {
        ConnectedWindow w;
        QVERIFY(w.open());
        w.setup.recorder->clearRequests();
        QStringList opened;
        {
            // Enter on the loop row opens its modal editor, which this lambda records and cancels.
            const auto cancel = whenModal<LoopDialog>([&](LoopDialog* dialog) {
                opened << dialog->windowTitle();
                dialog->reject();
            });
            w.pressEnterOn(w.settings().loop());
        }
        QCOMPARE(opened, QStringList({"Loop recording"}));

        PopupWatch popup;
        w.pressEnterOn(w.settings().rate());
        QVERIFY(popup.seen);
        // The left edge of the Value column, under the row.
        const QRect row = w.list()->visualRect(w.model()->indexOf(w.settings().rate()));
        // The expected point is where the Value column starts, just below the row, in global
        // coordinates: x = row.left + width of column 0, y = row.bottom + 1.
        const QPoint expected = w.list()->viewport()->mapToGlobal(
            QPoint(row.left() + w.list()->columnWidth(0), row.bottom() + 1));
        QCOMPARE(popup.position, expected);

        // Esc and Enter stop at the list: the window stays, nothing was written.
        QTest::keyClick(w.list(), Qt::Key_Escape);
        QVERIFY(w.window->isVisible());
        QVERIFY(w.received(op::LOOP_WRITE).empty());
        QVERIFY(w.received(op::RATE_WRITE).empty());
    }

    void aCancelledEditorWritesNothingAndDoesNotRevalidate() {
        ConnectedWindow w;
        QVERIFY(w.open());
        // One revalidation happens after the page opens; this is the baseline the cancel must
        // leave untouched.
        QTRY_COMPARE(w.revalidations, 1);
        w.setup.recorder->clearRequests();
        const auto cancel = whenModal<LoopDialog>([](LoopDialog* dialog) {
            // The hours change is made and then thrown away by reject().
            dialog->findChild<QSpinBox*>("hours")->setValue(5);
            dialog->reject();
        });
        w.doubleClick(w.settings().loop());
        // A short wait gives any queued write or revalidation the chance to show up before the
        // checks.
        QTest::qWait(100);
        QCOMPARE(w.value(w.settings().loop()), QString("Off"));
        QVERIFY(w.received(op::LOOP_WRITE).empty());
        QCOMPARE(w.revalidations, 1);
    }

    void unpluggingBlanksTheRowsAndReconnectingBringsThemBack() {
        ConnectedWindow w;
        onRecorder(w.setup, [](RecorderSettings& s) {
            s.rate().setRate(44100);
            s.rate().writeToDevice();
        });
        QVERIFY(w.open());
        QVERIFY(w.list()->isEnabled());
        QVERIFY(w.page->findChild<QLabel*>("deviceTime")->isVisible());
        // Stopping the virtual recorder unplugs it; the page notices within three seconds and
        // disables the list.
        w.setup.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!w.list()->isEnabled(), 3000);
        for (const SettingsRow& row : w.settings().displayRows()) {
            // While disconnected each row shows an empty value and no mark, and the message list
            // is emptied.
            QCOMPARE(w.value(*row.item), QString());
            QCOMPARE(w.mark(*row.item), RowMark::None);
        }
        QCOMPARE(w.page->messages()->rowCount(), 0);
        QVERIFY(!w.page->findChild<QLabel*>("deviceTime")->isVisible());
        // The buttons that need the recorder are all disabled.
        for (const char* name : {"saveProfile", "loadProfile", "changePin", "adjustTime"})
            QVERIFY(!w.page->findChild<QPushButton*>(name)->isEnabled());
        // The values stay in memory.
        QCOMPARE(w.settings().rate().rate(), 44100u);

        // The recorder comes back (with its factory settings, as the virtual one restarts): the page
        // shows what it reads from it.
        w.setup.start();
        // A restarted recorder has factory settings again; reconnecting and rereading can take
        // several seconds.
        QTRY_VERIFY_WITH_TIMEOUT(w.validated(), 8000);
        QVERIFY(w.list()->isEnabled());
        QCOMPARE(w.value(w.settings().rate()), QString("16000 Hz"));
        QCOMPARE(w.value(w.settings().leds()), QString("On"));
        QCOMPARE(w.mark(w.settings().rate()), RowMark::Ok);
        QCOMPARE(w.messages(), QStringList({"No errors"}));
    }

    void theDeviceLogButtonShowsOnlyForARecorderWithALog_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("shown");
        // Firmware 2.03 has no device log and 2.05 has one; the button is hidden and disabled
        // without it.
        QTest::newRow("no log") << "V2.03.00" << false;
        QTest::newRow("log") << "V2.05.00" << true;
    }
    void theDeviceLogButtonShowsOnlyForARecorderWithALog() {
        QFETCH(QString, firmware);
        QFETCH(bool, shown);
        ConnectedWindow w;
        w.setup.stop();
        w.setup.options.firmware = firmware.toStdString();
        w.setup.start();
        QVERIFY(w.open());
        auto* log = w.page->findChild<QPushButton*>("deviceLog");
        QCOMPARE(log->isVisible(), shown);
        QCOMPARE(log->isEnabled(), shown);
    }

    void profilesSaveAndLoad() {
        ConnectedWindow w;
        QVERIFY(w.open());
        // One double-click moves the rate from 16000 to 22050 Hz, so a later load can be seen to
        // change it back.
        w.doubleClick(w.settings().rate());
        QCOMPARE(w.value(w.settings().rate()), QString("22050 Hz"));
        // A short wait lets the write and revalidation from the double-click settle before
        // requests are cleared.
        QTest::qWait(50);
        w.setup.recorder->clearRequests();
        {
            const auto choose = whenModal<SelectProfileDialog>([](SelectProfileDialog* dialog) {
                auto* profiles = dialog->findChild<QComboBox*>("profile");
                // The save list starts at "Profile 1", as there is no "Default settings" to save
                // into.
                QCOMPARE(profiles->itemText(0), QString("Profile 1"));
                profiles->setCurrentIndex(profiles->findText("Profile 3"));
                dialog->accept();
            });
            w.page->findChild<QPushButton*>("saveProfile")->click();
        }
        // Saving changes nothing on the recorder's current settings: nothing is read again.
        QCOMPARE(w.received(op::PROFILE_SAVE), std::vector<std::vector<uint8_t>>({{3}}));
        QVERIFY(w.received(op::PROFILE_LOAD).empty());
        QVERIFY(w.received(op::RATE_READ).empty());

        w.setup.recorder->clearRequests();
        // Revalidation count before loading; loading must add exactly one.
        const int before = w.revalidations;
        {
            const auto choose = whenModal<SelectProfileDialog>([](SelectProfileDialog* dialog) {
                // The load dialog preselects "Default settings", which is slot 0.
                QCOMPARE(dialog->findChild<QComboBox*>("profile")->currentText(),
                         QString("Default settings"));
                dialog->accept();
            });
            w.page->findChild<QPushButton*>("loadProfile")->click();
        }
        QCOMPARE(w.received(op::PROFILE_LOAD), std::vector<std::vector<uint8_t>>({{0}}));
        // Loading a profile rereads the settings, so the rate goes back to the factory 16000 Hz.
        QVERIFY(!w.received(op::RATE_READ).empty());
        QCOMPARE(w.value(w.settings().rate()), QString("16000 Hz"));
        QTRY_COMPARE(w.revalidations, before + 1);

        // Cancelled: nothing is sent.
        w.setup.recorder->clearRequests();
        // This guard stays in effect until the end of the test, so the click below is cancelled.
        const auto cancel =
            whenModal<SelectProfileDialog>([](SelectProfileDialog* dialog) { dialog->reject(); });
        w.page->findChild<QPushButton*>("loadProfile")->click();
        QVERIFY(w.received(op::PROFILE_LOAD).empty());
    }

    void threeChangesReachTheRecorder() {
        ConnectedWindow w;
        QVERIFY(w.open());
        {
            // Choosing "Stereo" from the sources menu keeps the internal microphone on both sides.
            PopupWatch popup("Stereo");
            w.rightClick(w.settings().sources());
            QVERIFY(popup.seen);
        }
        QCOMPARE(w.value(w.settings().sources()),
                 QString("Stereo. Left: Internal microphone; Rigth: Internal microphone"));
        // A double-click toggles real-time monitoring from Off to On.
        w.doubleClick(w.settings().monitoring());
        QCOMPARE(w.value(w.settings().monitoring()), QString("On"));
        {
            const auto edit = whenModal<LoopDialog>([](LoopDialog* dialog) {
                dialog->findChild<QSpinBox*>("hours")->setValue(2);
                dialog->findChild<QSpinBox*>("minutes")->setValue(15);
                dialog->accept();
            });
            // "Setup..." in the loop menu opens the LoopDialog, which the guard above fills in
            // with 2 h 15 min and accepts.
            PopupWatch popup("Setup...");
            w.rightClick(w.settings().loop());
            QVERIFY(popup.seen);
        }
        QCOMPARE(w.value(w.settings().loop()), QString("On (2 hours, 15 minutes)"));
        // Four revalidations: one after opening plus one for each of the three changes.
        QTRY_COMPARE(w.revalidations, 4);

        // The window and device are torn down before the recorder is read directly, so the check
        // sees what reached it.
        w.window.reset();
        w.device.reset();
        onRecorder(w.setup, [](RecorderSettings& s) {
            QCOMPARE(s.sources().values().channels, uint16_t(2));
            QVERIFY(s.monitoring().on());
            // 2 hours 15 minutes is 8100 seconds.
            QCOMPARE(s.loop().length(), 2u * 3600 + 15 * 60);
        });
    }

    void showsItsTextsInRussian() {
        // The returned translator is installed for the whole test and deleted at its end; the
        // check stops if the language cannot be loaded.
        QTranslator* russian = installLanguage(Language::Russian);
        QVERIFY(russian);
        ConnectedWindow w;
        onRecorder(w.setup, [](RecorderSettings& s) {
            // The 44100 Hz rate with PCM-16 produces the format error whose translation is checked
            // below.
            s.rate().setRate(44100);
            s.rate().writeToDevice();
            s.vox().setValues({500, 20});
            s.vox().writeToDevice();
        });
        QVERIFY(w.open());
        // Row 1 is the second group, the scheduled sessions.
        QCOMPARE(w.model()->index(1, 0).data().toString(), QString("Запись по расписанию"));
        QCOMPARE(w.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Параметр"));
        QCOMPARE(w.model()->indexOf(w.settings().rate()).data().toString(), QString("Частота дискретизации"));
        QCOMPARE(w.value(w.settings().rate()), QString("44100 Гц"));
        QCOMPARE(w.value(w.settings().vox()), QString("Вкл., задержка: 20 с"));
        QCOMPARE(w.messages().first(),
                 QString("Формат записи: Недопустимый формат записи для выбранной частоты дискретизации"));
        // The clock line is filled in after the first read, so the check waits for it.
        QTRY_VERIFY(timeLine(w).startsWith("Время устройства: "));
        delete russian;
    }

    void theColumnWidthsAreRemembered() {
        {
            ConnectedWindow w;
            QVERIFY(w.open());
            // On first open, column 0 takes 30% of the viewport width.
            QCOMPARE(w.list()->columnWidth(0), w.list()->maximumViewportSize().width() * 30 / 100);
            // Resizing column 0 is saved when this window goes out of scope at the end of the
            // block.
            w.list()->header()->resizeSection(0, 222);
        }
        SettingsSection section("TabProperties\\PropList");
        // The width is stored under TabProperties\PropList as Column0Width.
        QCOMPARE(section->value("Column0Width").toInt(), 222);
        ConnectedWindow again;
        QVERIFY(again.open());
        // A new window reads the stored width back instead of the 30% default.
        QCOMPARE(again.list()->columnWidth(0), 222);
    }

    void adjustTimeSetsTheClockByHand() {
        ConnectedWindow w;
        QVERIFY(w.open());
        QTRY_VERIFY(timeLine(w).startsWith("Device time: "));
        w.setup.recorder->clearRequests();
        // The dialog is synchronised with the PC and accepted; only OK applies it to the recorder.
        const auto setup = whenModal<DeviceTimeDlg>([](DeviceTimeDlg* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Device time setup"));
            dialog->findChild<QPushButton*>("synchronize")->click();
            dialog->accept();
        });
        w.page->findChild<QPushButton*>("adjustTime")->click();
        // Exactly one request with opcode 0x07 arrives, and at least one with 0x06.
        QCOMPARE(w.received(0x07).size(), size_t(1));
        QVERIFY(!w.received(0x06).empty()); // read again
        // Synchronised with the PC: the recorder's wall clock is the PC's local one.
        const uint32_t expected = pcTimeToRecorder(pcNow());
        QVERIFY(std::abs(int64_t(w.setup.recorder->clock()) - int64_t(expected)) <= 2);
        QVERIFY(std::abs(w.device->clockOffset()) <= 2);
    }

    void settingTheClockRefreshesTheRowsThatDependOnIt() {
        ConnectedWindow w;
        onRecorder(w.setup, [](RecorderSettings& s) {
            // The timer starts on 1 January 2024 at 09:00, lasts 600 s and repeats every 86400 s,
            // so its row shows the next start after the recorder's clock.
            s.timer(1).setValues(
                {TIMER_ON | TIMER_PERIODIC, 0, localDateTime(2024, 1, 1, 9, 0, 0), 600, 86400});
            s.timer(1).writeToDevice();
        });
        QVERIFY(w.open());
        const QString before = w.value(w.settings().timer(1));
        QVERIFY(before.contains(", nearest start "));
        const auto setup = whenModal<DeviceTimeDlg>([](DeviceTimeDlg* dialog) {
            dialog->findChild<QDateEdit*>("date")->setDate(QDate(2030, 6, 1));
            dialog->findChild<QTimeEdit*>("time")->setTime(QTime(12, 0, 0));
            dialog->accept();
        });
        w.page->findChild<QPushButton*>("adjustTime")->click();
        // 09:00 on 1 June 2030 has already passed by 12:00, so the nearest start is 09:00 on 2
        // June; 600 s reads "0 h 10 m" and 86400 s reads "1 d 0 h 00 m".
        QCOMPARE(w.value(w.settings().timer(1)),
                 QString::fromStdString("From " +
                                        formatLocalTime("%x at %X", localDateTime(2024, 1, 1, 9, 0, 0)) +
                                        " for 0 h 10 m, repeat in 1 d 0 h 00 m, nearest start " +
                                        formatLocalTime("%x at %X", localDateTime(2030, 6, 2, 9, 0, 0))));
    }

    void theListTakesThreeQuartersOfTheGrowthAndTheMessagesOneQuarter() {
        ConnectedWindow w;
        QVERIFY(w.open());
        const QRect list = w.list()->geometry();
        const QRect messages = w.page->messageList()->geometry();
        const QRect adjust = w.page->findChild<QPushButton*>("adjustTime")->geometry();
        const QRect save = w.page->findChild<QPushButton*>("saveProfile")->geometry();
        // The window grows by 20 pixels in width and 40 in height.
        w.window->resize(w.window->size() + QSize(20, 40));
        // The list gets 30 of the 40 extra pixels of height and all of the extra width.
        QCOMPARE(w.list()->geometry(), list.adjusted(0, 0, 20, 30));
        // The message list moves down by 30 and gains the other 10 pixels of height.
        QCOMPARE(w.page->messageList()->geometry(), messages.adjusted(0, 30, 20, 40));
        // The adjust-time button stays in the bottom-right corner and moves by the whole growth in
        // both directions.
        QCOMPARE(w.page->findChild<QPushButton*>("adjustTime")->geometry(), adjust.translated(20, 40));
        // The save button moves right only, so it stays at the same height.
        QCOMPARE(w.page->findChild<QPushButton*>("saveProfile")->geometry(), save.translated(20, 0));
    }

    void theTimeServiceRunsForARecorderThatHasIt() {
        // The time service is pointed at a local port where nothing answers, so every attempt ends
        // in an error.
        qputenv("KORVEL_TIME_SERVER", "https://127.0.0.1:9"); // nothing answers there
        ConnectedWindow w;
        w.setup.stop();
        // Firmware 2.10 has the time service, so the page syncs through it instead of showing only
        // the clock.
        w.setup.options.firmware = "V2.10.00";
        w.setup.start();
        QVERIFY(w.open());
        QTRY_VERIFY_WITH_TIMEOUT(timeLine(w).endsWith(" (Synchronization error)"), 5000);
        // "Adjust time..." asks the service again instead of opening the dialog.
        w.page->findChild<QPushButton*>("adjustTime")->click();
        // With the service available, the button starts a new request and no modal dialog appears.
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY_WITH_TIMEOUT(timeLine(w).endsWith(" (Synchronization error)"), 5000);
        // The variable is removed again so the following tests use the default server.
        qunsetenv("KORVEL_TIME_SERVER");
        w.setup.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!w.list()->isEnabled(), 3000);
        // Once the recorder is gone and the page is disabled, the service has no request left
        // running.
        QVERIFY(!w.page->timeSync().service().busy());
    }
};

QTEST_MAIN(SettingsPageTest)
#include "test_settings_page.moc"
