// The Overview page's maintenance flows on the offscreen platform, against a virtual recorder: the
// firmware update from its file dialog to the closed link, the fast format under its wait dialog,
// and "Write Manager" up to its success message.
#include "SettingsTestSupport.h"
#include "app/ExecuteDlg.h"
#include "app/WaitDlg.h"
#include "device/FormatDlg.h"
#include "device/MaintenanceFlows.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// Request codes the recorder records; received() below returns the payloads sent with each one.
constexpr uint8_t OP_FORMAT = 0x4B;
constexpr uint8_t OP_MANAGER_BLOCK = 0x51;

// A window on the Settings page that keeps the device events every page received.
struct FlowWindow : ConnectedWindow {
    // Codes handled by the single page the base class exposes as page, in arrival order.
    std::vector<int> events;
    // Returns false when the base open() fails, before anything is connected.
    bool openAndWatch() {
        if (!open())
            return false;
        QObject::connect(page, &TabPage::deviceEventHandled, [this](int code) { events.push_back(code); });
        return true;
    }
};

// Writes a fixed pattern where byte i is (i·7 + 3) mod 256: byte 0 is 3, and byte 37 is 262 − 256
// = 6. The bytes are returned even when the file cannot be opened. Comparing them with the
// recorder's copy catches reordered or missing blocks.
std::vector<uint8_t> writeImage(const QString& path, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return bytes;
}

} // namespace

// store keeps settings private and init() clears them. folder is one temporary directory shared by
// all slots of the object, so files with the same name are overwritten.
class MaintenanceFlowsTest : public QObject {
    Q_OBJECT
    PrivateSettings store;
    QTemporaryDir folder;

private slots:
    void init() { PrivateSettings::clear(); }

    void aFirmwareUpdateEndsWithTheLinkClosedAndTheRecorderGone() {
        FlowWindow w;
        QVERIFY(w.openAndWatch());
        const std::vector<uint8_t> image = writeImage(folder.filePath("update.bin"), 40 * 1024 + 44);
        const QString pipe = folder.filePath("pipe.bin");
        // mkfifo makes a named pipe: a path that exists but is not a regular file.
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        const QString current = QDir::currentPath();

        // A pipe is no image: the dialog comes again, with an empty name, and then the image is chosen.
        QString startedIn, secondName = "unset";
        QStringList filters;
        std::unique_ptr<QTimer> again;
        // The second watcher is armed from inside the first answer, so only the dialog shown after
        // the pipe was refused gets it. secondName starts as "unset", so the empty result below
        // proves the retry's name field was cleared.
        auto choose = whenModal<QFileDialog>([&](QFileDialog* open) {
            startedIn = open->directory().absolutePath();
            filters = open->nameFilters();
            chooseInFileDialog(open, pipe);
            again = whenModal<QFileDialog>([&](QFileDialog* retry) {
                secondName = retry->selectedFiles().value(0).section('/', -1);
                chooseInFileDialog(retry, folder.filePath("update.bin"));
            });
        });
        QString jobTitle;
        // Starts true, so the check below proves the cancel button is absent rather than never
        // looked at.
        bool cancelButton = true;
        auto progress = whenModal<ExecuteDlg>([&](ExecuteDlg* dialog) {
            jobTitle = dialog->windowTitle();
            cancelButton = dialog->findChild<QPushButton*>("cancel") != nullptr;
            dialog->reject(); // Esc does nothing
        });
        // Answers the one expected message box with OK and records its text.
        MessageBoxAnswers boxes({"OK"});
        runFirmwareUpdate(*w.window, w.window.get());

        QCOMPARE(startedIn, current);
        QCOMPARE(filters, QStringList({"Firmware files (*.bin) (*.bin)", "All files (*.*) (*)"}));
        QCOMPARE(secondName, QString());
        // Choosing files in the dialog leaves the process working directory unchanged.
        QCOMPARE(QDir::currentPath(), current);
        QCOMPARE(jobTitle, QString("Updating Firmware"));
        QVERIFY(!cancelButton);
        QCOMPARE(w.setup.recorder->lastFirmware(), image);
        QCOMPARE(boxes.texts(),
                 QStringList({"Firmware updated. Now the device will be rebooted to apply updates."}));
        // Exactly one disconnect: the reboot after the update closes the link once.
        QVERIFY(std::count(w.events.begin(), w.events.end(), int(DEVICE_DISCONNECTED)) == 1);
        QVERIFY(!w.page->settingsList()->isEnabled());
    }

