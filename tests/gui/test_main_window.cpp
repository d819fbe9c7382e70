// The main window on the offscreen platform with a virtual recorder over a real pty: the
// connection cycle as the pages and the status panel see it, the PIN dialog, the device-change
// rule, the busy link, the gauges, and the window's own state and keys.
#include "GuiTestSupport.h"
#include "app/BarGauge.h"
#include "app/DeviceChangeWatcher.h"
#include "app/EnterPinDlg.h"
#include "app/HintLine.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "app/StatusPanel.h"
#include "app/Translation.h"
#include "device/DeviceEvents.h"
#include "device/OverviewModel.h"
#include "device/OverviewPage.h"
#include "recordings/RecordingsPage.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <fstream>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// True when every pixel matches the top-left one, and also for an empty image, since neither loop
// then runs. The last slot uses it to catch a page that was laid out but never painted, which a
// grab shows as a flat fill.
bool isOneColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// The Overview page shows the recorder's serial number while one is connected.
QString overviewState(MainDlg& window) {
    // Only the serial-number row is read. A page that kept stale values after a disconnect would
    // still read as connected here.
    const auto* overview = static_cast<OverviewPage*>(window.page(OVERVIEW_PAGE));
    return overview->model()->value(ROW_SERIAL_NUMBER).isEmpty() ? QStringLiteral("No recorder connected")
                                                                 : QStringLiteral("Recorder connected");
}

// Every device event as each receiver got it, in order.
struct EventLog {
    // Each entry pairs the receiver's object name with the event code, appended in the order the
    // signals fire. A comparison of the whole list therefore checks who got each event and the
    // order across receivers.
    std::vector<std::pair<QString, int>> seen;

    // Hooks the three pages and then the status panel, so call it before show() or the first
    // connection's events are missed. The lambdas capture this, so the log has to be alive
    // whenever the window can still emit.
    void watch(MainDlg& window) {
        for (int id : {OVERVIEW_PAGE, SETTINGS_PAGE, RECORDINGS_PAGE}) {
            TabPage* page = window.page(id);
            QObject::connect(page, &TabPage::deviceEventHandled,
                             [this, name = page->objectName()](int code) { seen.emplace_back(name, code); });
        }
        QObject::connect(window.statusPanel(), &StatusPanel::deviceEventHandled,
                         [this](int code) { seen.emplace_back(QStringLiteral("statusPanel"), code); });
    }
    // The codes as the status panel (the last receiver) got them.
    std::vector<int> codes() const {
        // Keeps only the status panel's entries, so each event counts once however many pages got
        // it.
        std::vector<int> result;
        for (const auto& [name, code] : seen)
            if (name == QLatin1String("statusPanel"))
                result.push_back(code);
        return result;
    }
};

} // namespace

// Each slot builds its own recorder, device and window. The settings member keeps stored settings
// private to this test, and init() empties them before every slot, so remembered pages or
// placements do not leak from one slot into the next.
class MainWindowTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;

