// Runs korvelctl (or another tool) as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace korvel::test {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The lines of a tool's output, without their line feeds.
std::vector<std::string> splitLines(const std::string& text);
// The tab-separated cells of one line of a listing.
std::vector<std::string> splitCells(const std::string& line);

// Runs the program with the arguments, stdin from /dev/null (or the given text), and waits
// at most timeoutSeconds before killing it (exit code -1 then).
ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = {}, int timeoutSeconds = 60);

// A tool that runs while the test acts on it (signals it, watches its output), then is waited for.
class RunningTool {
public:
    // Starts the program; its stdin gets the input text and then ends.
    RunningTool(const std::string& program, const std::vector<std::string>& args,
                const std::string& input = {});
    // Kills the tool if it still runs.
    ~RunningTool();
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int signal) const;
    // Collects the output until stderr holds text, at most timeoutSeconds; true when it does.
    bool waitForError(const std::string& text, int timeoutSeconds = 10);
    // True while the tool has not ended.
    bool running();
    const std::string& errorSoFar() const { return result_.err; }
    // Waits for the end, killing the tool after timeoutSeconds (exit code -1 then, as for a tool
    // ended by a signal).
    ToolResult finish(int timeoutSeconds = 60);

private:
    // Reads what the tool wrote, waiting at most timeoutMs for something; false once both are closed.
    bool collect(int timeoutMs);
    void reap(bool wait);

    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    ToolResult result_;
};

} // namespace korvel::test

namespace korvel::test {

// A tool started in the background (the virtual recorder as an executable); killed on destruction.
class BackgroundTool {
public:
    BackgroundTool(const std::string& program, const std::vector<std::string>& args);
    ~BackgroundTool();
    BackgroundTool(const BackgroundTool&) = delete;
    BackgroundTool& operator=(const BackgroundTool&) = delete;

    // The first line the tool printed on stdout, waiting at most timeoutSeconds; empty if none came.
    std::string firstLine(int timeoutSeconds = 10);

private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

} // namespace korvel::test
