// The "Verify digital sign" dialog: fields kept between runs, the signature following the file, the
// checks of the three paths and of the key and signature sizes, and both verdicts on a demo
// recording signed with the user's key.
#include "RecordingCommandsTestSupport.h"
#include "app/AppSettings.h"
#include "app/ExecuteDlg.h"
#include "recordings/SignatureVerification.h"
#include "recordings/VerifySignDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

// Each test shares one signed copy of a demo recording, made once in initTestCase, and init clears
// the kept settings before every test.
class VerifySignDialogTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;
    PrivateKeyStore keys;
    DemoRecordings demo;
    QTemporaryDir work;
    // Set by initTestCase and only read afterwards; signature is the audio path with ".dsg"
    // appended, the name the dialog derives from the chosen file.
    std::string audio, signature, publicKey;

    std::string workPath(const char* name) const { return joinPath(work.path().toStdString(), name); }

    // A shown dialog with the three paths entered.
    std::unique_ptr<VerifySignDlg> dialogWith(const std::string& file, const std::string& sign,
                                              const std::string& key) {
        auto dialog = std::make_unique<VerifySignDlg>();
        dialog->field(VERIFY_FILE)->setText(QString::fromStdString(file));
        dialog->field(VERIFY_SIGNATURE)->setText(QString::fromStdString(sign));
        dialog->field(VERIFY_KEY)->setText(QString::fromStdString(key));
        dialog->show();
        return dialog;
    }

    // Verifies and returns what the message box said.
    Seen verifyOnce(VerifySignDlg& dialog) {
        // The script is queued before the click because the message box is modal and the click
        // returns only once OK has closed it.
        ModalScript script;
        script.then(ModalScript::press("OK"));
        dialog.findChild<QPushButton*>("verify")->click();
        // An empty Seen is returned when the box never came or other modal windows appeared, so
        // the callers' comparisons fail instead of reading seen[0].
        if (!script.done() || script.unexpected != 0)
            return {};
        return script.seen[0];
    }

