// A PIN field: at most eight digits, hidden as they are typed.
#pragma once

#include <QLineEdit>

namespace korvel::gui {

QLineEdit* makePinEdit(QWidget* parent, const QString& objectName);

} // namespace korvel::gui
