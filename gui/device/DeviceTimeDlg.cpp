/*
 * Lets the user pick the time to set the recorder's clock to, while the pickers keep running.
 * ClockSetup holds the state. It starts from the device's clock offset, each tick redraws the
 * pickers from clock_.shown(), a user edit goes to clock_.choose and "Synchronize with PC" goes to
 * clock_.synchronise. The showing_ flag keeps the dialog's own redraws from counting as a user
 * choice. The same ticker cancels the dialog once the device is no longer open.
 */
#include "device/DeviceTimeDlg.h"

#include "settings/DateTimePickers.h"
#include "settings/DialogButtons.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korvel::gui {

DeviceTimeDlg::DeviceTimeDlg(Device& device, QWidget* parent)
    : QDialog(parent), device_(device), clock_(device.clockOffset()), date_(makeDatePicker(this)),
      time_(makeTimePicker(this)) {
    setObjectName(QStringLiteral("DeviceTimeDlg"));
    setWindowTitle(tr("Device time setup"));
    date_->setObjectName(QStringLiteral("date"));
    date_->setAccessibleName(tr("Date"));
    time_->setObjectName(QStringLiteral("time"));
    time_->setAccessibleName(tr("Time"));

    auto* group = new QGroupBox(tr("Device time"), this);
    auto* pickers = new QHBoxLayout(group);
    pickers->addWidget(date_);
    pickers->addWidget(time_);
    QDialogButtonBox* buttons = okCancelButtons(this);
    QPushButton* synchronise = addButton(buttons, tr("Synchronize with PC"), QStringLiteral("synchronize"));
    // The pickers are redrawn at once after synchronising, not at the next tick.
    connect(synchronise, &QPushButton::clicked, this, [this] {
        clock_.synchronise();
        showRunningTime();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The pickers are filled before their change signals are connected, so this first fill never
    // reaches clock_.choose.
    showRunningTime();
    connect(date_, &QDateEdit::dateChanged, this, &DeviceTimeDlg::userChangedTime);
    connect(time_, &QTimeEdit::timeChanged, this, &DeviceTimeDlg::userChangedTime);
    ticker_.setInterval(ClockSetup::PERIOD_MS);
    connect(&ticker_, &QTimer::timeout, this, &DeviceTimeDlg::tick);
    ticker_.start();
}

// Seconds are the finest unit read from the pickers. The result is whatever localDateTime makes of
// the six fields taken as local time.
int64_t DeviceTimeDlg::chosenTime() const {
    const QDate date = date_->date();
    const QTime time = time_->time();
    return localDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

void DeviceTimeDlg::tick() {
    // The dialog is ended as cancelled when the device closes, so OK cannot hand back a time for a
    // recorder that has gone.
    if (!device_.isOpen()) {
        reject();
        return;
    }
    showRunningTime();
}

void DeviceTimeDlg::showRunningTime() {
    // clock_.shown() is read as seconds since the epoch and split into the local date and time.
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(clock_.shown());
    // setDate and setTime emit their change signals at once, inside this call. Without the flag,
    // the date change alone would send clock_.choose a new date paired with the old time.
    showing_ = true;
    date_->setDate(shown.date());
    time_->setTime(shown.time());
    showing_ = false;
}

void DeviceTimeDlg::userChangedTime() {
    if (!showing_)
        clock_.choose(chosenTime());
}

} // namespace korvel::gui
