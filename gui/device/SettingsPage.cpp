#include "device/SettingsPage.h"

#include "app/ChangePinDlg.h"
#include "app/PagePlaceholder.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"

#include <QPushButton>

namespace korvel::gui {

SettingsPage::SettingsPage(PageHost& host, QWidget* parent)
    : TabPage(SETTINGS_PAGE, host, parent), body_(new PagePlaceholder(tr("Settings"), this)),
      changePin_(new QPushButton(tr("Change PIN"), this)) {
    changePin_->setObjectName(QStringLiteral("changePin"));
    const QSize button(120, 28);
    body_->setGeometry(12, 12, width() - 24, height() - 36 - button.height());
    changePin_->setGeometry(12, height() - 12 - button.height(), button.width(), button.height());
    body_->setState(tr("No recorder connected"));
    body_->setEnabled(false);
    changePin_->setEnabled(false);
    connect(changePin_, &QPushButton::clicked, this, [this] { ChangePinDlg(device(), this).exec(); });

    layout().add(body_, {0, 0, 100, 100});
    layout().add(changePin_, {0, 100, 0, 0});
    layout().initialise(this);
}

void SettingsPage::OnDeviceEvent(int code) {
    if (code == DEVICE_CONNECTED) {
        body_->setState(tr("Recorder connected"));
        body_->setEnabled(true);
        changePin_->setEnabled(true);
    } else if (code == DEVICE_DISCONNECTED) {
        body_->setState(tr("No recorder connected"));
        body_->setEnabled(false);
        changePin_->setEnabled(false);
    }
}

} // namespace korvel::gui
