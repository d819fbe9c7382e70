/*
 * Keeps a listing's rows in four parallel vectors (entries_, icons_, selected_, removed_) that
 * every reset, reordering and erasure changes together under mutex_, so the deletion job's worker
 * thread always sees them aligned. The page fills rows with setRows, then loads details row by row
 * through nextWithoutDetails and loadDetails and announces each batch with rowsChanged. The worker
 * addresses rows by numbers that skip rows already marked removed; removeRow only marks a row, and
 * pruneRemoved, queued onto the model's thread, later takes the marked rows out of the view. The
 * view's selection is copied into selected_ on every change, and nextSelected reads that copy
 * under the lock.
 */
#include "recordings/RecordingsModel.h"

#include "recordings/FileListMime.h"
#include "recordings/FolderListing.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingSort.h"
#include "recordings/RecordingsLocation.h"

#include <QFileIconProvider>
#include <QItemSelectionModel>
#include <QMimeDatabase>
#include <algorithm>

namespace korvel::gui {

RecordingsModel::RecordingsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The vectors are swapped inside the reset and under the lock: icons start at -1 (no icon until
// the details), nothing is selected or removed, and the details cursor goes back to the first row.
void RecordingsModel::setRows(std::vector<RecordingEntry> entries, const std::string& folder) {
    beginResetModel();
    {
        std::lock_guard lock(mutex_);
        entries_ = std::move(entries);
        // Every side vector gets exactly one slot per entry, because all other methods index them
        // by the same position.
        icons_.assign(entries_.size(), -1);
        selected_.assign(entries_.size(), 0);
        removed_.assign(entries_.size(), 0);
        removedCount_ = 0;
        cursor_ = 0;
        folder_ = folder;
    }
    endResetModel();
}

void RecordingsModel::clear() {
    setRows({}, {});
}

void RecordingsModel::sort(int column, Qt::SortOrder order) {
    // Pruning first leaves only shown rows in entries_, so a view row number equals its vector
    // position, which the persistent-index mapping below relies on.
    pruneRemoved();
    // With zero or one row there is nothing to order, and no layout signals are sent.
    if (entries_.size() < 2)
        return;
    const std::vector<size_t> sorted = sortedOrder(entries_, column, order == Qt::AscendingOrder);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRow maps an old position to its new row: sorted[to] is the old position placed at row
    // `to`. With sorted = {2, 0, 1}, newRow becomes {1, 2, 0}.
    std::vector<int> newRow(sorted.size());
    for (size_t to = 0; to < sorted.size(); ++to)
        newRow[sorted[to]] = static_cast<int>(to);
    {
        std::lock_guard lock(mutex_);
        // Builds a fresh vector in sorted order and moves each value into it; it is applied to all
        // four vectors so they stay aligned. cursor_ returns to 0 because rows lacking details may
        // now lie before it.
        auto permute = [&sorted](auto& values) {
            std::remove_reference_t<decltype(values)> out;
            out.reserve(values.size());
            for (size_t from : sorted)
                out.push_back(std::move(values[from]));
            values = std::move(out);
        };
        permute(entries_);
        permute(icons_);
        permute(selected_);
        permute(removed_);
        cursor_ = 0;
    }
    // The view's persistent indexes (current row, selection) move with their rows, so the
    // selection follows the rows it was on; invalid indexes stay invalid.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? createIndex(newRow[static_cast<size_t>(index.row())], index.column())
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rebuilds selected_ from the view's selection, now moved to the new rows.
    takeSelection();
}

int RecordingsModel::rowToSelect(const std::string& remembered) const {
    return korvel::rowToSelect(entries_, remembered);
}

int RecordingsModel::nextWithoutDetails() {
    // cursor_ only advances past rows flagged ENTRY_INFO_DONE, so repeated calls do not rescan
    // rows already done. detailsDone calls this too, which is why neither is const.
    while (cursor_ < count() && (entries_[static_cast<size_t>(cursor_)].flags & ENTRY_INFO_DONE))
        ++cursor_;
    return cursor_ < count() ? cursor_ : -1;
}

bool RecordingsModel::detailsDone() {
    return nextWithoutDetails() < 0;
}

void RecordingsModel::loadDetails(int row) {
    const auto at = static_cast<size_t>(row);
    // Works on a copy, so the slow info reading and the icon lookup run outside the lock; only the
    // write-back below is locked. A folder gets no recording info but is still flagged done and
    // given the folder icon.
    RecordingEntry entry = entries_[at];
    const std::string path = joinPath(folder_, entry.name);
    if (!entry.isFolder())
        LoadRecordingInfo(path, entry);
    entry.flags |= ENTRY_INFO_DONE;
    const int icon = iconFor(path, entry.isFolder());
    std::lock_guard lock(mutex_);
    entries_[at] = std::move(entry);
    icons_[at] = icon;
}

void RecordingsModel::rowsChanged(int first, int last) {
    // The page passes first = count() and last = -1 when no row was loaded, so that case emits
    // nothing.
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, RECORDING_COLUMN_COUNT - 1));
}

