// Start-up of korvel-manager: its options, the one-instance rule, the language and locale, the
// settings root, the optional demo recorder, and the main window until it closes.
#pragma once

#include <QStringList>

namespace korvel::gui {

// Runs the program with its command line (QApplication::arguments()) on an existing application
// object. Returns the process's exit code.
int runApplication(const QStringList& arguments);

} // namespace korvel::gui
