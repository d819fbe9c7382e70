// The recordings list's model: one RecordingEntry per row, its cell texts asked of the core whenever
// the view draws them, its icon, and whether the row is selected. It is the RecordingsList that the
// deletion and signing jobs read from their worker thread while a modal dialog holds the page still:
// a row the deletion job removes is gone for the job at once and leaves the view on the
// user-interface thread soon after.
#pragma once

#include "app/HeaderTitles.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingsList.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QPointer>
#include <array>
#include <functional>
#include <mutex>
#include <vector>

class QItemSelectionModel;

namespace korvel::gui {

class RecordingsModel : public QAbstractTableModel, public RecordingsList {
    Q_OBJECT
public:
    explicit RecordingsModel(QObject* parent = nullptr);

    // The rows of a new listing, without details; the folder they lie in.
    void setRows(std::vector<RecordingEntry> entries, const std::string& folder);
    void clear();
    const std::string& folder() const { return folder_; }

    // Orders the rows; the view keeps its selection and current row.
    void sort(int column, Qt::SortOrder order) override;
    int rowToSelect(const std::string& remembered) const;

    // Details: the next row without them (-1 when every row has them), and loading one.
    int nextWithoutDetails();
    void loadDetails(int row);
    // Tells the view that rows first..last changed.
    void rowsChanged(int first, int last);
    bool detailsDone();

    // The view's selection, which the jobs read: taken again after every change of it.
    void watchSelection(QItemSelectionModel* selection);
    int selectedCount() const;
    bool unrollableSelected() const;

    const RecordingEntry& at(int row) const { return entries_[static_cast<size_t>(row)]; }
    int count() const { return static_cast<int>(entries_.size()); }

    // Where the deletion job's status text goes while it runs (any thread).
    void setStatusSink(std::function<void(const std::string&)> sink);

    // RecordingsList (callable from the job's worker thread).
    int nextSelected(int from) const override;
    RecordingEntry entry(int row) const override;
    void removeRow(int row) override;
    void removeFolderEntry(const std::string& path) override;
    void setStatusText(const std::string& text) override;

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

signals:
    // A folder the deletion job emptied and removed (on the user-interface thread).
    void folderDeleted(const QString& path);

private:
    // The position in entries_ of the job's row: the rows already removed for the job are skipped.
    size_t position(int row) const;
    // Takes the rows removed by the job out of the view.
    void pruneRemoved();
    int iconFor(const std::string& path, bool isFolder);
    void takeSelection();

    std::vector<RecordingEntry> entries_;
    std::vector<int> icons_;     // index into iconCache_, -1 before the details
    std::vector<char> selected_; // the view's selection
    std::vector<char> removed_;  // removed by the job, still shown until pruned
    int removedCount_ = 0;
    int cursor_ = 0;       // no row before it lacks details
    bool pruning_ = false; // the selection is followed row by row meanwhile
    std::string folder_;
    mutable std::mutex mutex_; // between the worker's reads and removals and the view's changes

    QPointer<QItemSelectionModel> selection_;
    std::vector<QIcon> iconCache_;
    std::vector<QString> iconKeys_;
    HeaderTitles titles_{RECORDING_COLUMN_COUNT};
    std::function<void(const std::string&)> statusSink_;
};

} // namespace korvel::gui
