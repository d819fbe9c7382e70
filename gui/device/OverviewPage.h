// The Overview page: the recorder's memory, serial number and firmware in a grouped list, the
// advice to format fully when the recorder asks for it, and the buttons for the public key, the
// signature and watermark checks, the maintenance commands and "About...".
#pragma once

#include "app/TabPage.h"

#include <QTimer>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTreeView;

namespace korvel::gui {

class ListColumns;
class OverviewModel;

class OverviewPage : public TabPage {
    Q_OBJECT
public:
    static constexpr int PAGE_TIMER_MS = 1000;

    OverviewPage(PageHost& host, QWidget* parent);
    // Saves the list's column widths.
    ~OverviewPage() override;

    OverviewModel* model() const { return model_; }
    QTreeView* list() const { return list_; }
    QString warning() const;

protected:
    void OnDeviceEvent(int code) override;

private:
    // The label and button of one command, in the next row of the page's lower part.
    QPushButton* addCommand(const QString& label, const QString& button, const char* name);
    void connected();
    void disconnected();
    void refreshMemoryRows();
    std::vector<QWidget*> connectedControls() const;

    OverviewModel* model_;
    QTreeView* list_;
    int commandRows_ = 0;
    QPushButton* getKey_;
    QPushButton* verifySign_;
    QPushButton* checkWatermarks_;
    QPushButton* formatMemory_;
    QPushButton* writeManager_;
    QPushButton* updateFirmware_;
    QFrame* separator_;
    QLabel* warning_;
    QPushButton* about_;
    std::unique_ptr<ListColumns> columns_;
    QTimer pageTimer_;
};

} // namespace korvel::gui
