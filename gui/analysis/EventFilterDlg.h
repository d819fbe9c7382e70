// "Event Filter": which kinds of event the device log shows, with "All" and "None". OK hands the
// check marks to the filter; Cancel leaves it as it was.
#pragma once

#include "analysis/EventFilter.h"

#include <QDialog>

class QListView;

namespace korvel::gui {

class EventFilterModel;

class EventFilterDlg : public QDialog {
    Q_OBJECT
public:
    EventFilterDlg(EventFilter& filter, QWidget* parent);

    QListView* list() const { return list_; }
    EventFilterModel* model() const { return model_; }

    void accept() override;

private:
    EventFilter& filter_;
    EventFilterModel* model_;
    QListView* list_;
};

} // namespace korvel::gui
