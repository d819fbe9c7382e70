// Renders the dialogs of the Sign, Unroll and verify flows into PNG files for a look without a
// desktop: "Uroll ring file" while it asks for the key, "Digital sign" and "Hashing the data" with
// their bars moving over a large file, the unroll save dialog, and "Verify digital sign" with each
// verdict (at its first size and at the screen's width).
//   korvel_recording_commands_shots OUTPUT_FOLDER en|ru
#include "RecordingCommandsTestSupport.h"
#include "ShotOutput.h"
#include "app/ExecuteDlg.h"
#include "app/Translation.h"
#include "recordings/HashJob.h"
#include "recordings/RecordingCommands.h"
#include "recordings/SignatureVerification.h"
#include "recordings/VerifySignDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <filesystem>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

ShotOutput shots;

ExecuteDlg* visibleJobDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ExecuteDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Saves the job dialog once its bar has moved a part of the way, then cancels it.
std::unique_ptr<QTimer> shootJobMidRun(const char* name) {
    auto timer = std::make_unique<QTimer>();
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, name] {
        ExecuteDlg* dialog = visibleJobDialog();
        auto* bar = dialog ? dialog->findChild<QProgressBar*>("progress") : nullptr;
        if (bar == nullptr || bar->value() < 15)
            return;
        raw->stop();
        shots.save(dialog, name);
        dialog->reject();
    });
    timer->start(50);
    return timer;
}

// A message box step that saves the box, and the job dialog behind it, before answering.
ModalScript::Step shootAndPress(const char* name, const char* jobName, const QString& button) {
    return [=](QWidget* box, Seen& seen) {
        shots.save(box, name);
        if (jobName != nullptr)
            if (ExecuteDlg* dialog = visibleJobDialog())
                shots.save(dialog, jobName);
        ModalScript::press(button)(box, seen);
    };
}

ModalScript::Step shootAndChoose(const char* name, const QString& path) {
    return [=](QWidget* dialog, Seen& seen) {
        QTest::qWait(300); // the folder is read
        shots.save(dialog, name);
        ModalScript::choose(path)(dialog, seen);
    };
}

QString yes() {
    return QCoreApplication::translate("MessageBox", "Yes");
}
QString ok() {
    return QCoreApplication::translate("MessageBox", "OK");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrivateSettings store;
    PrivateKeyStore keys;
    if (!shots.start(argc, argv, "korvel_recording_commands_shots"))
        return 2;
    DemoRecordings demo;
    QTemporaryDir out;
    const auto outFile = [&out](const char* name) { return joinPath(out.path().toStdString(), name); };

    // "Unroll and sign" with no key yet: the job dialog waits for the answers.
    {
        RecordingRows rows = demo.rows({"LOOP0001.RNG"});
        ModalScript script;
        script.then(shootAndChoose("unroll-save-dialog", QString::fromStdString(outFile("LOOP0001.wav"))))
            .then(shootAndPress("key-container-question", "unroll-dialog", yes()))
            .then(ModalScript::press(yes()));
        runUnrollCommand(nullptr, rows, demo.records(), true);
    }

    // A large file (sparse, so it costs no disk) keeps the bars moving long enough to be seen.
    const std::string big = demo.path("REC09999.WAV");
    writeBytes(big, {});
    std::filesystem::resize_file(big, 6ull << 30);
    {
        RecordingRows rows = demo.rows({"REC09999.WAV"});
        ModalScript script;
        script.then(ModalScript::choose(QString::fromStdString(outFile("signatures"))));
        const auto shot = shootJobMidRun("sign-dialog");
        runSignCommand(nullptr, rows, demo.records());
    }
    {
        Sha1Hash hash;
        HashJob job(big, hash);
        ExecuteDlg dialog(job);
        const auto shot = shootJobMidRun("hashing-dialog");
        dialog.exec();
    }

    // The verify dialog with each verdict, for the audio file unrolled and signed above.
    {
        YesAsker asker;
        SigningKey key;
        if (!key.Open(asker))
            return 1;
        key.ExportPublicKeyFile(outFile("PublicKey.key"));
    }
    VerifySignDlg dialog;
    dialog.field(VERIFY_FILE)->setText(QString::fromStdString(outFile("LOOP0001.wav")));
    dialog.field(VERIFY_SIGNATURE)->setText(QString::fromStdString(outFile("LOOP0001.wav.dsg")));
    dialog.field(VERIFY_KEY)->setText(QString::fromStdString(outFile("PublicKey.key")));
    dialog.show();
    QTest::qWait(200);
    shots.save(&dialog, "verify-dialog");
    {
        ModalScript script;
        script.then(shootAndPress("verify-authentic", nullptr, ok()));
        dialog.findChild<QPushButton*>("verify")->click();
    }
    std::vector<uint8_t> changed = fileBytes(outFile("LOOP0001.wav"));
    changed[100] ^= 1;
    writeBytes(outFile("LOOP0001.wav"), changed);
    {
        ModalScript script;
        script.then(shootAndPress("verify-changed", nullptr, ok()));
        dialog.findChild<QPushButton*>("verify")->click();
    }
    dialog.field(VERIFY_KEY)->setText(QStringLiteral("/no/such/PublicKey.key"));
    {
        ModalScript script;
        script.then(shootAndPress("verify-invalid-name", nullptr, ok()));
        dialog.findChild<QPushButton*>("verify")->click();
    }
    dialog.resize(dialog.screen()->availableGeometry().width(), dialog.height());
    QTest::qWait(200);
    shots.save(&dialog, "verify-dialog-maximised");
    return 0;
}
