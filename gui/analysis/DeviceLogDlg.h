// "Device events": the recorder's event log read into memory, listed with "Filter..." (the "Event
// Filter" dialog) and "Export..." (the shown list into a text file). Resizable, with its placement
// and column widths remembered.
#pragma once

#include "analysis/DeviceLog.h"
#include "app/AnchorLayout.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTreeView;

namespace korvel::gui {

class EventListModel;
class ListColumns;

class DeviceLogDlg : public QDialog {
    Q_OBJECT
public:
    // The log must outlive the dialog; filter is the one the program keeps for its run.
    DeviceLogDlg(const DeviceLog& log, EventFilter& filter, QWidget* parent);
    // Saves the column widths and the placement.
    ~DeviceLogDlg() override;

    QTreeView* list() const { return list_; }
    EventListModel* model() const { return model_; }

    void chooseFilter();
    void exportList();

private:
    void buildList();

    const DeviceLog& log_;
    EventFilter& filter_;
    EventListModel* model_;
    QTreeView* list_;
    QPushButton* filterButton_;
    QPushButton* exportButton_;
    QPushButton* close_;
    Layout layout_;
    std::unique_ptr<ListColumns> columns_;
};

// The Settings page's "Device log...": nothing without the event-log capability; reads the log
// ("Log is empty" or "Device I/O error" instead of the dialog) and shows it.
void runDeviceLog(Device& device, QWidget* parent);

} // namespace korvel::gui
