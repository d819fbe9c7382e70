/*
 * Builds the Settings page's controls at fixed positions for the design size, registers them with
 * the page layout, and reacts to the host's device events. On connection it enables the controls,
 * reads every setting from the recorder, refreshes the model and posts SETTINGS_CHANGED; when that
 * code reaches OnDeviceEvent, the page revalidates and fills the message list. Each row edit (menu
 * command, editor or double-click) goes through change(), which writes the setting, refreshes that
 * row and posts the same event. A page timer drives the clock line and, on recorders with a time
 * service, the timeSync_ poll; disconnecting stops the timer and cancels and forgets timeSync_.
 */
#include "device/SettingsPage.h"

#include "analysis/DeviceLogDlg.h"
#include "app/Ask.h"
#include "app/ChangePinDlg.h"
#include "app/ListColumns.h"
#include "app/MessageBox.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"
#include "device/DeviceTimeDlg.h"
#include "settings/DialogEditorHost.h"
#include "settings/MenuTables.h"
#include "settings/MessageListModel.h"
#include "settings/Profiles.h"
#include "settings/SelectProfileDialog.h"
#include "settings/SettingChange.h"
#include "settings/SettingsList.h"
#include "settings/SettingsMenu.h"
#include "settings/SettingsModel.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace korvel::gui {

