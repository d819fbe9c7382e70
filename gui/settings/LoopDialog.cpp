/*
 * Builds the loop-recording dialog: two spin boxes seeded from LoopEditor::open(values), an
 * OK/Cancel box with an extra Off button, and a LinkWatch on the device. Both ways of accepting
 * store result_ before QDialog::accept runs. OK goes through the overridden accept() with the spin
 * boxes' values, and Off uses a default LoopEditor's off(). After Cancel, result_ keeps its
 * default-constructed value.
 */
#include "settings/LoopDialog.h"

#include "app/LinkWatch.h"
#include "settings/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel::gui {

LoopDialog::LoopDialog(Device& device, const LoopValues& values, QWidget* parent)
    : QDialog(parent), hours_(new QSpinBox(this)), minutes_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("LoopDialog"));
    setWindowTitle(tr("Loop recording"));
    hours_->setObjectName(QStringLiteral("hours"));
    hours_->setAccessibleName(tr("Hours"));
    minutes_->setObjectName(QStringLiteral("minutes"));
    minutes_->setAccessibleName(tr("Minutes"));
    const LoopEditor editor = LoopEditor::open(values);
    // Each range is set before its value because QSpinBox clamps setValue to the range in force at
    // that moment.
    hours_->setRange(0, LOOP_HOURS_MAX);
    hours_->setValue(editor.hours);
    minutes_->setRange(0, LOOP_MINUTES_MAX);
    minutes_->setValue(editor.minutes);

    auto* group = new QGroupBox(tr("Loop length (h:m)"), this);
    auto* length = new QHBoxLayout(group);
    length->addWidget(hours_);
    length->addWidget(new QLabel(QStringLiteral(":"), group));
    length->addWidget(minutes_);
    length->addStretch();

    QDialogButtonBox* buttons = okCancelButtons(this);
    QPushButton* off = addButton(buttons, tr("Off"), QStringLiteral("off"));
    // Calls QDialog::accept directly rather than this->accept, so the spin boxes' values cannot
    // overwrite the off result.
    connect(off, &QPushButton::clicked, this, [this] {
        result_ = LoopEditor{}.off();
        QDialog::accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Parented to the dialog, so Qt deletes the watch together with the dialog.
    new LinkWatch(device, this);
}

void LoopDialog::accept() {
    result_ = LoopEditor{hours_->value(), minutes_->value()}.ok();
    QDialog::accept();
}

} // namespace korvel::gui
