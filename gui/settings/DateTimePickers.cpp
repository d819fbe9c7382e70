/*
 * Creates the date and time pickers with fixed digit formats. Only the date picker is bounded, by
 * the pickerRange seconds since the epoch converted to local dates.
 */
#include "settings/DateTimePickers.h"

#include <QDateEdit>
#include <QDateTime>
#include <QTimeEdit>

namespace korvel::gui {

QDateEdit* makeDatePicker(QWidget* parent) {
    const PickerRange range = pickerRange();
    auto* picker = new QDateEdit(parent);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    // The range bounds, in seconds since the epoch, become dates in local time, so the first and
    // last allowed days depend on the time zone.
    picker->setDateRange(QDateTime::fromSecsSinceEpoch(range.first).date(),
                         QDateTime::fromSecsSinceEpoch(range.last).date());
    picker->setMinimumWidth(picker->sizeHint().width() + 8);
    return picker;
}

QTimeEdit* makeTimePicker(QWidget* parent) {
    auto* picker = new QTimeEdit(parent);
    // No range is set, so every time of day can be chosen.
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

} // namespace korvel::gui
