// "Timer Setup", titled with the timer's name: the kind of timer, its start, duration, repetition
// cycle and week days. Ends with OK, "Off" (TIMER_DIALOG_OFF) or cancelled.
#pragma once

#include "device/Device.h"
#include "settings/TimerEditor.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QSpinBox;
class QTimeEdit;

namespace korvel::gui {

class TimerDialog : public QDialog {
    Q_OBJECT
public:
    // Throws std::invalid_argument when the pickers' range cannot be converted.
    TimerDialog(Device& device, const QString& title, const TimerValues& values, QWidget* parent = nullptr);

    // The editor as the controls show it; result() is what OK hands back.
    TimerEditor editor() const;
    TimerValues result() const { return editor().ok(); }

private:
    void load(const TimerEditor& editor);
    void showTime(const TimerEditor& editor);
    void updateGroups();
    QSpinBox* spinner(QWidget* parent, const QString& name, const QString& accessibleName, int maximum);

    Device& device_;
    bool weeklyOffered_;
    QButtonGroup* types_;
    QCheckBox* ignoreSwitch_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QSpinBox* durationHours_;
    QSpinBox* durationMinutes_;
    QGroupBox* repetition_;
    QSpinBox* periodDays_;
    QSpinBox* periodHours_;
    QSpinBox* periodMinutes_;
    QGroupBox* weekDays_;
    std::array<QCheckBox*, 7> days_{}; // by week-day bit: Sunday 0 ... Saturday 6
};

} // namespace korvel::gui
