// The recordings page's Sign, Unroll and "Unroll and sign" commands over the demo recordings, with
// their key questions, save dialogs, overwrite question and job dialogs answered as a user would.
#include "RecordingCommandsTestSupport.h"
#include "app/AppSettings.h"
#include "app/Bytes.h"
#include "app/ExecuteDlg.h"
#include "recordings/RecordingCommands.h"
#include "recordings/SignatureName.h"

#include <QLabel>
#include <QTest>
#include <cstring>
#include <filesystem>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;
namespace fs = std::filesystem;

namespace {

// The expected key prompt texts are converted once from their Latin-1 constants, so they compare
// directly with the QString texts the scripted message boxes recorded.
const QString CONTAINER_QUESTION = QString::fromLatin1(CONTAINER_MISSING_QUESTION);
const QString KEY_QUESTION = QString::fromLatin1(KEY_MISSING_QUESTION);

// Reads the remembered destination from TabStorage/SignDir, or an empty string when nothing is
// stored. Unroll stores a file path there and Sign stores a folder.
QString signDir() {
    return SettingsSection(QStringLiteral("TabStorage"))->value(QStringLiteral("SignDir")).toString();
}

// A ring file's audio in playing order: the header with the ring position cleared, then the older
// part of the ring from the ring position on, then the newer part from the header's end.
std::vector<uint8_t> unrolled(const std::vector<uint8_t>& ring) {
    // The header length is the first candidate whose last 8 bytes start with "data". For a
    // 2048-byte header, bytes 2040 to 2043 hold that tag. The candidates are tried in ascending
    // order and the first match wins.
    uint32_t header = 0;
    for (const uint32_t length : {512u, 2048u, 4096u})
        if (std::memcmp(&ring[length - 8], "data", 4) == 0) {
            header = length;
            break;
        }
    // A little-endian 32-bit value at byte 60 of the header, marking where the older part of the
    // ring begins.
    const uint32_t position = getLe32(&ring[60]);
    std::vector<uint8_t> out(ring.begin(), ring.begin() + header);
    // Cleared only in the copy, so the result reads as a plain file with no ring offset. The
    // source bytes are left as they were.
    putLe32(&out[60], 0);
    // Worked example with a 512-byte header, position 1000 and a 5000-byte file: the output is the
    // 512 header bytes, then bytes 1000 to 4999, then bytes 512 to 999. That is 5000 bytes in
    // total, the same size as the ring.
    out.insert(out.end(), ring.begin() + position, ring.end());
    out.insert(out.end(), ring.begin() + header, ring.begin() + position);
    return out;
}

// Opens the signing key with a YesAsker answering its prompts and returns the public key, or an
// empty vector when Open fails. The signature checks use it after the commands have run.
std::vector<uint8_t> exportedPublicKey() {
    YesAsker yes;
    SigningKey key;
    if (!key.Open(yes))
        return {};
    return key.ExportPublicKey();
}

} // namespace

// Each test slot starts from cleared settings, a fresh key store, a fresh copy of the demo
// recordings and an empty output folder, so nothing written by one test reaches the next.
class RecordingCommandsTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;
    // Held by unique_ptr so that init can replace each of them before every test.
    std::unique_ptr<PrivateKeyStore> keys;
    std::unique_ptr<DemoRecordings> demo;
    std::unique_ptr<QTemporaryDir> out;

    // Names inside the temporary output folder. outPath gives std::string for std::filesystem and
    // byte reads; outFile gives the QString form that dialogs and settings hold.
    std::string outPath(const char* name) const { return joinPath(out->path().toStdString(), name); }
    QString outFile(const char* name) const { return QString::fromStdString(outPath(name)); }

