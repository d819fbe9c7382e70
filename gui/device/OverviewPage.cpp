/*
 * The Overview tab: a grouped list of the recorder's state from OverviewModel, six command rows
 * under it, and a bottom row with the warning and "About...". Controls are placed at fixed
 * positions worked out from the design size, then registered with the page's layout.
 * DEVICE_CONNECTED fills the serial number, firmware, format advice and memory rows, enables the
 * controls that need the recorder and starts a one-second timer that refreshes the memory rows.
 * DEVICE_DISCONNECTED stops the timer and blanks everything again. Each command button hands its
 * work to a flow function.
 */
#include "device/OverviewPage.h"

#include "app/AboutDlg.h"
#include "app/AppSettings.h"
#include "app/ColumnWidth.h"
#include "app/ListColumns.h"
#include "app/Pages.h"
#include "app/Translation.h"
#include "device/DeviceEvents.h"
#include "device/MaintenanceFlows.h"
#include "device/OverviewCommands.h"
#include "device/OverviewImages.h"
#include "device/OverviewModel.h"
#include "device/OverviewRows.h"
#include "recordings/VerifySignDlg.h"
#include "settings/RecordSeconds.h"
#include "settings/RecorderSettings.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

namespace korvel::gui {

namespace {

// Where the controls sit at the page's design size (600 x 480): the list above, six rows of a
// label and its button under it, then a separator and the warning line beside "About...".
constexpr int MARGIN = 12;
constexpr int GAP = 8;
constexpr int BUTTON_WIDTH = 150;
constexpr int BUTTON_HEIGHT = 28;
constexpr int ROW_STEP = BUTTON_HEIGHT + 4;
constexpr int COMMAND_COUNT = 6;
// At a design width of 600, the buttons start at 438 and the labels are 418 wide.
constexpr int BUTTON_X = TabPage::DESIGN_WIDTH - MARGIN - BUTTON_WIDTH;
constexpr int LABEL_WIDTH = BUTTON_X - GAP - MARGIN;
constexpr int BOTTOM_ROW_Y = TabPage::DESIGN_HEIGHT - MARGIN - BUTTON_HEIGHT;
constexpr int SEPARATOR_Y = BOTTOM_ROW_Y - 10;
// The command block is stacked upward from the separator. At a design height of 480, the bottom
// row is at 440, the separator at 430 and the first command at 430 - 8 - 192 + 4 = 234. The sixth
// button then spans 394 to 422, 8 above the separator. The + 4 removes the spacing after the last
// button.
constexpr int FIRST_COMMAND_Y = SEPARATOR_Y - 8 - COMMAND_COUNT * ROW_STEP + 4;
// At height 480 this leaves the list 234 - 8 - 12 = 214 pixels.
constexpr int LIST_HEIGHT = FIRST_COMMAND_Y - GAP - MARGIN;

} // namespace

// commandRows_ is declared before the button members, so it is 0 before the first addCommand runs.
// The buttons' declaration order fixes the order of the rows from top to bottom.
OverviewPage::OverviewPage(PageHost& host, QWidget* parent)
    : TabPage(OVERVIEW_PAGE, host, parent), model_(new OverviewModel(this)), list_(new QTreeView(this)),
      getKey_(addCommand(tr("Get public key:"), tr("Get key..."), "getKey")),
      verifySign_(addCommand(tr("Verify digital sign:"), tr("Verify sign..."), "verifySign")),
      checkWatermarks_(addCommand(tr("Check watermarks:"), tr("Check watermarks..."), "checkWatermarks")),
      formatMemory_(addCommand(tr("Format device memory:"), tr("Format memory..."), "formatMemory")),
      writeManager_(addCommand(tr("Write Manager to device:"), tr("Write Manager..."), "writeManager")),
      updateFirmware_(
          addCommand(tr("Update internal firmware:"), tr("Update firmware..."), "updateFirmware")),
      separator_(new QFrame(this)), warning_(new QLabel(this)),
      about_(new QPushButton(tr("About..."), this)) {
    list_->setObjectName(QStringLiteral("overviewList"));
    list_->setAccessibleName(tr("Recorder state"));
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setUniformRowHeights(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setIconSize(QSize(OVERVIEW_IMAGE_WIDTH, OVERVIEW_IMAGE_HEIGHT));
    list_->setIndentation(8);
    list_->header()->setSectionsMovable(false);
    // The root row count is the number of groups. Each group's title row is spanned across both
    // columns, so the title is not clipped to the Parameter column.
    for (int group = 0; group < model_->rowCount(); ++group)
        list_->setFirstColumnSpanned(group, QModelIndex(), true);
    // Items are not expandable, so expanding everything once keeps every group open for good.
    list_->expandAll();
    list_->setGeometry(MARGIN, MARGIN, DESIGN_WIDTH - 2 * MARGIN, LIST_HEIGHT);

    separator_->setObjectName(QStringLiteral("separator"));
    separator_->setFrameShape(QFrame::HLine);
    separator_->setFrameShadow(QFrame::Sunken);
    separator_->setGeometry(MARGIN, SEPARATOR_Y, DESIGN_WIDTH - 2 * MARGIN, 2);
    warning_->setObjectName(QStringLiteral("warning"));
    warning_->setGeometry(MARGIN, BOTTOM_ROW_Y, LABEL_WIDTH, BUTTON_HEIGHT);
    QPalette alert = warning_->palette();
    alert.setColor(QPalette::WindowText, QColor(190, 0, 0));
    warning_->setPalette(alert);
    QFont bold = warning_->font();
    bold.setBold(true);
    warning_->setFont(bold);
    about_->setObjectName(QStringLiteral("about"));
    about_->setGeometry(BUTTON_X, BOTTOM_ROW_Y, BUTTON_WIDTH, BUTTON_HEIGHT);

    columns_ = std::make_unique<ListColumns>(list_, QString::fromLatin1(OVERVIEW_COLUMNS_SECTION));
    columns_->addColumn(tr("Parameter"), 30);
    // With no width remembered, the names get the room they need when their share is too narrow.
    if (SettingsSection(QString::fromLatin1(OVERVIEW_COLUMNS_SECTION))
            ->value(QString::fromStdString(columnWidthValueName(0)))
            .toInt() == 0)
        list_->setColumnWidth(
            0, std::max(list_->columnWidth(0), static_cast<QAbstractItemView*>(list_)->sizeHintForColumn(0)));
    columns_->addColumn(tr("Value"), 0, Qt::AlignRight);

    // These stay disabled until a recorder connects; the key, sign, watermark and About buttons
    // work on files and stay enabled.
    for (QWidget* control : connectedControls())
        control->setEnabled(false);

    connect(getKey_, &QPushButton::clicked, this, [this] { runPublicKeyExport(this); });
    connect(verifySign_, &QPushButton::clicked, this, [this] { runVerifySignDialog(this); });
    connect(checkWatermarks_, &QPushButton::clicked, this, [this] { runWatermarkCheck(this); });
    connect(formatMemory_, &QPushButton::clicked, this, [this] { runFormatMemory(this->host(), this); });
    connect(writeManager_, &QPushButton::clicked, this, [this] { runWriteManager(this->host(), this); });
    connect(updateFirmware_, &QPushButton::clicked, this, [this] { runFirmwareUpdate(this->host(), this); });
    connect(about_, &QPushButton::clicked, this, [this] { AboutDlg(this).exec(); });
    pageTimer_.setInterval(PAGE_TIMER_MS);
    // The timer is only configured here; connected starts it and disconnected stops it.
    connect(&pageTimer_, &QTimer::timeout, this, &OverviewPage::refreshMemoryRows);

    layout().add(list_, {0, 0, 100, 100});
    // The six labels made by addCommand are found by their shared object name among the page's
    // direct children.
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("commandLabel"), Qt::FindDirectChildrenOnly))
        layout().add(label, {0, 100, 0, 0});
    for (QPushButton* button :
         {getKey_, verifySign_, checkWatermarks_, formatMemory_, writeManager_, updateFirmware_, about_})
        layout().add(button, {100, 100, 0, 0});
    layout().add(separator_, {0, 100, 100, 0});
    layout().add(warning_, {0, 100, 100, 0});
    // The layout is initialised only after every control has its geometry and has been added.
    layout().initialise(this);
}

