// Helpers for the tests of the sign, unroll and verify flows: a key store of the test's own, the
// demo recordings in a folder, their rows with a selection, and a script that answers the flow's
// modal dialogs (message boxes and file dialogs) one after another, from inside their own loops.
#pragma once

#include "DemoContent.h"
#include "GuiTestSupport.h"
#include "app/Ask.h"
#include "app/FileHandle.h"
#include "recordings/FolderListing.h"
#include "recordings/RecordingRows.h"
#include "recordings/Sha1Hash.h"
#include "recordings/SignatureCheck.h"
#include "recordings/SigningKey.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <deque>
#include <fstream>
#include <iterator>

namespace korvel::test {

// The user's key container in a folder of the test's own; a fresh one for each object.
class PrivateKeyStore {
public:
    PrivateKeyStore() { qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit()); }

private:
    QTemporaryDir folder_;
};

// Answers every question of the key store with Yes.
struct YesAsker : Asker {
    int ask(int, const std::string&) override { return ANSWER_YES; }
};

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True when signature (".dsg" content) signs the file's bytes under the public key blob.
inline bool signatureMatches(const std::string& file, const std::string& signature,
                             const std::vector<uint8_t>& publicKey) {
    Sha1Hash hash;
    const std::vector<uint8_t> bytes = fileBytes(file);
    hash.update(bytes.data(), bytes.size());
    return VerificationKey(publicKey).Verify(hash.digest(), fileBytes(signature));
}

// The demo recordings in a temporary folder: "records" with three WAV files, the sub-folder
// "2026-12" and the ring file LOOP0001.RNG.
class DemoRecordings {
public:
    DemoRecordings() { sim::writeDemoContent(folder_.path().toStdString(), 1'800'000'000u, 42); }
    std::string records() const { return joinPath(folder_.path().toStdString(), "records"); }
    std::string path(const std::string& name) const { return joinPath(records(), name); }

    // The listed rows of "records" in name order with their audio details, those named selected.
    RecordingRows rows(const std::vector<std::string>& selected) const {
        RecordingRows rows;
        std::vector<RecordingEntry> entries = listFolder(records());
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        for (RecordingEntry& entry : entries) {
            if (!entry.isFolder())
                LoadRecordingInfo(path(entry.name), entry);
            const bool chosen = std::find(selected.begin(), selected.end(), entry.name) != selected.end();
            rows.add(std::move(entry), chosen);
        }
        return rows;
    }

private:
    QTemporaryDir folder_;
};

// What a scripted step saw of the dialog it answered.
struct Seen {
    QString text; // a message box's text, a file dialog's proposed name
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString folder; // a file dialog's folder
};

// Answers the modal dialogs in the order they come, one step each; a dialog without a step left is
// cancelled and counted as unexpected.
class ModalScript {
public:
    using Step = std::function<void(QWidget*, Seen&)>;

    ModalScript() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
        timer_.start(20);
    }
    ModalScript& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }

    // Presses the message box button with this text.
    static Step press(const QString& button) {
        return [button](QWidget* widget, Seen& seen) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY2(box, "a message box was expected");
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    return b->click();
            QFAIL(qPrintable("no button " + button));
        };
    }
    // Accepts the file dialog with this path (empty: cancels it).
    static Step choose(const QString& path) {
        return [path](QWidget* widget, Seen& seen) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY2(dialog, "a file dialog was expected");
            seen.folder = dialog->directory().absolutePath();
            const QStringList selected = dialog->selectedFiles();
            seen.text = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            if (path.isEmpty())
                return dialog->reject();
            // A name field with the focus keeps what it holds: it is told from outside.
            if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        };
    }

    // What each answered dialog showed, in order.
    std::vector<Seen> seen;
    int unexpected = 0;
    bool done() const { return steps_.empty(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // Job dialogs run by themselves; only questions and file dialogs are answered.
        if (modal == nullptr || !modal->isVisible() || modal == handled_ ||
            !(qobject_cast<QMessageBox*>(modal) || qobject_cast<QFileDialog*>(modal)))
            return;
        handled_ = modal;
        if (steps_.empty()) {
            ++unexpected;
            qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        seen.emplace_back();
        step(modal, seen.back());
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> handled_;
};

} // namespace korvel::test
