// The program's message box: a question or report in the styles of app/Ask.h, captioned with the
// program's title, answered with the button codes of app/Ask.h.
#pragma once

#include <QString>

class QWidget;

namespace korvel::gui {

// The caption of the main window and of every message box.
QString applicationTitle();

// Shows text with the buttons and icon of type (MSG_* of app/Ask.h); returns ANSWER_*.
int showMessage(QWidget* parent, int type, const QString& text);

} // namespace korvel::gui
