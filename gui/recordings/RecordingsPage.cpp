#include "recordings/RecordingsPage.h"

#include "app/PagePlaceholder.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"

namespace korvel::gui {

RecordingsPage::RecordingsPage(PageHost& host, QWidget* parent)
    : TabPage(RECORDINGS_PAGE, host, parent), body_(new PagePlaceholder(tr("Recordings"), this)) {
    body_->setGeometry(12, 12, width() - 24, height() - 24);
    body_->setState(tr("No recorder connected"));
    body_->setEnabled(false);
    layout().add(body_, {0, 0, 100, 100});
    layout().initialise(this);
}

void RecordingsPage::OnDeviceEvent(int code) {
    switch (code) {
    case DEVICE_CONNECTED:
    case STORAGE_LOST:
        body_->setState(tr("Looking for the recorder's volume..."));
        body_->setEnabled(true);
        break;
    case STORAGE_ATTACHED:
        body_->setState(tr("Volume %1 at %2")
                            .arg(QString::fromStdString(device().volumeLabel()),
                                 QString::fromStdString(device().driveRoot())));
        break;
    case DEVICE_DISCONNECTED:
        body_->setState(tr("No recorder connected"));
        body_->setEnabled(false);
        break;
    default:
        break;
    }
}

} // namespace korvel::gui
