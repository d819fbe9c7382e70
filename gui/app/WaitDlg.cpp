/*
 * Runs a body on a thread of its own behind a modal dialog with a moving bar, and ends the dialog
 * from the GUI thread once the body has returned. The body's thread writes only the atomics
 * recorderBusy_, succeeded_ and done_. The poll timer reads them every POLL_PERIOD_MS, shows or
 * hides the busy note, joins the thread and accepts the dialog. The destructor joins as well, for
 * a dialog destroyed before any poll saw done_.
 */
#include "app/WaitDlg.h"

#include "app/Messages.h"
#include "app/Translation.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvel::gui {

WaitDlg::WaitDlg(const QString& title, std::function<bool(BusyWaitWatcher&)> body, QWidget* parent)
    : QDialog(parent), busy_(new QLabel(coreText(RECORDER_BUSY), this)) {
    setObjectName(QStringLiteral("WaitDlg"));
    setWindowTitle(title);
    setModal(true);
    // With the close button gone and reject doing nothing, the end of the body is the only way the
    // dialog ends.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progress"));
    bar->setRange(0, 0); // moving, with no end known
    bar->setTextVisible(false);
    bar->setMinimumWidth(300);
    busy_->setObjectName(QStringLiteral("recorderBusy"));
    busy_->setTextFormat(Qt::PlainText);
    busy_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busy_);
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    poll_.setInterval(POLL_PERIOD_MS);
    connect(&poll_, &QTimer::timeout, this, &WaitDlg::poll);
    poll_.start();
    thread_ = std::thread([this, body = std::move(body)] {
        bool ok = false;
        try {
            // An exception leaves ok false, so a throwing body reads as a failure.
            ok = body(*this);
        } catch (...) {
        }
        // succeeded_ is stored before done_, so a poll that sees done_ also sees the result.
        succeeded_.store(ok);
        done_.store(true);
    });
}

WaitDlg::~WaitDlg() {
    // This blocks until the body returns when the dialog goes away before a poll has joined.
    if (thread_.joinable())
        thread_.join();
}

void WaitDlg::poll() {
    busy_->setVisible(recorderBusy_.load());
    if (!done_.load())
        return;
    // done_ can be seen on several ticks while the dialog is not yet visible, and the guard keeps
    // the join to one.
    if (thread_.joinable())
        thread_.join();
    // A body that ended before the dialog was shown ends it at the first tick once it is.
    if (isVisible()) {
        poll_.stop();
        done(QDialog::Accepted);
    }
}

} // namespace korvel::gui
