// Ends the event loop on SIGINT, SIGTERM or SIGHUP, so that the program cleans up (saves its
// window state, removes the demo folder) instead of dying where it stands.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace korvel::gui {

class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace korvel::gui
