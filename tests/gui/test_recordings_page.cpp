// The Recordings page on the offscreen platform, connected to a virtual recorder with the sample
// recordings: the listing with its details and order, sorting by the headers, browsing folders,
// the context menu, copying, deleting, and the loader's pause while the link is busy.
#include "RecordingsTestSupport.h"
#include "SettingsTestSupport.h"
#include "app/AppSettings.h"
#include "app/ExecuteDlg.h"
#include "recordings/RecordingsLocation.h"
#include "recordings/RecordingsMenu.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <fstream>
#include <sys/stat.h>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// The opcode of a delete request as the virtual recorder logs it. The deletion tests count
// requests with this value.
constexpr uint8_t OP_DELETE_FILE = 0x4C;

// Expected row order by name, with the folder ahead of the files.
const QStringList BY_NAME = {"2026-12", "LOOP0001.RNG", "REC00001.WAV", "REC00002.WAV", "REC00003.WAV"};
// 1 s, 2 s (the loop recording and REC00003, by name), 3 s; the folder first.
const QStringList BY_DURATION = {"2026-12", "REC00002.WAV", "LOOP0001.RNG", "REC00003.WAV", "REC00001.WAV"};

// Takes the list by value and returns a reversed copy. Reversing the duration order also moves the
// folder to the end, as descending order requires.
QStringList reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

// Writes the sort column and direction where the page reads them when it opens. The header checks
// below show direction 1 as ascending and 0 as descending.
void storeSortOrder(int column, int direction) {
    SettingsSection settings(QString::fromLatin1(FILE_LIST_SECTION));
    settings->setValue(QString::fromLatin1(SORT_COLUMN_VALUE), column);
    settings->setValue(QString::fromLatin1(SORT_DIRECTION_VALUE), direction);
}

