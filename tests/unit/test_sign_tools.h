// Helpers for the signature tests: running the openssl command line as the independent
// implementation, and a key store of its own for the test binary.
#pragma once

#include "test_jobs_host.h"

#include <cstdio>
#include <string>
#include <utility>

namespace korvel::test {

// Runs a shell command; its exit status and what it wrote on stdout and stderr.
inline std::pair<int, std::string> runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, "popen failed"};
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

inline std::vector<uint8_t> reversed(std::vector<uint8_t> bytes) {
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

} // namespace korvel::test
