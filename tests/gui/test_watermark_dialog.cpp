// "Check watermarks..." and the "Check File" dialog on the offscreen platform: the spliced demo
// recording of the virtual recorder listed fragment by fragment, the strip drawing the same rows
// and sharing their selection (also for screen readers), a scan closed half-way, and files that
// cannot be checked.
#include "DemoContent.h"
#include "ModalAnswers.h"
#include "analysis/FragmentModel.h"
#include "analysis/WatermarkDlg.h"
#include "analysis/WatermarkStrip.h"
#include "app/Ask.h"
#include "device/OverviewCommands.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// The dialog for a file, shown, once its scan has ended.
std::unique_ptr<WatermarkDlg> scanned(const QString& path) {
    auto dialog = std::make_unique<WatermarkDlg>(path);
    dialog->show();
    if (!QTest::qWaitFor([&] { return !dialog->scanRunning(); }, 10000))
        return nullptr;
    QTest::qWait(WatermarkDlg::TICK_MS * 2);
    return dialog;
}

QString text(const WatermarkDlg& dialog, const char* name) {
    return dialog.findChild<QLabel*>(name)->text();
}

class DemoRecording {
public:
    RecorderSetup setup;
    QString spliced;

    DemoRecording() {
        setup.options.demo = true;
        setup.start();
        spliced =
            QString::fromStdString((setup.recorder->volumeRoot() / "records" / "REC00001.WAV").string());
    }
};

} // namespace

class WatermarkDialogTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    void init() { PrivateSettings::clear(); }

    void listsTheFragmentsOfTheSplicedRecording() {
        DemoRecording demo;
        ModalAnswers answers(demo.spliced, ANSWER_OK);
        // What the dialog showed once its scan had ended; it is closed whatever it showed.
        struct {
            bool ended = false;
            QString percent, duration, infoTitle;
            bool closeShown = false, cancelShown = true;
            std::vector<std::array<QString, FragmentModel::COLUMN_COUNT>> rows;
        } seen;
        const auto check = whenModal<WatermarkDlg>([&seen](WatermarkDlg* dialog) {
            seen.ended = QTest::qWaitFor([dialog] { return !dialog->scanRunning(); }, 10000);
            QTest::qWait(WatermarkDlg::TICK_MS * 2);
            seen.percent = text(*dialog, "percent");
            seen.duration = text(*dialog, "duration");
            seen.closeShown = dialog->findChild<QPushButton*>("close")->isVisible();
            seen.cancelShown = dialog->findChild<QPushButton*>("cancel")->isVisible();
            seen.infoTitle = dialog->fragmentList()->model()->headerData(3, Qt::Horizontal).toString();
            for (int row = 0; row < dialog->fragments()->rowCount(); ++row)
                seen.rows.push_back(dialog->fragments()->texts(row));
            dialog->reject();
        });
        runWatermarkCheck(nullptr);
        QVERIFY(seen.ended);
        QVERIFY(answers.messages.isEmpty());
        QCOMPARE(SettingsSection(QStringLiteral("TabCommon"))->value("AudioDir").toString(), demo.spliced);

        QCOMPARE(seen.percent, QString("100%"));
        QVERIFY(seen.closeShown && !seen.cancelShown);
        QCOMPARE(seen.infoTitle, QString("Info"));
        // One second of watermarks, the foreign stretch, then the end of another recording.
        QCOMPARE(seen.rows.size(), size_t(3));
        QCOMPARE(seen.rows[0][FragmentModel::BEGIN_COLUMN], QString("00:00:00.000"));
        QVERIFY(seen.rows[0][FragmentModel::INFO_COLUMN].endsWith(", \"KVR2_661\", 1"));
        QCOMPARE(seen.rows[1][FragmentModel::INFO_COLUMN], QString("Watermarks not found"));
        QVERIFY(seen.rows[2][FragmentModel::INFO_COLUMN].endsWith(", \"KVR2_661\", 41"));
        for (size_t row = 1; row < 3; ++row)
            QCOMPARE(seen.rows[row][FragmentModel::BEGIN_COLUMN],
                     seen.rows[row - 1][FragmentModel::END_COLUMN]);
        QVERIFY2(seen.duration >= seen.rows[2][FragmentModel::END_COLUMN], qPrintable(seen.duration));
    }

    void theStripDrawsTheRowsAndSharesTheirSelection() {
        DemoRecording demo;
        const auto dialog = scanned(demo.spliced);
        QVERIFY(dialog);
        WatermarkStrip* strip = dialog->strip();
        QTableView* list = dialog->fragmentList();
        QCOMPARE(strip->bandCount(), 3);
        // The bands follow each other from the strip's left end, each as long as its stretch.
        const auto& rows = dialog->fragments()->rows();
        const int trackWidth = strip->width() - 4;
        for (int band = 0; band < 3; ++band) {
            const QRect area = strip->bandRect(band);
            const double expected =
                double(rows[band].end - rows[band].begin) * trackWidth / dialog->fragments()->dataSize();
            QVERIFY2(std::abs(area.width() - expected) <= 2, qPrintable(QString::number(band)));
            if (band > 0)
                QVERIFY(std::abs(area.left() - strip->bandRect(band - 1).right() - 1) <= 1);
        }
        // Two chains with a gap between them: the gap is no band's colour, and the chains differ.
        const QImage image = strip->grab().toImage();
        const auto colourAt = [&](int band) { return image.pixelColor(strip->bandRect(band).center()); };
        QVERIFY(colourAt(0) != colourAt(2));
        QVERIFY(colourAt(1) != colourAt(0) && colourAt(1) != colourAt(2));

        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->bandRect(1).center());
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        list->selectRow(2);
        QCOMPARE(strip->selectedBand(), 2);
        strip->setFocus();
        QTest::keyClick(strip, Qt::Key_Home);
        QCOMPARE(list->currentIndex().row(), 0);

        // Screen readers see a list of the bands, with the selected one marked, and can select one.
        QAccessibleInterface* strip11y = QAccessible::queryAccessibleInterface(strip);
        QCOMPARE(strip11y->role(), QAccessible::List);
        QCOMPARE(strip11y->childCount(), 3);
        QAccessibleInterface* gap = strip11y->child(1);
        QCOMPARE(gap->role(), QAccessible::ListItem);
        const auto& gapTexts = dialog->fragments()->texts(1);
        QCOMPARE(gap->text(QAccessible::Name), gapTexts[0] + " - " + gapTexts[1] + ": Watermarks not found");
        QVERIFY(strip11y->child(0)->state().selected && !gap->state().selected);
        QCOMPARE(strip11y->childAt(gap->rect().center().x(), gap->rect().center().y()), gap);
        QCOMPARE(strip11y->indexOfChild(gap), 1);
        gap->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(gap->state().selected);
    }

    void closingDuringTheScanStopsIt() {
        // A recording of 2 GB of silence (a sparse file) takes far longer to scan than this test.
        QTemporaryDir folder;
        const QString path = folder.filePath("long.wav");
        const uint32_t dataSize = 0x7FFF0000;
        const sim::Bytes header = sim::wavHeader({1, 1, 8000, 16}, {}, dataSize);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(header.data()), qint64(header.size()));
            QVERIFY(file.resize(qint64(header.size()) + dataSize));
        }
        auto dialog = std::make_unique<WatermarkDlg>(path);
        dialog->show();
        QVERIFY(QTest::qWaitFor([&] { return dialog->scan().processed() > 0; }, 5000));
        QTest::qWait(WatermarkDlg::TICK_MS * 2);
        QVERIFY(dialog->scanRunning());
        QVERIFY(dialog->scan().processed() < dataSize);
        QVERIFY(dialog->findChild<QPushButton*>("cancel")->isVisible());
        QVERIFY(!dialog->findChild<QPushButton*>("close")->isVisible());
        dialog->findChild<QPushButton*>("cancel")->click();
        QVERIFY(!dialog->isVisible());
        dialog.reset(); // cancels the scan and waits for its thread
    }

    void filesItCannotCheckAreReportedWithoutADialog() {
        QTemporaryDir folder;
        const QString notes = folder.filePath("notes.wav");
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a recording");
        }
        const QString pipe = folder.filePath("pipe.wav");
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
        bool dialogShown = false;
        const auto watch = whenModal<WatermarkDlg>([&dialogShown](WatermarkDlg* dialog) {
            dialogShown = true;
            dialog->reject();
        });
        {
            ModalAnswers answers(notes, ANSWER_OK);
            runWatermarkCheck(nullptr);
            QCOMPARE(answers.messages, QStringList{"Watermarks not found"});
        }
        {
            // The next choice proposes the file chosen last, in its folder.
            ModalAnswers answers(pipe, ANSWER_OK);
            runWatermarkCheck(nullptr);
            QCOMPARE(answers.proposedName, QString("notes.wav"));
            QCOMPARE(answers.proposedFolder, folder.path());
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY2(answers.messages[0].startsWith("Error at open (create) file " + pipe),
                     qPrintable(answers.messages[0]));
        }
        {
            // A remembered name the file system cannot take is not proposed.
            SettingsSection(QStringLiteral("TabCommon"))
                ->setValue("AudioDir", folder.filePath(QString(300, QLatin1Char('a'))));
            ModalAnswers answers({}, ANSWER_OK);
            runWatermarkCheck(nullptr);
            QCOMPARE(answers.fileDialogs, 1);
            QCOMPARE(answers.proposedName, QString());
            QCOMPARE(answers.proposedFolder, folder.path());
        }
        QVERIFY(!dialogShown);
    }
};

QTEST_MAIN(WatermarkDialogTest)
#include "test_watermark_dialog.moc"
