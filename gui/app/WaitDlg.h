// A wait dialog with a moving bar while a body that cannot be cancelled runs on a thread of its
// own (fast format). Ends with 1 once the body has returned; the thread is always joined.
#pragma once

#include "app/BusyWait.h"

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

class QLabel;

namespace korvel::gui {

class WaitDlg : public QDialog, private BusyWaitWatcher {
    Q_OBJECT
public:
    static constexpr int POLL_PERIOD_MS = 500;

    // Starts body at once; its result is succeeded() afterwards. An exception counts as failure.
    // The body reports a long busy wait of the recorder to the dialog, which then says so.
    WaitDlg(const QString& title, std::function<bool(BusyWaitWatcher&)> body, QWidget* parent = nullptr);
    ~WaitDlg() override;

    bool succeeded() const { return succeeded_.load(); }

    // The body cannot be cancelled: Esc and closing the window do nothing.
    void reject() override {}

private:
    // BusyWaitWatcher, on the body's thread. The wait cannot be cancelled.
    void recorderBusy(bool busy) override { recorderBusy_.store(busy); }
    void checkCancelled() const override {}

    void poll();

    QLabel* busy_;
    QTimer poll_;
    std::atomic<bool> recorderBusy_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> succeeded_{false};
    std::thread thread_;
};

} // namespace korvel::gui