// The desktop's icon for the file's type, looked up once per type.
int RecordingsModel::iconFor(const std::string& path, bool isFolder) {
    // Folders map to the fixed directory type; files are matched by their name's extension alone,
    // without reading the file.
    static const QMimeDatabase mimeTypes;
    const QMimeType type =
        isFolder ? mimeTypes.mimeTypeForName(QStringLiteral("inode/directory"))
                 : mimeTypes.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    const QString key = type.name();
    // iconKeys_ runs parallel to iconCache_; the index returned is what icons_ stores for the row.
    const auto known = std::find(iconKeys_.begin(), iconKeys_.end(), key);
    if (known != iconKeys_.end())
        return static_cast<int>(known - iconKeys_.begin());
    const QFileIconProvider provider;
    const QIcon fallback =
        provider.icon(isFolder ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
    iconKeys_.push_back(key);
    // The theme's icon for the type is tried first, then the theme's generic icon for it, then the
    // provider's plain file or folder icon.
    iconCache_.push_back(
        QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback)));
    return static_cast<int>(iconCache_.size()) - 1;
}

void RecordingsModel::watchSelection(QItemSelectionModel* selection) {
    // selection_ is a QPointer, so it becomes null if the selection model is destroyed;
    // takeSelection then just leaves every row unselected.
    selection_ = selection;
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { takeSelection(); });
}

void RecordingsModel::takeSelection() {
    // While pruneRemoved erases rows one at a time, the selection model reports intermediate
    // states; these are ignored and the selection is taken once when pruning ends.
    if (pruning_)
        return;
    std::lock_guard lock(mutex_);
    std::fill(selected_.begin(), selected_.end(), 0);
    if (!selection_)
        return;
    for (const QItemSelectionRange& range : selection_->selection())
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < count(); ++row)
            selected_[static_cast<size_t>(row)] = 1;
}

int RecordingsModel::selectedCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

bool RecordingsModel::unrollableSelected() const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (selected_[i] && entries_[i].isUnrollable())
            return true;
    return false;
}

void RecordingsModel::setStatusSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    statusSink_ = std::move(sink);
}

size_t RecordingsModel::position(int row) const {
    // Maps the job's row number, which counts only rows not removed, to an index in entries_; with
    // nothing removed the two agree. With removed_ = {0, 1, 0}, row 1 gives index 2. Returns
    // entries_.size() when there is no such row. Callers hold mutex_.
    if (removedCount_ == 0)
        return static_cast<size_t>(row);
    int shown = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!removed_[i] && ++shown == row)
            return i;
    return entries_.size();
}

int RecordingsModel::nextSelected(int from) const {
    std::lock_guard lock(mutex_);
    // `row` counts only rows not removed, matching the job's numbering; the result is the first
    // selected row at or after `from`, or -1.
    int row = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (removed_[i])
            continue;
        if (row >= from && selected_[i])
            return row;
        ++row;
    }
    return -1;
}

