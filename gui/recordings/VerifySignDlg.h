// The "Verify digital sign" dialog: an audio file, its signature and a public key checked
// against each other, as often as the user likes before closing.
#pragma once

class QWidget;

namespace korvel::gui {

// Shows the dialog modally over parent and returns when it is closed.
void runVerifySignDialog(QWidget* parent);

} // namespace korvel::gui