// Answers the next message box with the button of this text, running before() first.
std::unique_ptr<QTimer> answer(const QString& button, QString* text, std::function<void()> before = {}) {
    // The box text is captured before before() runs, and the button is clicked last. If no
    // button's text matches, nothing is clicked.
    return whenModal<QMessageBox>([button, text, before](QMessageBox* box) {
        if (text)
            *text = box->text();
        if (before)
            before();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}

} // namespace

// init clears the private settings before each test, and every test builds its own
// RecordingsWindow.
class RecordingsPageTest : public QObject {
    Q_OBJECT
    PrivateSettings store;

private slots:
    void init() { PrivateSettings::clear(); }

    // Column 9 has no matching column and falls back to name order. Column 5 sorts by duration,
    // and a stored direction of 0 makes the order descending with the folder last.
    void listsTheRecordsWithDetailsInTheStoredOrder_data() {
        QTest::addColumn<int>("storedColumn");
        QTest::addColumn<int>("storedDirection");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name") << 0 << 1 << 0 << BY_NAME;
        QTest::newRow("a column of 9 sorts by name") << 9 << 1 << 0 << BY_NAME;
        QTest::newRow("by duration, once the details are in") << 5 << 1 << 5 << BY_DURATION;
        QTest::newRow("by duration, descending: folders last") << 5 << 0 << 5 << reversed(BY_DURATION);
    }
    void listsTheRecordsWithDetailsInTheStoredOrder() {
        QFETCH(int, storedColumn);
        QFETCH(int, storedDirection);
        QFETCH(int, column);
        QFETCH(QStringList, names);
        // Stored before the window is created, so the page finds this order when it opens.
        storeSortOrder(storedColumn, storedDirection);
        RecordingsWindow w;
        QVERIFY(w.open());
        QVERIFY(w.listedFolder().endsWith("/KRVL2_00417/records"));
        QCOMPARE(w.names(), names);
        QCOMPARE(w.page->sortColumn(), column);
        QCOMPARE(w.view()->header()->sortIndicatorSection(), column);
        QCOMPARE(w.view()->header()->sortIndicatorOrder(),
                 storedDirection ? Qt::AscendingOrder : Qt::DescendingOrder);
        // The first row is selected and has the focus.
        QCOMPARE(w.currentName(), names.front());
        QCOMPARE(w.selectedNames(), QStringList{names.front()});

        QCOMPARE(w.cell("REC00002.WAV", 3), QString("T"));
        QCOMPARE(w.cell("REC00002.WAV", 4), QString("16000 Hz, mono, PCM 16 bits"));
        QCOMPARE(w.cell("REC00002.WAV", 5), QString("0:00:01"));
        QCOMPARE(w.cell("REC00003.WAV", 3), QString("M-V"));
        QCOMPARE(w.cell("REC00003.WAV", 4), QString("8000 Hz, stereo, Mu-Law"));
        QCOMPARE(w.cell("LOOP0001.RNG", 3), QString("M-L"));
        QCOMPARE(w.cell("REC00001.WAV", 1), QString("24")); // 3 s of 8000 Hz A-Law and its header
        QVERIFY(!w.cell("REC00001.WAV", 6).isEmpty());
        // A folder shows its name and creation time only.
        QCOMPARE(w.cell("2026-12", 1), QString());
        QVERIFY(!w.cell("2026-12", 2).isEmpty());
        QCOMPARE(w.cell("2026-12", 4), QString());
        // The first row, the folder in every stored order, carries an icon.
        QVERIFY(!w.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    // Two clicks on the duration header: the first sorts ascending and the second descending. The
    // row selected beforehand stays selected through both resorts.
    void headerClicksSortBothWaysKeepingTheSelection() {
        RecordingsWindow w;
        QVERIFY(w.open());
        w.select({"REC00003.WAV"});
        QHeaderView* header = w.view()->header();
        // The click lands 5 pixels into section 5 and halfway down the header, so it hits the
        // section itself rather than its border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
        QCOMPARE(w.names(), BY_DURATION);
        QCOMPARE(header->sortIndicatorSection(), 5);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
        QCOMPARE(w.names(), reversed(BY_DURATION));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(w.selectedNames(), QStringList{"REC00003.WAV"});

        // The order is remembered with the window.
        w.close();
        SettingsSection settings(QString::fromLatin1(FILE_LIST_SECTION));
        QCOMPARE(settings->value(QString::fromLatin1(SORT_COLUMN_VALUE)).toInt(), 5);
        // Closing the window stores the order last clicked: column 5 and direction 0 for
        // descending.
        QCOMPARE(settings->value(QString::fromLatin1(SORT_DIRECTION_VALUE)).toInt(), 0);
    }

    void browsesFoldersWithEnterUpAndTheFolderBox() {
        RecordingsWindow w;
        QVERIFY(w.open());
        const QString records = w.listedFolder();
        const QString month = records + "/2026-12";
        w.select({"2026-12"});
        // Return on a folder row opens it. The QTRY waits for the details to load before the
        // format cell is read.
        QTest::keyClick(w.view(), Qt::Key_Return);
        QCOMPARE(w.listedFolder(), month);
        QTRY_VERIFY(w.page->detailsDone());
        QCOMPARE(w.names(), QStringList{"REC00004.WAV"});
        QCOMPARE(w.cell("REC00004.WAV", 4), QString("11025 Hz, mono, PCM 16 bits"));
        QCOMPARE(w.page->folderBox()->currentText(), month);

        // Up: back in "records" with the folder just left selected.
        QTest::keyClick(w.view(), Qt::Key_Backspace);
        QCOMPARE(w.listedFolder(), records);
        QCOMPARE(w.currentName(), QString("2026-12"));
        QCOMPARE(w.selectedNames(), QStringList{"2026-12"});
        QComboBox* box = w.page->folderBox();
        QCOMPARE(box->currentText(), records);
        // Two folders have been listed so far, so the box holds two entries.
        QCOMPARE(box->count(), 2);
        QVERIFY(w.page->toolbarAction(CMD_UP)->isEnabled());

        // Up from "records" reaches the volume root, where Up has nowhere to go.
        w.page->toolbarAction(CMD_UP)->trigger();
        QCOMPARE(w.names(), QStringList{"records"});
        QCOMPARE(w.currentName(), QString("records"));
        QVERIFY(!w.page->toolbarAction(CMD_UP)->isEnabled());

        // The folder box lists every folder met, in name order, and goes to the one chosen.
        const QString root = w.listedFolder();
        // Reaching the root adds a third entry, and the root sorts first by name.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), root);
        // Emitting activated directly behaves as if the user had picked that entry.
        emit box->activated(box->findText(month));
        QCOMPARE(w.listedFolder(), month);
        QCOMPARE(w.names(), QStringList{"REC00004.WAV"});

        // A folder that has gone meanwhile is taken out of the box; the list stays where it is.
        std::filesystem::remove_all(w.records());
        emit box->activated(box->findText(records));
        QCOMPARE(box->findText(records), -1);
        QCOMPARE(w.listedFolder(), month);
        QCOMPARE(box->currentText(), month);

        // Refresh finds the listed folder gone and falls back to the root.
        QTest::keyClick(w.view(), Qt::Key_F5);
        // The listed folder no longer exists, so refresh falls back to the root. The root is now
        // empty because its only folder was removed.
        QCOMPARE(w.listedFolder(), root);
        QCOMPARE(w.names(), QStringList());
    }

    // Three selections are tried: none, a single plain recording, and a plain recording together
    // with a ring file. Only the ring file enables the unroll entries.
    void theContextMenuOffersWhatTheSelectionAllows() {
        RecordingsWindow w;
        QVERIFY(w.open());
        w.view()->selectionModel()->clearSelection();
        struct Case {
            QStringList selection;
            bool withSelection;
            bool unroll;
        };
        for (const Case& c : {Case{{}, false, false}, Case{{"REC00001.WAV"}, true, false},
                              Case{{"REC00001.WAV", "LOOP0001.RNG"}, true, true}}) {
            if (!c.selection.isEmpty())
                w.select(c.selection);
            // The menu runs inside openMenu, so this timer is the only way to read LinkBusyCount
            // while it is open. It records the count the first time it sees a popup.
            int busyWhileOpen = -1;
            QTimer probe;
            probe.setInterval(10);
            QObject::connect(&probe, &QTimer::timeout, [&] {
                if (QApplication::activePopupWidget() && busyWhileOpen < 0)
                    busyWhileOpen = LinkBusyCount;
            });
            probe.start();
            PopupWatch watch;
            w.page->openMenu(w.view()->viewport()->mapToGlobal(QPoint(20, 20)));
            QVERIFY(watch.seen);
            // The link is held busy once while the menu is open and released after it closes.
            QCOMPARE(busyWhileOpen, 1);
            QCOMPARE(LinkBusyCount, 0);
            QStringList texts;
            for (const MenuEntryState& e : watch.entries)
                texts << e.text;
            // The same ten entries appear whatever the selection; only their enabled states
            // change.
            QCOMPARE(texts, QStringList({"Grid lines", "Full row select", "Refresh", "Up", "Copy", "Delete",
                                         "Sign", "Unroll", "Unroll and sign", "Import..."}));
            QVERIFY(watch.entry("Refresh")->enabled);
            QVERIFY(watch.entry("Up")->enabled); // "records" is a sub-folder of the volume
            for (const char* text : {"Copy", "Delete", "Sign"})
                QCOMPARE(watch.entry(text)->enabled, c.withSelection);
            for (const char* text : {"Unroll", "Unroll and sign"})
                QCOMPARE(watch.entry(text)->enabled, c.unroll);
            QCOMPARE(w.page->toolbarAction(CMD_DELETE)->isEnabled(), c.withSelection);
        }

        // The styles are checked in the menu, pressed in the toolbar and kept with the window.
        {
            // A PopupWatch given an entry text chooses that entry. The block ends this watch
            // before the next menu is opened.
            PopupWatch choose("Grid lines");
            w.page->openMenu(w.view()->viewport()->mapToGlobal(QPoint(20, 20)));
        }
        QVERIFY(w.view()->gridLines());
        QVERIFY(w.page->toolbarAction(CMD_GRID_LINES)->isChecked());
        PopupWatch again;
        w.page->openMenu(w.view()->viewport()->mapToGlobal(QPoint(20, 20)));
        QVERIFY(again.entry("Grid lines")->checked);
        QVERIFY(!again.entry("Full row select")->checked);
        w.close();
        SettingsSection settings(QString::fromLatin1(FILE_LIST_SECTION));
        QCOMPARE(settings->value(QString::fromLatin1(STYLE_VALUE)).toUInt(), 0x10401u);
    }

    void copyPutsTheSelectedFilesOnTheClipboard() {
        RecordingsWindow w;
        QVERIFY(w.open());
        w.select({"REC00002.WAV", "2026-12"});
        QTest::keyClick(w.view(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QString records = w.listedFolder();
        // In row order, folders and files alike.
        const QList<QUrl> urls = {QUrl::fromLocalFile(records + "/2026-12"),
                                  QUrl::fromLocalFile(records + "/REC00002.WAV")};
        QCOMPARE(data->urls(), urls);
        // The GNOME copied-files format is also set: a "copy" line followed by one URL per line,
        // in the same row order as the URL list.
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 "copy\n" + urls[0].toEncoded() + "\n" + urls[1].toEncoded());
    }

    // Four files are selected. The recorder stays busy after the first delete request, and
    // cancelling in the job dialog stops the command with one file gone.
    void aDeletionCancelledHalfWayLeavesTheRestListedAndSelected() {
        RecordingsWindow w;
        QVERIFY(w.open());
        const QStringList files = {"LOOP0001.RNG", "REC00001.WAV", "REC00002.WAV", "REC00003.WAV"};
        w.select(files);
        w.setup.recorder->clearRequests();
        QString question;
        // The recorder answers busy for a long while after the first request.
        auto yes =
            answer("Yes", &question, [&w] { w.setup.recorder->addFault(sim::Fault::parse("busy:500")); });
        QString status;
        // Waits until the status line names a file before pressing cancel, so the cancel lands in
        // the middle of the deletion.
        auto cancel = whenModal<ExecuteDlg>([&status](ExecuteDlg* dialog) {
            auto* line = dialog->findChild<QLabel*>("status");
            QTRY_VERIFY(!line->text().isEmpty());
            status = line->text();
            dialog->findChild<QPushButton*>("cancel")->click();
        });
        QTest::keyClick(w.view(), Qt::Key_Delete);
        QCOMPARE(question, QString("Do you want to delete selected file(s)?"));
        QCOMPARE(status, w.listedFolder() + "/LOOP0001.RNG");
        int deletes = 0;
        // Counts the delete requests among everything the recorder received since clearRequests.
        for (const auto& request : w.setup.recorder->requests())
            deletes += request.opcode == OP_DELETE_FILE;
        QCOMPARE(deletes, 1);
        QCOMPARE(w.names(), QStringList({"2026-12", "REC00001.WAV", "REC00002.WAV", "REC00003.WAV"}));
        QCOMPARE(w.selectedNames(), files.mid(1));
        QCOMPARE(LinkBusyCount, 0);
        QVERIFY(w.device->remountPending());
        w.setup.recorder->clearFaults();
    }

    void aLinkFailureWhileDeletingStopsAfterTheFailedRow() {
        RecordingsWindow w;
        QVERIFY(w.open());
        w.select({"REC00001.WAV", "REC00002.WAV"});
        // A fault aimed at the delete opcode. After the first row's request fails and its report
        // is shown, the second row is not tried.
        w.setup.recorder->addFault(sim::Fault::parse("nobit:0x4C"));
        // Yes to the question, then OK to the report, each the box's default.
        QStringList shown;
        QTimer boxes;
        boxes.setInterval(20);
        // Every 20 ms, logs the text of any visible modal message box and clicks its default
        // button, or its first button when it has no default.
        QObject::connect(&boxes, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->isVisible()) {
                shown << box->text();
                (box->defaultButton() ? box->defaultButton() : box->buttons().first())->click();
            }
        });
        boxes.start();
        w.page->runCommand(CMD_DELETE);
        QCOMPARE(shown, QStringList({"Do you want to delete selected file(s)?", "Device I/O error"}));
        // The row whose request failed is gone; the rest stay listed and selected.
        QVERIFY(!w.names().contains("REC00001.WAV"));
        QCOMPARE(w.selectedNames(), QStringList{"REC00002.WAV"});
        QCOMPARE(LinkBusyCount, 0);
        w.setup.recorder->clearFaults();
    }

    // A named pipe, a one-byte file and a hidden file are added to the recordings. A FIFO with no
    // writer would block a plain read, so a real duration showing up for REC00001 means the loader
    // did not wait on it.
    void oddFilesNeverHoldUpTheDetails() {
        RecordingsWindow w;
        QVERIFY(mkfifo((w.records() / "PIPE.WAV").c_str(), 0600) == 0);
        std::ofstream(w.records() / "EMPTY.WAV").put('\0');
        std::ofstream(w.records() / ".hidden.wav") << "x";
        QVERIFY(w.open());
        QVERIFY(w.names().contains("PIPE.WAV"));
        // The pipe is listed as a row, but hidden names are left out.
        QVERIFY(!w.names().contains(".hidden.wav"));
        for (const char* name : {"PIPE.WAV", "EMPTY.WAV"})
            QCOMPARE(w.cell(name, 4), QString());
        QCOMPARE(w.cell("REC00001.WAV", 5), QString("0:00:03"));
    }

    void detailsWaitWhileTheLinkIsBusy() {
        RecordingsWindow w;
        QVERIFY(w.open());
        {
            // LinkBusyScope holds the link busy for this block. The refresh inside it relists the
            // rows, but 300 ms later the duration column is still five empty strings.
            const LinkBusyScope busy;
            QTest::keyClick(w.view(), Qt::Key_F5);
            QTest::qWait(300);
            QVERIFY(!w.page->detailsDone());
            QCOMPARE(w.column(5), QStringList(5, QString()));
        }
        // Leaving the scope frees the link, and the details then finish loading.
        QTRY_VERIFY(w.page->detailsDone());
        QCOMPARE(w.cell("REC00001.WAV", 5), QString("0:00:03"));
    }

    void losingTheRecorderEmptiesAndDisablesThePage() {
        RecordingsWindow w;
        QVERIFY(w.open());
        // Stopping the virtual recorder empties the view and disables the page, and the sort
        // indicator is hidden. The disabled state is awaited for up to 5 seconds.
        w.setup.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!w.view()->isEnabled(), 5000);
        QCOMPARE(w.model()->rowCount(), 0);
        QCOMPARE(w.page->folderBox()->count(), 0);
        QVERIFY(!w.page->folderBox()->isEnabled());
        QVERIFY(!w.page->toolbar()->isEnabled());
        QVERIFY(!w.view()->header()->isSortIndicatorShown());
    }
};

QTEST_MAIN(RecordingsPageTest)
#include "test_recordings_page.moc"
