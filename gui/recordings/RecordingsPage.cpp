/*
 * Builds the Recordings page from stored settings: a command toolbar, a folder box and the list
 * view over a RecordingsModel, with the style and sort order saved again on destruction. Device
 * events drive it: attached storage enables the controls and lists the current folder, while a
 * disconnect or lost storage stops loading and empties the page. Each list() call fills the model,
 * then the zero-interval loader_ timer calls loadSomeDetails in short time slices until every row
 * has details. Columns up to COLUMN_CREATED are sorted right after listing, later columns only
 * once the details are in, after which detailsLoaded is emitted. Toolbar, menu and view requests
 * all go through runCommand, which turns exceptions into messages and then refreshes the toolbar's
 * enabled and checked states.
 */
#include "recordings/RecordingsPage.h"

#include "app/AppSettings.h"
#include "app/Ask.h"
#include "app/ExecuteDlg.h"
#include "app/ListColumns.h"
#include "app/MessageBox.h"
#include "app/Messages.h"
#include "app/Pages.h"
#include "app/Translation.h"
#include "device/DeviceEvents.h"
#include "recordings/DeletionJob.h"
#include "recordings/FileListMime.h"
#include "recordings/FolderListing.h"
#include "recordings/ImportCommand.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingCommands.h"
#include "recordings/RecordingsIcons.h"
#include "recordings/RecordingsModel.h"
#include "recordings/RecordingsView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QUrl>

