/*
 * Presents groups as top-level rows and their rows as children, telling the two apart by
 * internalId. A group's index carries GROUP_ID; a row's index carries the number of its group, so
 * parent() can rebuild the group index without any stored tree. Subclasses supply the counts,
 * titles and row data through the pure virtual hooks, while header titles and alignments live in
 * HeaderTitles.
 */
#include "app/GroupedListModel.h"

#include <QFont>

namespace korvel::gui {

GroupedListModel::GroupedListModel(int columnCount, QObject* parent)
    : QAbstractItemModel(parent), columns_(columnCount), titles_(columnCount) {}

bool GroupedListModel::isGroupRow(const QModelIndex& index) {
    return index.isValid() && index.internalId() == GROUP_ID;
}

QModelIndex GroupedListModel::rowIndex(int group, int position, int column) const {
    return createIndex(position, column, static_cast<quintptr>(group));
}

QModelIndex GroupedListModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= columns_ || row < 0)
        return {};
    if (!parent.isValid())
        return row < groupCount() ? createIndex(row, column, GROUP_ID) : QModelIndex();
    // Only group indexes have children: a row index given as parent, or a position past the
    // group's size, gives an invalid index.
    if (!isGroupRow(parent) || row >= rowsInGroup(parent.row()))
        return {};
    return rowIndex(parent.row(), row, column);
}

QModelIndex GroupedListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || isGroupRow(child))
        return {};
    // The parent is the group's column-0 index, the one under which rowCount reports children.
    return createIndex(groupOf(child), 0, GROUP_ID);
}

int GroupedListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return groupCount();
    // Only the first column of a group line has children; the other columns of a group line, and
    // every row, report none.
    if (isGroupRow(parent) && parent.column() == 0)
        return rowsInGroup(parent.row());
    return 0;
}

int GroupedListModel::columnCount(const QModelIndex&) const {
    return columns_;
}

QVariant GroupedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (!isGroupRow(index))
        return rowData(groupOf(index), index.row(), index.column(), role);
    // Only column 0 of a group line carries the bold title; its other cells stay empty.
    if (index.column() != 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return groupTitle(index.row());
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

Qt::ItemFlags GroupedListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group lines are enabled but not selectable; only rows can be selected.
    if (isGroupRow(index))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GroupedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return titles_.data(section, orientation, role);
}

bool GroupedListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                     int role) {
    if (!titles_.set(section, orientation, value, role))
        return false;
    // Emitted only after HeaderTitles took the value, and only for that one section.
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace korvel::gui
