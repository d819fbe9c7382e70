// The 27 rows of the "Event Filter" list: each kind of event with its icon and a check mark that
// says whether the log shows it. Works on a copy of the filter until the dialog's OK.
#pragma once

#include "analysis/EventFilter.h"

#include <QAbstractListModel>

namespace korvel::gui {

class EventFilterModel : public QAbstractListModel {
    Q_OBJECT
public:
    EventFilterModel(const EventFilter& filter, QObject* parent);

    const EventFilter& filter() const { return filter_; }
    void setAll(bool shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    EventFilter filter_;
};

} // namespace korvel::gui
