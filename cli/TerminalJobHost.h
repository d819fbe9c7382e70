// Jobs on the terminal: questions on stderr answered from stdin (or by --yes / --no), a progress
// bar on stderr while it is a terminal, and Ctrl+C as the Cancel button.
#pragma once

#include "app/Ask.h"
#include "app/Job.h"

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

// Runs a job on a worker thread, serving its questions with the asker; returns the job's result.
// Status texts set through postStatusText() are shown like progress. Throws Interrupted when a
// signal cancelled the job (its failure, if any, was reported first).
int runTerminalJob(Job& job, TerminalAsker& asker);

// True when stderr is a terminal (progress is shown only then).
bool progressShown();

// Clears the progress line, if one is shown.
void clearProgressLine();

// Where a job's status texts go while runTerminalJob runs: thread-safe, shown on the next tick.
void postStatusText(const std::string& text);

} // namespace korvel::cli
