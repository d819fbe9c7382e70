/*
 * Builds the VOX setting dialog, which shows a live level meter, a threshold slider and a delay
 * spin box, with both controls seeded through VoxEditor::open. A QTimer started in the constructor
 * calls tick at a fixed period, which reads the device's input level into the LevelMeter and shows
 * it against the current slider position. The dialog can end three ways. "On" goes through the
 * accept override and "Off" through its own button, and each stores result_ from editor(). Cancel
 * leaves result_ untouched, and so does a tick that finds the link closed.
 */
#include "settings/VoxDialog.h"

#include "settings/DialogButtons.h"
#include "settings/LevelMeterView.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvel::gui {

VoxDialog::VoxDialog(Device& device, const VoxValues& values, QWidget* parent)
    : QDialog(parent), device_(device),
      meterView_(new LevelMeterView(LevelMeterView::Alert::Vox, tr("Current signal level"), this)),
      threshold_(new QSlider(Qt::Horizontal, this)), delay_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("VoxDialog"));
    setWindowTitle(tr("VOX setting"));
    meterView_->setObjectName(QStringLiteral("level"));
    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setAccessibleName(tr("VOX threshold"));
    delay_->setObjectName(QStringLiteral("delay"));
    delay_->setAccessibleName(tr("Delay time (seconds)"));

    // The range is set before setValue because QSlider clamps a value to its current range, and a
    // threshold above the default maximum would otherwise be cut down.
    const VoxEditor opening = VoxEditor::open(values);
    threshold_->setRange(0, VOX_THRESHOLD_MAX);
    threshold_->setTickPosition(QSlider::TicksBelow);
    threshold_->setTickInterval(VOX_SLIDER_TICK);
    threshold_->setPageStep(VOX_SLIDER_PAGE);
    threshold_->setSingleStep(VOX_SLIDER_LINE);
    threshold_->setValue(opening.threshold);
    delay_->setRange(VOX_DELAY_MIN, VOX_DELAY_MAX);
    delay_->setValue(opening.delay);
    // Limits what can be typed into the spin box's own line edit; the range set above still clamps
    // the value that results.
    delay_->findChild<QLineEdit*>()->setMaxLength(VOX_DELAY_DIGITS);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Current signal level:"), this), 0, 0);
    grid->addWidget(meterView_, 0, 1);
    grid->addWidget(new QLabel(tr("VOX threshold:"), this), 1, 0);
    grid->addWidget(threshold_, 1, 1);
    grid->addWidget(new QLabel(tr("Delay time (seconds):"), this), 2, 0);
    grid->addWidget(delay_, 2, 1, Qt::AlignLeft);
    grid->setColumnMinimumWidth(1, 260);

    // The OK button carries the "On" label, so pressing it lands in the accept override below.
    QDialogButtonBox* buttons = okCancelButtons(this, tr("On"));
    QPushButton* off = addButton(buttons, tr("Off"), QStringLiteral("off"));
    // Calls QDialog::accept directly rather than accept(), so the override cannot replace the
    // off() result with on().
    connect(off, &QPushButton::clicked, this, [this] {
        result_ = editor().off();
        QDialog::accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The timer runs from construction on, so the meter already moves when the dialog first
    // appears.
    ticker_.setInterval(LEVEL_METER_PERIOD_MS);
    connect(&ticker_, &QTimer::timeout, this, &VoxDialog::tick);
    ticker_.start();
}

void VoxDialog::accept() {
    // "On": a slider at 0 leaves VOX off.
    result_ = editor().on();
    QDialog::accept();
}

VoxEditor VoxDialog::editor() const {
    return {threshold_->value(), delay_->value()};
}

void VoxDialog::tick() {
    if (!device_.isOpen()) {
        reject();
        return;
    }
    try {
        // The meter takes the raw input level and the slider position together; the returned level
        // and alertLit() then drive the view as a pair.
        const int shown = meter_.update(readInputLevel(device_), threshold_->value());
        meterView_->setLevel(shown, meter_.alertLit());
    } catch (const Device::DeviceIOError&) {
        // The next tick tries again; a closed link ends the dialog there.
    }
}

} // namespace korvel::gui
