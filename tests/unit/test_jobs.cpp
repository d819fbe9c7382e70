/*
 * Exercises the Job frame through runJob and a ScriptedHost: which exceptions from a body become
 * messages, what result a run leaves, how questions reach a host and end on cancel, and how
 * HashJob hashes a file. LambdaJob lets each test supply the body, starting result and cancel
 * style. The threaded tests run job.run() on a worker and poll the host, because the job blocks
 * while its question or report waits for an answer.
 */
#include "app/Errors.h"
#include "app/Messages.h"
#include "device/Device.h"
#include "recordings/HashJob.h"
#include "recordings/KorvelWavFile.h"
#include "test_jobs_host.h"

#include <gtest/gtest.h>
#include <mutex>
#include <openssl/sha.h>
#include <thread>

using namespace korvel;
using namespace korvel::test;
using namespace std::chrono_literals;

namespace {

// A job whose body is given by the test.
class LambdaJob : public Job {
public:
    // startingResult is the result a run keeps unless the body sets another. The default 2 is told
    // apart from JOB_COMPLETE and from HashJob's 0.
    explicit LambdaJob(std::function<void(LambdaJob&)> body, int startingResult = 2,
                       CancelStyle style = CancelStyle::Default)
        : Job(startingResult), body_(std::move(body)), style_(style) {}
    void Execute() override { body_(*this); }
    const char* title() const override { return "Test"; }
    CancelStyle cancelStyle() const override { return style_; }
    // Sets JOB_COMPLETE, which runJob then returns as 1.
    void complete() { setResult(JOB_COMPLETE); }

private:
    std::function<void(LambdaJob&)> body_;
    CancelStyle style_;
};

// Computes a reference digest with OpenSSL, apart from the Sha1Hash under test. Each snprintf
// writes two hex digits and a NUL, and the last NUL lands at text[40].
std::string sha1Hex(const std::vector<uint8_t>& bytes) {
    uint8_t digest[20];
    SHA1(bytes.data(), bytes.size(), digest);
    char text[41];
    for (int i = 0; i < 20; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

// The same hex form for a Sha1Digest, so the two can be compared as strings.
std::string hex(const Sha1Digest& digest) {
    char text[41];
    for (int i = 0; i < 20; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

} // namespace

TEST(JobFrame, ReportsDeviceErrorsAndExceptionsAndSwallowsTheRest) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::vector<std::string> shown;
    };
    // Cancels, unreadable recordings, silent aborts and standard library errors show nothing. Both
    // device errors share one text, and Exception and FileException show their own text.
    const std::vector<Case> cases = {
        {"device read error", [] { throw Device::DeviceReadError{}; }, {DEVICE_IO_ERROR}},
        {"device I/O error", [] { throw Device::DeviceIOError{}; }, {DEVICE_IO_ERROR}},
        {"content error",
         [] { throw Exception("Source file is invalid or damaged"); },
         {"Source file is invalid or damaged"}},
        {"file error",
         [] { throw FileException(FileException::Read, "/r/a.wav", 0); },
         {"Error at read file /r/a.wav"}},
        {"cancel", [] { throw CancelException{}; }, {}},
        {"unreadable recording", [] { throw KorvelWavFile::Exception{}; }, {}},
        {"silent abort", [] { throw SILENT_ABORT; }, {}},
        {"standard library error", [] { throw std::runtime_error("x"); }, {}},
        {"nothing", [] {}, {}},
    };
    // In every case the result stays at the starting 2, any message uses the exclamation icon, and
    // the host is told of the end exactly once.
    for (const Case& c : cases) {
        ScriptedHost host;
        LambdaJob job([&c](LambdaJob&) { c.raise(); });
        EXPECT_EQ(runJob(job, host), 2) << c.what;
        std::vector<std::string> texts;
        for (const Shown& s : host.shown()) {
            texts.push_back(s.text);
            EXPECT_EQ(s.type, MSG_ICON_EXCLAMATION) << c.what;
        }
        EXPECT_EQ(texts, c.shown) << c.what;
        EXPECT_EQ(host.finishedCount(), 1) << c.what;
    }
}

TEST(JobFrame, ResultIsWhatTheBodyLeftAndQuestionsCarryTypeAndAnswer) {
    ScriptedHost host;
    // Answers No only to this exact type and formatted text, and 0 to anything else, so ANSWER_NO
    // below shows askf passed both through.
    host.answer = [](int type, const std::string& text) {
        return type == 0x23 && text == "Go on?" ? ANSWER_NO : 0;
    };
    int answer = 0;
    LambdaJob job([&answer](LambdaJob& self) {
        answer = self.askf(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, "Go %s?", "on");
        self.complete();
    });
    EXPECT_EQ(runJob(job, host), 1);
    EXPECT_EQ(answer, ANSWER_NO);

    // A failure after completion leaves the result at 1; one before leaves the starting value.
    LambdaJob late([](LambdaJob& self) {
        self.complete();
        throw Exception("late");
    });
    EXPECT_EQ(runJob(late, host), 1);
    LambdaJob early([](LambdaJob&) { throw Exception("early"); }, 0);
    EXPECT_EQ(runJob(early, host), 0);
}

TEST(JobAsk, UnansweredQuestionStopsWithinASliceOfTheCancel) {
    ScriptedHost host;
    // The silent host records the question but never answers it, so ask blocks until the cancel.
    host.silent = true;
    std::atomic<bool> cancelledInAsk{false};
    LambdaJob job([&cancelledInAsk](LambdaJob& self) {
        try {
            self.ask(MSG_YES_NO | MSG_ICON_QUESTION, "Anyone?");
        } catch (const CancelException&) {
            cancelledInAsk = true;
            throw;
        }
    });
    job.setHost(&host);
    std::thread worker([&job] { job.run(); });
    while (host.shown().empty())
        std::this_thread::sleep_for(1ms);
    // Waits long after the question appears, so an ask that returned by itself would show as
    // finished.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(host.finishedCount(), 0); // still waiting for the answer
    const auto cancelledAt = std::chrono::steady_clock::now();
    job.cancel();
    worker.join();
    const auto waited = std::chrono::steady_clock::now() - cancelledAt;
    EXPECT_TRUE(cancelledInAsk);
    // The ask notices the cancel within a slice of waiting, well inside 300 ms.
    EXPECT_LT(waited, 300ms);
    EXPECT_EQ(host.finishedCount(), 1);
    // Only the question: a cancellation adds no error report.
    EXPECT_EQ(host.shown().size(), 1u);
}

TEST(JobAsk, ErrorReportDroppedWhenTheDialogWasCancelledMeanwhile) {
    ScriptedHost host;
    host.silent = true;
    LambdaJob job([](LambdaJob&) { throw Exception("shown to nobody"); });
    job.setHost(&host);
    std::thread worker([&job] { job.run(); });
    // The error report is now posted and waiting for an answer.
    while (host.shown().empty())
        std::this_thread::sleep_for(1ms);
    // The cancel drops the pending report, so run() returns with no answer given.
    job.cancel();
    worker.join();
    EXPECT_EQ(host.finishedCount(), 1);
    // The starting result, as the body never completed.
    EXPECT_EQ(job.result(), 2);

    // Without a host there is nobody to answer: a question is a cancellation.
    LambdaJob orphan([](LambdaJob&) {});
    // With no host set, ask throws at once instead of waiting.
    EXPECT_THROW(orphan.ask(MSG_OK, "x"), CancelException);
}

TEST(HashJob, HashesEveryByteAndReportsPercent) {
    TempFolder dir;
    // Three MiB plus 17 bytes, so the length is not a whole number of MiB.
    std::vector<uint8_t> bytes(3 * 1024 * 1024 + 17);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + i / 1000);
    writeBytes(dir / "a.wav", bytes);
    Sha1Hash hash;
    HashJob job(dir / "a.wav", hash);
    // HashJob starts at 0 and completes with 1.
    EXPECT_EQ(job.result(), 0);
    EXPECT_STREQ(job.title(), "Hashing the data");
    ScriptedHost host;
    EXPECT_EQ(runJob(job, host), 1);
    EXPECT_EQ(job.percent.load(), 100u);
    EXPECT_EQ(hex(hash.digest()), sha1Hex(bytes));
}

TEST(HashJob, EmptyFileCompletesAtOnceWithTheHashOfNothing) {
    TempFolder dir;
    writeBytes(dir / "empty.wav", {});
    Sha1Hash hash;
    HashJob job(dir / "empty.wav", hash);
    ScriptedHost host;
    EXPECT_EQ(runJob(job, host), 1);
    // With no bytes the percent stays 0 and does not jump to 100.
    EXPECT_EQ(job.percent.load(), 0u);
    // The digest of zero bytes.
    EXPECT_EQ(hex(hash.digest()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(HashJob, CancelStopsAfterTheCurrentBlockAndFailuresAreReported) {
    TempFolder dir;
    writeBytes(dir / "a.wav", std::vector<uint8_t>(4 * 1024 * 1024, 1));
    Sha1Hash hash;
    HashJob job(dir / "a.wav", hash);
    // Cancelled before it runs. One block is still hashed before it stops, so percent ends between
    // 0 and 100.
    job.cancel();
    ScriptedHost host;
    // A cancel is not shown as an error.
    EXPECT_EQ(runJob(job, host), 0);
    EXPECT_TRUE(host.shown().empty());
    EXPECT_GT(job.percent.load(), 0u);
    EXPECT_LT(job.percent.load(), 100u);

    Sha1Hash other;
    HashJob missing(dir / "missing.wav", other);
    EXPECT_EQ(runJob(missing, host), 0);
    ASSERT_EQ(host.shown().size(), 1u);
    // A missing file fails with the open error text, and the result stays 0.
    EXPECT_EQ(host.shown()[0].text.rfind("Error at open (create) file " + (dir / "missing.wav"), 0), 0u);
}

TEST(JobAsk, AHostThatStaysOpenStillGetsTheReportsOfACancelledJob) {
    // A terminal: it answers from its own thread, and only once the report is in.
    class TerminalLikeHost : public JobHost {
    public:
        // Keeps each request unanswered until the test thread answers it.
        void post(std::shared_ptr<MessageRequest> request) override {
            std::lock_guard lock(mutex);
            requests.push_back(std::move(request));
        }
        void finished() override { ended = true; }
        // Makes the job post its error report and wait for it even after a cancel.
        bool showsReportsAfterCancel() const override { return true; }
        std::atomic<bool> ended{false};
        std::mutex mutex;
        std::vector<std::shared_ptr<MessageRequest>> requests;
    } host;
    bool questionCancelled = false;
    LambdaJob job([&questionCancelled](LambdaJob& self) {
        self.cancel(); // Ctrl+C while the job works
        try {
            self.ask(MSG_YES_NO | MSG_ICON_QUESTION, "Go on?");
        } catch (const CancelException&) {
            questionCancelled = true;
        }
        throw Exception("failed after the cancel");
    });
    job.setHost(&host);
    std::thread worker([&job] { job.run(); });
    // Two requests: the question asked after the cancel, then the error report.
    for (;;) {
        {
            std::lock_guard lock(host.mutex);
            if (host.requests.size() == 2)
                break;
        }
        std::this_thread::sleep_for(1ms);
    }
    // Two slices pass with the report unanswered: the job keeps waiting for a report, where it
    // gives up on a question.
    std::this_thread::sleep_for(2 * Job::ASK_SLICE);
    EXPECT_FALSE(host.ended); // the report is still waited for
    for (const auto& request : host.requests)
        request->answer(ANSWER_OK);
    worker.join();
    EXPECT_TRUE(host.ended);
    EXPECT_TRUE(questionCancelled);
    EXPECT_EQ(host.requests[1]->text(), "failed after the cancel");
    // The failure came before complete(), so the starting result stays.
    EXPECT_EQ(job.result(), 2);
}

TEST(JobFrame, OnlyTheBodyOfAJobThatCannotBeCancelledHoldsOffSignals) {
    for (const CancelStyle style : {CancelStyle::Default, CancelStyle::Cooperative, CancelStyle::None}) {
        bool heldOff = false;
        ScriptedHost host;
        LambdaJob job(
            [&heldOff](LambdaJob&) {
                // Read inside the body, the only place a CancelStyle::None job holds off signals.
                heldOff = uninterruptibleJobRunning();
                throw Exception("failed");
            },
            2, style);
        runJob(job, host);
        EXPECT_EQ(heldOff, style == CancelStyle::None) << static_cast<int>(style);
        // The hold ends with the body, even when the body ends by throwing.
        EXPECT_FALSE(uninterruptibleJobRunning()) << static_cast<int>(style); // also after a failure
    }
}
