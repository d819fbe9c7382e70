// The progress dialog of a long job: runs the job's body on a worker thread, shows the worker's
// questions and reports through the user-interface thread while the worker waits, moves the
// progress bar every 250 ms, and ends its modal loop with the job's result when the worker is
// done. The worker starts with the dialog; it is always joined before the dialog goes away.
// A job with a percentage at the start has a bar; when its percentage later goes away (the recorder
// is busy after the last byte), the bar turns into the moving one. A job without a percentage shows
// its status line instead. A job with a line of detail (files and bytes done) shows it under the bar.
#pragma once

#include "app/Errors.h"
#include "app/Job.h"

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvel::gui {

class ExecuteDlg : public QDialog, private JobHost {
    Q_OBJECT
public:
    using CancelException = korvel::CancelException;

    static constexpr int PROGRESS_PERIOD_MS = 250;
    // Cooperative cancel: how long Cancel waits for the worker, then how often it looks again.
    static constexpr int COOPERATIVE_WAIT_MS = 250;
    static constexpr int COOPERATIVE_POLL_MS = 20;

    // Starts the worker on job at once. The job must outlive the dialog.
    explicit ExecuteDlg(Job& job, QWidget* parent = nullptr);
    // Asks a worker that is still running to stop, and waits for it.
    ~ExecuteDlg() override;

    // Cancel, Esc or closing the window, by the job's cancel style; a cancelled dialog ends with 2
    // (ANSWER_CANCEL), like any run that did not complete.
    void reject() override;

    // The line under the title (deleting: the item being deleted). Callable from any thread.
    void postStatusText(const std::string& text);

    Job& job() { return job_; }
    bool workerRunning() const { return worker_.joinable(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // JobHost, called on the worker.
    void post(std::shared_ptr<MessageRequest> request) override;
    void showPaths(const std::string& source, const std::string& destination) override;
    void recorderBusy(bool busy) override;
    void finished() override;

    // On the user-interface thread.
    void onQuestion(const std::shared_ptr<MessageRequest>& request);
    void onFinished();
    void onProgressTick();
    void joinWorker();
    bool waitForWorker(int milliseconds);

    Job& job_;
    QLabel* status_;
    QLabel* source_;
    QLabel* destination_;
    QLabel* busy_; // "The recorder is busy", while it keeps the job waiting
    QProgressBar* bar_;
    QLabel* detail_; // the job's progressText(), for a job that has one
    QPushButton* cancel_ = nullptr;
    QTimer progressTimer_;
    QTimer cooperativeTimer_;
    int shownPercent_ = -1;
    bool ended_ = false; // the worker was joined after completing, before the dialog was shown

    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    bool workerDone_ = false;
    std::thread worker_;
};

} // namespace korvel::gui
