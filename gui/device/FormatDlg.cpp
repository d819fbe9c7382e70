/*
 * Asks whether to format fast or fully before formatting the recorder's memory. The checkbox is
 * read into fast_ only when Start accepts the dialog, so fast() stays false after Cancel. A
 * LinkWatch made with the device has the dialog as its parent and lives as long as the dialog.
 */
#include "device/FormatDlg.h"

#include "app/LinkWatch.h"
#include "app/Translation.h"
#include "device/Format.h"
#include "settings/DialogButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace korvel::gui {

FormatDlg::FormatDlg(Device& device, QWidget* parent)
    : QDialog(parent), fastBox_(new QCheckBox(coreText(FORMAT_FAST_OPTION), this)) {
    setObjectName(QStringLiteral("FormatDlg"));
    setWindowTitle(coreText(FORMATTING_TITLE));
    fastBox_->setObjectName(QStringLiteral("fast"));
    // Fast starts unchecked, so a full format is what Start gives unless the user changes it.
    fastBox_->setChecked(false);

    auto* group = new QGroupBox(tr("Format type"), this);
    group->setObjectName(QStringLiteral("formatType"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(fastBox_);

    auto* attention = new QLabel(coreText(FORMAT_ATTENTION), this);
    attention->setObjectName(QStringLiteral("attention"));
    attention->setTextFormat(Qt::PlainText);
    attention->setWordWrap(true);
    attention->setMinimumWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(attention);
    layout->addWidget(okCancelButtons(this, tr("Start")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog owns the watch through its parent, so no pointer to it is kept.
    new LinkWatch(device, this);
}

void FormatDlg::accept() {
    // The box is read at the moment Start is pressed, before the dialog closes.
    fast_ = fastBox_->isChecked();
    QDialog::accept();
}

} // namespace korvel::gui
