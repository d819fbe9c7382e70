// The main window "Manager": the page buttons down the left side with the status panel under
// them, the three pages beside them, and the connection cycle that finds the recorder, keeps its
// link alive and tells the pages (in the order Overview, Settings, Recordings, then the status
// panel) what has changed.
#pragma once

#include "app/AnchorLayout.h"
#include "app/TabPage.h"
#include "device/ConnectionCycle.h"

#include <QActionGroup>
#include <QTimer>
#include <QWidget>
#include <vector>

class QAction;
class QFrame;
class QToolBar;

namespace korvel::gui {

class DeviceChangeWatcher;
class HintLine;
class StatusPanel;
class TimeChangeNotifier;

class MainDlg : public QWidget, public PageHost, private ConnectionHost {
    Q_OBJECT
public:
    // The queued event that carries a device event code to the window.
    static const int DEVICE_EVENT_TYPE;
    // A control with this property set true gets Enter and Esc itself (and must consume them);
    // anywhere else in the window they do nothing.
    static constexpr char TAKES_ENTER_AND_ESCAPE[] = "takesEnterAndEscape";

    explicit MainDlg(Device& device, QWidget* parent = nullptr);
    // Remembers the page shown and the window's placement.
    ~MainDlg() override;

    Device& device() override { return device_; }
    void postDeviceEvent(int code) override;
    // Ids outside the three pages are ignored.
    void showPage(int pageId) override;
    const RecorderSettings* recorderSettings() override;

    int currentPageId() const;
    TabPage* page(int pageId) const;
    StatusPanel* statusPanel() const { return statusPanel_; }
    // The line under the pages that tells why no recorder can be reached, while it cannot.
    HintLine* portHint() const { return portHint_; }
    QToolBar* pageBar() const { return pageBar_; }
    ConnectionCycle& connectionCycle() { return cycle_; }
    DeviceChangeWatcher* deviceChangeWatcher() const { return watcher_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool enterPin(std::string& pinText) override;
    void showPortsWithoutPermission(const std::vector<std::string>& ports) override;
    void armProbeTimer(int ms) override;
    void killProbeTimer() override;

    void createPageBar(const QRect& area);
    void dispatchDeviceEvent(int code);
    void restoreCurrentPage();
    bool swallowsKey(QObject* receiver, QEvent* event);

    Device& device_;
    ConnectionCycle cycle_;
    Layout layout_;
    QToolBar* pageBar_ = nullptr;
    QActionGroup* pageButtons_ = nullptr;
    StatusPanel* statusPanel_ = nullptr;
    HintLine* portHint_ = nullptr;
    std::vector<TabPage*> pages_; // Overview, Settings, Recordings
    TabPage* current_ = nullptr;
    QTimer probeTimer_;
    QTimer memoryTimer_;
    DeviceChangeWatcher* watcher_ = nullptr;
    TimeChangeNotifier* clock_ = nullptr;
};

} // namespace korvel::gui
