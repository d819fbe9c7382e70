/*
 * A four-column table model over a vector of event records. setRecords replaces them all with a
 * reset, and each display request formats its record into an EventRow and picks the column's text.
 * The icon appears only in the event column, and numbers are aligned right.
 */
#include "analysis/EventListModel.h"

#include "analysis/DeviceLog.h"
#include "analysis/EventIcons.h"
#include "app/Translation.h"

namespace korvel::gui {

namespace {

QString columnText(const EventRow& row, int column) {
    switch (column) {
    case EventListModel::EVENT_COLUMN:
        return QString::fromStdString(row.event);
    case EventListModel::NUMBER_COLUMN:
        return QString::number(row.number);
    case EventListModel::DATE_COLUMN:
        return QString::fromStdString(row.date);
    // Any column past the date, not only DETAILS_COLUMN, shows the details.
    default:
        return QString::fromStdString(row.details);
    }
}

Qt::Alignment columnAlignment(int column) {
    // Vertical centring is added to both alignments.
    return (column == EventListModel::NUMBER_COLUMN ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

void EventListModel::setRecords(std::vector<EventRecord> records) {
    // Uses a reset rather than row inserts, since the whole vector is swapped; views lose their
    // current index.
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

int EventListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int EventListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant EventListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EventRecord& record = records_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: // the whole text, where the column cuts it
        // The row is formatted again on every request, and its row number is passed to eventRow.
        return columnText(eventRow(record, index.row()), index.column());
    case Qt::DecorationRole:
        return index.column() == EVENT_COLUMN ? QVariant(eventIcon(EventIcon(record.code()))) : QVariant();
    case Qt::TextAlignmentRole:
        // toInt() hands the alignment flags over as a plain int.
        return columnAlignment(index.column()).toInt();
    default:
        return {};
    }
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COLUMN_COUNT)
        return {};
    if (role == Qt::DisplayRole)
        return coreText(EVENT_COLUMNS[section]);
    if (role == Qt::TextAlignmentRole)
        return columnAlignment(section).toInt();
    return {};
}

} // namespace korvel::gui
