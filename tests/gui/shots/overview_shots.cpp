// Renders the Overview page, connected to a virtual recorder that asks for a full format, and the
// "Check File" dialog after scanning the spliced demo recording (the gap selected in the strip and
// the list), each at its first size and at the screen's size, into PNG files for a look without a
// desktop.
//   korvel_overview_shots OUTPUT_FOLDER en|ru
#include "GuiTestSupport.h"
#include "ShotOutput.h"
#include "analysis/WatermarkDlg.h"
#include "analysis/WatermarkStrip.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "device/OverviewModel.h"
#include "device/OverviewPage.h"

#include <QApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

ShotOutput output;

// At its first size, then at the screen's size.
void saveBothSizes(QWidget* widget, const char* name, const char* maximisedName) {
    output.save(widget, name);
    const QSize first = widget->size();
    widget->resize(widget->screen()->availableGeometry().size());
    QTest::qWait(400);
    output.save(widget, maximisedName);
    widget->resize(first);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrivateSettings store;
    if (!output.start(argc, argv, "korvel_overview_shots"))
        return 2;

    RecorderSetup setup;
    setup.options.demo = true;
    setup.options.statusWord = 0x8000;
    setup.start();

    Device device(setup.config());
    MainDlg window(device);
    window.show();
    auto* page = static_cast<OverviewPage*>(window.page(OVERVIEW_PAGE));
    window.showPage(OVERVIEW_PAGE);
    // Connected, the settings read (the record time depends on them) and the gauges filled.
    if (!QTest::qWaitFor(
            [page] {
                return page->model()->value(ROW_RECORD_TIME).contains(QLatin1Char(':')) &&
                       !page->model()->value(ROW_RECORD_TIME).contains(QLatin1Char('?'));
            },
            8000)) {
        std::fprintf(stderr, "the recorder did not connect\n");
        return 1;
    }
    QTest::qWait(1500);
    saveBothSizes(&window, "overview-page", "overview-page-maximised");

    const QString spliced =
        QString::fromStdString((setup.recorder->volumeRoot() / "records" / "REC00001.WAV").string());
    WatermarkDlg dialog(spliced, &window);
    dialog.show();
    if (!QTest::qWaitFor([&dialog] { return !dialog.scanRunning(); }, 10000)) {
        std::fprintf(stderr, "the scan did not end\n");
        return 1;
    }
    QTest::qWait(300);
    dialog.fragmentList()->selectRow(1);
    dialog.strip()->setFocus();
    QTest::qWait(200);
    saveBothSizes(&dialog, "check-file-dialog", "check-file-dialog-maximised");
    return 0;
}
