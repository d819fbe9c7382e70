// Helpers for the GUI tests: a private settings store and temporary folder, a virtual recorder on a
// real pty with a Device that looks only at it, and a way to act on modal dialogs from inside
// their event loops.
#pragma once

#include "VirtualRecorder.h"
#include "app/AppSettings.h"
#include "app/MainDlg.h"
#include "device/Device.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace korvel::test {

// Points the settings store and the temporary folder (instance lock) of this test program at a
// folder of its own, so the user's real settings are never touched.
class PrivateSettings {
public:
    PrivateSettings() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           folder_.filePath(QStringLiteral("config")));
        QDir(folder_.path()).mkpath(QStringLiteral("tmp"));
        qputenv("TMPDIR", folder_.filePath(QStringLiteral("tmp")).toLocal8Bit());
    }
    // Forgets everything stored so far.
    static void clear() {
        QSettings(QString::fromLatin1(gui::SETTINGS_ORGANIZATION),
                  QString::fromLatin1(gui::SETTINGS_APPLICATION))
            .clear();
    }

private:
    QTemporaryDir folder_;
};

// A virtual recorder in a temporary folder, and the Device configuration that finds only it.
class RecorderSetup {
public:
    sim::Options options;

    RecorderSetup() {
        options.linkPath = std::filesystem::path(folder_.path().toStdString()) / "link" / "recorder";
        options.mediaRoot = std::filesystem::path(folder_.path().toStdString()) / "media";
        std::filesystem::create_directories(options.linkPath.parent_path());
        std::filesystem::create_directories(options.mediaRoot);
    }
    ~RecorderSetup() { recorder.reset(); }

    sim::VirtualRecorder& start() {
        recorder = std::make_unique<sim::VirtualRecorder>(options);
        recorder->start();
        return *recorder;
    }
    void stop() { recorder.reset(); }

    DeviceConfig config() const {
        DeviceConfig c;
        const std::string none = folder_.filePath(QStringLiteral("none")).toStdString();
        c.roots = {none, none, none};
        c.namedPorts = {options.linkPath.string()};
        c.mediaRoots = {options.mediaRoot.string()};
        return c;
    }

    bool requested(uint8_t opcode) const {
        for (const auto& r : recorder->requests())
            if (r.opcode == opcode)
                return true;
        return false;
    }

    std::unique_ptr<sim::VirtualRecorder> recorder;

private:
    QTemporaryDir folder_;
};

// A main window connected to a virtual recorder of its own, shown on one of its pages.
template <class Page> class WindowOnPage {
public:
    RecorderSetup setup;
    std::unique_ptr<Device> device;
    std::unique_ptr<gui::MainDlg> window;
    Page* page = nullptr;

    void showOn(int pageId) {
        device = std::make_unique<Device>(setup.config());
        window = std::make_unique<gui::MainDlg>(*device);
        page = static_cast<Page*>(window->page(pageId));
        window->showPage(pageId);
        window->show();
    }
};

// Runs action once on the first modal dialog of type T, from inside the dialog's own event loop.
// Keep the returned timer alive until the dialog is expected.
template <class T> std::unique_ptr<QTimer> whenModal(std::function<void(T*)> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            raw->stop();
            action(dialog);
        }
    });
    timer->start();
    return timer;
}

// Chooses path in an open file dialog and accepts it, as typing the name and pressing the button
// does. (selectFile leaves the name field alone while it has the focus.)
inline void chooseInFileDialog(QFileDialog* dialog, const QString& path) {
    // A file the dialog proposed and found selected in its lists would win over the typed name.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path); // a full path typed there is taken as it is
    static_cast<QDialog*>(dialog)->accept();
}

// Answers the message boxes that come up, one after the other, by pressing the buttons with these
// texts in turn (a box beyond the list gets its escape button), and keeps what each box said.
class MessageBoxAnswers {
public:
    struct Box {
        QString text;
        QMessageBox::Icon icon;
    };
    std::vector<Box> boxes;

    explicit MessageBoxAnswers(QStringList buttons) : buttons_(std::move(buttons)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { answer(); });
        timer_.start();
    }
    QStringList texts() const {
        QStringList all;
        for (const Box& box : boxes)
            all << box.text;
        return all;
    }

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        boxes.push_back({box->text(), box->icon()});
        const QString button = buttons_.isEmpty() ? QString() : buttons_.takeFirst();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                b->click();
                return;
            }
        box->reject();
    }

    QStringList buttons_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

} // namespace korvel::test
