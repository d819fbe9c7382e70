/*
 * Lists the profile slots that offeredProfileSlots gives for the mode in a combo box, each entry
 * carrying its ProfileSlot as item data. On OK, accept reads the current entry's data into slot_
 * before closing. Cancel leaves slot_ empty.
 */
#include "settings/SelectProfileDialog.h"

#include "app/LinkWatch.h"
#include "app/Translation.h"
#include "settings/DialogButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace korvel::gui {

SelectProfileDialog::SelectProfileDialog(Device& device, ProfileMode mode, QWidget* parent)
    : QDialog(parent), profiles_(new QComboBox(this)) {
    setObjectName(QStringLiteral("SelectProfileDialog"));
    setWindowTitle(tr("Select profile"));
    profiles_->setObjectName(QStringLiteral("profile"));
    for (ProfileSlot slot : offeredProfileSlots(mode))
        profiles_->addItem(coreText(PROFILE_SLOT_TEXTS[slot]), slot);
    // Preselects the first offered slot; with no entries the index stays -1.
    profiles_->setCurrentIndex(0);

    auto* form = new QFormLayout;
    form->addRow(tr("Profile:"), profiles_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new LinkWatch(device, this);
}

void SelectProfileDialog::accept() {
    // Returning without QDialog::accept keeps the dialog open.
    if (profiles_->currentIndex() < 0)
        return;
    slot_ = static_cast<ProfileSlot>(profiles_->currentData().toInt());
    QDialog::accept();
}

} // namespace korvel::gui
