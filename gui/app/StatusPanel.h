// The status panel under the page buttons: the recorder's free memory and its battery, shown
// while a recorder is connected; the battery's charging icon blinks every second while it charges.
#pragma once

#include "device/StatusPanelModel.h"

#include <QTimer>
#include <QWidget>

class QLabel;

namespace korvel::gui {

class BarGauge;

class StatusPanel : public QWidget {
    Q_OBJECT
public:
    StatusPanel(Device& device, QWidget* parent);

    // Connected: the gauges show and are read now and every 10 s; disconnected: they hide.
    void OnDeviceEvent(int code);

    BarGauge* memoryGauge() const { return memory_; }
    BarGauge* batteryGauge() const { return battery_; }

signals:
    void deviceEventHandled(int code);

private:
    void readGauges();
    void blink();

    StatusPanelModel model_;
    QLabel* memoryLabel_;
    QLabel* batteryLabel_;
    BarGauge* memory_;
    BarGauge* battery_;
    QTimer readingTimer_;
    QTimer blinkTimer_;
};

// The gauges' colours.
QColor gaugeColour(GaugeColour colour);

} // namespace korvel::gui
