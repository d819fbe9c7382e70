/*
 * Presents each filter row as a checkable list item with the event's name, icon and tick. All of
 * these are read from and written to the model's own EventFilter.
 */
#include "analysis/EventFilterModel.h"

#include "analysis/EventIcons.h"
#include "app/Translation.h"

namespace korvel::gui {

EventFilterModel::EventFilterModel(const EventFilter& filter, QObject* parent)
    : QAbstractListModel(parent), filter_(filter) {}

void EventFilterModel::setAll(bool shown) {
    filter_.setAll(shown);
    // Every row changes at once, so one signal covers the whole range and names only the check
    // state.
    emit dataChanged(index(0), index(EVENT_FILTER_ROWS - 1), {Qt::CheckStateRole});
}

int EventFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EVENT_FILTER_ROWS;
}

QVariant EventFilterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= EVENT_FILTER_ROWS)
        return {};
    // The row number maps to an event code through eventFilterRowCode, which gives the name and
    // the icon; the tick is read by row.
    const uint8_t code = eventFilterRowCode(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return coreText(EventName(code));
    case Qt::DecorationRole:
        return eventIcon(EventIcon(code));
    case Qt::CheckStateRole:
        return filter_.row(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool EventFilterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= EVENT_FILTER_ROWS || role != Qt::CheckStateRole)
        return false;
    // Anything but Qt::Checked, a partial state included, hides the event.
    filter_.setRow(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags EventFilterModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The items are checkable but lack Qt::ItemIsEditable, so the names cannot be edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

} // namespace korvel::gui
