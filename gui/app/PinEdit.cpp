/*
 * Builds a PIN field: digits only, hidden while typed, with PIN_TEXT_MAX_LENGTH characters at
 * most.
 */
#include "app/PinEdit.h"

#include "device/PinChange.h"

#include <QRegularExpressionValidator>

namespace korvel::gui {

QLineEdit* makePinEdit(QWidget* parent, const QString& objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(PIN_TEXT_MAX_LENGTH);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(140);
    // The pattern also accepts an empty text, so the field can be cleared.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace korvel::gui