RecordingEntry RecordingsModel::entry(int row) const {
    std::lock_guard lock(mutex_);
    // A negative row maps to entries_.size() and so throws. The entry is returned by value, so the
    // worker's copy stays usable after the lock is released.
    const size_t at = row < 0 ? entries_.size() : position(row);
    if (at >= entries_.size())
        throw std::out_of_range("no such row");
    return entries_[at];
}

void RecordingsModel::removeRow(int row) {
    {
        std::lock_guard lock(mutex_);
        const size_t at = row < 0 ? entries_.size() : position(row);
        if (at >= entries_.size())
            return;
        // Only marks the row: at once the job's following rows move down by one number, while the
        // view still shows the row until the queued pruneRemoved runs. A row out of range is
        // ignored.
        removed_[at] = 1;
        ++removedCount_;
    }
    QMetaObject::invokeMethod(this, &RecordingsModel::pruneRemoved, Qt::QueuedConnection);
}

void RecordingsModel::pruneRemoved() {
    // The last removed row before `below`, or -1.
    auto lastRemoved = [this](int below) {
        std::lock_guard lock(mutex_);
        // Each search locks on its own and starts below the row just erased; it stops early once
        // removedCount_ reaches 0.
        for (int row = std::min(below, count()) - 1; row >= 0 && removedCount_ > 0; --row)
            if (removed_[static_cast<size_t>(row)])
                return row;
        return -1;
    };
    // From the last row up, so the rows still to look at keep their places.
    pruning_ = true;
    // With removed rows 1 and 4 of six, row 4 is erased first and then row 1, whose place the
    // first erasure did not change.
    for (int row = lastRemoved(count()); row >= 0; row = lastRemoved(row)) {
        beginRemoveRows({}, row, row);
        {
            std::lock_guard lock(mutex_);
            const auto at = static_cast<std::ptrdiff_t>(row);
            entries_.erase(entries_.begin() + at);
            icons_.erase(icons_.begin() + at);
            selected_.erase(selected_.begin() + at);
            removed_.erase(removed_.begin() + at);
            --removedCount_;
            cursor_ = 0;
        }
        endRemoveRows();
    }
    pruning_ = false;
    takeSelection();
}

void RecordingsModel::removeFolderEntry(const std::string& path) {
    // When emitted from the worker thread, Qt's automatic connection delivers the signal to the
    // page's slot on the page's own thread.
    emit folderDeleted(QString::fromStdString(path));
}

void RecordingsModel::setStatusText(const std::string& text) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(mutex_);
        // The sink is copied under the lock and called outside it, so the call never runs while
        // mutex_ is held and setStatusSink cannot replace it mid-call.
        sink = statusSink_;
    }
    if (sink)
        sink(text);
}

int RecordingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int RecordingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RECORDING_COLUMN_COUNT;
}

QVariant RecordingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto at = static_cast<size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Cell texts are formatted from the entry on every call; nothing is cached.
        return QString::fromStdString(FormatColumn(index.column(), entries_[at]));
    case Qt::DecorationRole:
        // Only the name column shows an icon, and only once the row's details have set icons_.
        if (index.column() == COLUMN_NAME && icons_[at] >= 0)
            return iconCache_[static_cast<size_t>(icons_[at])];
        return {};
    case Qt::TextAlignmentRole:
        // Cells take their column title's alignment.
        return headerData(index.column(), Qt::Horizontal, role);
    default:
        return {};
    }
}

Qt::ItemFlags RecordingsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell can be dragged; none is editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QVariant RecordingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return titles_.data(section, orientation, role);
}

bool RecordingsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    // titles_ decides whether the value is accepted; the view is told only when it is.
    if (!titles_.set(section, orientation, value, role))
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

QStringList RecordingsModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")};
}

QMimeData* RecordingsModel::mimeData(const QModelIndexList&) const {
    // The selected rows in row order, whatever order the view hands its indexes in.
    return fileListMimeData(selectedPaths(*this, folder_));
}

Qt::DropActions RecordingsModel::supportedDragActions() const {
    // A drag only offers copies, so a drop never moves a file off the volume.
    return Qt::CopyAction;
}

} // namespace korvel::gui
