// "Gain control settings": the control type and each channel's record level, with both channels'
// live levels. Every change goes to the recorder at once; Cancel gives it the opening values back.
#pragma once

#include "device/Device.h"
#include "settings/Editors.h"
#include "settings/LevelMeter.h"

#include <QDialog>
#include <QTimer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSlider;

namespace korvel::gui {

class LevelMeterView;

class GainDialog : public QDialog {
    Q_OBJECT
public:
    GainDialog(Device& device, const GainValues& values, QWidget* parent = nullptr);

    GainValues result() const { return editor_.ok(); }
    LevelMeterView* leftMeter() const { return left_.view; }
    LevelMeterView* rightMeter() const { return right_.view; }
    // Cancel, Esc and the close box: the opening values go back to the recorder if anything was sent
    // and the link is still there.
    void reject() override;
    // One tick of both meters; ends the dialog as cancelled once the link is closed.
    void tick();

private:
    struct Channel {
        LevelMeter meter;
        LevelMeterView* view = nullptr;
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
    };
    QWidget* channelGroup(const QString& title, const QString& name, Channel& channel);
    void slidersMoved();
    void showValues();
    void updateManualControls();

    Device& device_;
    GainEditor editor_;
    Channel left_;
    Channel right_;
    QButtonGroup* modes_;
    QCheckBox* both_;
    QTimer ticker_;
};

} // namespace korvel::gui