OverviewPage::~OverviewPage() = default;

QPushButton* OverviewPage::addCommand(const QString& label, const QString& button, const char* name) {
    // Post-increment gives each call the next row. At height 480, the first call gets 234 and the
    // sixth 234 + 5 * 32 = 394.
    const int y = FIRST_COMMAND_Y + commandRows_++ * ROW_STEP;
    auto* text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("commandLabel"));
    text->setGeometry(MARGIN, y, LABEL_WIDTH, BUTTON_HEIGHT);
    auto* b = new QPushButton(button, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(BUTTON_X, y, BUTTON_WIDTH, BUTTON_HEIGHT);
    // The buddy ties the label to its button, so focus given through the label moves to the
    // button.
    text->setBuddy(b);
    return b;
}

QString OverviewPage::warning() const {
    return warning_->text();
}

std::vector<QWidget*> OverviewPage::connectedControls() const {
    return {list_, formatMemory_, writeManager_, updateFirmware_};
}

// Codes other than the three handled here are ignored.
void OverviewPage::OnDeviceEvent(int code) {
    if (code == DEVICE_CONNECTED)
        connected();
    else if (code == DEVICE_DISCONNECTED)
        disconnected();
    // The record time depends on the settings; a change that arrives after the recorder has gone
    // shows nothing.
    else if (code == SETTINGS_CHANGED && pageTimer_.isActive())
        refreshMemoryRows();
}

void OverviewPage::connected() {
    model_->setValue(ROW_SERIAL_NUMBER, QString::fromStdString(serialNumberText(device().serialNumber())));
    model_->setValue(ROW_FIRMWARE_VERSION, QString::fromStdString(device().firmwareVersion()));
    // The advice is only set here and only cleared on disconnect, so it stays for the whole
    // connection.
    if (fullFormatAdvised(device().statusWord()))
        warning_->setText(coreText(FULL_FORMAT_ADVICE));
    refreshMemoryRows();
    for (QWidget* control : connectedControls())
        control->setEnabled(true);
    // The timer starts last, so its first tick comes after the rows are filled and the controls
    // enabled.
    pageTimer_.start();
}

void OverviewPage::disconnected() {
    // The timer stops first, so no refresh reads the device after it has gone.
    pageTimer_.stop();
    warning_->clear();
    model_->clearValues();
    for (QWidget* control : connectedControls())
        control->setEnabled(false);
}

void OverviewPage::refreshMemoryRows() {
    const MemoryState& memory = device().memoryState();
    const RecorderSettings* settings = host().recorderSettings();
    // Without recorder settings, the record time is UNKNOWN_SECONDS rather than being worked out
    // from the free memory.
    const uint32_t seconds = settings ? settings->RecordSeconds(memory.free) : UNKNOWN_SECONDS;
    const auto values = memoryRowValues(memory, seconds);
    // The memory rows are the consecutive indices from ROW_TOTAL_MEMORY to ROW_RECORD_TIME, and
    // values is indexed by the same row numbers.
    for (int row = ROW_TOTAL_MEMORY; row <= ROW_RECORD_TIME; ++row)
        model_->setValue(row, QString::fromStdString(values[static_cast<size_t>(row)]));
}

} // namespace korvel::gui
