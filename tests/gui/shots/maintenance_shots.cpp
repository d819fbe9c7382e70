// Renders the device log and the maintenance dialogs, on a virtual recorder, into PNG files for a
// look without a desktop: "Device events" at its first size and at the screen's size, "Event
// Filter", "Formatting", the "Fast Format" wait, "Updating Firmware" under way and "Write Manager"
// with its moving bar after the last block.
//   korvel_maintenance_shots OUTPUT_FOLDER en|ru
#include "SettingsTestSupport.h"
#include "ShotOutput.h"
#include "analysis/DeviceLogDlg.h"
#include "analysis/EventFilterDlg.h"
#include "analysis/EventFilterModel.h"
#include "app/ExecuteDlg.h"
#include "app/WaitDlg.h"
#include "device/Format.h"
#include "device/FormatDlg.h"
#include "device/Upload.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <fstream>
#include <thread>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

ShotOutput output;

std::string writeImage(const QTemporaryDir& folder, const char* name, size_t size) {
    const std::string path = folder.filePath(QLatin1String(name)).toStdString();
    std::ofstream(path, std::ios::binary) << std::string(size, '\x5A');
    return path;
}

// Shows the job's dialog until the job reaches the moment worth a look, saves it, lets it end.
void shootJob(UploadJob& job, const char* name, const std::function<bool()>& ready) {
    ExecuteDlg dialog(job);
    dialog.show();
    if (!QTest::qWaitFor(ready, 10000))
        std::fprintf(stderr, "%s: the job did not get there\n", name);
    QTest::qWait(600); // two progress ticks
    output.save(&dialog, name);
    if (!QTest::qWaitFor([&dialog] { return !dialog.workerRunning(); }, 60000))
        std::fprintf(stderr, "%s: the job did not end\n", name);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrivateSettings store;
    if (!output.start(argc, argv, "korvel_maintenance_shots"))
        return 2;

    RecorderSetup setup;
    setup.options.demo = true;
    setup.start();
    // A few changes the recorder logs beside its recordings.
    onRecorder(setup, [](RecorderSettings& s) {
        s.rate().setRate(22050);
        s.rate().writeToDevice();
        s.loop().setLength(2 * 3600 + 15 * 60);
        s.loop().writeToDevice();
        s.gain().setValues({-3, 10, GAIN_MANUAL});
        s.gain().writeToDevice();
    });

    Device device(setup.config());
    if (!device.Open()) {
        std::fprintf(stderr, "the recorder did not answer\n");
        return 1;
    }
    const DeviceLog log = DeviceLog::Read(device);
    {
        EventFilter filter;
        DeviceLogDlg dialog(log, filter, nullptr);
        dialog.show();
        QTest::qWait(300);
        output.save(&dialog, "device-log");
        dialog.resize(dialog.screen()->availableGeometry().size());
        QTest::qWait(300);
        output.save(&dialog, "device-log-maximised");
        dialog.resize(dialog.minimumSize());
        EventFilterDlg filterDialog(filter, &dialog);
        filterDialog.model()->setData(filterDialog.model()->index(1), Qt::Unchecked, Qt::CheckStateRole);
        output.shoot(filterDialog, "event-filter");
    }
    {
        FormatDlg dialog(device, nullptr);
        output.shoot(dialog, "format-dialog");
    }
    {
        WaitDlg dialog(coreText(FAST_FORMAT_TITLE), [](BusyWaitWatcher&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return true;
        });
        output.shoot(dialog, "fast-format-wait", 600);
        if (!QTest::qWaitFor([&dialog] { return dialog.result() == QDialog::Accepted; }, 5000))
            std::fprintf(stderr, "the wait did not end\n");
    }

    QTemporaryDir images;
    {
        UploadJob job(device, OP_FIRMWARE_BLOCK, writeImage(images, "firmware.bin", 256 * 1024));
        shootJob(job, "firmware-progress", [&job] { return job.progressPercent().value_or(0) >= 30; });
    }
    {
        // A link of its own that never finds the volume again, so that the bar keeps moving a while.
        DeviceConfig noVolume = setup.config();
        noVolume.mediaRoots.clear();
        device.Close();
        Device managerLink(noVolume);
        if (!managerLink.Open())
            return 1;
        UploadJob job(managerLink, OP_MANAGER_BLOCK, writeImage(images, "manager", 64 * 1024));
        job.volumeLooks = 4;
        job.volumeLookInterval = std::chrono::milliseconds(500);
        shootJob(job, "write-manager-marquee", [&job] { return job.waitingForRecorder(); });
    }
    return 0;
}
