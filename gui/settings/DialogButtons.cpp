/*
 * Builds the button rows of the settings dialogs. okCancelButtons connects its accept and reject
 * buttons to the dialog; addButton adds action buttons that leave the dialog open.
 */
#include "settings/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace korvel::gui {

QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    // An empty okText falls back to "OK", translated in the context "DialogButtons".
    QPushButton* ok =
        buttons->addButton(okText.isEmpty() ? QCoreApplication::translate("DialogButtons", "OK") : okText,
                           QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    // Being the default button lets Enter accept the dialog.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QCoreApplication::translate("DialogButtons", "Cancel"),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // accept and reject are called virtually, so a dialog that overrides reject, as GainDialog
    // does, gets its own version on Cancel.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QPushButton* addButton(QDialogButtonBox* buttons, const QString& text, const QString& objectName) {
    // ActionRole buttons emit neither accepted nor rejected, so the caller must connect clicked
    // itself.
    QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
    button->setObjectName(objectName);
    return button;
}

} // namespace korvel::gui
