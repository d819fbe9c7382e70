// "Import..." on the Recordings page, against a virtual recorder with the sample recordings: the
// archive folder chosen in the folder dialog and remembered, the signing question, the key questions
// through the job dialog, the report, and a second run that finds nothing new.
#include "RecordingCommandsTestSupport.h"
#include "RecordingsTestSupport.h"
#include "SettingsTestSupport.h"
#include "app/AppSettings.h"
#include "recordings/RecordingsMenu.h"

#include <QAction>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace fs = std::filesystem;

// init clears the stored settings, so the ImportDir remembered by the first test is not present
// when another test starts.
class ImportCommandTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    void init() { PrivateSettings::clear(); }

    void importsTheNewRecordingsThenSkipsThemTheNextTime() {
        const PrivateKeyStore keys;
        QTemporaryDir archive;
        RecordingsWindow w;
        QVERIFY(w.open());
        QAction* import = w.page->toolbarAction(CMD_IMPORT);
        QVERIFY(import && import->isEnabled());
        QVERIFY(!import->toolTip().isEmpty());

        {
            // The script answers each modal dialog in the order given and counts any dialog it did
            // not expect. seen[0] is the folder dialog, so seen[1] is the first question.
            ModalScript first;
            first.then(ModalScript::choose(archive.path()))
                .then(ModalScript::press("Yes")) // sign them too
                .then(ModalScript::press("Yes")) // a key container of the user's own
                .then(ModalScript::press("Yes")) // and a key in it
                .then(ModalScript::press("OK"));
            import->trigger();
            QVERIFY(first.done());
            QCOMPARE(first.unexpected, 0);
            QCOMPARE(first.seen[1].text, QString("Sign the imported recordings too?"));
            QCOMPARE(first.seen.back().icon, QMessageBox::Information);
            QCOMPARE(first.seen.back().text, QString("Imported: 5, skipped (imported before): 0, failed: 0"));
        }
        // Zero means the import job released the recorder link once it had finished.
        QCOMPARE(LinkBusyCount, 0);
        QCOMPARE(SettingsSection(QStringLiteral("TabStorage"))->value(QStringLiteral("ImportDir")).toString(),
                 archive.path());

        const fs::path volume = w.setup.recorder->volumeRoot();
        const fs::path records =
            fs::path(archive.path().toStdString()) / w.setup.recorder->volumeLabel() / "records";
        // Each recording is copied byte for byte under archive/volume label/records, keeping its
        // subfolder. A .dsg file is written beside each one because signing was answered Yes.
        for (const char* name : {"REC00001.WAV", "REC00002.WAV", "REC00003.WAV", "2026-12/REC00004.WAV"}) {
            QCOMPARE(fileBytes(records / name), fileBytes(volume / "records" / name));
            QVERIFY2(fs::exists(fs::path(records / name).concat(".dsg")), name);
        }
        // The ring comes unrolled, as a WAV file.
        QVERIFY(!fs::exists(records / "LOOP0001.RNG"));
        const std::vector<uint8_t> unrolled = fileBytes(records / "LOOP0001.wav");
        QVERIFY(unrolled.size() > 44);
        QCOMPARE(std::string(unrolled.begin(), unrolled.begin() + 4), std::string("RIFF"));
        QVERIFY(fs::exists(records / "LOOP0001.wav.dsg"));

        {
            ModalScript cancelled; // nothing asked, nothing run
            // Choosing nothing cancels the folder dialog. seen[0].folder shows that the dialog
            // opened at the folder remembered from the first run.
            cancelled.then(ModalScript::choose({}));
            import->trigger();
            QVERIFY(cancelled.done());
            QCOMPARE(cancelled.unexpected, 0);
            QCOMPARE(cancelled.seen[0].folder, archive.path());
        }
        {
            ModalScript again;
            // Answering No to signing means no key questions follow. All five recordings are
            // skipped as imported before.
            again.then(ModalScript::choose(archive.path()))
                .then(ModalScript::press("No"))
                .then(ModalScript::press("OK"));
            import->trigger();
            QVERIFY(again.done());
            QCOMPARE(again.unexpected, 0);
            QCOMPARE(again.seen.back().text, QString("Imported: 0, skipped (imported before): 5, failed: 0"));
        }
    }

    void importIsOfferedOnlyWithTheVolume() {
        RecordingsWindow w;
        QVERIFY(w.open());
        PopupWatch watch;
        w.page->openMenu(w.view()->viewport()->mapToGlobal(QPoint(20, 20)));
        QVERIFY(watch.seen);
        QVERIFY(watch.entry("Import...") && watch.entry("Import...")->enabled);
        w.setup.stop();
        // Stopping the simulated recorder takes its volume away, and the toolbar action becomes
        // disabled within 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!w.page->toolbarAction(CMD_IMPORT)->isEnabled(), 5000);
    }
};

QTEST_MAIN(ImportCommandTest)
#include "test_import_command.moc"
