// Questions of the core put to the user in the program's message box, on the user-interface thread
// (opening the signing key for a command, for instance).
#pragma once

#include "app/Ask.h"

#include <QPointer>
#include <QWidget>

namespace korvel::gui {

class MessageBoxAsker : public Asker {
public:
    explicit MessageBoxAsker(QWidget* parent) : parent_(parent) {}
    // Shows the text in the user-interface language; returns the button pressed.
    int ask(int type, const std::string& text) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace korvel::gui
