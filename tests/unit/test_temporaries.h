// The names of the temporaries that files are written under, for tests that plant leftovers of
// killed runs.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::test {

// A process id that no process has (the child has ended and was reaped).
inline pid_t goneProcess() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The temporary a process writes the file `stem` under: ".STEM.<process>-<unique>.part".
inline std::string temporaryName(const std::string& stem, pid_t process, unsigned unique = 0xabcdef01) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x-%08x.part", static_cast<unsigned>(process), unique);
    return "." + stem + suffix;
}

} // namespace korvel::test
