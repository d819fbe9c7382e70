// "Device events" on the offscreen platform: opened from the Settings page on a recorder that keeps
// a log, the filter dialog choosing the rows, the export's bytes (also in Russian), a save name in
// a folder that is not there, and the remembered placement and column widths.
#include "SettingsTestSupport.h"
#include "analysis/DeviceLogDlg.h"
#include "analysis/EventFilterDlg.h"
#include "analysis/EventFilterModel.h"
#include "analysis/EventListModel.h"
#include "app/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds one raw log record: the code byte, a length byte that counts the 4 time bytes plus the
// data, the time lowest byte first, then the data. For example, record(2, TIME, {1, 0, 0, 0})
// gives 10 bytes: 2, 8, the four time bytes, then 1, 0, 0, 0. The single length byte limits how
// much data a record can carry; the records here carry at most 8 bytes.
Bytes record(uint8_t code, uint32_t time, Bytes data) {
    Bytes out = {code, static_cast<uint8_t>(4 + data.size())};
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(time >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// 2021-03-04 05:06:07 on the recorder's clock.
constexpr uint32_t TIME = 1614834367;
// The exact text the Date column and the export are expected to show for TIME, so every comparison
// below also fixes the date format.
constexpr char DATE[] = "03/04/21 05:06:07";

// Start log, Start record 1, Stop record 1, Start record 2, and an event of an unknown kind.
DeviceLog sampleLog() {
    // The five records are joined into one byte stream and parsed, so the rows come in this order.
    // The stop record's data holds the record number and then two little-endian words, which the
    // details show as data CRC 1A2Bh and header CRC 00FFh. Code 40 matches no known kind and
    // becomes "Unknown event".
    Bytes log;
    for (const Bytes& r : {record(0, TIME, {}), record(2, TIME, {1, 0, 0, 0}),
                           record(3, TIME, {1, 0, 0, 0, 0x2B, 0x1A, 0xFF, 0}), record(2, TIME, {2, 0, 0, 0}),
                           record(40, TIME, {})})
        log.insert(log.end(), r.begin(), r.end());
    return DeviceLog::FromBytes(log);
}

// Collects the display text of one column for every row of the dialog's model, top to bottom, so
// that a whole column can be checked with one QCOMPARE.
QStringList column(const DeviceLogDlg& dialog, int column) {
    QStringList texts;
    for (int row = 0; row < dialog.model()->rowCount(); ++row)
        texts << dialog.model()->index(row, column).data().toString();
    return texts;
}

// Finds a push button by object name anywhere under parent and clicks it. QVERIFY2 only returns
// from this helper, so a missing button fails the test while the caller's code keeps running.
void click(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing export simply
// compares unequal to the expected bytes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Stored settings are cleared before each test by init. The temporary folder is shared by every
// test of the class and removed with it, which is why each test exports under its own file name.
class DeviceLogTest : public QObject {
    Q_OBJECT
    PrivateSettings store;
    QTemporaryDir folder;

    // Exports the dialog's list through its save dialog into name; what the save dialog offered.
    QStringList exportTo(DeviceLogDlg& dialog, const QString& name) {
        // The handler has to be armed before export is clicked, because the save dialog blocks in
        // its own modal loop. It records the suggested file name (the last path part of the first
        // selected file) and the name filters, then chooses the target path. answer keeps the
        // watcher alive until this function returns.
        QStringList offered;
        auto answer = whenModal<QFileDialog>([&](QFileDialog* save) {
            offered << save->selectedFiles().value(0).section('/', -1) << save->nameFilters();
            chooseInFileDialog(save, folder.filePath(name));
        });
        click(&dialog, "export");
        return offered;
    }

private slots:
    // Runs before every test function, so a remembered dialog size or column width cannot carry
    // from one test into the next; the placement test depends on starting from the default size.
    void init() { PrivateSettings::clear(); }

    void theSettingsPageOpensTheRecordersLogWithItsLastRowSelected() {
        ConnectedWindow w; // firmware 2.05: the recorder keeps a log
        QVERIFY(w.open());
        auto* button = w.page->findChild<QPushButton*>("deviceLog");
        QVERIFY(button->isVisible() && button->isEnabled());
        // The expected row count is parsed straight from the simulated recorder's raw log, so by
        // default the dialog must show every record with nothing filtered out.
        const size_t records = DeviceLog::FromBytes(w.setup.recorder->eventLog()).recordCount();
        QVERIFY(records > 0);
        int rows = -1, current = -1;
        QString title;
        // The log dialog is modal, so it is inspected and closed from inside the handler. If it
        // never opens, rows and current stay -1 and the comparisons fail.
        auto look = whenModal<DeviceLogDlg>([&](DeviceLogDlg* dialog) {
            rows = dialog->model()->rowCount();
            current = dialog->list()->currentIndex().row();
            title = dialog->windowTitle();
            click(dialog, "close");
        });
        button->click();
        QCOMPARE(title, QString("Device events"));
        QCOMPARE(rows, int(records));
        QCOMPARE(current, rows - 1);
    }

    void theFilterChoosesTheRowsAndTheExportWritesThem() {
        const DeviceLog log = sampleLog();
        EventFilter filter;
        // The dialog works on this filter object, so the choice made through the filter dialog can
        // be read back from it at the end.
        DeviceLogDlg dialog(log, filter, nullptr);
        dialog.show();
        QCOMPARE(column(dialog, EventListModel::EVENT_COLUMN),
                 QStringList({"Start log", "Start record", "Stop record", "Start record", "Unknown event"}));
        QCOMPARE(column(dialog, EventListModel::DETAILS_COLUMN).at(2),
                 QString("record number 1, data CRC 1A2Bh, header CRC 00FFh"));

        // Cancel changes nothing, whatever was checked.
        {
            int rows = 0;
            auto cancel = whenModal<EventFilterDlg>([&](EventFilterDlg* filterDialog) {
                rows = filterDialog->model()->rowCount();
                click(filterDialog, "none");
                click(filterDialog, "cancel");
            });
            click(&dialog, "filter");
            // The filter dialog lists 27 kinds of event, whatever the log holds, while the log
            // view keeps its 5 rows after Cancel.
            QCOMPARE(rows, 27);
            QCOMPARE(dialog.model()->rowCount(), 5);
        }
        // "None", then "Start record" alone: the shown rows are numbered from 0, the last selected.
        auto choose = whenModal<EventFilterDlg>([](EventFilterDlg* filterDialog) {
            click(filterDialog, "none");
            // In the filter model, row 2 is the row that filter.shows(2) later confirms, the
            // "Start record" kind; every other kind stays unchecked after "None".
            filterDialog->model()->setData(filterDialog->model()->index(2), Qt::Checked, Qt::CheckStateRole);
            click(filterDialog, "ok");
        });
        click(&dialog, "filter");
        // The numbers follow the shown rows, not the rows' places in the full log (1 and 3).
        QCOMPARE(column(dialog, EventListModel::NUMBER_COLUMN), QStringList({"0", "1"}));
        QCOMPARE(column(dialog, EventListModel::DETAILS_COLUMN),
                 QStringList({"record number 1", "record number 2"}));
        QCOMPARE(dialog.list()->currentIndex().row(), 1);
        QVERIFY(filter.shows(2) && !filter.shows(0) && !filter.shows(40));

        const QStringList offered = exportTo(dialog, "start.txt");
        QCOMPARE(offered, QStringList({"log.txt", "Log files (*.txt) (*.txt)"}));
        // Each exported line is number, date, event and details separated by tabs and ended with
        // CR LF, and only the filtered rows are written.
        QCOMPARE(contents(folder.filePath("start.txt")), QByteArray("0\t") + DATE +
                                                             "\tStart record\trecord number 1\r\n" + "1\t" +
                                                             DATE + "\tStart record\trecord number 2\r\n");
    }

    void theExportIsInTheLanguageAndCodePageOfTheProgram() {
        QTranslator* russian = installLanguage(Language::Russian);
        QVERIFY(russian);
        const DeviceLog log = sampleLog();
        // The filter is built from the event's name and keeps only the stop record, so the file
        // holds a single line.
        EventFilter filter = EventFilter::only("Stop record");
        {
            // The dialog lives only inside this block, so it is built and exports while Russian is
            // installed, and it is destroyed before that translator is deleted.
            DeviceLogDlg dialog(log, filter, nullptr);
            dialog.show();
            exportTo(dialog, "russian.txt");
        }
        delete russian;
        installLanguage(Language::English);
        // "Конец записи" and "запись номер 1, CRC данных 1A2Bh, CRC заголовка 00FFh" in windows-1251.
        QCOMPARE(
            contents(folder.filePath("russian.txt")),
            QByteArray("0\t") + DATE +
                "\t\xCA\xEE\xED\xE5\xF6 \xE7\xE0\xEF\xE8\xF1\xE8\t\xE7\xE0\xEF\xE8\xF1\xFC "
                "\xED\xEE\xEC\xE5\xF0 "
                "1, CRC \xE4\xE0\xED\xED\xFB\xF5 1A2Bh, CRC \xE7\xE0\xE3\xEE\xEB\xEE\xE2\xEA\xE0 00FFh\r\n");
    }

    void aNameInAFolderThatIsNotThereAsksAgain() {
        const DeviceLog log = sampleLog();
        EventFilter filter;
        DeviceLogDlg dialog(log, filter, nullptr);
        dialog.show();
        int shown = 0;
        // Declared outside the handler so the retry watcher outlives it. It is armed only once the
        // first save dialog has been answered, so it catches the second dialog that the export
        // opens.
        std::unique_ptr<QTimer> again;
        auto first = whenModal<QFileDialog>([&](QFileDialog* save) {
            ++shown;
            chooseInFileDialog(save, folder.filePath("missing/log.txt"));
            again = whenModal<QFileDialog>([&](QFileDialog* retry) {
                ++shown;
                retry->reject();
            });
        });
        click(&dialog, "export");
        // After the invalid name the save dialog is shown again. Rejecting it ends the export, and
        // no folder is created on the way.
        QCOMPARE(shown, 2);
        QVERIFY(!QDir(folder.filePath("missing")).exists());
    }

    void aFileThatCannotBeWrittenIsReportedWithTheExclamationIcon() {
        const DeviceLog log = sampleLog();
        EventFilter filter;
        DeviceLogDlg dialog(log, filter, nullptr);
        dialog.show();
        auto save = whenModal<QFileDialog>([](QFileDialog* chooser) {
            chooseInFileDialog(chooser, "/proc/log.txt"); // a folder that takes no new files
        });
        // Answers the warning box with "OK" and records each box shown, so the count, icon and
        // text can be checked afterwards.
        MessageBoxAnswers boxes({"OK"});
        click(&dialog, "export");
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
        QVERIFY2(boxes.boxes[0].text.contains("/proc/"), qPrintable(boxes.boxes[0].text));
    }

    void thePlacementAndTheColumnWidthsAreKept() {
        const DeviceLog log = sampleLog();
        EventFilter filter;
        QSize first;
        {
            DeviceLogDlg dialog(log, filter, nullptr);
            dialog.show();
            first = dialog.size();
            // The first size is also the minimum size, so the dialog cannot be made smaller than
            // the size it opens at.
            QCOMPARE(dialog.minimumSize(), first);
            dialog.resize(first + QSize(150, 90));
            // QTRY_COMPARE spins the event loop until the resize takes effect on the platform.
            QTRY_COMPARE(dialog.size(), first + QSize(150, 90));
            // The list grows with the dialog.
            QCOMPARE(dialog.list()->width(), first.width() - 20 + 150);
            // When the dialog is destroyed at the end of this block, it stores its size and column
            // widths; the second dialog below reads them back.
            dialog.list()->header()->resizeSection(EventListModel::DATE_COLUMN, 170);
        }
        DeviceLogDlg again(log, filter, nullptr);
        again.show();
        QCOMPARE(again.size(), first + QSize(150, 90));
        QCOMPARE(again.list()->header()->sectionSize(EventListModel::DATE_COLUMN), 170);
    }
};

// Creates the application and runs each private slot in turn; the moc include is required because
// Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(DeviceLogTest)
#include "test_device_log.moc"
