// The job dialogs: a worker that ends before the dialog is shown, questions and reports through
// the user-interface thread, the three ways of cancelling, and the worker always joined.
#include "GuiTestSupport.h"
#include "app/Ask.h"
#include "app/ExecuteDlg.h"
#include "app/WaitDlg.h"
#include "device/Device.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;
using namespace std::chrono_literals;

namespace {

// Runs the given body on the dialog's worker thread. The public fields are atomic because the
// user-interface thread reads them while the body writes them. The job starts as JOB_NOT_COMPLETE,
// so a body that never calls complete() ends not complete.
class TestJob : public Job {
public:
    TestJob(std::function<void(TestJob&)> body, CancelStyle style = CancelStyle::Default)
        : Job(JOB_NOT_COMPLETE), body_(std::move(body)), style_(style) {}
    void Execute() override {
        body_(*this);
        // Set only when the body returns normally; a body that throws leaves it false.
        stopped.store(true);
    }
    const char* title() const override { return "Test job"; }
    CancelStyle cancelStyle() const override { return style_; }
    std::optional<int> progressPercent() const override {
        // Once noPercent is set, the job reports no percentage, whatever percent holds.
        return noPercent ? std::nullopt : std::optional<int>(percent.load());
    }
    std::string progressText() const override {
        // A negative count gives an empty text, which the dialog takes as no detail line.
        return filesDone < 0 ? std::string() : std::to_string(filesDone.load()) + " files";
    }

