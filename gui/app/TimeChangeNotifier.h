// Tells when the system clock is set (not when it merely runs): a real-time timer far in the future
// that the kernel cancels whenever the clock jumps.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace korvel::gui {

class TimeChangeNotifier : public QObject {
    Q_OBJECT
public:
    explicit TimeChangeNotifier(QObject* parent = nullptr);
    ~TimeChangeNotifier() override;

signals:
    void timeChanged();

private:
    bool arm();
    void onActivated();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace korvel::gui
