// One running program per machine: an advisory lock on a file named after the program's mutex
// GUID in the system's temporary folder, held for the life of the process.
#pragma once

#include <filesystem>

namespace korvel {

inline constexpr char INSTANCE_MUTEX_NAME[] = "5B6EF57B-3E2C-4d39-848C-FC2AEE770002";
inline constexpr char ANOTHER_INSTANCE_RUNNING[] = "Another instance of the application is already running";

class SingleInstance {
public:
    enum class State {
        Acquired,      // this process is the one instance
        HeldElsewhere, // another instance holds the lock: this one ends
        Unavailable,   // the lock file cannot be opened; the program runs without the guard
    };

    // Tries to take the lock in folder (the system's temporary folder by default).
    explicit SingleInstance(const std::filesystem::path& folder = std::filesystem::temp_directory_path());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& lockPath() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace korvel
