// The Settings page: the recorder's settings in a grouped list with the validation messages under
// it, the profile buttons beside it, and at the bottom "Change PIN", the recorder's running clock
// and "Adjust time...". Every change is written to the recorder at once and revalidated.
#pragma once

#include "app/TabPage.h"
#include "device/TimeSync.h"
#include "settings/RecorderSettings.h"

#include <QTimer>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QListView;
class QPushButton;

namespace korvel::gui {

class ListColumns;
class MessageListModel;
class SettingsList;
class SettingsModel;

class SettingsPage : public TabPage {
    Q_OBJECT
public:
    static constexpr int PAGE_TIMER_MS = 1000;

    SettingsPage(PageHost& host, QWidget* parent);
    // Saves the list's column widths and abandons a time request still open.
    ~SettingsPage() override;

    RecorderSettings& settings() { return *settings_; }
    SettingsList* settingsList() const { return list_; }
    QListView* messageList() const { return messageView_; }
    MessageListModel* messages() const { return messages_; }
    TimeSync& timeSync() { return timeSync_; }

    // The ways a row changes: its popup menu at pos (global), its editor, its double-click.
    void openMenu(SettingItem& item, QPoint pos, bool rightAligned);
    void runEditor(SettingItem& item);
    void doubleClick(SettingItem& item);
    void saveProfile();
    void loadProfile();
    void adjustTime();

protected:
    void OnDeviceEvent(int code) override;

private:
    void connected();
    void disconnected();
    void revalidate();
    // One change: step writes it (false: nothing was changed); then the row and the revalidation.
    void change(SettingItem& item, const std::function<bool()>& step);
    void afterClockSet();
    void pageTick();
    void refreshTimeLine();
    void messageSelected();
    std::vector<QWidget*> connectedControls() const;

    std::unique_ptr<RecorderSettings> settings_;
    SettingsModel* model_;
    SettingsList* list_;
    MessageListModel* messages_;
    QListView* messageView_;
    QPushButton* saveProfile_;
    QPushButton* loadProfile_;
    QPushButton* deviceLog_;
    QFrame* separator_;
    QPushButton* changePin_;
    QLabel* timeLine_;
    QPushButton* adjustTime_;
    std::unique_ptr<ListColumns> columns_;
    QTimer pageTimer_;
    TimeSync timeSync_;
};

} // namespace korvel::gui
