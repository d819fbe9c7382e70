// The Recordings page: the recorder's volume listed from its "records" folder, with a toolbar and a
// folder box above the list. Rows get their audio details in the background, a slice of rows per
// turn of the event loop, and the list is sorted by the chosen column. The page opens, browses,
// copies, drags, deletes, signs and unrolls, and imports the new recordings into an archive folder.
#pragma once

#include "app/TabPage.h"
#include "recordings/RecordingsLocation.h"
#include "recordings/RecordingsMenu.h"

#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QToolBar;

namespace korvel::gui {

class ExecuteDlg;
class ListColumns;
class RecordingsModel;
class RecordingsView;

class RecordingsPage : public TabPage {
    Q_OBJECT
public:
    // The loader works through rows for this long, then lets the event loop run.
    static constexpr int DETAILS_SLICE_MS = 5;
    // While the link is busy the loader only looks every so often.
    static constexpr int BUSY_POLL_MS = 10;

    RecordingsPage(PageHost& host, QWidget* parent);
    // Saves the list's columns, its style and its sort order.
    ~RecordingsPage() override;

    RecordingsView* view() const { return view_; }
    RecordingsModel* model() const { return model_; }
    QComboBox* folderBox() const { return folderBox_; }
    QToolBar* toolbar() const { return toolbar_; }
    QAction* toolbarAction(int commandId) const;
    const RecordingsLocation& location() const { return location_; }
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Every row of the listing has its details (and the list is sorted).
    bool detailsDone() const;

    void runCommand(int commandId);
    void open();
    void openMenu(QPoint pos);

signals:
    // The last row of a listing got its details and the list is in its final order.
    void detailsLoaded();

protected:
    void OnDeviceEvent(int code) override;
    void showEvent(QShowEvent* event) override;

private:
    void storageAttached();
    void storageGone();
    void setControlsEnabled(bool enabled);
    void list(const std::string& remembered);
    void sortAndSelect();
    void headerClicked(int column);
    void showSortArrow();
    void loadSomeDetails();
    void refreshToolbar();
    void fillFolderBox();
    void folderChosen(int index);
    void refresh();
    void up();
    void copy();
    void deleteSelection();
    void signSelection();
    void unrollSelection(bool sign);
    void importRecordings();
    RecordingsListState listState() const;

    RecordingsModel* model_;
    RecordingsView* view_;
    QToolBar* toolbar_;
    QComboBox* folderBox_;
    std::map<int, QAction*> actions_;
    std::unique_ptr<ListColumns> columns_;
    RecordingsLocation location_;
    FolderHistory folders_;
    int sortColumn_ = 0;
    bool ascending_ = true;
    bool listed_ = false; // a listing is shown
    QTimer loader_;
    QPointer<ExecuteDlg> deletion_;
};

} // namespace korvel::gui