    void aFastFormatRunsUnderTheWaitDialogAndAnnouncesTheVolumeAgain() {
        FlowWindow w;
        QVERIFY(w.openAndWatch());
        w.setup.recorder->clearRequests();
        // Starts true, so the check below proves the fast box is unchecked when the dialog opens.
        bool fastAtFirst = true;
        auto start = whenModal<FormatDlg>([&](FormatDlg* dialog) {
            fastAtFirst = dialog->fastBox()->isChecked();
            dialog->fastBox()->setChecked(true);
            dialog->findChild<QPushButton*>("ok")->click();
        });
        QString waitTitle;
        auto wait = whenModal<WaitDlg>([&](WaitDlg* dialog) { waitTitle = dialog->windowTitle(); });
        MessageBoxAnswers boxes({"OK"});
        runFormatMemory(*w.window, w.window.get());

        QVERIFY(!fastAtFirst);
        QCOMPARE(waitTitle, QString("Fast Format"));
        QCOMPARE(boxes.texts(), QStringList({"Format complete"}));
        // Exactly one format request was sent, and its payload is a single zero byte.
        QCOMPARE(w.received(OP_FORMAT), std::vector<std::vector<uint8_t>>({{0}}));
        const int lostThenAttached[] = {STORAGE_LOST, STORAGE_ATTACHED};
        // QTRY is used because the storage events can arrive after runFormatMemory returns. The
        // two codes must be adjacent and in this order.
        QTRY_VERIFY(std::search(w.events.begin(), w.events.end(), std::begin(lostThenAttached),
                                std::end(lostThenAttached)) != w.events.end());
        QVERIFY(w.device->isOpen());
    }

    void aRecorderThatGoesWhileTheFormatIsChosenEndsTheFlowQuietly() {
        FlowWindow w;
        QVERIFY(w.openAndWatch());
        bool closedItself = false;
        auto unplug = whenModal<FormatDlg>([&](FormatDlg* dialog) {
            w.setup.stop();
            // Unplugs while the dialog is open, then waits up to 5 s for it to close on its own.
            // The handler never clicks anything.
            closedItself = QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000);
        });
        // No answers are given: any message box would be recorded, and the check below requires
        // none.
        MessageBoxAnswers boxes({});
        runFormatMemory(*w.window, w.window.get());
        QVERIFY(closedItself);
        QVERIFY(boxes.boxes.empty());
        // No new STORAGE_ATTACHED means the flow ended without the volume being announced again.
        QVERIFY(std::find(w.events.begin(), w.events.end(), int(STORAGE_ATTACHED)) == w.events.end());
    }

    void writeManagerAsksFirstAndReachesItsSuccessMessage() {
        FlowWindow w;
        QVERIFY(w.openAndWatch());
        w.setup.recorder->clearRequests();
        {
            // "No": this program is not sent.
            MessageBoxAnswers boxes({"No"});
            // Called without a path; answering the question with No ends the flow there.
            runWriteManager(*w.window, w.window.get());
            QCOMPARE(boxes.texts(), QStringList({"Do you want to write Manager to device?"}));
            QVERIFY(w.received(OP_MANAGER_BLOCK).empty());
        }
        const std::vector<uint8_t> image = writeImage(folder.filePath("manager"), 9000);
        MessageBoxAnswers boxes({"Yes", "OK"});
        // With a file path given, the 9000-byte image written above is what the recorder ends up
        // holding.
        runWriteManager(*w.window, w.window.get(), folder.filePath("manager").toStdString());
        QCOMPARE(boxes.texts(),
                 QStringList({"Do you want to write Manager to device?", "Manager written successfully"}));
        QCOMPARE(w.setup.recorder->lastManager(), image);
        QVERIFY(w.device->isOpen());
    }
};

QTEST_MAIN(MaintenanceFlowsTest)
#include "test_maintenance_flows.moc"
