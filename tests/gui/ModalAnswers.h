// Answers the modal dialogs of a command as they come, from inside their own event loops: each
// message box with the button that gives `answer` (its first button when none does), keeping its
// text; each file dialog with `file` (empty: Cancel), keeping the name and folder it proposed.
#pragma once

#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace korvel::test {

struct ModalAnswers {
    QStringList messages;
    QString proposedName;
    QString proposedFolder;
    int fileDialogs = 0;
    QTimer timer;

    ModalAnswers(const QString& file, int answer) {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, file, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages << box->text();
                QAbstractButton* chosen = box->buttons().value(0);
                for (QAbstractButton* button : box->buttons())
                    if (button->property("answer").toInt() == answer)
                        chosen = button;
                chosen->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ++fileDialogs;
                proposedName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
                proposedFolder = dialog->directory().absolutePath();
                if (file.isEmpty()) {
                    dialog->reject();
                } else {
                    // Typed, as a user does: a selected file would win over the name field, and
                    // selectFile() leaves the field alone while it has the focus.
                    for (auto* view : dialog->findChildren<QAbstractItemView*>())
                        view->clearSelection();
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file);
                    static_cast<QDialog*>(dialog)->accept(); // as its Open or Save button does
                }
            }
        });
        timer.start();
    }
};

} // namespace korvel::test
