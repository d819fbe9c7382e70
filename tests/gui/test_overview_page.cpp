// The Overview page on the offscreen platform, connected to a virtual recorder over a real pty: its
// rows after connecting and after the recorder has gone, the full-format advice, and "Get key..."
// writing the public key through the key questions and the save dialog.
#include "ModalAnswers.h"
#include "SettingsTestSupport.h"
#include "app/Ask.h"
#include "app/MessageBoxAsker.h"
#include "device/OverviewCommands.h"
#include "device/OverviewModel.h"
#include "device/OverviewPage.h"
#include "recordings/PublicKeyBlob.h"
#include "recordings/SigningKey.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <openssl/evp.h>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// Reads rows 0 to OVERVIEW_ROW_COUNT − 1 by index, in the order the expected lists use.
QStringList values(const OverviewPage* page) {
    QStringList texts;
    for (int row = 0; row < OVERVIEW_ROW_COUNT; ++row)
        texts << page->model()->value(row);
    return texts;
}

QStringList enabledButtons(const OverviewPage* page) {
    // Sorted so the comparison does not depend on the order the children were created in.
    QStringList names;
    for (const QPushButton* button : page->findChildren<QPushButton*>())
        if (button->isEnabled())
            names << button->objectName();
    names.sort();
    return names;
}

} // namespace

class OverviewPageTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    void init() { PrivateSettings::clear(); }

    void showsTheRecorderUntilItGoes_data() {
        QTest::addColumn<int>("statusWord");
        QTest::addColumn<QString>("warning");
        // Only bit 15 (0x8000) produces the warning; 0x4000 sets another bit and leaves it empty.
        // Any non-zero word, 0x4000 included, still brings Overview to the front.
        QTest::newRow("nothing to report") << 0x0000 << "";
        QTest::newRow("another bit") << 0x4000 << "";
        QTest::newRow("status bit 15") << 0x8000 << "Full formatting is recomended!";
    }
    void showsTheRecorderUntilItGoes() {
        QFETCH(int, statusWord);
        QFETCH(QString, warning);
        ConnectedWindow w;
        // The recorder is stopped so capacity and statusWord can be changed before it starts again
        // with them.
        w.setup.stop();
        w.setup.options.capacity = 4000000000ull;
        w.setup.options.statusWord = static_cast<uint16_t>(statusWord);
        w.setup.start();
        QVERIFY(w.open());
        // 4000000000 bytes / 1024 = 3906250 KB, shown as both total and free because nothing is
        // used. The record time is 4000000000 / 32000 bytes per second (16-bit mono at 16000 Hz) =
        // 125000 s = 34:43:20.
        auto* page = static_cast<OverviewPage*>(w.window->page(OVERVIEW_PAGE));
        // The record time follows the settings read after connecting: PCM-16, mono, 16000 Hz.
        QTRY_COMPARE(values(page),
                     QStringList({"3 906 250", "3 906 250", "0", "34:43:20", "417", "V2.05.01"}));
        QCOMPARE(page->warning(), warning);
        QVERIFY(page->list()->isEnabled());
        // With a recorder connected, every button of the page is enabled.
        QCOMPARE(enabledButtons(page), QStringList({"about", "checkWatermarks", "formatMemory", "getKey",
                                                    "updateFirmware", "verifySign", "writeManager"}));
        // A recorder asking for anything is brought to the front.
        QCOMPARE(w.window->currentPageId(), statusWord ? int(OVERVIEW_PAGE) : int(SETTINGS_PAGE));

        w.setup.stop();
        // The disabled list shows the page has handled the loss; by then its rows are emptied and
        // the warning cleared.
        QTRY_VERIFY_WITH_TIMEOUT(!page->list()->isEnabled(), 3000);
        QCOMPARE(values(page), QStringList(OVERVIEW_ROW_COUNT, QString()));
        QCOMPARE(page->warning(), QString());
        // Only the buttons that work without a recorder stay enabled.
        QCOMPARE(enabledButtons(page), QStringList({"about", "checkWatermarks", "getKey", "verifySign"}));
    }

    void theRowsKeepTheirGroupsImagesAndColumns() {
        ConnectedWindow w;
        QVERIFY(w.open());
        auto* page = static_cast<OverviewPage*>(w.window->page(OVERVIEW_PAGE));
        const OverviewModel* model = page->model();
        QStringList groups, names;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            groups << group.data().toString();
            for (int r = 0; r < model->rowCount(group); ++r) {
                names << model->index(r, 0, group).data().toString();
                // Every leaf row carries a 16×14 icon.
                QCOMPARE(model->index(r, 0, group).data(Qt::DecorationRole).value<QPixmap>().size(),
                         QSize(16, 14));
            }
        }
        QCOMPARE(groups, QStringList({"Memory state", "Miscellaneous"}));
        QCOMPARE(names, QStringList({"Total memory, KB", "Free memory, KB", "Used memory, KB",
                                     "Maximum record time, h:m:s", "Serial number", "Firmware version"}));
        // The value column's header is right-aligned.
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));

        // A column width dragged by the user is there the next time the window opens.
        page->list()->header()->resizeSection(0, 222);
        // Destroying the window saves the column width under TabCommon\PropList.
        w.window.reset();
        SettingsSection section(QStringLiteral("TabCommon\\PropList"));
        QCOMPARE(section->value("Column0Width").toInt(), 222);
    }

    void getKeyWritesTheKeyTheCoreReadsBack() {
        QTemporaryDir keys;
        // XDG_DATA_HOME points at an empty folder, so no key container exists yet and both
        // creation questions are asked.
        qputenv("XDG_DATA_HOME", keys.filePath("data").toLocal8Bit());
        QWidget parent;
        const QString target = keys.filePath("exported.key");
        {
            // ModalAnswers picks target in the save dialog and answers yes to each question.
            ModalAnswers answers(target, ANSWER_YES);
            runPublicKeyExport(&parent);
            QCOMPARE(answers.messages, QStringList({"User keys container not exists. Create new?",
                                                    "User key not exists. Create new?"}));
            QCOMPARE(answers.proposedName, QString("PublicKey.key"));
        }
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::vector<uint8_t> blob(bytes.begin(), bytes.end());
        // The written blob must import as a public key; the imported key is freed at once.
        EVP_PKEY_free(importPublicKeyBlob(blob));
        SigningKey key;
        MessageBoxAsker asker(&parent);
        // Opening the key from the same data folder must give back the same exported blob.
        QVERIFY(key.Open(asker));
        QCOMPARE(blob, key.ExportPublicKey());
        SettingsSection tabCommon(QStringLiteral("TabCommon"));
        // PubKeyDir holds the full path of the file written, not just its folder.
        QCOMPARE(tabCommon->value("PubKeyDir").toString(), target);

        // Cancelled: nothing is written and the remembered path stays.
        {
            // An empty path cancels the save dialog. The key now exists, so no question is asked.
            ModalAnswers cancel({}, ANSWER_YES);
            runPublicKeyExport(&parent);
            QVERIFY(cancel.messages.isEmpty());
            QCOMPARE(cancel.fileDialogs, 1);
            // It opens where the key went last time.
            QCOMPARE(cancel.proposedFolder, keys.path());
        }
        QCOMPARE(SettingsSection(QStringLiteral("TabCommon"))->value("PubKeyDir").toString(), target);
        // Removes the override so anything run afterwards sees the normal data folder.
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(OverviewPageTest)
#include "test_overview_page.moc"
