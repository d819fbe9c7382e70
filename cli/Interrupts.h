// How korvelctl answers Ctrl+C, and SIGTERM and SIGHUP alike. Outside a job the program ends at
// once, removing its temporary files, with the status 128 + signal. During a job that can be
// cancelled the first one says so and asks the job to stop; a second one ends the program at once.
// During a job that cannot be interrupted (an upload) each one only says so, and the job goes on.
#pragma once

#include "app/Job.h"

#include <functional>
#include <thread>

namespace korvel::cli {

// Thrown once a job that a signal asked to stop has ended: the command goes no further, and the
// program ends with 128 + signal.
struct Interrupted {
    int signal;
};

// Installs the handlers; called once, first thing.
void installInterruptHandlers();

// For the lifetime of a running job: signals act on it as described above.
class JobInterrupts {
public:
    explicit JobInterrupts(Job& job);
    // Back to ending the program at once.
    ~JobInterrupts();
    JobInterrupts(const JobInterrupts&) = delete;
    JobInterrupts& operator=(const JobInterrupts&) = delete;

    // The signal that asked the job to stop, or 0.
    int signal() const;
};

// The signal that asked the running job to stop, or 0: a read of an answer that it interrupted ends.
int pendingInterrupt();

// Whether a progress line stands on the terminal now: the notice of a signal takes its place.
bool progressLineShown();
void setProgressLineShown(bool shown);

// Starts a worker thread that never takes these signals, so that they reach the main thread and
// interrupt its wait for an answer on the terminal.
std::thread startWorker(std::function<void()> body);

} // namespace korvel::cli
