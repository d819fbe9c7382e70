#include "app/MessageBox.h"

#include "app/Ask.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvel::gui {

QString applicationTitle() {
    return QCoreApplication::translate("MainDlg", "Manager");
}

int showMessage(QWidget* parent, int type, const QString& text) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(applicationTitle());
    // Messages carry file names from the recorder and the disk; a name like "<b>1</b>.wav" is shown
    // as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (type & MSG_ICON_MASK) {
    case MSG_ICON_QUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MSG_ICON_EXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MSG_ICON_INFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // The button texts are our own, so they follow the program's language.
    auto add = [&box](const char* text, QMessageBox::ButtonRole role, int answer) {
        QPushButton* button = box.addButton(QCoreApplication::translate("MessageBox", text), role);
        button->setProperty("answer", answer);
        return button;
    };
    switch (type & MSG_BUTTONS_MASK) {
    case MSG_YES_NO_CANCEL: {
        box.setDefaultButton(add(QT_TRANSLATE_NOOP("MessageBox", "Yes"), QMessageBox::YesRole, ANSWER_YES));
        add(QT_TRANSLATE_NOOP("MessageBox", "No"), QMessageBox::NoRole, ANSWER_NO);
        box.setEscapeButton(
            add(QT_TRANSLATE_NOOP("MessageBox", "Cancel"), QMessageBox::RejectRole, ANSWER_CANCEL));
        break;
    }
    case MSG_YES_NO:
        box.setDefaultButton(add(QT_TRANSLATE_NOOP("MessageBox", "Yes"), QMessageBox::YesRole, ANSWER_YES));
        add(QT_TRANSLATE_NOOP("MessageBox", "No"), QMessageBox::NoRole, ANSWER_NO);
        break;
    default:
        box.setEscapeButton(add(QT_TRANSLATE_NOOP("MessageBox", "OK"), QMessageBox::AcceptRole, ANSWER_OK));
        break;
    }
    box.exec();
    if (QAbstractButton* clicked = box.clickedButton())
        return clicked->property("answer").toInt();
    // Closed some other way: the box's escape answer, or Cancel.
    return (type & MSG_BUTTONS_MASK) == MSG_YES_NO ? ANSWER_NO
           : (type & MSG_BUTTONS_MASK) == MSG_OK   ? ANSWER_OK
                                                   : ANSWER_CANCEL;
}

} // namespace korvel::gui