namespace korvel::gui {

namespace {

// Where the controls sit at the page's design size (600 x 480).
constexpr int MARGIN = 12;
constexpr int GAP = 8;
constexpr int BAR_HEIGHT = 28;
constexpr int TOOLBAR_WIDTH = 232;
// 12 + 28 + 8 = 48: the list starts one gap below the toolbar row.
constexpr int LIST_Y = MARGIN + BAR_HEIGHT + GAP;

struct ColumnLayout {
    // The first six columns take 80 percent between them; the last, with 0, gets what is left
    // over.
    int percent; // of the list's width; 0: what the others leave
    Qt::Alignment alignment;
};
// One entry per column, indexed by column number.
constexpr ColumnLayout COLUMNS[RECORDING_COLUMN_COUNT] = {
    {30, Qt::AlignLeft}, {10, Qt::AlignRight}, {10, Qt::AlignLeft}, {10, Qt::AlignHCenter},
    {10, Qt::AlignLeft}, {10, Qt::AlignRight}, {0, Qt::AlignLeft},
};

// The wait cursor for as long as a listing takes.
class WaitCursor {
public:
    // Restored in the destructor, so the cursor comes back even when a listing throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString fileListSection() {
    return QString::fromLatin1(FILE_LIST_SECTION);
}

} // namespace

RecordingsPage::RecordingsPage(PageHost& host, QWidget* parent)
    : TabPage(RECORDINGS_PAGE, host, parent), model_(new RecordingsModel(this)),
      view_(new RecordingsView(this)), toolbar_(new QToolBar(this)), folderBox_(new QComboBox(this)) {
    {
        // The settings section lives only for these reads. The defaults are style 0, sort column 0
        // and ascending.
        SettingsSection settings(fileListSection());
        const ListStyle style =
            listStyleFromStored(settings->value(QString::fromLatin1(STYLE_VALUE), 0).toUInt());
        view_->setGridLines(style.gridLines);
        view_->setFullRowSelect(style.fullRowSelect);
        sortColumn_ =
            sortColumnFromStored(settings->value(QString::fromLatin1(SORT_COLUMN_VALUE), 0).toLongLong());
        ascending_ = settings->value(QString::fromLatin1(SORT_DIRECTION_VALUE), 1).toInt() != 0;
    }

    toolbar_->setObjectName(QStringLiteral("recordingsToolbar"));
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->setAccessibleName(tr("Recordings toolbar"));
    // actions_ is keyed by command id, and refreshToolbar later walks it. Only grid lines and
    // full-row select are checkable toggles.
    for (const ToolbarButton& button : recordingsToolbar()) {
        if (button.isSeparator()) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action =
            toolbar_->addAction(recordingsCommandIcon(button.commandId, style()), coreText(button.text));
        action->setObjectName(QStringLiteral("command%1").arg(button.commandId));
        action->setToolTip(coreText(button.tooltip));
        action->setCheckable(button.commandId == CMD_GRID_LINES || button.commandId == CMD_FULL_ROW_SELECT);
        connect(action, &QAction::triggered, this, [this, id = button.commandId] { runCommand(id); });
        actions_[button.commandId] = action;
    }
    toolbar_->setGeometry(MARGIN, MARGIN, TOOLBAR_WIDTH, BAR_HEIGHT);

    folderBox_->setObjectName(QStringLiteral("folderBox"));
    folderBox_->setAccessibleName(tr("Folder"));
    folderBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // At the design width the box starts at 12 + 232 + 8 = 252 and is 600 - 24 - 232 - 8 = 336
    // wide, ending one margin from the edge.
    folderBox_->setGeometry(MARGIN + TOOLBAR_WIDTH + GAP, MARGIN,
                            DESIGN_WIDTH - 2 * MARGIN - TOOLBAR_WIDTH - GAP, BAR_HEIGHT);
    connect(folderBox_, &QComboBox::activated, this, &RecordingsPage::folderChosen);

    view_->setAccessibleName(tr("Recordings"));
    view_->setModel(model_);
    // 576 wide and 480 - 48 - 12 = 420 high at the design size.
    view_->setGeometry(MARGIN, LIST_Y, DESIGN_WIDTH - 2 * MARGIN, DESIGN_HEIGHT - LIST_Y - MARGIN);
    // setModel gives the view a new selection model, so the model can only watch it after
    // setModel.
    model_->watchSelection(view_->selectionModel());
    columns_ = std::make_unique<ListColumns>(view_, fileListSection());
    for (int column = 0; column < RECORDING_COLUMN_COUNT; ++column)
        columns_->addColumn(coreText(RECORDING_COLUMN_TITLES[column]), COLUMNS[column].percent,
                            COLUMNS[column].alignment);
    // "Source" takes whatever room the others leave, also when the page grows.
    view_->header()->setStretchLastSection(true);
    connect(view_->header(), &QHeaderView::sectionClicked, this, &RecordingsPage::headerClicked);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordingsPage::refreshToolbar);
    connect(view_, &RecordingsView::commandRequested, this, &RecordingsPage::runCommand);
    connect(view_, &RecordingsView::openRequested, this, &RecordingsPage::open);
    connect(view_, &RecordingsView::menuRequested, this, &RecordingsPage::openMenu);
    // A folder the deletion job removed leaves the history and the folder box.
    connect(model_, &RecordingsModel::folderDeleted, this, [this](const QString& path) {
        folders_.remove(path.toStdString());
        fillFolderBox();
    });

    // An interval of 0 makes the timer fire whenever the event loop has nothing else to do.
    loader_.setInterval(0);
    connect(&loader_, &QTimer::timeout, this, &RecordingsPage::loadSomeDetails);

    layout().add(toolbar_, {0, 0, 0, 0});
    layout().add(folderBox_, {0, 0, 100, 0});
    layout().add(view_, {0, 0, 100, 100});
    layout().initialise(this);

    // The controls stay disabled until storage is attached.
    setControlsEnabled(false);
    refreshToolbar();
}

RecordingsPage::~RecordingsPage() {
    // Stops the loader before the page is torn down. Grid lines and full-row select are stored as
    // a single style value, the direction as 1 or 0.
    loader_.stop();
    SettingsSection settings(fileListSection());
    settings->setValue(QString::fromLatin1(STYLE_VALUE),
                       listStyleToStore({view_->gridLines(), view_->fullRowSelect()}));
    settings->setValue(QString::fromLatin1(SORT_DIRECTION_VALUE), ascending_ ? 1 : 0);
    settings->setValue(QString::fromLatin1(SORT_COLUMN_VALUE), sortColumn_);
}

