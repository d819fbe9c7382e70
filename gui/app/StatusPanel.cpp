/*
 * Shows the recorder's memory and battery as two bar gauges that are visible only while a recorder
 * is connected. A reading timer and a blink timer run only between the connect and disconnect
 * events. On each tick they ask StatusPanelModel what to show, and a null answer leaves the gauge
 * as it was. Every event, whatever its code, ends with deviceEventHandled.
 */
#include "app/StatusPanel.h"

#include "app/BarGauge.h"
#include "app/Icons.h"
#include "device/DeviceEvents.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvel::gui {

QColor gaugeColour(GaugeColour colour) {
    switch (colour) {
    case GaugeColour::Red:
        return {255, 96, 96};
    case GaugeColour::Amber:
        return {255, 196, 96};
    case GaugeColour::Green:
        // Green breaks out to the return below, which also serves any value outside the three.
        break;
    }
    return {96, 255, 96};
}

namespace {
void showReading(BarGauge* gauge, const GaugeReading& reading) {
    gauge->setBarColour(gaugeColour(reading.colour));
    gauge->setPosition(reading.percent);
    // The caption is the percentage with a sign: 42 gives "42%".
    gauge->setText(QStringLiteral("%1%").arg(reading.percent));
}
} // namespace

StatusPanel::StatusPanel(Device& device, QWidget* parent)
    : QWidget(parent), model_(device), memoryLabel_(new QLabel(tr("Memory:"), this)),
      batteryLabel_(new QLabel(tr("Battery:"), this)), memory_(new BarGauge(this)),
      battery_(new BarGauge(this)) {
    setObjectName(QStringLiteral("statusPanel"));
    memory_->setObjectName(QStringLiteral("memoryGauge"));
    battery_->setObjectName(QStringLiteral("batteryGauge"));
    battery_->setIcon(chargingIcon());
    // The labels name the gauges for screen readers.
    memoryLabel_->setBuddy(memory_);
    batteryLabel_->setBuddy(battery_);
    for (BarGauge* gauge : {memory_, battery_}) {
        gauge->setRange(0, 100);
        gauge->setBackColour(Qt::white);
        // The height is fixed at the size hint so the layout's extra space goes to the closing
        // stretch, not to the gauges.
        gauge->setFixedHeight(gauge->sizeHint().height());
        // The gauges stay hidden until a recorder connects.
        gauge->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(memoryLabel_);
    layout->addWidget(memory_);
    layout->addSpacing(4);
    layout->addWidget(batteryLabel_);
    layout->addWidget(battery_);
    layout->addStretch();

    readingTimer_.setInterval(StatusPanelModel::READING_PERIOD_MS);
    blinkTimer_.setInterval(StatusPanelModel::BLINK_PERIOD_MS);
    connect(&readingTimer_, &QTimer::timeout, this, &StatusPanel::readGauges);
    connect(&blinkTimer_, &QTimer::timeout, this, &StatusPanel::blink);
}

void StatusPanel::OnDeviceEvent(int code) {
    if (code == DEVICE_CONNECTED) {
        readingTimer_.start();
        blinkTimer_.start();
        memory_->show();
        battery_->show();
        // Reading at once fills the gauges now, without waiting a whole reading period for the
        // first timer tick.
        readGauges();
    } else if (code == DEVICE_DISCONNECTED) {
        readingTimer_.stop();
        blinkTimer_.stop();
        memory_->hide();
        battery_->hide();
    }
    // Codes other than connect and disconnect change nothing here but are still reported as
    // handled.
    emit deviceEventHandled(code);
}

void StatusPanel::readGauges() {
    const auto readings = model_.read();
    if (readings.memory)
        showReading(memory_, *readings.memory);
    if (readings.battery)
        showReading(battery_, *readings.battery);
}

void StatusPanel::blink() {
    if (const auto shown = model_.blink())
        battery_->setShowIcon(*shown);
}

} // namespace korvel::gui
