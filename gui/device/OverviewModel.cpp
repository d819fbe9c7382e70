/*
 * Maps OVERVIEW_ROWS, a flat table whose entries each name their group, onto the group and
 * position addressing of GroupedListModel. rowOf finds the position-th entry of a group by
 * scanning the table, and rowsInGroup, indexOfRow and rowData are built on it. values_ keeps one
 * string per table entry, and setValue signals only real changes.
 */
#include "device/OverviewModel.h"

#include "app/Translation.h"
#include "device/OverviewImages.h"

namespace korvel::gui {

OverviewModel::OverviewModel(QObject* parent) : GroupedListModel(COLUMN_COUNT, parent) {}

// Example: if entries 0 to 2 are in group 0 and entry 3 is in group 1, rowOf(1, 0) skips three
// entries and returns 3, while rowOf(0, 3) runs off the end and gives -1.
int OverviewModel::rowOf(int group, int position) {
    for (int row = 0; row < OVERVIEW_ROW_COUNT; ++row) {
        if (OVERVIEW_ROWS[static_cast<size_t>(row)].group != group)
            continue;
        if (position-- == 0)
            return row;
    }
    return -1;
}

int OverviewModel::rowsInGroup(int group) const {
    int count = 0;
    // Each probe scans the table again; the count is the first position that has no row.
    while (rowOf(group, count) >= 0)
        ++count;
    return count;
}

QString OverviewModel::groupTitle(int group) const {
    return coreText(OVERVIEW_GROUPS[static_cast<size_t>(group)]);
}

QModelIndex OverviewModel::indexOfRow(int row, int column) const {
    if (row < 0 || row >= OVERVIEW_ROW_COUNT)
        return {};
    const int group = OVERVIEW_ROWS[static_cast<size_t>(row)].group;
    int position = 0;
    // The loop ends because the row is always found in its own group.
    while (rowOf(group, position) != row)
        ++position;
    return rowIndex(group, position, column);
}

void OverviewModel::setValue(int row, const QString& value) {
    // at() throws std::out_of_range for a row outside the table.
    QString& shown = values_.at(static_cast<size_t>(row));
    // An unchanged value emits nothing, so refreshing repeatedly with the same values causes no
    // repaint.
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

QVariant OverviewModel::rowData(int group, int position, int column, int role) const {
    const int row = rowOf(group, position);
    if (row < 0)
        return {};
    const OverviewRow& about = OVERVIEW_ROWS[static_cast<size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip repeats the text, so a value clipped by a narrow column can still be read in
        // full.
        return column == PARAMETER_COLUMN ? coreText(about.parameter) : values_[static_cast<size_t>(row)];
    case Qt::DecorationRole:
        // The image follows the row's group number: group 0 gets the chip, any other group the
        // information sign.
        return column == PARAMETER_COLUMN ? QVariant(overviewRowImage(about.group)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == VALUE_COLUMN ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

} // namespace korvel::gui
