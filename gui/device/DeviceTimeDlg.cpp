#include "device/DeviceTimeDlg.h"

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
    : QDialog(parent), device_(device), clock_(device.clockOffset()), date_(new QDateEdit(this)),
      time_(new QTimeEdit(this)) {
    setObjectName(QStringLiteral("DeviceTimeDlg"));
    setWindowTitle(tr("Device time setup"));
    const PickerRange range = pickerRange();
    const QDateTime first = QDateTime::fromSecsSinceEpoch(range.first);
    const QDateTime last = QDateTime::fromSecsSinceEpoch(range.last);
    date_->setObjectName(QStringLiteral("date"));
    date_->setAccessibleName(tr("Date"));
    date_->setCalendarPopup(true);
    date_->setDateRange(first.date(), last.date());
    time_->setObjectName(QStringLiteral("time"));
    time_->setAccessibleName(tr("Time"));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto* group = new QGroupBox(tr("Device time"), this);
    auto* pickers = new QHBoxLayout(group);
    pickers->addWidget(date_);
    pickers->addWidget(time_);
    auto* synchronise = new QPushButton(tr("Synchronize with PC"), this);
    synchronise->setObjectName(QStringLiteral("synchronize"));
    connect(synchronise, &QPushButton::clicked, this, [this] {
        clock_.synchronise();
        showRunningTime();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(synchronise, 0, Qt::AlignLeft);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showRunningTime();
    connect(date_, &QDateEdit::dateChanged, this, &DeviceTimeDlg::userChangedTime);
    connect(time_, &QTimeEdit::timeChanged, this, &DeviceTimeDlg::userChangedTime);
    ticker_.setInterval(ClockSetup::PERIOD_MS);
    connect(&ticker_, &QTimer::timeout, this, &DeviceTimeDlg::tick);
    ticker_.start();
}

int64_t DeviceTimeDlg::chosenTime() const {
    const QDate date = date_->date();
    const QTime time = time_->time();
    return localDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

void DeviceTimeDlg::tick() {
    if (!device_.isOpen()) {
        reject();
        return;
    }
    showRunningTime();
}

void DeviceTimeDlg::showRunningTime() {
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(clock_.shown());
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
