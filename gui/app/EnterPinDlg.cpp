/*
 * A one-field form, prefilled with the PIN that was offered, whose OK and Cancel go straight to
 * QDialog's accept and reject. The caller reads pin() after exec returns. The device is used only
 * for a LinkWatch parented to the dialog.
 */
#include "app/EnterPinDlg.h"

#include "app/LinkWatch.h"
#include "app/PinEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::gui {

EnterPinDlg::EnterPinDlg(Device& device, const QString& pin, QWidget* parent)
    : QDialog(parent), pin_(makePinEdit(this, QStringLiteral("pin"))) {
    setObjectName(QStringLiteral("EnterPinDlg"));
    setWindowTitle(tr("Enter PIN-code"));
    // Prefilled so the offered PIN can be corrected rather than typed again.
    pin_->setText(pin);
    auto* form = new QFormLayout;
    form->addRow(tr("PIN-code:"), pin_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new LinkWatch(device, this);
}

// Returns the field as it stands, possibly empty; nothing checks it here.
QString EnterPinDlg::pin() const {
    return pin_->text();
}

} // namespace korvel::gui
