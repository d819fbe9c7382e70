// Questions and reports of the core (SigningKey::Open and the like) asked on the user-interface
// thread as the program's message boxes, in the user-interface language.
#pragma once

#include "app/Ask.h"
#include "app/MessageBox.h"
#include "app/Translation.h"

namespace korvel::gui {

class MessageBoxAsker : public Asker {
public:
    explicit MessageBoxAsker(QWidget* parent) : parent_(parent) {}
    int ask(int type, const std::string& text) override { return showMessage(parent_, type, coreText(text)); }

private:
    QWidget* parent_;
};

} // namespace korvel::gui
