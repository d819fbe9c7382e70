/*
 * Edits the gain settings through a GainEditor, which holds the current values and passes changes
 * to the recorder. The dialog shows editor_.current() in the sliders and labels and forwards mode
 * clicks and slider moves to the editor. A timer reads the input levels every
 * LEVEL_METER_PERIOD_MS, runs them through each channel's LevelMeter into its view, and ends the
 * dialog once the link closes. reject() calls either cancel or abandon on the editor, depending on
 * whether the device is still open, and result() returns editor_.ok().
 */
#include "settings/GainDialog.h"

#include "app/Translation.h"
#include "settings/DialogButtons.h"
#include "settings/LevelMeterView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace korvel::gui {

GainDialog::GainDialog(Device& device, const GainValues& values, QWidget* parent)
    : QDialog(parent), device_(device), editor_(device, values), modes_(new QButtonGroup(this)),
      both_(new QCheckBox(tr("Change both simultaneously"), this)) {
    setObjectName(QStringLiteral("GainDialog"));
    setWindowTitle(tr("Gain control settings"));
    both_->setObjectName(QStringLiteral("changeBoth"));

    auto* type = new QGroupBox(tr("Control type"), this);
    auto* typeLayout = new QHBoxLayout(type);
    const struct {
        const char* name;
        QString text;
        int mode;
    } modeButtons[] = {{"manual", tr("Manual"), GAIN_MANUAL},
                       {"automatic", tr("Automatic"), GAIN_AUTOMATIC},
                       {"adaptive", tr("Adaptive"), GAIN_ADAPTIVE}};
    for (const auto& m : modeButtons) {
        auto* button = new QRadioButton(m.text, type);
        button->setObjectName(QLatin1String(m.name));
        modes_->addButton(button, m.mode);
        typeLayout->addWidget(button);
    }
    // The adaptive button is still created, only hidden and disabled, so
    // modes_->button(GAIN_ADAPTIVE) never returns null.
    if (!editor_.adaptiveOffered()) {
        modes_->button(GAIN_ADAPTIVE)->setEnabled(false);
        modes_->button(GAIN_ADAPTIVE)->hide();
    }
    const int mode = values.mode;
    // Any mode other than automatic or adaptive checks Manual; for example, a stored mode 7 shows
    // as Manual.
    modes_->button(mode == GAIN_AUTOMATIC || mode == GAIN_ADAPTIVE ? mode : int{GAIN_MANUAL})
        ->setChecked(true);

    auto* channels = new QHBoxLayout;
    channels->addWidget(channelGroup(tr("Left channel"), QStringLiteral("left"), left_));
    channels->addWidget(channelGroup(tr("Right channel"), QStringLiteral("right"), right_));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addLayout(channels);
    layout->addWidget(both_);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The values are shown before slidersMoved is connected, so filling the sliders sends nothing
    // to the recorder.
    showValues();
    updateManualControls();
    for (QSlider* slider : {left_.slider, right_.slider})
        connect(slider, &QSlider::valueChanged, this, &GainDialog::slidersMoved);
    // idClicked fires only on user clicks, not on the setChecked above, so opening the dialog
    // sends no mode.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.modeChosen(static_cast<uint8_t>(id));
        updateManualControls();
    });

    // The timer runs from construction, so the meters update for the whole exec().
    ticker_.setInterval(LEVEL_METER_PERIOD_MS);
    connect(&ticker_, &QTimer::timeout, this, &GainDialog::tick);
    ticker_.start();
}

QWidget* GainDialog::channelGroup(const QString& title, const QString& name, Channel& channel) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(name + QStringLiteral("Channel"));
    channel.view = new LevelMeterView(LevelMeterView::Alert::Gain, title, group);
    channel.view->setObjectName(name + QStringLiteral("Level"));
    channel.label = new QLabel(group);
    channel.label->setObjectName(name + QStringLiteral("LevelLabel"));
    channel.slider = new QSlider(Qt::Horizontal, group);
    channel.slider->setObjectName(name + QStringLiteral("Slider"));
    channel.slider->setAccessibleName(title);
    channel.slider->setRange(GAIN_LEVEL_MIN, GAIN_LEVEL_MAX);
    channel.slider->setTickPosition(QSlider::TicksBelow);
    channel.slider->setTickInterval(GAIN_SLIDER_TICK);
    channel.slider->setPageStep(GAIN_SLIDER_PAGE);
    channel.slider->setSingleStep(GAIN_SLIDER_LINE);
    channel.slider->setMinimumWidth(220);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(tr("Current signal level:"), group));
    layout->addWidget(channel.view);
    layout->addWidget(channel.label);
    layout->addWidget(channel.slider);
    return group;
}

void GainDialog::slidersMoved() {
    // The editor may change both levels at once, for example when both channels are linked, so
    // showValues re-reads its values and moves the other slider as well.
    editor_.slidersMoved(left_.slider->value(), right_.slider->value(), both_->isChecked());
    showValues();
}

void GainDialog::showValues() {
    const GainValues& current = editor_.current();
    for (auto [channel, level] :
         {std::pair{&left_, current.leftLevel}, std::pair{&right_, current.rightLevel}}) {
        // The blocker stops setValue from calling slidersMoved again and sending the value back to
        // the editor.
        const QSignalBlocker quiet(channel->slider);
        channel->slider->setValue(level);
        channel->label->setText(QString::fromStdString(gainLevelLabel(level)));
    }
}

void GainDialog::updateManualControls() {
    // Outside manual mode, the sliders, their labels and the "change both" box are all disabled.
    const bool manual = editor_.manualControlsEnabled();
    for (Channel* channel : {&left_, &right_}) {
        channel->slider->setEnabled(manual);
        channel->label->setEnabled(manual);
    }
    both_->setEnabled(manual);
}

void GainDialog::reject() {
    // With the link open the editor restores the opening values; with it closed, abandon is called
    // and the recorder is not touched.
    if (device_.isOpen())
        editor_.cancel();
    else
        editor_.abandon();
    QDialog::reject();
}

void GainDialog::tick() {
    if (!device_.isOpen()) {
        // Ending through reject makes exec() return Rejected, which the editor host counts as
        // cancelled.
        reject();
        return;
    }
    try {
        const InputLevels levels = readInputLevels(device_);
        for (auto [channel, level] : {std::pair{&left_, levels.left}, std::pair{&right_, levels.right}}) {
            // The meter turns the raw level into the value to show and updates its lamp state,
            // which alertLit() then reports.
            const int shown = channel->meter.update(level, GAIN_ALERT_LEVEL);
            channel->view->setLevel(shown, channel->meter.alertLit());
        }
    } catch (const Device::DeviceIOError&) {
        // The next tick tries again; a closed link ends the dialog there.
    }
}

} // namespace korvel::gui
