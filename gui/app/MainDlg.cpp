/*
 * Builds the main window from fixed rectangles: a column holding the page buttons and the status
 * panel, three pages stacked in one area with only one shown, and a hint line below. layout_ gives
 * each part its anchors for resizing. Device-change notices, clock changes and two timers feed the
 * connection cycle, and device events posted back arrive through event() and go to every page and
 * then to the status panel. An application-wide event filter sees Enter, Esc, Ctrl+Page Up/Down
 * and right clicks on the page bar before the widgets do, and window placement and the current
 * page are restored here and saved on destruction.
 */
#include "app/MainDlg.h"

#include "app/AppSettings.h"
#include "app/DeviceChangeWatcher.h"
#include "app/EnterPinDlg.h"
#include "app/HintLine.h"
#include "app/Icons.h"
#include "app/MessageBox.h"
#include "app/Pages.h"
#include "app/PlacementStore.h"
#include "app/StatusPanel.h"
#include "app/TimeChangeNotifier.h"
#include "app/Translation.h"
#include "device/OverviewPage.h"
#include "device/PortPermission.h"
#include "device/SettingsPage.h"
#include "recordings/RecordingsPage.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

namespace korvel::gui {

// registerEventType returns the hint User+0x64 only when it is free and another type otherwise, so
// comparisons use this value, not the hint.
const int MainDlg::DEVICE_EVENT_TYPE = QEvent::registerEventType(QEvent::User + 0x64);

namespace {

// Carries one device event code from postDeviceEvent to event().
class DeviceEventEvent : public QEvent {
public:
    explicit DeviceEventEvent(int code)
        : QEvent(static_cast<QEvent::Type>(MainDlg::DEVICE_EVENT_TYPE)), code(code) {}
    const int code;
};

// The window's first (and smallest) client size, and where its parts sit in it: the column and
// the pages, and the hint line under them.
constexpr int WINDOW_WIDTH = 760;
constexpr int BODY_HEIGHT = 500;
constexpr int HINT_HEIGHT = 22;
// The window height is 522: the 500 body plus the 22 hint line.
constexpr int WINDOW_HEIGHT = BODY_HEIGHT + HINT_HEIGHT;
constexpr int COLUMN_WIDTH = 132;
constexpr int MARGIN = 6;
const QRect COLUMN_FRAME(0, 0, COLUMN_WIDTH, BODY_HEIGHT);
// The page bar is inset by MARGIN on each side: 132 - 12 = 120 wide and 300 high.
const QRect PAGE_BAR_AREA(MARGIN, MARGIN, COLUMN_WIDTH - 2 * MARGIN, 300);
// The status area sits at the column's foot: y = 500 - 6 - 100 = 394.
const QRect STATUS_AREA(MARGIN, BODY_HEIGHT - MARGIN - 100, COLUMN_WIDTH - 2 * MARGIN, 100);
// The pages fill the rest: x 138, width 760 - 132 - 12 = 616, height 488.
const QRect PAGE_AREA(COLUMN_WIDTH + MARGIN, MARGIN, WINDOW_WIDTH - COLUMN_WIDTH - 2 * MARGIN,
                      BODY_HEIGHT - 2 * MARGIN);
// The hint line starts where the body ends, at y 500; it is 748 wide and 20 high.
const QRect HINT_AREA(MARGIN, BODY_HEIGHT, WINDOW_WIDTH - 2 * MARGIN, HINT_HEIGHT - 2);
constexpr int PAGE_ICON_SIZE = 32;

QRect centredIn(const QRect& area, const QSize& size) {
    // Centres size in area, rounding down: a 600-wide page in the 616-wide page area gets x 138 +
    // 8 = 146.
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
            size.width(), size.height()};
}

} // namespace

