/*
 * Builds the source dialog from two identical radio-button groups, one per channel, plus a mono
 * check box. CHOICES and CHOICE_NAMES run parallel to the four buttons of each group, so a
 * button's position maps to a SourceChoice and to an object name. The controls start from
 * SourceEditor::open(values). SourceEditor decides whether the right channel is enabled, rechecked
 * on every mono click, and produces the values result() returns.
 */
#include "settings/SourceDialog.h"

#include "app/LinkWatch.h"
#include "app/Translation.h"
#include "settings/DialogButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvel::gui {

namespace {
// The order must match SourceChoice's values: the constructor indexes the button arrays by the
// enum cast to size_t, and chosen maps positions back through this array.
constexpr SourceChoice CHOICES[] = {SourceChoice::None, SourceChoice::Internal, SourceChoice::External,
                                    SourceChoice::Line};
// Combined with the channel prefix, these give object names such as "leftInternal" or "rightLine".
constexpr const char* CHOICE_NAMES[] = {"NoSource", "Internal", "External", "Line"};
} // namespace

SourceDialog::SourceDialog(Device& device, const SourceValues& values, QWidget* parent)
    : QDialog(parent), mono_(new QCheckBox(tr("Only left channel (mono)"), this)) {
    setObjectName(QStringLiteral("SourceDialog"));
    setWindowTitle(tr("Select source"));
    mono_->setObjectName(QStringLiteral("mono"));

    auto* channels = new QHBoxLayout;
    channels->addWidget(channelGroup(tr("Left channel"), QStringLiteral("left"), left_));
    channels->addWidget(channelGroup(tr("Right channel"), QStringLiteral("right"), right_));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(channels);
    layout->addWidget(mono_);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const SourceEditor editor = SourceEditor::open(values);
    mono_->setChecked(editor.mono);
    // The enum value indexes the four-button array directly, so it has to lie within 0 to 3.
    left_[static_cast<size_t>(editor.left)]->setChecked(true);
    right_[static_cast<size_t>(editor.right)]->setChecked(true);
    // Called once by hand so the right channel starts in the correct state; the connection below
    // only covers later clicks.
    updateRightChannel();
    // clicked fires only on user action, not on the setChecked above.
    connect(mono_, &QCheckBox::clicked, this, &SourceDialog::updateRightChannel);
    new LinkWatch(device, this);
}

QWidget* SourceDialog::channelGroup(const QString& title, const QString& namePrefix,
                                    ChannelButtons& buttons) {
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    // A QButtonGroup is exclusive by default, so each channel's four buttons form one choice, and
    // the two groups stay independent of each other.
    auto* exclusive = new QButtonGroup(group);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QRadioButton(coreText(sourceChoiceText(CHOICES[i])), group);
        buttons[i]->setObjectName(namePrefix + QLatin1String(CHOICE_NAMES[i]));
        exclusive->addButton(buttons[i]);
        layout->addWidget(buttons[i]);
    }
    return group;
}

SourceChoice SourceDialog::chosen(const ChannelButtons& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return CHOICES[i];
    // Returns None when no button of the group is checked.
    return SourceChoice::None;
}

void SourceDialog::updateRightChannel() {
    const SourceEditor editor{mono_->isChecked(), chosen(left_), chosen(right_)};
    for (QRadioButton* button : right_)
        button->setEnabled(editor.rightChannelEnabled());
}

SourceValues SourceDialog::result() const {
    // Built fresh from the controls on each call, whether or not the dialog was accepted.
    return SourceEditor{mono_->isChecked(), chosen(left_), chosen(right_)}.result();
}

} // namespace korvel::gui