namespace {

// The settings section handed to ListColumns for this list's columns; the backslash is part of the
// key.
constexpr char COLUMNS_SECTION[] = "TabProperties\\PropList";

// Where the controls sit at the page's design size (600 x 480).
constexpr int MARGIN = 12;
constexpr int GAP = 8;
constexpr int BUTTON_WIDTH = 150;
constexpr int PIN_BUTTON_WIDTH = 120;
constexpr int BUTTON_HEIGHT = 28;
// At the 600-pixel design width this is 600 - 24 - 8 - 150 = 418, so the list, the gap and the
// button column fill the space between the two margins.
constexpr int LIST_WIDTH = TabPage::DESIGN_WIDTH - 2 * MARGIN - GAP - BUTTON_WIDTH;
// 12 + 418 + 8 = 438, so the buttons end at 588, one margin from the right edge.
constexpr int BUTTON_X = MARGIN + LIST_WIDTH + GAP;
// At a height of 480 this is 440; the separator (430) and the message view (346 to 422) are
// stacked upward from this row.
constexpr int BOTTOM_ROW_Y = TabPage::DESIGN_HEIGHT - MARGIN - BUTTON_HEIGHT;
constexpr int SEPARATOR_Y = BOTTOM_ROW_Y - 10;
constexpr int MESSAGES_BOTTOM = SEPARATOR_Y - 8;
constexpr int MESSAGES_HEIGHT = 76;
constexpr int MESSAGES_Y = MESSAGES_BOTTOM - MESSAGES_HEIGHT;
// 346 - 8 - 12 = 326: the list runs from the top margin to one gap above the messages, so changing
// MESSAGES_HEIGHT or any bottom-row value resizes the list.
constexpr int LIST_HEIGHT = MESSAGES_Y - GAP - MARGIN;

// Creates a push button owned by parent and gives it an object name, so it can be found by name,
// for example with findChild.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The initialisers depend on each other: model_ reads *settings_ and list_ takes model_. This
// works because the header declares settings_, model_ and list_ in that order, and members are
// built in declaration order, not in the order written here.
SettingsPage::SettingsPage(PageHost& host, QWidget* parent)
    : TabPage(SETTINGS_PAGE, host, parent), settings_(std::make_unique<RecorderSettings>(host.device())),
      model_(new SettingsModel(*settings_, this)), list_(new SettingsList(model_, this)),
      messages_(new MessageListModel(this)), messageView_(new QListView(this)),
      saveProfile_(button(tr("Save profile..."), "saveProfile", this)),
      loadProfile_(button(tr("Load profile..."), "loadProfile", this)),
      deviceLog_(button(tr("Device log..."), "deviceLog", this)), separator_(new QFrame(this)),
      changePin_(button(tr("Change PIN"), "changePin", this)), timeLine_(new QLabel(this)),
      adjustTime_(button(tr("Adjust time..."), "adjustTime", this)) {
    list_->setGeometry(MARGIN, MARGIN, LIST_WIDTH, LIST_HEIGHT);
    list_->setAccessibleName(tr("Settings"));
    saveProfile_->setGeometry(BUTTON_X, MARGIN, BUTTON_WIDTH, BUTTON_HEIGHT);
    // Sits 6 pixels below the save button.
    loadProfile_->setGeometry(BUTTON_X, MARGIN + BUTTON_HEIGHT + 6, BUTTON_WIDTH, BUTTON_HEIGHT);
    messageView_->setObjectName(QStringLiteral("messageList"));
    messageView_->setAccessibleName(tr("Messages"));
    messageView_->setModel(messages_);
    messageView_->setSelectionMode(QAbstractItemView::SingleSelection);
    messageView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messageView_->setWordWrap(true);
    messageView_->setResizeMode(QListView::Adjust);
    messageView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageView_->setGeometry(MARGIN, MESSAGES_Y, LIST_WIDTH, MESSAGES_HEIGHT);
    // Its bottom edge lines up with the bottom of the message view.
    deviceLog_->setGeometry(BUTTON_X, MESSAGES_BOTTOM - BUTTON_HEIGHT, BUTTON_WIDTH, BUTTON_HEIGHT);
    separator_->setObjectName(QStringLiteral("separator"));
    separator_->setFrameShape(QFrame::HLine);
    separator_->setFrameShadow(QFrame::Sunken);
    separator_->setGeometry(MARGIN, SEPARATOR_Y, DESIGN_WIDTH - 2 * MARGIN, 2);
    changePin_->setGeometry(MARGIN, BOTTOM_ROW_Y, PIN_BUTTON_WIDTH, BUTTON_HEIGHT);
    timeLine_->setObjectName(QStringLiteral("deviceTime"));
    timeLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 418 - 120 - 8 = 290 wide: the label spans from past the PIN button to the list's right edge,
    // and its right alignment puts the time next to "Adjust time...".
    timeLine_->setGeometry(MARGIN + PIN_BUTTON_WIDTH + GAP, BOTTOM_ROW_Y, LIST_WIDTH - PIN_BUTTON_WIDTH - GAP,
                           BUTTON_HEIGHT);
    adjustTime_->setGeometry(BUTTON_X, BOTTOM_ROW_Y, BUTTON_WIDTH, BUTTON_HEIGHT);

    columns_ = std::make_unique<ListColumns>(list_, QString::fromLatin1(COLUMNS_SECTION));
    columns_->addColumn(tr("Parameter"), 30);
    columns_->addColumn(tr("Value"), 0);
    // Selects the first displayed row; front() requires displayRows() to be non-empty.
    list_->selectItem(*settings_->displayRows().front().item);

    // Everything the recorder backs starts disabled until DEVICE_CONNECTED arrives.
    for (QWidget* control : connectedControls())
        control->setEnabled(false);
    // "Device log..." is there only while the recorder keeps a log.
    deviceLog_->setEnabled(false);
    deviceLog_->hide();
    timeLine_->hide();

    connect(list_, &SettingsList::menuRequested, this,
            [this](SettingItem* item, QPoint pos, bool rightAligned) { openMenu(*item, pos, rightAligned); });
    connect(list_, &SettingsList::editorRequested, this, [this](SettingItem* item) { runEditor(*item); });
    connect(list_, &SettingsList::doubleClickedItem, this, [this](SettingItem* item) { doubleClick(*item); });
    // selectionModel() exists only after setModel, so this connection has to come after the model
    // is set above.
    connect(messageView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SettingsPage::messageSelected);
    connect(saveProfile_, &QPushButton::clicked, this, &SettingsPage::saveProfile);
    connect(loadProfile_, &QPushButton::clicked, this, &SettingsPage::loadProfile);
    connect(changePin_, &QPushButton::clicked, this, [this] { ChangePinDlg(device(), this).exec(); });
    connect(adjustTime_, &QPushButton::clicked, this, &SettingsPage::adjustTime);
    connect(deviceLog_, &QPushButton::clicked, this, [this] { runDeviceLog(device(), this); });
    // The timer is only configured here; connected() starts it and disconnected() stops it.
    pageTimer_.setInterval(PAGE_TIMER_MS);
    connect(&pageTimer_, &QTimer::timeout, this, &SettingsPage::pageTick);

    layout().add(list_, {0, 0, 100, 75});
    layout().add(saveProfile_, {100, 0, 0, 0});
    layout().add(loadProfile_, {100, 0, 0, 0});
    layout().add(deviceLog_, {100, 100, 0, 0});
    layout().add(messageView_, {0, 75, 100, 25});
    layout().add(separator_, {0, 100, 100, 0});
    layout().add(changePin_, {0, 100, 0, 0});
    layout().add(timeLine_, {0, 100, 100, 0});
    layout().add(adjustTime_, {100, 100, 0, 0});
    // initialise comes after the last add.
    layout().initialise(this);
}

SettingsPage::~SettingsPage() {
    timeSync_.cancel();
}

// These are the controls switched on and off together; deviceLog_ and timeLine_ are left out
// because connected() decides their state from the recorder's capabilities.
std::vector<QWidget*> SettingsPage::connectedControls() const {
    return {list_, saveProfile_, loadProfile_, messageView_, changePin_, adjustTime_};
}

// Any code other than these three is ignored.
void SettingsPage::OnDeviceEvent(int code) {
    switch (code) {
    case DEVICE_CONNECTED:
        connected();
        break;
    case DEVICE_DISCONNECTED:
        disconnected();
        break;
    case SETTINGS_CHANGED:
        revalidate();
        break;
    default:
        break;
    }
}

// A link failure here leaves the page: the main window drops the event.
void SettingsPage::connected() {
    // GetTime is asked before the time line is refreshed at the end, so the first label has a
    // reading to show.
    pageTimer_.start();
    device().GetTime();
    for (QWidget* control : connectedControls())
        control->setEnabled(true);
    // capabilities() is a bit mask; the log button is shown and enabled only when the
    // CAP_EVENT_LOG bit is set.
    const bool keepsLog = device().capabilities() & CAP_EVENT_LOG;
    deviceLog_->setVisible(keepsLog);
    deviceLog_->setEnabled(keepsLog);
    timeLine_->show();
    if (device().capabilities() & CAP_TIME_SERVICE)
        timeSync_.startOnConnect(device());
    // This must precede the posted SETTINGS_CHANGED: revalidate() returns early while the model
    // reports no connection.
    model_->setConnected(true);
    settings_->readAllSettings();
    model_->refreshAllValues();
    host().postDeviceEvent(SETTINGS_CHANGED);
    refreshTimeLine();
}

// Undoes connected(): the timer stops, the controls are disabled, timeSync_ is cancelled and
// forgotten, and the messages are cleared.
void SettingsPage::disconnected() {
    pageTimer_.stop();
    for (QWidget* control : connectedControls())
        control->setEnabled(false);
    deviceLog_->setEnabled(false);
    deviceLog_->hide();
    timeLine_->hide();
    timeSync_.cancel();
    timeSync_.forget();
    // From here on, any SETTINGS_CHANGED still on its way hits revalidate()'s early return.
    model_->setConnected(false);
    messages_->clear();
}

void SettingsPage::revalidate() {
    // A revalidation that arrives after the recorder has gone shows nothing.
    if (!model_->connected())
        return;
    // ValidationPass writes its findings into the message list; refreshMarks then updates the
    // rows' marks to match.
    settings_->ValidationPass(*messages_);
    model_->refreshMarks();
}

// The step runs first; if it returns false, neither the row refresh nor the event happens. A
// DeviceIOError drops the change silently, and any other std::exception is shown with its what()
// text. Exceptions not derived from std::exception are not caught here.
void SettingsPage::change(SettingItem& item, const std::function<bool()>& step) {
    try {
        if (!step())
            return;
        model_->refreshValue(item);
        host().postDeviceEvent(SETTINGS_CHANGED);
    } catch (const Device::DeviceIOError&) {
        // The connection cycle notices a lost link; the change is dropped without a message.
    } catch (const std::exception& e) {
        showMessage(this, MSG_ICON_EXCLAMATION, QString::fromStdString(e.what()));
    }
}

void SettingsPage::openMenu(SettingItem& item, QPoint pos, bool rightAligned) {
    // A result of 0 is taken as no command, and nothing changes.
    const int command = runSettingsMenu(item, this, pos, rightAligned);
    if (command == 0)
        return;
    // CMD_SETUP goes to the editor, which makes its own change() call, so it is not wrapped here.
    if (command == CMD_SETUP) {
        runEditor(item);
        return;
    }
    // change() runs the step before it returns, so capturing item and command by reference is
    // enough. The step always returns true, so the row is refreshed and the event is posted even
    // if the command left the value as it was.
    change(item, [&] {
        changeByCommand(item, command);
        return true;
    });
}

void SettingsPage::runEditor(SettingItem& item) {
    // editors lives until this method returns, so the step can use it throughout the change.
    DialogEditorHost editors(device(), this);
    change(item, [&] { return changeByEditor(item, editors); });
}

// Rows with an editor open it; all other rows step their value with changeByCycle.
void SettingsPage::doubleClick(SettingItem& item) {
    if (item.hasEditor()) {
        runEditor(item);
        return;
    }
    change(item, [&] {
        changeByCycle(item);
        return true;
    });
}

void SettingsPage::saveProfile() {
    SelectProfileDialog dialog(device(), ProfileMode::Save, this);
    // A dialog closed without a chosen slot is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || !dialog.slot())
        return;
    try {
        // Unlike loadProfile, no refresh or event follows, and exceptions other than DeviceIOError
        // propagate.
        korvel::saveProfile(device(), *dialog.slot());
    } catch (const Device::DeviceIOError&) {
        // Swallowed: the recorder keeps its profiles as they were.
    }
}

void SettingsPage::loadProfile() {
    SelectProfileDialog dialog(device(), ProfileMode::Load, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.slot())
        return;
    try {
        // If this throws, the refresh and the event below are skipped too.
        korvel::loadProfile(*settings_, *dialog.slot());
        model_->refreshAllValues();
        host().postDeviceEvent(SETTINGS_CHANGED);
    } catch (const Device::DeviceIOError&) {
        // Swallowed: items not read again keep their values until the next read.
    }
}

void SettingsPage::adjustTime() {
    // Recorders with a time service hand the adjustment to timeSync_; the others get the manual
    // dialog.
    if (device().capabilities() & CAP_TIME_SERVICE) {
        timeSync_.adjust(device());
        refreshTimeLine();
        return;
    }
    try {
        DeviceTimeDlg dialog(device(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        device().SetTime(dialog.chosenTime());
        // The clock is read back before afterClockSet, so the time-dependent rows use the
        // recorder's own reading.
        device().GetTime();
        afterClockSet();
    } catch (...) {
        // Setting the clock by hand fails silently; the time line shows what the recorder has.
    }
    // Runs after a successful set and after a caught failure alike.
    refreshTimeLine();
}

// Refreshes each time-dependent row, then revalidates; while disconnected, the revalidation does
// nothing.
void SettingsPage::afterClockSet() {
    for (SettingItem* item : settings_->timeDependentItems())
        model_->refreshValue(*item);
    revalidate();
}

void SettingsPage::pageTick() {
    // afterClockSet is passed to poll as a callback.
    if (device().capabilities() & CAP_TIME_SERVICE)
        timeSync_.poll(device(), [this] { afterClockSet(); });
    refreshTimeLine();
}

void SettingsPage::refreshTimeLine() {
    timeLine_->setText(QString::fromStdString(timeSync_.label(device())));
}

// With no current index, row() is -1; if itemAt gives no item, the settings list's selection is
// left alone.
void SettingsPage::messageSelected() {
    if (SettingItem* item = messages_->itemAt(messageView_->currentIndex().row()))
        list_->selectItem(*item);
}

} // namespace korvel::gui