private slots:
    void init() {
        PrivateSettings::clear();
        keys = std::make_unique<PrivateKeyStore>();
        demo = std::make_unique<DemoRecordings>();
        out = std::make_unique<QTemporaryDir>();
        // A second ring file beside the first.
        fs::copy_file(demo->path("LOOP0001.RNG"), demo->path("LOOP0002.RNG"));
    }

    // Three rows are selected, but only the two ring files are unrolled. The first one asks for a
    // destination; the second is written beside it under its own base name with .wav, without a
    // dialog.
    void unrollWritesEachRingFileBesideTheFirst() {
        // The last destination's file is gone; the dialog opens in its folder.
        SettingsSection(QStringLiteral("TabStorage"))
            ->setValue(QStringLiteral("SignDir"), outFile("gone.wav"));
        RecordingRows rows = demo->rows({"REC00001.WAV", "LOOP0001.RNG", "LOOP0002.RNG"});
        ModalScript script;
        // The script's single step answers the save dialog with first.wav. No other step is
        // prepared, so any further modal shows up in unexpected.
        script.then(ModalScript::choose(outFile("first.wav")));
        runUnrollCommand(nullptr, rows, demo->records(), false);

        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        // The dialog proposes the ring file's name with .wav, and it opens in the folder of the
        // remembered path even though the remembered file no longer exists.
        QCOMPARE(script.seen[0].text, QString("LOOP0001.wav"));
        QCOMPARE(script.seen[0].folder, out->path());
        const std::vector<uint8_t> expected = unrolled(fileBytes(demo->path("LOOP0001.RNG")));
        // A file longer than the largest header candidate has audio after the header, so the
        // comparisons below also cover the reordering and not only the header.
        QVERIFY(expected.size() > 4096);
        QVERIFY(fileBytes(outPath("first.wav")) == expected);
        // This equals the unrolled first ring because init made the second ring file a
        // byte-for-byte copy of the first.
        QVERIFY(fileBytes(outPath("LOOP0002.wav")) == expected);
        // Only ring files are unrolled.
        QCOMPARE(QDir(out->path()).entryList(QDir::Files).size(), 2);
        // Unroll remembers the full chosen file path, not just its folder.
        QCOMPARE(signDir(), outFile("first.wav"));
    }

    // One row per answer to the overwrite question about first.wav. Cancel stops before the second
    // ring file is written, No keeps first.wav and goes on to the second file, and Yes replaces
    // first.wav.
    void anExistingDestinationIsOverwrittenOnlyOnYes_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("firstWritten");
        QTest::addColumn<bool>("secondWritten");
        QTest::newRow("Cancel ends the command") << "Cancel" << false << false;
        QTest::newRow("No skips the file") << "No" << false << true;
        QTest::newRow("Yes overwrites it") << "Yes" << true << true;
    }
    void anExistingDestinationIsOverwrittenOnlyOnYes() {
        QFETCH(QString, answer);
        QFETCH(bool, firstWritten);
        QFETCH(bool, secondWritten);
        // Three bytes that cannot equal an unrolled file, so the checks below can tell a kept file
        // from an overwritten one.
        const std::vector<uint8_t> old{'o', 'l', 'd'};
        writeBytes(outPath("first.wav"), old);
        RecordingRows rows = demo->rows({"LOOP0001.RNG", "LOOP0002.RNG"});
        ModalScript script;
        // Step one chooses the existing file and step two answers the question about it, which is
        // why that question is seen[1].
        script.then(ModalScript::choose(outFile("first.wav"))).then(ModalScript::press(answer));
        runUnrollCommand(nullptr, rows, demo->records(), false);

        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(script.seen[1].text, "File " + outFile("first.wav") + " already exists. Overwrite?");
        QCOMPARE(script.seen[1].icon, QMessageBox::Question);
        const std::vector<uint8_t> expected = unrolled(fileBytes(demo->path("LOOP0001.RNG")));
        QCOMPARE(fileBytes(outPath("first.wav")) == expected, firstWritten);
        QCOMPARE(fileBytes(outPath("first.wav")) == old, !firstWritten);
        // The second destination does not exist beforehand, so it is written without a question
        // whenever the command is allowed to continue.
        QCOMPARE(fs::exists(outPath("LOOP0002.wav")), secondWritten);
    }

    // Two scenarios in separate blocks, so each ModalScript is destroyed before the next one is
    // created.
    void aFailedOrCancelledUnrollEndsTheCommand() {
        {
            // Damaged after it was listed: the job says so and the next ring file is left alone.
            RecordingRows rows = demo->rows({"LOOP0001.RNG", "LOOP0002.RNG"});
            // Truncated after the rows were built, so the command still runs on it and only the
            // job meets the damage.
            fs::resize_file(demo->path("LOOP0001.RNG"), 4000);
            ModalScript script;
            // OK dismisses the job's warning. No save dialog follows for the second ring file,
            // because the command has ended.
            script.then(ModalScript::choose(outFile("first.wav"))).then(ModalScript::press("OK"));
            runUnrollCommand(nullptr, rows, demo->records(), false);
            QVERIFY(script.done());
            QCOMPARE(script.unexpected, 0);
            QCOMPARE(script.seen[1].text, QString("Source file is invalid or damaged"));
            QCOMPARE(script.seen[1].icon, QMessageBox::Warning);
            QVERIFY(!fs::exists(outPath("first.wav")));
            QVERIFY(!fs::exists(outPath("LOOP0002.wav")));
        }
        {
            // No destination chosen: nothing is written and nothing remembered.
            RecordingRows rows = demo->rows({"LOOP0002.RNG"});
            ModalScript script;
            // An empty path is how the script leaves the save dialog without choosing a file.
            script.then(ModalScript::choose(QString()));
            runUnrollCommand(nullptr, rows, demo->records(), false);
            QVERIFY(script.done());
            QCOMPARE(script.unexpected, 0);
            QVERIFY(QDir(out->path()).isEmpty());
        }
    }

    // With signing on, the container and key questions come from the job while its dialog is
    // already up. Reading that dialog at the moment the first question appears shows that both
    // file names are filled in before any answer.
    void unrollAndSignAsksForTheKeyAndSignsTheWavFile() {
        RecordingRows rows = demo->rows({"LOOP0001.RNG"});
        // While the job waits for the first answer, its dialog already shows both files.
        QStringList jobDialogTexts;
        // Used as the second step of the script. It scans the top-level widgets for a visible
        // ExecuteDlg, records the dialog's title and its four named labels in order, and then
        // presses Yes like a plain step.
        const auto readJobDialog = [&jobDialogTexts](QWidget* box, Seen& seen) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<ExecuteDlg*>(widget); dialog && dialog->isVisible()) {
                    jobDialogTexts << dialog->windowTitle();
                    for (const char* name : {"sourceCaption", "source", "destinationCaption", "destination"})
                        jobDialogTexts << dialog->findChild<QLabel*>(name)->text();
                }
            ModalScript::press("Yes")(box, seen);
        };
        ModalScript script;
        script.then(ModalScript::choose(outFile("signed.wav")))
            .then(readJobDialog)
            .then(ModalScript::press("Yes"));
        // true turns on signing after the unroll; Unroll alone passes false.
        runUnrollCommand(nullptr, rows, demo->records(), true);

        QVERIFY(script.done());
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(script.seen[1].text, CONTAINER_QUESTION);
        QCOMPARE(script.seen[2].text, KEY_QUESTION);
        QCOMPARE(jobDialogTexts,
                 QStringList({"Uroll ring file", "File", QString::fromStdString(demo->path("LOOP0001.RNG")),
                              "unroll to", outFile("signed.wav")}));
        // The key is opened again after the command, and only its public key is used to check the
        // signature files.
        const std::vector<uint8_t> publicKey = exportedPublicKey();
        QVERIFY(signatureMatches(outPath("signed.wav"), outPath("signed.wav.dsg"), publicKey));
        // The signature is of the unrolled file, not of the ring file.
        QVERIFY(!signatureMatches(demo->path("LOOP0001.RNG"), outPath("signed.wav.dsg"), publicKey));
    }

    // One file row and one folder row. The folder's file gets its signature in a sub-folder of the
    // same name under the chosen folder.
    void signWritesSignaturesOfFilesAndFoldersIntoTheChosenFolder() {
        RecordingRows rows = demo->rows({"REC00002.WAV", "2026-12"});
        {
            ModalScript script;
            // For Sign, both key questions come before any folder is asked for.
            script.then(ModalScript::press("Yes"))
                .then(ModalScript::press("Yes"))
                .then(ModalScript::choose(outFile("any name")));
            runSignCommand(nullptr, rows, demo->records());
            QVERIFY(script.done());
            QCOMPARE(script.unexpected, 0);
            QCOMPARE(script.seen[0].text, CONTAINER_QUESTION);
            QCOMPARE(script.seen[1].text, KEY_QUESTION);
            // The save dialog is identified by its filter text. Only the folder of the chosen name
            // is used, so "any name" produces no file of its own.
            QCOMPARE(script.seen[2].text, QString("*.dsg"));
        }
        // Sign remembers the folder, unlike Unroll, which remembers the chosen file.
        QCOMPARE(signDir(), out->path());
        const std::vector<uint8_t> publicKey = exportedPublicKey();
        QVERIFY(signatureMatches(demo->path("REC00002.WAV"), outPath("REC00002.WAV.dsg"), publicKey));
        QVERIFY(signatureMatches(demo->path("2026-12/REC00004.WAV"), outPath("2026-12/REC00004.WAV.dsg"),
                                 publicKey));
        // Unselected rows get no signature.
        QVERIFY(!fs::exists(outPath("REC00001.WAV.dsg")));

        // Next time the dialog opens in that folder; an existing signature is asked about.
        ModalScript again;
        // No container or key questions come this time, so the folder dialog is the first step,
        // followed by one No per existing signature.
        again.then(ModalScript::choose(outFile("x")))
            .then(ModalScript::press("No"))
            .then(ModalScript::press("No"));
        // The modification time is taken before the run, to prove that No leaves the existing
        // signature untouched.
        const auto before = fs::last_write_time(outPath("REC00002.WAV.dsg"));
        runSignCommand(nullptr, rows, demo->records());
        QVERIFY(again.done());
        QCOMPARE(again.unexpected, 0);
        QCOMPARE(again.seen[0].folder, out->path());
        // Rows in name order: the folder first.
        QCOMPARE(again.seen[1].text,
                 "File " + outFile("2026-12/REC00004.WAV.dsg") + " already exists\nOverwrite?");
        // The file row's question comes after the folder row's. Its text has a line break, unlike
        // the Unroll overwrite question.
        QCOMPARE(again.seen[2].text, "File " + outFile("REC00002.WAV.dsg") + " already exists\nOverwrite?");
        QCOMPARE(fs::last_write_time(outPath("REC00002.WAV.dsg")), before);
    }

    void signEndsQuietlyWithoutSelectionOrKey() {
        {
            // With no rows selected nothing should open. The wait gives any stray modal time to
            // appear and be counted.
            RecordingRows rows = demo->rows({});
            ModalScript script;
            runSignCommand(nullptr, rows, demo->records());
            QTest::qWait(100);
            QCOMPARE(script.unexpected, 0);
        }
        {
            // No key container wanted: no folder is asked for.
            RecordingRows rows = demo->rows({"REC00001.WAV"});
            ModalScript script;
            // Answering No to the container question ends the command before any folder or file is
            // touched.
            script.then(ModalScript::press("No"));
            runSignCommand(nullptr, rows, demo->records());
            QTest::qWait(100);
            QVERIFY(script.done());
            QCOMPARE(script.unexpected, 0);
            QVERIFY(QDir(out->path()).isEmpty());
            // Nothing is remembered when the command stops at the key question.
            QVERIFY(signDir().isEmpty());
        }
    }
};

QTEST_MAIN(RecordingCommandsTest)
#include "test_recording_commands.moc"
