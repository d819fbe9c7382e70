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
