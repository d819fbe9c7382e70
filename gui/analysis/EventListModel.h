// The rows of the "Device events" list: the records the filter shows, each asked of the core for
// its texts and icon when the list draws it. A row's Number is its place in the shown list.
#pragma once

#include "analysis/EventRecords.h"

#include <QAbstractTableModel>
#include <vector>

namespace korvel::gui {

class EventListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { EVENT_COLUMN, NUMBER_COLUMN, DATE_COLUMN, DETAILS_COLUMN, COLUMN_COUNT };

    using QAbstractTableModel::QAbstractTableModel;

    // The shown records, in log order; their buffer must outlive them.
    void setRecords(std::vector<EventRecord> records);
    const std::vector<EventRecord>& records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<EventRecord> records_;
};

} // namespace korvel::gui