    void complete() { setResult(JOB_COMPLETE); }
    // Waits until cancelled, looking every 10 ms like a job between its blocks.
    void runUntilCancelled() {
        for (;;) {
            if (cancelled()) {
                sawCancel.store(true);
                throwIfCancelled();
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    std::atomic<int> percent{0};
    std::atomic<bool> noPercent{false};
    std::atomic<int> filesDone{-1}; // no line of detail while negative
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> stopped{false}; // Execute returned normally

private:
    std::function<void(TestJob&)> body_;
    CancelStyle style_;
};

// Presses the button with this text in the next message box, remembering what the box said.
struct BoxAnswer {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::unique_ptr<QTimer> timer;

    explicit BoxAnswer(const QString& button) {
        // Only a button whose text matches exactly is clicked; if none matches, the box is left
        // unanswered.
        timer = whenModal<QMessageBox>([this, button](QMessageBox* box) {
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
    }
};

} // namespace

class JobDialogsTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;

private slots:
    void aJobThatEndsBeforeTheDialogIsShownStillEndsIt() {
        TestJob job([](TestJob& j) { j.complete(); });
        ExecuteDlg dialog(job);
        // The completion is handled before the modal loop runs.
        QTRY_VERIFY(!dialog.workerRunning());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
        QVERIFY(clock.elapsed() < 2000);

        TestJob instant([](TestJob& j) { j.complete(); });
        // The same job, with no wait before exec.
        QCOMPARE(ExecuteDlg(instant).exec(), int(JOB_COMPLETE));
    }

    void questionsAreAnsweredThroughTheUserInterface() {
        std::atomic<int> answer{0};
        TestJob job([&answer](TestJob& j) {
            // ask blocks the worker until the box shown on the user-interface thread is answered,
            // and then returns the button chosen.
            answer = j.ask(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, "Replace the file?");
            j.complete();
        });
        // Armed before the dialog exists, so it is ready when the worker's question arrives.
        BoxAnswer box("No");
        ExecuteDlg dialog(job);
        QCOMPARE(dialog.windowTitle(), QString("Test job"));
        QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
        QCOMPARE(box.text, QString("Replace the file?"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(answer.load(), int(ANSWER_NO));
    }

    void aDeviceFailureIsReportedOnceAndTheDialogEnds() {
        TestJob job([](TestJob&) { throw Device::DeviceReadError{}; });
        BoxAnswer box("OK");
        ExecuteDlg dialog(job);
        // The thrown device error is reported once, as a warning box, and the dialog ends with the
        // job not complete.
        QCOMPARE(dialog.exec(), int(JOB_NOT_COMPLETE));
        QCOMPARE(box.text, QString("Device I/O error"));
        QCOMPARE(box.icon, QMessageBox::Warning);
    }

    void defaultCancelEndsAtOnceAndTheWorkerStopsWithTheDialog() {
        TestJob job([](TestJob& j) {
            j.percent = 42;
            j.runUntilCancelled();
        });
        {
            ExecuteDlg dialog(job);
            auto* bar = dialog.findChild<QProgressBar*>("progress");
            QTimer::singleShot(600, &dialog,
                               [&dialog] { dialog.findChild<QPushButton*>("cancel")->click(); });
            // With the default style, exec returns ANSWER_CANCEL as soon as cancel is clicked,
            // while the worker is still looping.
            QCOMPARE(dialog.exec(), int(ANSWER_CANCEL));
            QCOMPARE(bar->value(), 42);
            // The dialog has ended; its worker has not been told yet.
            QVERIFY(dialog.workerRunning());
            QVERIFY(!job.sawCancel);
        }
        // Leaving the block destroys the dialog, which cancels and joins the worker; the worker
        // then saw the cancel and ended by exception, not normally.
        QVERIFY(job.sawCancel);
        QVERIFY(!job.stopped);
    }

    void cooperativeCancelStaysOpenUntilTheWorkerHasStopped() {
        TestJob job(
            [](TestJob& j) {
                while (!j.cancelled())
                    std::this_thread::sleep_for(10ms);
                std::this_thread::sleep_for(600ms); // finishing the file at hand
                j.sawCancel = true;
                throw CancelException{};
            },
            CancelStyle::Cooperative);
        ExecuteDlg dialog(job);
        bool openAfterCancel = false;
        QTimer::singleShot(200, &dialog, [&] {
            dialog.reject();
            // With the cooperative style, the rejected dialog stays visible and waits for the
            // worker.
            openAfterCancel = dialog.isVisible();
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(dialog.exec(), int(ANSWER_CANCEL));
        QVERIFY(openAfterCancel);
        // The 200 ms before the reject plus the worker's 600 ms finishing time give at least 700
        // ms, with some margin for the 10 ms polling.
        QVERIFY(clock.elapsed() >= 700);
        QVERIFY(job.sawCancel);
        QVERIFY(!dialog.workerRunning());
    }

    void aJobThatCannotBeCancelledRunsToItsEnd() {
        TestJob job(
            [](TestJob& j) {
                std::this_thread::sleep_for(500ms);
                j.complete();
            },
            CancelStyle::None);
        ExecuteDlg dialog(job);
        // A job that cannot be cancelled gets no cancel button, and Escape and reject both leave
        // the dialog open.
        QVERIFY(!dialog.findChild<QPushButton*>("cancel"));
        bool openAfterEscape = false;
        QTimer::singleShot(100, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.reject();
            openAfterEscape = dialog.isVisible();
        });
        QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
        QVERIFY(openAfterEscape);
        QVERIFY(!job.sawCancel);
    }

    void theBarMovesOnceTheJobHasNoPercentAnyMore() {
        TestJob job(
            [](TestJob& j) {
                j.percent = 100;
                std::this_thread::sleep_for(500ms);
                j.noPercent = true; // every byte sent; the recorder is still busy
                std::this_thread::sleep_for(600ms);
                j.complete();
            },
            CancelStyle::None);
        ExecuteDlg dialog(job);
        auto* bar = dialog.findChild<QProgressBar*>("progress");
        bool full = false, moving = false;
        QTimer look;
        // Polled every 50 ms: the bar is first seen full at 100, and once the job stops reporting
        // a percentage, a maximum of 0 makes it a busy indicator.
        connect(&look, &QTimer::timeout, [&] {
            full = full || (bar->maximum() == 100 && bar->value() == 100);
            moving = moving || (full && bar->maximum() == 0 && bar->isVisible());
        });
        look.start(50);
        QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
        QVERIFY(full);
        QVERIFY(moving);
    }

    void theDetailLineFollowsTheJobUnderTheBar() {
        for (const bool withDetail : {false, true}) {
            TestJob job([](TestJob& j) {
                for (int files = 1; files <= 3; ++files) {
                    std::this_thread::sleep_for(300ms);
                    if (j.filesDone >= 0)
                        j.filesDone = files;
                }
                j.complete();
            });
            // Without detail, filesDone stays -1 and the label must never become visible.
            job.filesDone = withDetail ? 0 : -1;
            ExecuteDlg dialog(job);
            auto* detail = dialog.findChild<QLabel*>("progressText");
            QStringList shown;
            bool ever = false;
            QTimer look;
            connect(&look, &QTimer::timeout, [&] {
                ever = ever || detail->isVisible();
                if (detail->isVisible() && !shown.contains(detail->text()))
                    shown << detail->text();
            });
            look.start(50);
            QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
            QCOMPARE(ever, withDetail);
            if (withDetail) {
                QCOMPARE(shown.first(), QString("0 files"));
                // Only "2 files" is required, because the dialog may end right after the count
                // reaches 3, before a poll can see it.
                QVERIFY2(shown.contains("2 files"), qPrintable(shown.join(", ")));
            }
        }
    }

    void theBusyLineShowsWhileTheRecorderKeepsTheWorkWaiting() {
        // The body's busy wait: told after a while, over before the work ends.
        const auto busyWait = [](BusyWaitWatcher& watcher) {
            watcher.recorderBusy(true);
            std::this_thread::sleep_for(800ms);
            watcher.recorderBusy(false);
            std::this_thread::sleep_for(800ms);
        };
        // Whether the dialog's busy line was seen, and whether it is still shown at the end.
        const auto watch = [](QDialog& dialog, bool& seen) {
            auto* line = dialog.findChild<QLabel*>("recorderBusy");
            QVERIFY(line && !line->isVisible());
            // Parented to the dialog, so the polling timer is deleted together with it.
            auto* look = new QTimer(&dialog);
            QObject::connect(look, &QTimer::timeout, [line, &seen] {
                seen = seen || (line->isVisible() && line->text() == "The recorder is busy, please wait");
            });
            look->start(50);
        };
        {
            TestJob job([&busyWait](TestJob& j) {
                // The job itself is handed to busyWait as the BusyWaitWatcher.
                busyWait(j);
                j.complete();
            });
            ExecuteDlg dialog(job);
            bool seen = false;
            watch(dialog, seen);
            QCOMPARE(dialog.exec(), int(JOB_COMPLETE));
            QVERIFY(seen);
            QVERIFY(!dialog.findChild<QLabel*>("recorderBusy")->isVisible());
        }
        {
            WaitDlg dialog("Fast Format", [&busyWait](BusyWaitWatcher& watcher) {
                busyWait(watcher);
                return true;
            });
            bool seen = false;
            watch(dialog, seen);
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(seen);
            QVERIFY(!dialog.findChild<QLabel*>("recorderBusy")->isVisible());
        }
    }

    // WaitDlg ignores Escape and accepts once its body returns; succeeded reflects the body's
    // return value.
    void waitDialogEndsWhenItsBodyHasEndedAndIgnoresEscape() {
        std::atomic<bool> ran{false};
        WaitDlg dialog("Fast Format", [&ran](BusyWaitWatcher&) {
            std::this_thread::sleep_for(300ms);
            ran = true;
            return true;
        });
        bool openAfterEscape = false;
        QTimer::singleShot(100, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            openAfterEscape = dialog.isVisible();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(openAfterEscape);
        QVERIFY(ran);
        QVERIFY(dialog.succeeded());

        // A body that throws still ends the dialog as Accepted, but succeeded is false, so callers
        // must check succeeded, not the exec result.
        WaitDlg failing("Fast Format", [](BusyWaitWatcher&) -> bool { throw Device::DeviceIOError{}; });
        QCOMPARE(failing.exec(), int(QDialog::Accepted));
        QVERIFY(!failing.succeeded());
    }
};

// Creates the application and runs each private slot in turn; the moc include is needed for the
// Q_OBJECT classes declared in this file.
QTEST_MAIN(JobDialogsTest)
#include "test_job_dialogs.moc"