MainDlg::MainDlg(Device& device, QWidget* parent) : QWidget(parent), device_(device), cycle_(device, *this) {
    setObjectName(QStringLiteral("MainDlg"));
    setWindowTitle(applicationTitle());
    setWindowIcon(applicationIcon());
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);

    // Frames behind the page buttons, the status panel and the pages.
    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("pageColumn"));
    column->setFrameShape(QFrame::StyledPanel);
    column->setGeometry(COLUMN_FRAME);
    auto* statusFrame = new QFrame(this);
    statusFrame->setObjectName(QStringLiteral("statusFrame"));
    statusFrame->setFrameShape(QFrame::StyledPanel);
    statusFrame->setFrameShadow(QFrame::Sunken);
    statusFrame->setGeometry(STATUS_AREA);
    auto* pageFrame = new QFrame(this);
    pageFrame->setObjectName(QStringLiteral("pageFrame"));
    pageFrame->setFrameShape(QFrame::StyledPanel);
    pageFrame->setFrameShadow(QFrame::Sunken);
    pageFrame->setGeometry(PAGE_AREA);

    createPageBar(PAGE_BAR_AREA);

    statusPanel_ = new StatusPanel(device_, this);
    // Leaves two pixels between the panel and the status frame on each side.
    statusPanel_->setGeometry(centredIn(STATUS_AREA, STATUS_AREA.size() - QSize(4, 4)));
    statusPanel_->show();

    pages_ = {new OverviewPage(*this, this), new SettingsPage(*this, this), new RecordingsPage(*this, this)};
    for (TabPage* page : pages_) {
        // Each page keeps its own size and is centred in the page area.
        page->setGeometry(centredIn(PAGE_AREA, page->size()));
        // All pages are hidden here until restoreCurrentPage shows one through showPage.
        page->hide();
    }
    for (QFrame* frame : {column, statusFrame, pageFrame})
        frame->lower();

    portHint_ = new HintLine(this);
    portHint_->setObjectName(QStringLiteral("portHint"));
    portHint_->setGeometry(HINT_AREA);

    // Each panel shares its frame's anchors, {0,100,0,0} for the status parts and {0,0,100,100}
    // for the pages, so panel and frame move together.
    layout_.add(statusPanel_, {0, 100, 0, 0});
    for (TabPage* page : pages_)
        layout_.add(page, {0, 0, 100, 100});
    layout_.add(column, {0, 0, 0, 100});
    layout_.add(statusFrame, {0, 100, 0, 0});
    layout_.add(pageFrame, {0, 0, 100, 100});
    layout_.add(portHint_, {0, 100, 100, 0});
    layout_.initialise(this);

    restoreWindowPlacement(this, QString::fromLatin1(MAIN_WINDOW_SECTION));
    restoreCurrentPage();

    // Enter, Esc and Ctrl+Page Up/Down anywhere in the window come here first.
    qApp->installEventFilter(this);

    // Watches the configured named ports and media roots and passes each change to the connection
    // cycle.
    watcher_ = new DeviceChangeWatcher(device_.config().namedPorts, device_.config().mediaRoots, this);
    connect(watcher_, &DeviceChangeWatcher::deviceChanged, this, [this] { cycle_.deviceChanged(); });
    clock_ = new TimeChangeNotifier(this);
    connect(clock_, &TimeChangeNotifier::timeChanged, this, [this] { cycle_.timeChanged(); });

    connect(&probeTimer_, &QTimer::timeout, this, [this] { cycle_.probeTimer(); });
    connect(&memoryTimer_, &QTimer::timeout, this, [this] { cycle_.memoryTimer(); });
    cycle_.start();
    // Only the memory timer gets a fixed period here; the probe timer runs only when armProbeTimer
    // starts it.
    memoryTimer_.start(ConnectionCycle::MEMORY_PERIOD_MS);
}

MainDlg::~MainDlg() {
    // Removed first, so the application filter never calls into a window that is being destroyed.
    qApp->removeEventFilter(this);
    {
        // The enclosing block ends this SettingsSection before saveWindowPlacement runs.
        SettingsSection settings(QString::fromLatin1(MAIN_WINDOW_SECTION));
        settings->setValue(QString::fromLatin1(CURRENT_TAB_VALUE), currentPageId());
    }
    saveWindowPlacement(this, QString::fromLatin1(MAIN_WINDOW_SECTION));
}

