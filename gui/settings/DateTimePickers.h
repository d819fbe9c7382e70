// The date and time pickers of the timer editor and "Device time setup": dates written with digits
// only (the same in every language), times with seconds, both within the range the recorder's
// clock accepts.
#pragma once

#include "device/DeviceClock.h"

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace korvel::gui {

// Throws std::invalid_argument when the range cannot be converted.
QDateEdit* makeDatePicker(QWidget* parent);
QTimeEdit* makeTimePicker(QWidget* parent);

} // namespace korvel::gui
