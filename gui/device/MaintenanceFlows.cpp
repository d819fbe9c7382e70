/*
 * Runs the three maintenance flows. Each run function first gathers what it needs from the user
 * (the format choice, a firmware file, the program's path), then builds a DialogMaintenanceHost
 * and hands it to the core flow with the device. The core then asks its questions, runs its jobs,
 * waits and reports device events through that host. The host turns these into message boxes, an
 * ExecuteDlg, a WaitDlg or an event posted to the PageHost.
 */
#include "device/MaintenanceFlows.h"

#include "app/ExecuteDlg.h"
#include "app/FileChoice.h"
#include "app/FileHandle.h"
#include "app/MessageBoxAsker.h"
#include "app/TabPage.h"
#include "app/Translation.h"
#include "app/WaitDlg.h"
#include "device/Format.h"
#include "device/FormatDlg.h"
#include "device/Upload.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace korvel::gui {

namespace {

// The flows' user interface: questions and messages as message boxes over the page, jobs in the
// progress dialog, the fast format in the wait dialog, device events through the main window.
class DialogMaintenanceHost final : public MaintenanceHost {
public:
    DialogMaintenanceHost(PageHost& pages, QWidget* parent)
        : pages_(pages), parent_(parent), messages_(parent) {}

    // The question type and the answer code pass through MessageBoxAsker unchanged.
    int ask(int type, const std::string& text) override { return messages_.ask(type, text); }
    int runJob(Job& job) override {
        ExecuteDlg dialog(job, parent_);
        // The dialog's exec result goes back to the core as the job's result.
        return dialog.exec();
    }
    void runWaiting(const char* title, const std::function<void(BusyWaitWatcher&)>& body) override {
        // The lambda holds body by reference. This stays valid while the thread runs because the
        // dialog's destructor joins the thread before runWaiting returns.
        WaitDlg dialog(
            coreText(title),
            [&body](BusyWaitWatcher& watcher) {
                body(watcher);
                // A body that returns counts as success; only an exception makes it a failure, and
                // runWaiting does not read the result either way.
                return true;
            },
            parent_);
        dialog.exec();
    }
    void postDeviceEvent(DeviceEvent event) override { pages_.postDeviceEvent(event); }

private:
    PageHost& pages_;
    QWidget* parent_;
    MessageBoxAsker messages_;
};

} // namespace

void runFormatMemory(PageHost& host, QWidget* parent) {
    FormatDlg dialog(host.device(), parent);
    // Cancel, or the dialog closing itself, returns before any host is built, so the core never
    // starts.
    if (dialog.exec() != QDialog::Accepted)
        return;
    DialogMaintenanceHost ui(host, parent);
    // fast() is read from the dialog after exec, while it still exists.
    FormatMemory(host.device(), ui, dialog.fast());
}

void runFirmwareUpdate(PageHost& host, QWidget* parent) {
    // Starts in the process's current folder; a name that is no file to read asks again.
    const QString image = chooseFile(
        parent,
        [](QFileDialog& dialog) {
            dialog.setObjectName(QStringLiteral("firmwareDialog"));
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            setDialogFilter(dialog, FIRMWARE_FILE_FILTER);
        },
        {}, [](const QString& chosen) { return isRegularFile(chosen.toStdString()); });
    // An empty path means the user cancelled the file dialog.
    if (image.isEmpty())
        return;
    DialogMaintenanceHost ui(host, parent);
    UpdateFirmware(host.device(), ui, image.toStdString());
}

void runWriteManager(PageHost& host, QWidget* parent) {
    const QString program = QCoreApplication::applicationFilePath();
    runWriteManager(host, parent,
                    program.isEmpty() ? std::nullopt : std::optional<std::string>(program.toStdString()));
}

void runWriteManager(PageHost& host, QWidget* parent, const std::optional<std::string>& image) {
    DialogMaintenanceHost ui(host, parent);
    WriteManager(host.device(), ui, image);
}

} // namespace korvel::gui