QAction* RecordingsPage::toolbarAction(int commandId) const {
    const auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

bool RecordingsPage::detailsDone() const {
    // False before any listing, even though an empty model has no row lacking details.
    return listed_ && model_->detailsDone();
}

void RecordingsPage::OnDeviceEvent(int code) {
    switch (code) {
    case DEVICE_CONNECTED:
        // A connection only resets the location to the records folder; listing waits for the
        // storage to be attached.
        location_.setCurrent(RECORDS_FOLDER);
        break;
    case STORAGE_ATTACHED:
        storageAttached();
        break;
    case DEVICE_DISCONNECTED:
    case STORAGE_LOST:
        storageGone();
        break;
    default:
        break;
    }
}

// The root is set and checked for a missing folder before the listing, so list() reads a folder
// that exists.
void RecordingsPage::storageAttached() {
    setControlsEnabled(true);
    location_.setRoot(device().driveRoot());
    location_.fallBackIfMissing();
    list({});
    showSortArrow();
}

void RecordingsPage::storageGone() {
    loader_.stop();
    listed_ = false;
    model_->clear();
    folders_.clear();
    fillFolderBox();
    // The sort arrow is hidden while nothing is listed.
    columns_->setSortIndicator(sortColumn_, SortMarker::None);
    setControlsEnabled(false);
    refreshToolbar();
}

void RecordingsPage::setControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(view_), static_cast<QWidget*>(toolbar_), static_cast<QWidget*>(folderBox_)})
        control->setEnabled(enabled);
}

void RecordingsPage::list(const std::string& remembered) {
    const WaitCursor wait;
    const std::string folder = location_.listedFolder();
    std::vector<RecordingEntry> entries;
    try {
        // A listing error leaves entries empty, so the page still shows an empty list and moves
        // on.
        entries = listFolder(folder);
    } catch (const Exception&) {
        // A folder that cannot be read is shown empty.
    }
    // Every subfolder found is added to the folder history.
    for (const RecordingEntry& entry : entries)
        if (entry.isFolder())
            folders_.add(joinPath(folder, entry.name));
    model_->setRows(std::move(entries), folder);
    listed_ = true;
    location_.remember(remembered);
    // Columns up to COLUMN_CREATED are sorted as soon as the rows exist; later columns wait in
    // loadSomeDetails until every row has details.
    if (model_->count() > 0 && sortColumn_ <= COLUMN_CREATED)
        sortAndSelect();
    loader_.setInterval(0);
    loader_.start();
    refreshToolbar();
    // The listed folder is added last, so fillFolderBox can make it the current item.
    folders_.add(folder);
    fillFolderBox();
}