void MainDlg::createPageBar(const QRect& area) {
    pageBar_ = new QToolBar(this);
    pageBar_->setObjectName(QStringLiteral("pageBar"));
    pageBar_->setOrientation(Qt::Vertical);
    pageBar_->setMovable(false);
    pageBar_->setFloatable(false);
    pageBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pageBar_->setIconSize(QSize(PAGE_ICON_SIZE, PAGE_ICON_SIZE));
    pageBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    pageBar_->setGeometry(area);

    pageButtons_ = new QActionGroup(this);
    // Exclusive, so checking one page button unchecks the others.
    pageButtons_->setExclusive(true);
    struct Button {
        QIcon icon;
        QString text;
        int pageId;
    };
    const Button buttons[] = {
        {overviewIcon(), tr("Overview"), OVERVIEW_PAGE},
        {settingsIcon(), tr("Settings"), SETTINGS_PAGE},
        {recordingsIcon(), tr("Recordings"), RECORDINGS_PAGE},
    };
    for (const Button& button : buttons) {
        QAction* action = pageBar_->addAction(button.icon, button.text);
        action->setObjectName(QStringLiteral("pageButton%1").arg(button.pageId));
        action->setCheckable(true);
        // The page id kept in data lets showPage find the button to check.
        action->setData(button.pageId);
        pageButtons_->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = button.pageId] { showPage(id); });
    }
    QAction* exit = pageBar_->addAction(exitIcon(), tr("Exit"));
    exit->setObjectName(QStringLiteral("exitButton"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // This includes the Exit button: every button becomes 116 pixels wide, 4 short of the bar, and
    // reports its events to eventFilter, where right clicks are dropped.
    for (QAction* action : pageBar_->actions()) {
        QWidget* button = pageBar_->widgetForAction(action);
        button->setFixedWidth(area.width() - 4);
        button->installEventFilter(this);
    }
}

void MainDlg::restoreCurrentPage() {
    SettingsSection settings(QString::fromLatin1(MAIN_WINDOW_SECTION));
    bool ok = false;
    int id = settings->value(QString::fromLatin1(CURRENT_TAB_VALUE)).toInt(&ok);
    // A missing or non-numeric value falls back to DEFAULT_PAGE.
    if (!ok)
        id = DEFAULT_PAGE;
    showPage(id);
}

const RecorderSettings* MainDlg::recorderSettings() {
    auto* settingsPage = static_cast<SettingsPage*>(page(SETTINGS_PAGE));
    // Null when no page has the SETTINGS_PAGE id.
    return settingsPage ? &settingsPage->settings() : nullptr;
}

int MainDlg::currentPageId() const {
    // 0 while no page is shown.
    return current_ ? current_->pageId() : 0;
}

TabPage* MainDlg::page(int pageId) const {
    for (TabPage* page : pages_)
        if (page->pageId() == pageId)
            return page;
    return nullptr;
}

void MainDlg::showPage(int pageId) {
    TabPage* next = page(pageId);
    // An id that matches no page changes nothing, not even the buttons.
    if (!next)
        return;
    if (next != current_) {
        if (current_)
            current_->hide();
        next->show();
        current_ = next;
    }
    // The matching button is checked even when the page was already current, so a restored or
    // key-stepped page also updates the bar.
    for (QAction* action : pageButtons_->actions())
        if (action->data().toInt() == pageId)
            action->setChecked(true);
}

void MainDlg::postDeviceEvent(int code) {
    // Posted rather than dispatched, so the pages get the code later from the event loop, not
    // inside the caller; Qt owns and deletes the event.
    QCoreApplication::postEvent(this, new DeviceEventEvent(code));
}

void MainDlg::dispatchDeviceEvent(int code) {
    try {
        // Pages get the code in pages_ order (Overview, Settings, Recordings), then the status
        // panel does.
        for (TabPage* page : pages_)
            page->deliverDeviceEvent(code);
        statusPanel_->OnDeviceEvent(code);
    } catch (...) {
        // A page that fails ends this event's dispatch; the connection cycle goes on.
    }
}

bool MainDlg::event(QEvent* event) {
    if (event->type() == DEVICE_EVENT_TYPE) {
        dispatchDeviceEvent(static_cast<DeviceEventEvent*>(event)->code);
        // Handled here; a device event never reaches QWidget::event.
        return true;
    }
    return QWidget::event(event);
}

bool MainDlg::swallowsKey(QObject* receiver, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Keys meant for other windows, such as dialogs, pass through untouched.
    if (!widget || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Swallowed unless the receiving widget opts in with the TAKES_ENTER_AND_ESCAPE property.
        return !widget->property(TAKES_ENTER_AND_ESCAPE).toBool();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Any other modifier set, such as Ctrl+Shift, leaves the key alone.
        if (key->modifiers() != Qt::ControlModifier)
            return false;
        // steppedPage gives the neighbouring id: Page Up steps back by one and Page Down forward.
        showPage(steppedPage(currentPageId(), key->key() == Qt::Key_PageUp ? -1 : +1));
        return true;
    default:
        return false;
    }
}

bool MainDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (swallowsKey(watched, event))
            return true;
        break;
    case QEvent::ShortcutOverride:
        // Ctrl+Page Up/Down belong to the window, not to a list or edit field that has the focus.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::ControlModifier &&
                (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
                // Accepting the override keeps any shortcut from taking the key, so it arrives as
                // a KeyPress that swallowsKey then handles.
                event->accept();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Right-button presses, releases and double clicks on anything inside the page bar are
        // dropped, so its buttons never react to the right button.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && watched != this &&
            qobject_cast<QWidget*>(watched) && pageBar_->isAncestorOf(static_cast<QWidget*>(watched)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool MainDlg::enterPin(std::string& pinText) {
    // Modal; the current pin text is proposed in the dialog.
    EnterPinDlg dialog(device_, QString::fromStdString(pinText), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // pinText changes only when the dialog is accepted.
    pinText = dialog.pin().toStdString();
    return true;
}

void MainDlg::showPortsWithoutPermission(const std::vector<std::string>& ports) {
    // Combines the port names with the translated hint text; HintLine hides itself when the result
    // is empty.
    portHint_->setHint(
        QString::fromStdString(portPermissionHint(ports, coreText(PORT_PERMISSION_HINT).toStdString())));
}

void MainDlg::armProbeTimer(int ms) {
    // start restarts a running timer with the new interval.
    probeTimer_.start(ms);
}

void MainDlg::killProbeTimer() {
    probeTimer_.stop();
}

} // namespace korvel::gui
