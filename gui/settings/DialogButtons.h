// The button row of the settings dialogs.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace korvel::gui {

// okText (the default button, accepting) and "Cancel" (rejecting); okText is "OK" when empty.
QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText = {});
// A further button in the row, named objectName.
QPushButton* addButton(QDialogButtonBox* buttons, const QString& text, const QString& objectName);

} // namespace korvel::gui