void RecordingsPage::sortAndSelect() {
    model_->sort(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    // After sorting, the remembered entry (such as the folder just left by up()) becomes the
    // current, selected row and is scrolled into view; -1 leaves the selection as it is.
    const int row = model_->rowToSelect(location_.remembered());
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void RecordingsPage::headerClicked(int column) {
    // Clicking the sorted column reverses its direction; a new column starts ascending. It sorts
    // at once, whether or not the details are loaded.
    if (column == sortColumn_) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = column;
        ascending_ = true;
    }
    model_->sort(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    showSortArrow();
}

void RecordingsPage::showSortArrow() {
    columns_->setSortIndicator(sortColumn_, ascending_ ? SortMarker::Up : SortMarker::Down);
}

void RecordingsPage::showEvent(QShowEvent* event) {
    TabPage::showEvent(event);
    // Loading goes on where it stopped while the page was hidden.
    if (listed_ && !model_->detailsDone()) {
        loader_.setInterval(0);
        loader_.start();
    }
}

void RecordingsPage::loadSomeDetails() {
    // Without a drive, or while hidden, loading stops; showEvent or the next listing restarts it.
    if (!device().hasDrive() || !isVisible()) {
        loader_.stop();
        return;
    }
    // While the link is busy no row is loaded, and the timer only checks back every BUSY_POLL_MS.
    if (LinkBusyCount != 0) {
        loader_.setInterval(BUSY_POLL_MS);
        return;
    }
    loader_.setInterval(0);
    QElapsedTimer slice;
    slice.start();
    int first = model_->count();
    int last = -1;
    // The time is checked after each row, so every slice loads at least one row, then stops at
    // DETAILS_SLICE_MS. first and last track the span loaded, so rows 3 to 7 give one change
    // notice for 3..7; if nothing loads, first = count() and last = -1, and none is sent.
    for (int row; (row = model_->nextWithoutDetails()) >= 0;) {
        model_->loadDetails(row);
        first = std::min(first, row);
        last = std::max(last, row);
        if (slice.elapsed() >= DETAILS_SLICE_MS)
            break;
    }
    model_->rowsChanged(first, last);
    if (!model_->detailsDone())
        return;
    // Once every row has details, columns after COLUMN_CREATED get their sort, the toolbar
    // reflects the finished list, and detailsLoaded reports that the order is final.
    loader_.stop();
    if (sortColumn_ > COLUMN_CREATED)
        sortAndSelect();
    refreshToolbar();
    emit detailsLoaded();
}

RecordingsListState RecordingsPage::listState() const {
    return {view_->gridLines(),      view_->fullRowSelect(),       location_.inSubfolder(),
            model_->selectedCount(), model_->unrollableSelected(), listed_};
}

void RecordingsPage::refreshToolbar() {
    // One snapshot of the list's state decides each action's enabled and checked state.
    const RecordingsListState state = listState();
    for (const auto& [command, action] : actions_) {
        const CommandState shown = recordingsCommandState(command, state);
        action->setEnabled(shown.enabled);
        action->setChecked(shown.checked);
    }
}

void RecordingsPage::fillFolderBox() {
    // Signals are blocked while the items are rebuilt and the current one set.
    const QSignalBlocker quiet(folderBox_);
    folderBox_->clear();
    for (const std::string& path : folders_.entries())
        folderBox_->addItem(QString::fromStdString(path));
    if (listed_)
        folderBox_->setCurrentIndex(folders_.find(location_.listedFolder()));
    // The tooltip shows the full current path, which the box may cut short.
    folderBox_->setToolTip(folderBox_->currentText());
}

void RecordingsPage::folderChosen(int index) {
    // Anything out of the history's range is ignored.
    if (index < 0 || static_cast<size_t>(index) >= folders_.entries().size())
        return;
    const std::string path = folders_.entries()[static_cast<size_t>(index)];
    // A folder that can no longer be chosen is dropped from the history instead of listed.
    if (!location_.choose(path)) {
        folders_.remove(path);
        fillFolderBox();
        return;
    }
    device().Remount();
    list({});
}

void RecordingsPage::openMenu(QPoint pos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("recordingsMenu"));
    // The entries' states all come from one snapshot taken before the menu opens. Each action
    // carries its command id, and 0 means the menu was dismissed.
    const RecordingsListState state = listState();
    for (const MenuEntry& entry : recordingsMenu()) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        const CommandState shown = recordingsCommandState(entry.commandId, state);
        QAction* action = menu.addAction(coreText(entry.text));
        action->setData(entry.commandId);
        action->setCheckable(entry.commandId == CMD_GRID_LINES || entry.commandId == CMD_FULL_ROW_SELECT);
        action->setChecked(shown.checked);
        action->setEnabled(shown.enabled);
    }
    int chosen = 0;
    {
        // Nothing else uses the link or the volume while the menu is open.
        const LinkBusyScope busy;
        if (const QAction* action = menu.exec(pos))
            chosen = action->data().toInt();
    }
    // The command runs only after the busy scope has ended.
    if (chosen != 0)
        runCommand(chosen);
}

