/*
 * Puts a core question or report in the program's message box, translated.
 */
#include "app/MessageBoxAsker.h"

#include "app/MessageBox.h"
#include "app/Translation.h"

namespace korvel::gui {

int MessageBoxAsker::ask(int type, const std::string& text) {
    return showMessage(parent_, type, coreText(text));
}

} // namespace korvel::gui
