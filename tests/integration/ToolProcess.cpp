/*
 * Spawns helper programs with posix_spawn and gathers what they print for the integration tests.
 * runTool builds a RunningTool and calls finish; RunningTool wires the child's stdin, stdout and
 * stderr to pipes, writes the input once at construction and then closes stdin, and collect drains
 * both output pipes into result_ until each reaches end of file. waitForError, running and finish
 * all pull output through collect, and reap stores the exit status once, so the destructor only
 * kills a child nobody has waited for. BackgroundTool feeds stdin from /dev/null, keeps only
 * stdout and reads it until a first line arrives; its destructor sends SIGTERM and waits.
 */
#include "ToolProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so each child inherits the test's environment.
extern char** environ;

namespace korvel::test {

// getline drops each '\n', and a final line feed adds no empty line: "a\nb\n" gives {"a", "b"},
// and empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// There is always at least one cell: "a\t\tb" gives {"a", "", "b"}, "" gives {""}, and a trailing
// tab gives an empty last cell.
std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

ToolResult runTool(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                   int timeoutSeconds) {
    RunningTool tool(program, args, input);
    return tool.finish(timeoutSeconds);
}

RunningTool::RunningTool(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
    // Index 0 of each pair is the read end and index 1 the write end; the child reads in[0] and
    // writes out[1] and err[1].
    int in[2], out[2], err[2];
    if (::pipe(in) || ::pipe(out) || ::pipe(err))
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // File actions run in order, so the dup2 calls above happen first; closing all six originals
    // leaves the child only 0, 1 and 2, and a child still holding in[1] would never see its stdin
    // end.
    for (int fd : {in[1], out[0], err[0], in[0], out[1], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno; on failure pid_ stays -1, so
    // started() is false.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent then closes the child's ends; if out[1] or err[1] stayed open here, collect would
    // never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    // The whole input goes out in one write before any output is read, and in[1] is closed
    // afterwards in every case so the child sees its input end.
    if (spawned == 0) {
        pid_ = pid;
        if (!input.empty())
            (void)!::write(in[1], input.data(), input.size());
    }
    ::close(in[1]);
}

// Killing and then waiting with reap(true) leaves no zombie behind.
RunningTool::~RunningTool() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    for (int fd : {out_, err_})
        if (fd >= 0)
            ::close(fd);
}

// Does nothing once the child is reaped, so a reused pid is never signalled.
void RunningTool::signal(int signal) const {
    if (pid_ > 0 && !reaped_)
        ::kill(pid_, signal);
}

// poll ignores negative descriptors, so a stream already closed drops out; a timeout or a poll
// error returns true, meaning more may come.
bool RunningTool::collect(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0)
        return false;
    if (::poll(fds, 2, timeoutMs) <= 0)
        return true;
    int* owners[2] = {&out_, &err_};
    std::string* sinks[2] = {&result_.out, &result_.err};
    for (int i = 0; i < 2; ++i) {
        // POLLHUP is checked too because at end of file poll may report only that; the read then
        // returns 0 and the stream is closed and marked -1 through owners.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<size_t>(n));
        } else {
            ::close(fds[i].fd);
            *owners[i] = -1;
        }
    }
    return out_ >= 0 || err_ >= 0;
}

// Collects in 100 ms steps and stops early once both streams are closed; the final check also
// counts text that arrived in the last step.
bool RunningTool::waitForError(const std::string& text, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (result_.err.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        if (!collect(100))
            break;
    return result_.err.find(text) != std::string::npos;
}

// With WNOHANG, waitpid returns 0 while the child runs; status_ means something only once reaped_
// is set.
void RunningTool::reap(bool wait) {
    if (pid_ <= 0 || reaped_)
        return;
    if (::waitpid(pid_, &status_, wait ? 0 : WNOHANG) == pid_)
        reaped_ = true;
}

bool RunningTool::running() {
    // Output is drained without waiting before the non-blocking reap, so a child that fills its
    // pipe is not left blocked.
    collect(0);
    reap(false);
    return pid_ > 0 && !reaped_;
}

// The loop ends at the deadline or once both streams are closed; if a stream is still open the
// tool is killed first, since the blocking reap could otherwise wait for ever.
ToolResult RunningTool::finish(int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline && collect(100)) {
    }
    if (out_ >= 0 || err_ >= 0)
        signal(SIGKILL);
    reap(true);
    // A tool that exits with status 3 gives 3; one ended by a signal, or never reaped, gives -1.
    result_.exitCode = reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    return result_;
}

} // namespace korvel::test

namespace korvel::test {

// Stderr is inherited from the test process; only stdout is captured.
BackgroundTool::BackgroundTool(const std::string& program, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out))
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
}

// SIGTERM and then a blocking waitpid, so the child is reaped before the pipe closes.
BackgroundTool::~BackgroundTool() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0)
        ::close(out_);
}

// buffer_ persists across calls; text read past the first line feed stays in it, and every call
// returns the same first line because the search starts at the beginning.
std::string BackgroundTool::firstLine(int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (buffer_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char chunk[512];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        // End of file or a read error ends the wait early; partial text without a line feed then
        // yields an empty result.
        if (n <= 0)
            break;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
    const auto end = buffer_.find('\n');
    return end == std::string::npos ? std::string() : buffer_.substr(0, end);
}

} // namespace korvel::test
