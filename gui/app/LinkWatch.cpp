/*
 * A timer owned by this watch, itself a child of the dialog, rejects the dialog at the first tick
 * that finds the device closed.
 */
#include "app/LinkWatch.h"

namespace korvel::gui {

LinkWatch::LinkWatch(Device& device, QDialog* dialog) : QObject(dialog) {
    timer_.setInterval(PERIOD_MS);
    connect(&timer_, &QTimer::timeout, dialog, [&device, dialog] {
        if (!device.isOpen())
            dialog->reject();
    });
    timer_.start();
}

} // namespace korvel::gui