void RecordingsPage::runCommand(int commandId) {
    try {
        switch (commandId) {
        case CMD_GRID_LINES:
            view_->setGridLines(!view_->gridLines());
            break;
        case CMD_FULL_ROW_SELECT:
            view_->setFullRowSelect(!view_->fullRowSelect());
            break;
        case CMD_REFRESH:
            refresh();
            break;
        case CMD_UP:
            up();
            break;
        case CMD_COPY:
            copy();
            break;
        case CMD_DELETE:
            deleteSelection();
            break;
        case CMD_SIGN:
            signSelection();
            break;
        case CMD_UNROLL:
            unrollSelection(false);
            break;
        case CMD_UNROLL_AND_SIGN:
            unrollSelection(true);
            break;
        case CMD_IMPORT:
            importRecordings();
            break;
        default:
            break;
        }
    } catch (const Device::DeviceIOError&) {
        showMessage(this, MSG_ICON_EXCLAMATION, coreText(DEVICE_IO_ERROR));
    } catch (const Exception& e) {
        showMessage(this, MSG_ICON_EXCLAMATION, coreText(e.message()));
    }
    // Runs after every command, including toggles and failures, so the toolbar matches the new
    // state.
    refreshToolbar();
}

void RecordingsPage::open() {
    const QModelIndex focused = view_->currentIndex();
    if (!listed_ || !focused.isValid())
        return;
    const RecordingEntry& entry = model_->at(focused.row());
    // Entering a folder remounts the volume before listing it; any other entry is handed to the
    // desktop by its local path.
    if (entry.isFolder()) {
        device().Remount();
        location_.enter(entry.name);
        list({});
        return;
    }
    // What the desktop does with the file is its own affair.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(joinPath(model_->folder(), entry.name))));
}

void RecordingsPage::refresh() {
    if (!listed_)
        return;
    device().Remount();
    // A current folder that has vanished is replaced before the listing.
    location_.fallBackIfMissing();
    list({});
}

void RecordingsPage::up() {
    // location_.up() returns false when there is no parent to go to.
    if (!listed_ || !location_.up())
        return;
    // Copied first, because list() hands it back to location_.remember.
    const std::string remembered = location_.remembered();
    list(remembered);
}

void RecordingsPage::copy() {
    if (model_->selectedCount() == 0)
        return;
    // The clipboard gets the same file list that a drag would carry.
    QGuiApplication::clipboard()->setMimeData(fileListMimeData(selectedPaths(*model_, model_->folder())));
}

void RecordingsPage::deleteSelection() {
    if (model_->selectedCount() == 0)
        return;
    // Only Yes goes on; No and Cancel both leave the selection untouched.
    if (showMessage(this, MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, coreText(DELETE_QUESTION)) != ANSWER_YES)
        return;
    const DeletionLinkScope link(device());
    // The job reads and removes the model's rows as a RecordingsList from its worker thread while
    // the modal dialog runs.
    DeletionJob job(device(), *model_, location_.root(), model_->folder());
    // The worker's status texts reach the dialog through the user-interface thread.
    model_->setStatusSink([this](const std::string& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (deletion_)
                    deletion_->postStatusText(text);
            },
            Qt::QueuedConnection);
    });
    ExecuteDlg dialog(job, this);
    deletion_ = &dialog;
    dialog.exec();
    deletion_ = nullptr;
    // The sink is cleared once the dialog returns, so later status texts from the model reach no
    // sink.
    model_->setStatusSink({});
}

void RecordingsPage::signSelection() {
    if (model_->selectedCount() == 0)
        return;
    // Signing, unrolling and importing each run inside a link-busy scope, during which the loader
    // loads no details.
    const LinkBusyScope busy;
    runSignCommand(this, *model_, model_->folder());
}

void RecordingsPage::unrollSelection(bool sign) {
    // Unrolling needs at least one selected row that can be unrolled.
    if (!model_->unrollableSelected())
        return;
    const LinkBusyScope busy;
    runUnrollCommand(this, *model_, model_->folder(), sign);
}

void RecordingsPage::importRecordings() {
    // Importing needs a listing, that is, attached storage.
    if (!listed_)
        return;
    const LinkBusyScope busy;
    runImportCommand(this, device().driveRoot(), device().volumeLabel());
}

} // namespace korvel::gui
