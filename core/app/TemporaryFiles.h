// Temporary files that must not outlive the program. Each one is registered while it exists, so that
// a signal that ends the program at once can still remove it instead of leaving it behind.
#pragma once

#include <string>

namespace korvel {

// Registers a temporary file's path for as long as it lives. A path longer than the system's limit
// (no file can have it) or more temporaries at once than the registry holds are not covered.
class TemporaryRegistration {
public:
    explicit TemporaryRegistration(const std::string& path);
    // Forgets the path; the file itself is its owner's to remove.
    ~TemporaryRegistration();
    TemporaryRegistration(const TemporaryRegistration&) = delete;
    TemporaryRegistration& operator=(const TemporaryRegistration&) = delete;

    bool covered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// Removes every registered temporary file. Async-signal-safe; meant for a program that ends now.
void removeRegisteredTemporaries() noexcept;

// Removes the registered temporaries and ends the program at once with the exit status 128 + signal,
// as a shell reports a program ended by that signal. Async-signal-safe.
[[noreturn]] void exitForSignal(int signal) noexcept;

} // namespace korvel
