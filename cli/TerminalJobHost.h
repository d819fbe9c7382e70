// Jobs on the terminal: questions on stderr answered from stdin (or by --yes / --no), a progress
// bar on stderr while it is a terminal, and Ctrl+C as the Cancel button.
#pragma once

#include "app/Ask.h"
#include "app/Job.h"

#include <atomic>
#include <string>

namespace korvel::cli {

enum class PresetAnswer { None, Yes, No };

class TerminalAsker : public Asker {
public:
    explicit TerminalAsker(PresetAnswer preset = PresetAnswer::None) : preset_(preset) {}

    // Reports are written to stderr. Questions take the preset answer, else a line from stdin:
    // y/yes, n/no, c/cancel; the end of the input counts as Cancel (No for a yes/no question).
    int ask(int type, const std::string& text) override;

private:
    PresetAnswer preset_;
};

// The line "The recorder is busy" on stderr, once for every wait that has gone on for a while: the
// waiting thread reports, the terminal's own thread shows it on its next tick.
class BusyLine {
public:
    // On the waiting thread.
    void report(bool busy) {
        if (busy)
            pending_.store(true);
    }
    // On the terminal's thread: writes the line if a report came since the last look.
    void showIfDue();

private:
    std::atomic<bool> pending_{false};
};

// Runs a job on a worker thread, serving its questions with the asker; returns the job's result.
// Status texts set through postStatusText() are shown like progress. Throws Interrupted when a
// signal cancelled the job (its failure, if any, was reported first).
int runTerminalJob(Job& job, TerminalAsker& asker);

// True when stderr is a terminal (progress is shown only then).
bool progressShown();

// Replaces the progress line by this one (only while stderr is a terminal).
void showProgressLine(const std::string& line);

// Clears the progress line, if one is shown.
void clearProgressLine();

// Where a job's status texts go while runTerminalJob runs: thread-safe, shown on the next tick.
void postStatusText(const std::string& text);

} // namespace korvel::cli
