#include "app/ExecuteDlg.h"

#include "app/Ask.h"
#include "app/MessageBox.h"
#include "app/Messages.h"
#include "app/Translation.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::gui {

ExecuteDlg::ExecuteDlg(Job& job, QWidget* parent)
    : QDialog(parent), job_(job), status_(new QLabel(this)), source_(new QLabel(this)),
      destination_(new QLabel(this)), busy_(new QLabel(coreText(RECORDER_BUSY), this)),
      bar_(new QProgressBar(this)), detail_(new QLabel(this)) {
    setObjectName(QStringLiteral("ExecuteDlg"));
    setWindowTitle(coreText(job.title()));
    setModal(true);
    status_->setObjectName(QStringLiteral("status"));
    source_->setObjectName(QStringLiteral("source"));
    destination_->setObjectName(QStringLiteral("destination"));
    busy_->setObjectName(QStringLiteral("recorderBusy"));
    bar_->setObjectName(QStringLiteral("progress"));
    detail_->setObjectName(QStringLiteral("progressText"));
    for (QLabel* label : {status_, source_, destination_, busy_, detail_}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(360);
        label->hide();
    }
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMinimumWidth(360);
    bar_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(source_);
    layout->addWidget(destination_);
    layout->addWidget(busy_);
    layout->addWidget(bar_);
    layout->addWidget(detail_);
    if (job.cancelStyle() != CancelStyle::None) {
        auto* buttons = new QDialogButtonBox(this);
        cancel_ = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
        cancel_->setObjectName(QStringLiteral("cancel"));
        connect(buttons, &QDialogButtonBox::rejected, this, &ExecuteDlg::reject);
        layout->addWidget(buttons);
    } else {
        // A job that cannot be cancelled has no close button either.
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A job without a bar shows its status line instead.
    if (job.progressPercent()) {
        progressTimer_.setInterval(PROGRESS_PERIOD_MS);
        connect(&progressTimer_, &QTimer::timeout, this, &ExecuteDlg::onProgressTick);
        progressTimer_.start();
        const std::string detail = job.progressText();
        detail_->setText(QString::fromStdString(detail));
        detail_->setVisible(!detail.empty());
    } else {
        bar_->hide();
        status_->show();
    }
    cooperativeTimer_.setInterval(COOPERATIVE_POLL_MS);
    connect(&cooperativeTimer_, &QTimer::timeout, this, [this] {
        if (waitForWorker(0))
            reject();
    });

    job_.setHost(this);
    // Last: from here on the worker may post to this dialog. Its completion is handled once the
    // event loop runs, so a job that ends before the dialog is shown still ends the dialog.
    worker_ = std::thread([this] {
        job_.run();
        {
            std::lock_guard lock(doneMutex_);
            workerDone_ = true;
        }
        doneChanged_.notify_all();
    });
}

ExecuteDlg::~ExecuteDlg() {
    if (worker_.joinable()) {
        job_.cancel();
        worker_.join();
    }
    job_.setHost(nullptr);
}

void ExecuteDlg::post(std::shared_ptr<MessageRequest> request) {
    // Dropped with the dialog if it goes away first; the worker then stops as cancelled.
    QMetaObject::invokeMethod(
        this, [this, request] { onQuestion(request); }, Qt::QueuedConnection);
}

void ExecuteDlg::showPaths(const std::string& source, const std::string& destination) {
    QMetaObject::invokeMethod(
        this,
        [this, source = QString::fromStdString(source), destination = QString::fromStdString(destination)] {
            source_->setText(source);
            destination_->setText(destination);
            source_->show();
            destination_->show();
        },
        Qt::QueuedConnection);
}

void ExecuteDlg::postStatusText(const std::string& text) {
    QMetaObject::invokeMethod(
        this,
        [this, text = QString::fromStdString(text)] {
            status_->setText(text);
            status_->show();
        },
        Qt::QueuedConnection);
}

void ExecuteDlg::recorderBusy(bool busy) {
    QMetaObject::invokeMethod(
        this, [this, busy] { busy_->setVisible(busy); }, Qt::QueuedConnection);
}

void ExecuteDlg::finished() {
    QMetaObject::invokeMethod(this, &ExecuteDlg::onFinished, Qt::QueuedConnection);
}

void ExecuteDlg::onQuestion(const std::shared_ptr<MessageRequest>& request) {
    // A question that arrives after the worker was joined has nobody waiting for it.
    if (!worker_.joinable())
        return;
    request->answer(showMessage(this, request->type(), coreText(request->text())));
}

void ExecuteDlg::onFinished() {
    // A late completion (after a cooperative cancel joined the worker) is ignored.
    if (!worker_.joinable())
        return;
    joinWorker();
    cooperativeTimer_.stop();
    if (isVisible())
        done(job_.result());
    else
        ended_ = true;
}

void ExecuteDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (ended_) {
        ended_ = false;
        QMetaObject::invokeMethod(
            this, [this] { done(job_.result()); }, Qt::QueuedConnection);
    }
}

void ExecuteDlg::reject() {
    switch (job_.cancelStyle()) {
    case CancelStyle::None:
        return;
    case CancelStyle::Default:
        // The worker goes on until the dialog is destroyed, which stops it.
        cooperativeTimer_.stop();
        done(ANSWER_CANCEL);
        return;
    case CancelStyle::Cooperative:
        break;
    }
    job_.cancel();
    if (worker_.joinable() && !waitForWorker(COOPERATIVE_WAIT_MS)) {
        if (cancel_)
            cancel_->setEnabled(false);
        cooperativeTimer_.start();
        return;
    }
    cooperativeTimer_.stop();
    if (worker_.joinable())
        joinWorker();
    done(ANSWER_CANCEL);
}

void ExecuteDlg::onProgressTick() {
    if (!detail_->isHidden())
        detail_->setText(QString::fromStdString(job_.progressText()));
    const auto percent = job_.progressPercent();
    if (!percent) {
        // A job whose bar has no percent any more waits for something without a known end.
        if (bar_->maximum() != 0)
            bar_->setRange(0, 0);
        return;
    }
    if (bar_->maximum() == 0)
        bar_->setRange(0, 100);
    if (*percent != shownPercent_) {
        shownPercent_ = *percent;
        bar_->setValue(qBound(0, *percent, 100));
    }
}

void ExecuteDlg::joinWorker() {
    job_.cancel();
    worker_.join();
}

bool ExecuteDlg::waitForWorker(int milliseconds) {
    std::unique_lock lock(doneMutex_);
    return doneChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [this] { return workerDone_; });
}

} // namespace korvel::gui
