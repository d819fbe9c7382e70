// Questions and reports put to the user, with the message-box styles and answers they use.
#pragma once

#include <string>

namespace korvel {

// Message-box styles: buttons in the low four bits, the icon in the next four.
inline constexpr int MSG_OK = 0x00;
inline constexpr int MSG_YES_NO_CANCEL = 0x03;
inline constexpr int MSG_YES_NO = 0x04;
inline constexpr int MSG_ICON_QUESTION = 0x20;
inline constexpr int MSG_ICON_EXCLAMATION = 0x30; // also the warning icon
inline constexpr int MSG_ICON_INFORMATION = 0x40;
inline constexpr int MSG_BUTTONS_MASK = 0x0F;
inline constexpr int MSG_ICON_MASK = 0xF0;

// True for a style with Yes and No buttons: a question rather than a report.
inline bool isQuestion(int type) {
    const int buttons = type & MSG_BUTTONS_MASK;
    return buttons == MSG_YES_NO || buttons == MSG_YES_NO_CANCEL;
}

// The button the user pressed.
inline constexpr int ANSWER_OK = 1;
inline constexpr int ANSWER_CANCEL = 2;
inline constexpr int ANSWER_YES = 6;
inline constexpr int ANSWER_NO = 7;

// Whoever can show a message to the user and wait for the button pressed: a job's dialog,
// a page of the GUI, or the terminal.
class Asker {
public:
    virtual ~Asker() = default;
    virtual int ask(int type, const std::string& text) = 0;
    // ask with a printf-style text.
    int askf(int type, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
};

} // namespace korvel
