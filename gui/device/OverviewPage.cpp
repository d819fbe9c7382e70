#include "device/OverviewPage.h"

#include "app/AboutDlg.h"
#include "app/PagePlaceholder.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"

#include <QPushButton>

namespace korvel::gui {

OverviewPage::OverviewPage(PageHost& host, QWidget* parent)
    : TabPage(OVERVIEW_PAGE, host, parent), body_(new PagePlaceholder(tr("Overview"), this)),
      about_(new QPushButton(tr("About..."), this)) {
    about_->setObjectName(QStringLiteral("about"));
    const QSize button(120, 28);
    body_->setGeometry(12, 12, width() - 24, height() - 36 - button.height());
    about_->setGeometry(width() - 12 - button.width(), height() - 12 - button.height(), button.width(),
                        button.height());
    body_->setState(tr("No recorder connected"));
    body_->setEnabled(false);
    connect(about_, &QPushButton::clicked, this, [this] { AboutDlg(this).exec(); });

    layout().add(body_, {0, 0, 100, 100});
    layout().add(about_, {100, 100, 0, 0});
    layout().initialise(this);
}

void OverviewPage::OnDeviceEvent(int code) {
    if (code == DEVICE_CONNECTED) {
        body_->setState(tr("Recorder connected"));
        body_->setEnabled(true);
    } else if (code == DEVICE_DISCONNECTED) {
        body_->setState(tr("No recorder connected"));
        body_->setEnabled(false);
    }
}

} // namespace korvel::gui
