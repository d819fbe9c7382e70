/*
 * Asks for the current PIN, a new one and its confirmation. OK goes to the accept override, which
 * passes the three texts to changePin and closes only on Changed. Any other outcome shows its
 * message and keeps the dialog open with the fields as typed. A LinkWatch on the device is
 * parented to the dialog and goes with it.
 */
#include "app/ChangePinDlg.h"

#include "app/Ask.h"
#include "app/LinkWatch.h"
#include "app/MessageBox.h"
#include "app/Messages.h"
#include "app/PinEdit.h"
#include "app/Translation.h"
#include "device/PinChange.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::gui {

ChangePinDlg::ChangePinDlg(Device& device, QWidget* parent)
    : QDialog(parent), device_(device), current_(makePinEdit(this, QStringLiteral("currentPin"))),
      new_(makePinEdit(this, QStringLiteral("newPin"))),
      confirmation_(makePinEdit(this, QStringLiteral("confirmation"))) {
    setObjectName(QStringLiteral("ChangePinDlg"));
    setWindowTitle(tr("Change PIN-code"));
    auto* form = new QFormLayout;
    form->addRow(tr("Current PIN-code:"), current_);
    form->addRow(tr("New PIN-code:"), new_);
    form->addRow(tr("Confirmation:"), confirmation_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePinDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new LinkWatch(device, this);
}

void ChangePinDlg::accept() {
    PinChangeOutcome outcome;
    // Any exception from the exchange is shown as a device I/O error, and the dialog stays open.
    try {
        outcome = changePin(device_, current_->text().toStdString(), new_->text().toStdString(),
                            confirmation_->text().toStdString());
    } catch (...) {
        showMessage(this, MSG_OK, coreText(DEVICE_IO_ERROR));
        return;
    }
    if (outcome == PinChangeOutcome::Changed) {
        // The base accept is called explicitly, since calling accept() here would re-enter this
        // override.
        QDialog::accept();
        return;
    }
    showMessage(this, MSG_ICON_EXCLAMATION, coreText(pinChangeMessage(outcome)));
}

} // namespace korvel::gui
