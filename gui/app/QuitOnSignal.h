// Ends the event loop on SIGINT, SIGTERM or SIGHUP, so that the program cleans up (stops its job and
// removes its temporary files, saves its window state, removes the demo folder) instead of dying
// where it stands. A second signal ends the program at once, still removing its temporary files.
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
