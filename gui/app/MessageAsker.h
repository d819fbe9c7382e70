// Questions and reports of the core put to the user in the program's message box over a window.
#pragma once

#include "app/Ask.h"
#include "app/MessageBox.h"
#include "app/Translation.h"

namespace korvel::gui {

class MessageAsker : public Asker {
public:
    explicit MessageAsker(QWidget* parent) : parent_(parent) {}
    int ask(int type, const std::string& text) override { return showMessage(parent_, type, coreText(text)); }

protected:
    QWidget* parent() const { return parent_; }

private:
    QWidget* parent_;
};

} // namespace korvel::gui
