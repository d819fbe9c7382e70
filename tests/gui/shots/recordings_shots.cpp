// Renders the Recordings page, connected to a virtual recorder with the sample recordings sorted by
// duration, into PNG files for a look without a desktop: the page at its first size and at the
// screen's size, with grid lines and full-row selection, its context menu, the import's folder dialog,
// question, job dialog and report, and the deletion dialog while the recorder is still busy.
//   korvel_recordings_shots OUTPUT_FOLDER en|ru
#include "RecordingCommandsTestSupport.h"
#include "RecordingsTestSupport.h"
#include "ShotOutput.h"
#include "app/ExecuteDlg.h"
#include "app/Translation.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingsLocation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <fstream>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

ShotOutput shots;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrivateSettings store;
    if (!shots.start(argc, argv, "korvel_recordings_shots"))
        return 2;
    {
        SettingsSection settings(QString::fromLatin1(FILE_LIST_SECTION));
        settings->setValue(QString::fromLatin1(SORT_COLUMN_VALUE), COLUMN_DURATION);
    }

    RecordingsWindow w;
    if (!w.open()) {
        std::fprintf(stderr, "the recorder did not connect\n");
        return 1;
    }
    w.select({"REC00003.WAV", "LOOP0001.RNG"});
    QTest::qWait(300);
    shots.save(w.window.get(), "recordings-page");

    // The context menu over the selection, grabbed while it is open.
    QTimer::singleShot(400, [] {
        QWidget* menu = QApplication::activePopupWidget();
        shots.save(menu, "recordings-menu");
        if (menu)
            menu->close();
    });
    w.page->openMenu(w.view()->viewport()->mapToGlobal(QPoint(120, 60)));

    // Grid lines and full-row selection on.
    w.page->runCommand(CMD_GRID_LINES);
    w.page->runCommand(CMD_FULL_ROW_SELECT);
    QTest::qWait(200);
    shots.save(w.page, "recordings-styles");
    w.page->runCommand(CMD_GRID_LINES);
    w.page->runCommand(CMD_FULL_ROW_SELECT);

    w.window->resize(w.window->screen()->availableGeometry().size());
    QTest::qWait(500);
    shots.save(w.window.get(), "recordings-page-maximised");
    w.window->resize(w.window->minimumSize());
    QTest::qWait(200);

    // The import: its folder dialog, the signing question and the report.
    {
        QTemporaryDir archive;
        const auto shotThen = [](const char* name, ModalScript::Step step) -> ModalScript::Step {
            return [name, step](QWidget* dialog, Seen& seen) {
                QTest::qWait(300);
                shots.save(dialog, name);
                step(dialog, seen);
            };
        };
        // A large recording keeps the job dialog up long enough for its picture.
        const std::filesystem::path large = w.records() / "REC00099.WAV";
        std::filesystem::resize_file((std::ofstream(large), large), 256u << 20);
        auto running = whenModal<ExecuteDlg>([](ExecuteDlg* dialog) {
            QTest::qWait(300);
            shots.save(dialog, "import-dialog");
        });
        ModalScript import;
        import.then(shotThen("import-folder-dialog", ModalScript::choose(archive.path())))
            .then(shotThen("import-question",
                           ModalScript::press(QCoreApplication::translate("MessageBox", "No"))))
            .then(shotThen("import-report",
                           ModalScript::press(QCoreApplication::translate("MessageBox", "OK"))));
        w.page->runCommand(CMD_IMPORT);
        std::filesystem::remove(large);
    }

    // The deletion dialog while the recorder answers busy after the first file; then cancelled.
    auto yes = whenModal<QMessageBox>([&w](QMessageBox* box) {
        shots.save(box, "delete-question");
        w.setup.recorder->addFault(sim::Fault::parse("busy:1000"));
        box->defaultButton()->click();
    });
    auto shot = whenModal<ExecuteDlg>([](ExecuteDlg* dialog) {
        QTest::qWait(500);
        shots.save(dialog, "delete-dialog");
        dialog->reject();
    });
    w.page->runCommand(CMD_DELETE);
    return 0;
}