private slots:
    // Runs once: the whole file's bytes are hashed and the hash is signed, so any later change to
    // any byte breaks the signature.
    void initTestCase() {
        // A copy of a demo recording, signed as the Sign command would, and the signer's public key.
        audio = workPath("REC00001.WAV");
        writeBytes(audio, fileBytes(demo.path("REC00001.WAV")));
        YesAsker yes;
        SigningKey key;
        QVERIFY(key.Open(yes));
        Sha1Hash hash;
        const std::vector<uint8_t> bytes = fileBytes(audio);
        hash.update(bytes.data(), bytes.size());
        // Written next to the audio copy as its name plus ".dsg", the pairing the browse test
        // expects.
        signature = audio + ".dsg";
        writeBytes(signature, key.SignHash(hash));
        publicKey = workPath("PublicKey.key");
        key.ExportPublicKeyFile(publicKey);
    }
    void init() { PrivateSettings::clear(); }

    void bothVerdictsAndTheDialogStaysOpen() {
        auto dialog = dialogWith(audio, signature, publicKey);
        const Seen authentic = verifyOnce(*dialog);
        QCOMPARE(authentic.text, QString("File is authentic."));
        QCOMPARE(authentic.icon, QMessageBox::Information);
        QVERIFY(dialog->isVisible());

        // One byte changed anywhere, the RIFF header included.
        for (const size_t offset : {size_t(5), size_t(3000)}) {
            std::vector<uint8_t> changed = fileBytes(audio);
            // XOR with 0x01 flips the lowest bit, so the byte always differs from the original.
            changed[offset] ^= 0x01;
            writeBytes(workPath("changed.wav"), changed);
            // Only the file field changes, and the signature and key stay valid, so the warning
            // can come only from the changed content.
            dialog->field(VERIFY_FILE)->setText(QString::fromStdString(workPath("changed.wav")));
            const Seen verdict = verifyOnce(*dialog);
            QCOMPARE(verdict.text, QString("File has been changed."));
            QCOMPARE(verdict.icon, QMessageBox::Warning);
            QVERIFY(dialog->isVisible());
        }
        // Enter verifies too.
        dialog->field(VERIFY_FILE)->setText(QString::fromStdString(audio));
        ModalScript script;
        script.then(ModalScript::press("OK"));
        QTest::keyClick(dialog->field(VERIFY_KEY), Qt::Key_Return);
        QVERIFY(script.done());
        QCOMPARE(script.seen[0].text, QString("File is authentic."));
        QVERIFY(dialog->isVisible());
    }

    void cancelledHashingGivesNoVerdict() {
        // Large enough (and sparse, so it costs no disk) to be cancelled while it is hashed.
        const std::string large = workPath("large.wav");
        writeBytes(large, {});
        // resize_file extends the empty file to 4 GiB (4 << 30 bytes) of zeros without writing
        // them.
        std::filesystem::resize_file(large, 4ull << 30);
        auto dialog = dialogWith(large, signature, publicKey);
        bool cancelled = false;
        QTimer canceller;
        // While the verify click blocks in the modal hashing dialog, the timer keeps firing every
        // 50 ms, and it presses cancel once an ExecuteDlg is the active modal widget.
        connect(&canceller, &QTimer::timeout, [&cancelled] {
            if (auto* hashing = qobject_cast<ExecuteDlg*>(QApplication::activeModalWidget())) {
                cancelled = true;
                hashing->findChild<QPushButton*>("cancel")->click();
            }
        });
        canceller.start(50);
        // The script has no steps, so any message box after the cancel counts as unexpected.
        ModalScript script;
        dialog->findChild<QPushButton*>("verify")->click();
        QVERIFY(cancelled);
        // Gives a late message box 100 ms to appear before the count is checked.
        QTest::qWait(100);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(dialog->isVisible());
        std::filesystem::remove(large);
    }

    void aPathThatIsNoFileIsRefusedWithTheFocusOnIt_data() {
        QTest::addColumn<int>("broken");
        QTest::addColumn<QString>("path");
        QTest::newRow("file missing") << int(VERIFY_FILE) << "missing";
        // The empty name makes workPath point at the work folder itself.
        QTest::newRow("signature is a folder") << int(VERIFY_SIGNATURE) << "";
        QTest::newRow("key is a pipe") << int(VERIFY_KEY) << "pipe";
    }
    void aPathThatIsNoFileIsRefusedWithTheFocusOnIt() {
        QFETCH(int, broken);
        QFETCH(QString, path);
        // Indexed by the field constant, so this relies on VERIFY_FILE, VERIFY_SIGNATURE and
        // VERIFY_KEY being 0, 1 and 2, the order dialogWith takes.
        std::array<std::string, 3> paths{audio, signature, publicKey};
        paths[broken] = workPath(path.toUtf8().constData());
        // mkfifo failing with EEXIST is accepted, so a pipe already there does not fail the row.
        if (path == "pipe")
            QVERIFY(mkfifo(paths[broken].c_str(), 0600) == 0 || errno == EEXIST);
        auto dialog = dialogWith(paths[0], paths[1], paths[2]);
        // Focus starts on the file field, so in the signature and key rows only the dialog can
        // have moved it to the broken field.
        dialog->field(VERIFY_FILE)->setFocus();
        const Seen refused = verifyOnce(*dialog);
        QCOMPARE(refused.text, QString("Invalid file name or file not exists"));
        QCOMPARE(refused.icon, QMessageBox::Warning);
        QCOMPARE(dialog->focusWidget(), dialog->field(broken));
    }

    void keyAndSignatureFilesHoldOneTo1024Bytes_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("size");
        // Sizes 0 and 1025 lie just outside the accepted range of 1 to 1024 bytes.
        QTest::newRow("empty key") << int(VERIFY_KEY) << 0;
        QTest::newRow("key of 1025 bytes") << int(VERIFY_KEY) << 1025;
        QTest::newRow("signature of 1025 bytes") << int(VERIFY_SIGNATURE) << 1025;
    }
    void keyAndSignatureFilesHoldOneTo1024Bytes() {
        QFETCH(int, which);
        QFETCH(int, size);
        const std::string wrong = workPath("wrong size");
        // The bytes' value does not matter; only their count is checked.
        writeBytes(wrong, std::vector<uint8_t>(static_cast<size_t>(size), 0x06));
        // The wrong-sized file replaces just one path, and the other two stay valid.
        auto dialog = dialogWith(audio, which == VERIFY_SIGNATURE ? wrong : signature,
                                 which == VERIFY_KEY ? wrong : publicKey);
        QCOMPARE(verifyOnce(*dialog).text, "Invalid size of file:\n" + QString::fromStdString(wrong));
    }

    void fieldsAreKeptAndTheSignatureFollowsTheChosenFile() {
        {
            SettingsSection section(QStringLiteral("VerifySign"));
            // These paths do not exist, which shows the kept text is restored without being
            // checked.
            section->setValue("File", "/nowhere/a.wav");
            section->setValue("Sign", "/nowhere/a.wav.dsg");
            section->setValue("Key", QString::fromStdString(publicKey));
        }
        VerifySignDlg dialog;
        QCOMPARE(dialog.field(VERIFY_FILE)->text(), QString("/nowhere/a.wav"));
        QCOMPARE(dialog.field(VERIFY_SIGNATURE)->text(), QString("/nowhere/a.wav.dsg"));
        QCOMPARE(dialog.field(VERIFY_KEY)->text(), QString::fromStdString(publicKey));
        dialog.show();

        // Browsing for the key opens in its folder and keeps the signature as it is.
        ModalScript script;
        // The choices are consumed in order, the first by the key browse and the second by the
        // file browse.
        script.then(ModalScript::choose(QString::fromStdString(publicKey)))
            .then(ModalScript::choose(QString::fromStdString(audio)));
        dialog.findChild<QToolButton*>("keyBrowse")->click();
        // The key browser opens in the folder of the key already entered, here the work folder.
        QCOMPARE(script.seen[0].folder, work.path());
        QCOMPARE(dialog.field(VERIFY_SIGNATURE)->text(), QString("/nowhere/a.wav.dsg"));
        dialog.findChild<QToolButton*>("fileBrowse")->click();
        QVERIFY(script.done());
        QCOMPARE(dialog.field(VERIFY_FILE)->text(), QString::fromStdString(audio));
        // Choosing a file sets the signature to that file's name plus ".dsg".
        QCOMPARE(dialog.field(VERIFY_SIGNATURE)->text(), QString::fromStdString(audio + ".dsg"));

        // Closing stores the three fields, which are read back below from the same section.
        dialog.findChild<QPushButton*>("close")->click();
        QVERIFY(!dialog.isVisible());
        SettingsSection section(QStringLiteral("VerifySign"));
        QCOMPARE(section->value("File").toString(), QString::fromStdString(audio));
        QCOMPARE(section->value("Sign").toString(), QString::fromStdString(audio + ".dsg"));
        QCOMPARE(section->value("Key").toString(), QString::fromStdString(publicKey));
    }
};

QTEST_MAIN(VerifySignDialogTest)
#include "test_verify_sign_dialog.moc"
