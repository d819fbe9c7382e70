// A signal to the desktop program ends every event loop, a job dialog's too, and the job stops as
// the dialog goes, taking its temporary file with it. (A program of its own: once the loops were
// told to end, no other dialog of this process could run.)
#include "GuiTestSupport.h"
#include "app/ExecuteDlg.h"
#include "app/PendingFile.h"
#include "app/QuitOnSignal.h"

#include <QTest>
#include <atomic>
#include <csignal>
#include <thread>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;
using namespace std::chrono_literals;

namespace {

// Writes a file under its temporary name until it is cancelled.
class WritingJob : public Job {
public:
    explicit WritingJob(std::string path) : Job(JOB_NOT_COMPLETE), path_(std::move(path)) {}
    void Execute() override {
        PendingFile file(path_);
        file.write("audio", 5);
        writing.store(true);
        for (;;) {
            throwIfCancelled();
            std::this_thread::sleep_for(10ms);
        }
    }
    const char* title() const override { return "Writing"; }

    std::atomic<bool> writing{false};

private:
    std::string path_;
};

int entriesIn(const QTemporaryDir& folder) {
    return static_cast<int>(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

} // namespace

class QuitOnSignalTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;

private slots:
    void aSignalEndsTheJobDialogAndTheJobsTemporaryGoesWithIt() {
        QTemporaryDir folder;
        const QuitOnSignal quitOnSignal;
        WritingJob job(folder.filePath(QStringLiteral("out.wav")).toStdString());
        int entriesWhileWriting = -1;
        bool gaveUp = false;
        {
            ExecuteDlg dialog(job);
            QTimer poll;
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, &dialog, [&] {
                if (!job.writing.load())
                    return;
                poll.stop();
                entriesWhileWriting = entriesIn(folder);
                ::raise(SIGTERM);
            });
            poll.start();
            QTimer::singleShot(30000, &dialog, [&] {
                gaveUp = true;
                dialog.done(0);
            });
            dialog.exec();
        }
        QVERIFY(!gaveUp);
        QCOMPARE(entriesWhileWriting, 1); // the temporary
        QVERIFY(job.cancelled());
        QCOMPARE(entriesIn(folder), 0);
    }
};

QTEST_MAIN(QuitOnSignalTest)
#include "test_quit_on_signal.moc"
