// "VOX setting": the threshold against the live input level, and the delay.
#pragma once

#include "device/Device.h"
#include "settings/Editors.h"
#include "settings/LevelMeter.h"

#include <QDialog>
#include <QTimer>

class QSlider;
class QSpinBox;

namespace korvel::gui {

class LevelMeterView;

class VoxDialog : public QDialog {
    Q_OBJECT
public:
    VoxDialog(Device& device, const VoxValues& values, QWidget* parent = nullptr);

    // "On" or "Off" as the user ended the dialog (valid after OK).
    VoxValues result() const { return result_; }
    LevelMeterView* meter() const { return meterView_; }
    void accept() override;
    // One tick of the level meter; ends the dialog as cancelled once the link is closed.
    void tick();

private:
    VoxEditor editor() const;

    Device& device_;
    LevelMeter meter_;
    LevelMeterView* meterView_;
    QSlider* threshold_;
    QSpinBox* delay_;
    QTimer ticker_;
    VoxValues result_;
};

} // namespace korvel::gui
