/*
 * Shows the recorder's event log in a list. The constructor builds the controls at a fixed first
 * size, anchors them for resizing, restores the saved placement and fills the list from the log
 * through the shared filter. "Filter..." edits that filter and rebuilds the list, and "Export..."
 * writes the rows the model holds. runDeviceLog reads the log first and keeps it alive while the
 * modal dialog runs.
 */
#include "analysis/DeviceLogDlg.h"

#include "analysis/EventFilterDlg.h"
#include "analysis/EventListModel.h"
#include "app/DialogFolder.h"
#include "app/Errors.h"
#include "app/FileChoice.h"
#include "app/GridLineDelegate.h"
#include "app/Icons.h"
#include "app/ListColumns.h"
#include "app/MessageBoxAsker.h"
#include "app/PlacementStore.h"
#include "app/Translation.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace korvel::gui {

namespace {

// The settings sections under which the window placement and the column widths are kept.
constexpr char PLACEMENT_SECTION[] = "DeviceLog";
constexpr char COLUMNS_SECTION[] = "DeviceLog\\List";

// Where the controls sit at the dialog's first size (also its smallest).
constexpr int WIDTH = 640;
constexpr int HEIGHT = 400;
constexpr int MARGIN = 10;
constexpr int GAP = 8;
constexpr int BUTTON_WIDTH = 110;
constexpr int BUTTON_HEIGHT = 28;
// 400 - 10 - 28 = 362, the top of the button row.
constexpr int BUTTON_Y = HEIGHT - MARGIN - BUTTON_HEIGHT;
// Room for the size grip in the bottom right corner.
constexpr int GRIP_ROOM = 14;

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

DeviceLogDlg::DeviceLogDlg(const DeviceLog& log, EventFilter& filter, QWidget* parent)
    : QDialog(parent), log_(log), filter_(filter), model_(new EventListModel(this)),
      list_(new QTreeView(this)), filterButton_(button(tr("Filter..."), "filter", this)),
      exportButton_(button(tr("Export..."), "export", this)), close_(button(tr("Close"), "close", this)),
      layout_(this) {
    setObjectName(QStringLiteral("DeviceLogDlg"));
    setWindowTitle(tr("Device events"));
    setWindowIcon(applicationIcon());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(WIDTH, HEIGHT);

    list_->setObjectName(QStringLiteral("events"));
    list_->setAccessibleName(tr("Device events"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setItemDelegate(new GridLineDelegate(list_));
    list_->setIconSize(QSize(16, 16));
    // The list fills the width and stops GAP above the buttons, making it 362 - 8 - 10 = 344
    // pixels high.
    list_->setGeometry(MARGIN, MARGIN, WIDTH - 2 * MARGIN, BUTTON_Y - GAP - MARGIN);
    filterButton_->setGeometry(MARGIN, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    exportButton_->setGeometry(MARGIN + BUTTON_WIDTH + GAP, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    // Close sits at 640 - 10 - 14 - 110 = 506, leaving room for the size grip.
    close_->setGeometry(WIDTH - MARGIN - GRIP_ROOM - BUTTON_WIDTH, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT);
    close_->setDefault(true);

    connect(filterButton_, &QPushButton::clicked, this, &DeviceLogDlg::chooseFilter);
    connect(exportButton_, &QPushButton::clicked, this, &DeviceLogDlg::exportList);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // The anchors are added after the first-size geometry is set and before initialise(). The list
    // stretches with the dialog, the buttons keep to the bottom, and Close also keeps to the
    // right.
    layout_.add(list_, {0, 0, 100, 100});
    layout_.add(filterButton_, {0, 100, 0, 0});
    layout_.add(exportButton_, {0, 100, 0, 0});
    layout_.add(close_, {100, 100, 0, 0});
    layout_.initialise(this);
    layout_.addSizeGrip();
    // Restoring after the layout is set up lets a remembered size move the controls with it.
    restoreWindowPlacement(this, QString::fromLatin1(PLACEMENT_SECTION));

    // The column titles come from the core's EVENT_COLUMNS texts in the model's column order, with
    // 30, 10, 10 and 40 as their widths.
    columns_ = std::make_unique<ListColumns>(list_, QString::fromLatin1(COLUMNS_SECTION));
    columns_->addColumn(coreText(EVENT_COLUMNS[EventListModel::EVENT_COLUMN]), 30);
    columns_->addColumn(coreText(EVENT_COLUMNS[EventListModel::NUMBER_COLUMN]), 10, Qt::AlignRight);
    columns_->addColumn(coreText(EVENT_COLUMNS[EventListModel::DATE_COLUMN]), 10);
    columns_->addColumn(coreText(EVENT_COLUMNS[EventListModel::DETAILS_COLUMN]), 40);
    buildList();
}

DeviceLogDlg::~DeviceLogDlg() {
    saveWindowPlacement(this, QString::fromLatin1(PLACEMENT_SECTION));
}

void DeviceLogDlg::buildList() {
    // Replaces the model with the records the filter lets through. The reset drops any selection,
    // so the last row is made current and scrolled into view; an empty result leaves nothing
    // selected.
    model_->setRecords(log_.shown(filter_));
    const int count = model_->rowCount();
    if (count > 0) {
        const QModelIndex last = model_->index(count - 1, 0);
        list_->setCurrentIndex(last);
        list_->scrollTo(last);
    }
    list_->viewport()->update();
}

void DeviceLogDlg::chooseFilter() {
    EventFilterDlg dialog(filter_, this);
    // Cancel keeps the list as it is; on OK the dialog has already changed filter_, and the list
    // is rebuilt from it.
    if (dialog.exec() == QDialog::Accepted)
        buildList();
}

void DeviceLogDlg::exportList() {
    const QString path = chooseFile(
        this,
        [](QFileDialog& dialog) {
            dialog.setObjectName(QStringLiteral("exportDialog"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            setDialogFilter(dialog, LOG_FILE_FILTER);
            dialog.setDefaultSuffix(QLatin1String(LOG_FILE_EXTENSION));
            dialog.selectFile(QLatin1String(LOG_FILE_NAME));
        },
        {}, [](const QString& chosen) { return parentFolderExists(chosen.toStdString()); });
    // An empty path ends the export with nothing written.
    if (path.isEmpty())
        return;
    try {
        // Writes the model's records, so only the rows the filter shows go to the file. A failure
        // is shown in a message box and the dialog stays open.
        exportEventLog(path.toStdString(), model_->records());
    } catch (const Exception& e) {
        MessageBoxAsker(this).ask(MSG_ICON_EXCLAMATION, e.message());
    }
}

void runDeviceLog(Device& device, QWidget* parent) {
    MessageBoxAsker ui(parent);
    const std::optional<DeviceLog> log = openDeviceLog(device, ui);
    // Without a log no dialog opens.
    if (!log)
        return;
    // The log lives on this stack frame until exec() returns, which meets the constructor's
    // lifetime rule.
    DeviceLogDlg dialog(*log, deviceLogFilter(), parent);
    dialog.exec();
}

} // namespace korvel::gui
