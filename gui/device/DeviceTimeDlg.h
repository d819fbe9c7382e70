// "Device time setup": a running date and time to set the recorder's clock to, from the time the
// program shows for the recorder, or from the PC with "Synchronize with PC".
#pragma once

#include "device/ClockSetup.h"
#include "device/Device.h"

#include <QDialog>
#include <QTimer>

class QDateEdit;
class QTimeEdit;

namespace korvel::gui {

class DeviceTimeDlg : public QDialog {
    Q_OBJECT
public:
    // Throws std::invalid_argument when the pickers' range cannot be converted.
    explicit DeviceTimeDlg(Device& device, QWidget* parent = nullptr);

    // The date and time the pickers show, as local time (what OK hands back).
    int64_t chosenTime() const;
    // One tick: ends the dialog as cancelled once the link is closed, else moves the pickers on.
    void tick();

private:
    void showRunningTime();
    void userChangedTime();

    Device& device_;
    ClockSetup clock_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QTimer ticker_;
    bool showing_ = false; // the pickers are being set by the dialog, not by the user
};

} // namespace korvel::gui
