#include "device/OverviewModel.h"

#include "app/Translation.h"
#include "device/OverviewImages.h"

#include <QFont>

namespace korvel::gui {

OverviewModel::OverviewModel(QObject* parent) : QAbstractItemModel(parent) {}

int OverviewModel::rowOf(int group, int position) {
    for (int row = 0; row < OVERVIEW_ROW_COUNT; ++row) {
        if (OVERVIEW_ROWS[static_cast<size_t>(row)].group != group)
            continue;
        if (position-- == 0)
            return row;
    }
    return -1;
}

QModelIndex OverviewModel::indexOfRow(int row, int column) const {
    if (row < 0 || row >= OVERVIEW_ROW_COUNT)
        return {};
    const int group = OVERVIEW_ROWS[static_cast<size_t>(row)].group;
    int position = 0;
    while (rowOf(group, position) != row)
        ++position;
    return createIndex(position, column, static_cast<quintptr>(group));
}

void OverviewModel::setValue(int row, const QString& value) {
    QString& shown = values_.at(static_cast<size_t>(row));
    if (shown == value)
        return;
    shown = value;
    const QModelIndex changed = indexOfRow(row, VALUE_COLUMN);
    emit dataChanged(changed, changed);
}

void OverviewModel::clearValues() {
    for (int row = 0; row < OVERVIEW_ROW_COUNT; ++row)
        setValue(row, {});
}

QModelIndex OverviewModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= COLUMN_COUNT)
        return {};
    if (!parent.isValid())
        return row < GROUP_COUNT ? createIndex(row, column, GROUP_ID) : QModelIndex();
    if (parent.internalId() != GROUP_ID || rowOf(parent.row(), row) < 0)
        return {};
    return createIndex(row, column, static_cast<quintptr>(parent.row()));
}

QModelIndex OverviewModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == GROUP_ID)
        return {};
    return createIndex(static_cast<int>(child.internalId()), 0, GROUP_ID);
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return GROUP_COUNT;
    if (parent.internalId() != GROUP_ID || parent.column() != 0)
        return 0;
    int count = 0;
    while (rowOf(parent.row(), count) >= 0)
        ++count;
    return count;
}

int OverviewModel::columnCount(const QModelIndex&) const {
    return COLUMN_COUNT;
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() != GROUP_ID)
        return rowData(rowOf(static_cast<int>(index.internalId()), index.row()), index.column(), role);
    if (index.column() != PARAMETER_COLUMN)
        return {};
    if (role == Qt::DisplayRole)
        return coreText(OVERVIEW_GROUPS[static_cast<size_t>(index.row())]);
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant OverviewModel::rowData(int row, int column, int role) const {
    const OverviewRow& about = OVERVIEW_ROWS[static_cast<size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return column == PARAMETER_COLUMN ? coreText(about.parameter) : values_[static_cast<size_t>(row)];
    case Qt::DecorationRole:
        return column == PARAMETER_COLUMN ? QVariant(overviewRowImage(about.group)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == VALUE_COLUMN ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags OverviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == GROUP_ID)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COLUMN_COUNT)
        return {};
    if (role == Qt::DisplayRole)
        return titles_[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return alignments_[static_cast<size_t>(section)];
    return {};
}

bool OverviewModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= COLUMN_COUNT)
        return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        titles_[static_cast<size_t>(section)] = value.toString();
    else if (role == Qt::TextAlignmentRole)
        alignments_[static_cast<size_t>(section)] = value;
    else
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace korvel::gui
