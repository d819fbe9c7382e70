// Cancels a dialog that serves the recorder once the link to it is closed (checked every 500 ms),
// so that no such dialog stays open for a recorder that is gone.
#pragma once

#include "device/Device.h"

#include <QDialog>
#include <QTimer>

namespace korvel::gui {

class LinkWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int PERIOD_MS = 500;
    LinkWatch(Device& device, QDialog* dialog);

private:
    QTimer timer_;
};

} // namespace korvel::gui