private slots:
    void init() { PrivateSettings::clear(); }

    void connectsAndDisconnectsInOrder() {
        // The recorder is running before the Device and window exist, so the first probe after
        // show() finds it without any device change.
        RecorderSetup setup;
        setup.start();
        Device device(setup.config());
        MainDlg window(device);
        EventLog log;
        log.watch(window);
        window.show();
        QCOMPARE(window.windowTitle(), QString("Manager"));

        // The Settings page reads the settings on connection and asks for their revalidation.
        QTRY_VERIFY_WITH_TIMEOUT(
            log.codes() == std::vector<int>({DEVICE_CONNECTED, SETTINGS_CHANGED, STORAGE_ATTACHED}), 5000);
        // Each event reaches the Overview, Settings and Recordings pages, then the status panel.
        const std::vector<std::pair<QString, int>> connected = {
            {"page30001", 0}, {"page30002", 0}, {"page30003", 0}, {"statusPanel", 0},
            {"page30001", 4}, {"page30002", 4}, {"page30003", 4}, {"statusPanel", 4},
            {"page30001", 2}, {"page30002", 2}, {"page30003", 2}, {"statusPanel", 2}};
        // The expected list spells the same three codes as numbers: 0, 4 and 2. It also shows that
        // each event reaches all four receivers before the next event starts.
        QCOMPARE(log.seen, connected);
        QCOMPARE(overviewState(window), QString("Recorder connected"));
        // Once storage is attached, the Recordings folder box names the recorder's volume folder.
        QVERIFY(static_cast<RecordingsPage*>(window.page(RECORDINGS_PAGE))
                    ->folderBox()
                    ->currentText()
                    .contains("KRVL2_00417"));
        QVERIFY(window.statusPanel()->memoryGauge()->isVisible());
        QVERIFY(window.statusPanel()->batteryGauge()->isVisible());

        // Gone: storage lost, then disconnected, within about a second.
        setup.stop();
        // Five codes are the three of the connection plus two for the loss. The 2500 ms limit
        // gives the roughly one-second disconnect detection some slack.
        QTRY_VERIFY_WITH_TIMEOUT(log.codes().size() == 5, 2500);
        QCOMPARE(log.codes(), std::vector<int>({DEVICE_CONNECTED, SETTINGS_CHANGED, STORAGE_ATTACHED,
                                                STORAGE_LOST, DEVICE_DISCONNECTED}));
        QVERIFY(!device.isOpen());
        // A disconnected Settings page disables its list rather than removing it.
        QVERIFY(!window.page(SETTINGS_PAGE)->findChild<QWidget*>("settingsList")->isEnabled());
        QVERIFY(!window.statusPanel()->memoryGauge()->isVisible());

        // Back: its link appearing is a device change, and the probe follows 2 s later.
        setup.start();
        // Eight codes means the three-code connect sequence came a second time after the first
        // five. The 6000 ms limit covers the 2 s probe delay plus the connection itself.
        QTRY_VERIFY_WITH_TIMEOUT(log.codes().size() == 8, 6000);
        QCOMPARE(log.codes().back(), int(STORAGE_ATTACHED));
        QCOMPARE(overviewState(window), QString("Recorder connected"));
    }

    void asksForThePinOfALockedRecorder() {
        RecorderSetup setup;
        // The recorder is locked with this PIN; the dialog answer below types it as the text 1234.
        setup.options.pin = 0x1234;
        setup.start();
        Device device(setup.config());
        QStringList offered;
        // The watcher is armed before the window exists, so the dialog raised during the first
        // connection is answered. The returned object is held in answer so the watcher lives
        // through that connection.
        const auto answer = whenModal<EnterPinDlg>([&offered](EnterPinDlg* dialog) {
            offered << dialog->windowTitle();
            dialog->findChild<QLineEdit*>("pin")->setText("1234");
            dialog->accept();
        });
        MainDlg window(device);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(overviewState(window), QString("Recorder connected"), 5000);
        // Exactly one dialog was offered, so a correct PIN is accepted the first time without a
        // second request.
        QCOMPARE(offered, QStringList{"Enter PIN-code"});
    }

    void cancellingThePinLeavesTheLinkClosed() {
        RecorderSetup setup;
        setup.options.pin = 0x1234;
        setup.start();
        Device device(setup.config());
        bool asked = false;
        const auto answer = whenModal<EnterPinDlg>([&asked](EnterPinDlg* dialog) {
            asked = true;
            dialog->reject();
        });
        MainDlg window(device);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
        // Waiting 2.5 s outlasts the 2 s probe delay, showing that a cancelled connection is not
        // retried on its own.
        QTest::qWait(2500);
        QVERIFY(!device.isOpen());
        QCOMPARE(overviewState(window), QString("No recorder connected"));
    }

    void probesAgainOnlyAfterADeviceChange() {
        RecorderSetup setup;
        setup.options.faults = {sim::Fault::parse("silent:0x00")}; // the first probe finds no recorder
        auto& recorder = setup.start();
        Device device(setup.config());
        MainDlg window(device);
        window.show();
        // Waits until the first probe's request has reached the recorder, so the fault has already
        // acted before it is cleared.
        QTRY_VERIFY_WITH_TIMEOUT(setup.requested(0x00), 3000);
        QTest::qWait(400);
        recorder.clearFaults();
        recorder.clearRequests();
        // Three seconds outlast the 2 s probe delay. An empty request list then proves no probe
        // was scheduled without a device change, even though the recorder now answers.
        QTest::qWait(3000);
        QVERIFY(recorder.requests().empty());
        QVERIFY(!device.isOpen());

        // A volume folder appears in the media root: a device change, and a probe 2 s later.
        QVERIFY(QDir().mkpath(QString::fromStdString((setup.options.mediaRoot / "KRVL2_00999").string())));
        // The open link confirms the new folder was taken as a device change and triggered the
        // delayed probe.
        QTRY_VERIFY_WITH_TIMEOUT(device.isOpen(), 5000);
    }

    void filesComingAndGoingBesideThePortDoNotHoldTheProbeOff() {
        RecorderSetup setup;
        Device device(setup.config());
        MainDlg window(device);
        window.show();
        // Another program keeps making and removing a file beside the port, faster than the probe waits.
        const QString churn =
            QString::fromStdString((setup.options.linkPath.parent_path() / "churn").string());
        // Toggles the churn file: each tick removes it if present, otherwise creates it by opening
        // it for writing, so the folder changes every 200 ms.
        QTimer churner;
        QObject::connect(&churner, &QTimer::timeout, [&churn] {
            QFile file(churn);
            if (file.exists())
                file.remove();
            else
                file.open(QIODevice::WriteOnly);
        });
        // Counts the watcher's deviceChanged signals. Zero after the churn below means files
        // beside the port are not taken as device changes.
        int changes = 0;
        QObject::connect(window.deviceChangeWatcher(), &DeviceChangeWatcher::deviceChanged,
                         [&changes] { ++changes; });
        churner.start(200);
        // 1500 ms of 200 ms ticks gives about seven create-or-remove changes, each arriving sooner
        // than the 2 s the probe waits.
        QTest::qWait(1500);
        QCOMPARE(changes, 0);
        QVERIFY(!device.isOpen());
        // The recorder's port appears: the probe 2 s later finds it, churn or not.
        setup.start();
        QTRY_COMPARE_WITH_TIMEOUT(overviewState(window), QString("Recorder connected"), 5000);
        // The port's own appearance did register as a change, so it was that change that started
        // the probe.
        QVERIFY(changes > 0);
    }

    void saysWhenTheUserMayNotOpenTheRecordersPort() {
        // A USB modem port in the system tree that the user may not read and write.
        QTemporaryDir system;
        // The fake system tree lives only as long as the temporary directory; both cases share it.
        const std::filesystem::path root = system.path().toStdString();
        // Builds a sysfs entry for ttyACM0 whose device driver link points at cdc_acm. The scan
        // under config.roots.sys then sees it as a USB modem port, while no such file exists under
        // the dev root.
        std::filesystem::create_directories(root / "sys/class/tty/ttyACM0/device");
        std::filesystem::create_symlink("../../../bus/usb/drivers/cdc_acm",
                                        root / "sys/class/tty/ttyACM0/device/driver");
        const std::string denied = (root / "dev/ttyACM0").string();
        struct Case {
            Language language;
            QString hint;
        };
        // Each case pairs a language with the exact hint it must show, with the denied dev path
        // filled into the message.
        const Case cases[] = {
            {Language::English,
             QString("No permission to open %1: join the dialout group or install the udev rule "
                     "from packaging/udev (see README)")
                 .arg(QString::fromStdString(denied))},
            {Language::Russian,
             QString("Нет прав на открытие %1: вступите в группу dialout или установите правило "
                     "udev из packaging/udev (см. README)")
                 .arg(QString::fromStdString(denied))},
        };
        for (const Case& c : cases) {
            // The translator is held for this case only; the unique_ptr deletes it at the end of
            // the iteration.
            const std::unique_ptr<QTranslator> translator(installLanguage(c.language));
            RecorderSetup setup;
            DeviceConfig config = setup.config();
            config.roots.sys = (root / "sys").string();
            config.roots.dev = (root / "dev").string();
            // Only the fake ttyACM0 path reports NoPermission; every other path reports
            // Unavailable.
            config.portAccess = [&denied](const std::string& path) {
                return path == denied ? PortAccess::NoPermission : PortAccess::Unavailable;
            };
            Device device(config);
            MainDlg window(device);
            window.show();
            HintLine* line = window.portHint();
            QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 3000);
            // hint() holds the full message and the tool tip repeats it. text() is the shown form,
            // checked next to be a single line that fits the width.
            QCOMPARE(line->hint(), c.hint);
            QCOMPARE(line->toolTip(), c.hint);
            // One line: cut short where the window is too narrow for it.
            QVERIFY(!line->text().contains('\n'));
            QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());

            // The recorder turns up on another port: the hint goes.
            setup.start();
            QTRY_VERIFY_WITH_TIMEOUT(device.isOpen(), 5000);
            // With the device open on the recorder's own port, the hint line is hidden again.
            QVERIFY(!line->isVisible());
        }
        // Restores English for anything that runs afterwards; the returned translator is not kept.
        installLanguage(Language::English);
    }

    void timersKeepOffTheLinkWhileItIsBusy() {
        RecorderSetup setup;
        auto& recorder = setup.start();
        Device device(setup.config());
        MainDlg window(device);
        window.show();
        // hasDrive waits until storage is attached, so the window's periodic polling is running
        // before the busy scope starts.
        QTRY_VERIFY_WITH_TIMEOUT(device.hasDrive(), 5000);
        {
            // While this scope object lives, the link counts as busy. 2.5 s without a single
            // request shows that the window's timers send nothing to the recorder meanwhile.
            const LinkBusyScope busy;
            recorder.clearRequests();
            QTest::qWait(2500);
            QVERIFY(recorder.requests().empty());
        }
        // After the scope ends, polling resumes within 2 s and the recorder sees a request with
        // this code again.
        QTRY_VERIFY_WITH_TIMEOUT(setup.requested(0x67), 2000);
    }

    void gaugesShowMemoryAndBatteryWithTheChargingIconBlinking() {
        RecorderSetup setup;
        setup.options.capacity = 1000000;
        auto& recorder = setup.start();
        {
            // Writing 910000 bytes into a 1000000-byte volume leaves 90000 free. That is the 9 %
            // the memory gauge must show.
            std::ofstream used(recorder.volumeRoot() / "used.bin", std::ios::binary);
            used << std::string(910000, 'x'); // 9 % free
        }
        // Sets the battery reading and the charging flag. The gauge shows the reading as 96 %, and
        // the flag drives the blinking icon checked at the end.
        recorder.setBattery(24576, true);
        Device device(setup.config());
        MainDlg window(device);
        window.show();
        BarGauge* memory = window.statusPanel()->memoryGauge();
        BarGauge* battery = window.statusPanel()->batteryGauge();
        // The battery gauge is waited for, because the gauges fill only after the connection and
        // its first reads.
        QTRY_COMPARE_WITH_TIMEOUT(battery->text(), QString("96%"), 5000);
        QCOMPARE(battery->barColour(), QColor(96, 255, 96));
        QCOMPARE(battery->position(), 96);
        // The low free-memory reading draws a red bar, while the 96 % battery above draws a green
        // one.
        QCOMPARE(memory->text(), QString("9%"));
        QCOMPARE(memory->barColour(), QColor(255, 96, 96));
        // A screen reader hears each gauge's label and reading.
        for (BarGauge* gauge : {memory, battery}) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(gauge);
            // The accessible name must be the gauge's label and the accessible value its shown
            // text.
            QCOMPARE(read->text(QAccessible::Name) + " " + read->text(QAccessible::Value),
                     (gauge == memory ? QString("Memory:") : QString("Battery:")) + " " + gauge->text());
        }
        // The charging icon comes and goes every second.
        QTRY_VERIFY_WITH_TIMEOUT(battery->showIcon(), 2500);
        // Waiting for on, then off, then on again proves the icon keeps toggling rather than being
        // switched once.
        QTRY_VERIFY_WITH_TIMEOUT(!battery->showIcon(), 2500);
        QTRY_VERIFY_WITH_TIMEOUT(battery->showIcon(), 2500);
    }

    void remembersThePageAndThePlacement() {
        // The config comes from a setup that is never started, so no recorder connects and only
        // the window's own state is tested.
        Device device(RecorderSetup().config());
        {
            // The section is closed before the window is built. The window reads CurrentTab and
            // WindowPlacement in its constructor, as currentPageId being right before show()
            // confirms.
            SettingsSection section("MainWindow");
            section->setValue("CurrentTab", 30003);
            section->setValue("WindowPlacement", "40 30 1000 700 3");
        }
        {
            MainDlg window(device);
            QCOMPARE(window.currentPageId(), int(RECORDINGS_PAGE));
            QVERIFY(window.pageBar()->findChild<QAction*>("pageButton30003")->isChecked());
            window.show();
            QVERIFY(window.isMaximized());
            // The stored placement holds left, top, right and bottom: 1000 − 40 = 960 wide and 700
            // − 30 = 670 high. The trailing 3 is what brings the window up maximized.
            QCOMPARE(window.normalGeometry(), QRect(40, 30, 960, 670));
            // Leaving the scope destroys the window, which saves Overview's id as CurrentTab. The
            // saved placement is the same string, so a maximized window keeps its normal geometry.
            window.showPage(OVERVIEW_PAGE);
        }
        SettingsSection section("MainWindow");
        QCOMPARE(section->value("CurrentTab").toInt(), int(OVERVIEW_PAGE));
        QCOMPARE(section->value("WindowPlacement").toString(), QString("40 30 1000 700 3"));
    }

    void opensTheSettingsPageUnlessAnotherWasRemembered() {
        Device device(RecorderSetup().config());
        struct Case {
            QVariant stored;
            int shown;
        };
        // A missing or non-numeric value falls back to Settings, and 30001 is Overview's id. An
        // unknown id such as 30005 or 0 leaves currentPageId at 0.
        for (const Case& c : {Case{QVariant(), SETTINGS_PAGE}, Case{"garbage", SETTINGS_PAGE},
                              Case{30001, OVERVIEW_PAGE}, Case{30005, 0}, Case{0, 0}}) {
            // Cleared each round, because the window destroyed at the end of the previous round
            // saves its page.
            PrivateSettings::clear();
            if (c.stored.isValid())
                SettingsSection("MainWindow")->setValue("CurrentTab", c.stored);
            MainDlg window(device);
            QCOMPARE(window.currentPageId(), c.shown);
        }
    }

    void keysStepThroughThePagesAndNeverClose() {
        Device device(RecorderSetup().config());
        MainDlg window(device);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showPage(RECORDINGS_PAGE);
        QWidget* focus = window.page(RECORDINGS_PAGE);
        // Ctrl+PageDown from Recordings, the last page, wraps to Overview, the first. The key is
        // sent to the page, so the shortcut works from a child widget.
        QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(window.currentPageId(), int(OVERVIEW_PAGE));
        QVERIFY(window.pageBar()->findChild<QAction*>("pageButton30001")->isChecked());
        // Ctrl+PageUp wraps the other way, from the first page back to the last.
        QTest::keyClick(focus, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(window.currentPageId(), int(RECORDINGS_PAGE));
        // Neither Escape nor Return closes the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(window.isVisible());
    }

    void growsItsPagesAndKeepsItsStatusPanelAtTheBottom() {
        Device device(RecorderSetup().config());
        MainDlg window(device);
        window.show();
        const QSize initial = window.size();
        // The window cannot shrink below the size it first opened at.
        QCOMPARE(window.minimumSize(), initial);
        TabPage* page = window.page(SETTINGS_PAGE);
        const QRect pageBefore = page->geometry();
        const QRect panelBefore = window.statusPanel()->geometry();
        window.resize(initial + QSize(15, 40));
        // The page takes all of the added width and height. The status panel keeps its size and
        // only moves down by the 40 pixels.
        QCOMPARE(page->geometry(), pageBefore.adjusted(0, 0, 15, 40));
        QCOMPARE(window.statusPanel()->geometry(), panelBefore.translated(0, 40));
        // The page's own controls follow: the "Change PIN" button stays at the bottom left.
        auto* button = page->findChild<QWidget*>("changePin");
        // After the resize, the button's bottom edge stays 12 pixels above the page's bottom.
        QCOMPARE(button->y() + button->height(), page->height() - 12);
    }

    void everyPageStillPaintsAfterTheWindowIsResized() {
        Device device(RecorderSetup().config());
        MainDlg window(device);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int id : {OVERVIEW_PAGE, SETTINGS_PAGE, RECORDINGS_PAGE}) {
            // Shown first, then resized by a pixel; the hidden pages follow when they are shown.
            window.showPage(id);
            // A one-pixel resize while the page is current is enough to expose any widget left
            // with updates disabled.
            window.resize(window.size() + QSize(1, 0));
            TabPage* page = window.page(id);
            QVERIFY2(page->updatesEnabled(), qPrintable(page->objectName()));
            for (const QWidget* child : page->findChildren<QWidget*>())
                QVERIFY2(child->updatesEnabled(), qPrintable(page->objectName() + "/" + child->objectName()));
            // Grabs only the page's rectangle from the window; a single-colour grab means the page
            // painted nothing.
            QVERIFY2(!isOneColour(window.grab(page->geometry()).toImage()), qPrintable(page->objectName()));
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
