// Test helpers for jobs: a host that answers questions from a script and keeps what it was shown,
// a temporary folder, and small file helpers.
#pragma once

#include "app/Job.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvel::test {

struct Shown {
    int type;
    std::string text;
};

class ScriptedHost : public JobHost {
public:
    // Answers each request at once; by default Yes to questions and OK to reports.
    std::function<int(int type, const std::string& text)> answer = [](int type, const std::string&) {
        return isQuestion(type) ? ANSWER_YES : ANSWER_OK;
    };
    bool silent = false; // never answers

    void post(std::shared_ptr<MessageRequest> request) override {
        {
            std::lock_guard lock(mutex_);
            shown_.push_back({request->type(), request->text()});
        }
        if (!silent)
            request->answer(answer(request->type(), request->text()));
    }
    void showPaths(const std::string& source, const std::string& destination) override {
        std::lock_guard lock(mutex_);
        paths_.emplace_back(source, destination);
    }
    void finished() override { finishedCount_.fetch_add(1); }

    std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<std::pair<std::string, std::string>> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    int finishedCount() const { return finishedCount_.load(); }

private:
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<std::pair<std::string, std::string>> paths_;
    std::atomic<int> finishedCount_{0};
};

// Runs a job's thread procedure on the calling thread with a host.
inline int runJob(Job& job, ScriptedHost& host) {
    job.setHost(&host);
    job.run();
    return job.result();
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Points XDG_DATA_HOME at a folder of its own for the key store, and back when done.
class KeyStoreHome {
public:
    KeyStoreHome() {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old != nullptr)
            saved_ = old;
        hadValue_ = old != nullptr;
        setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
    }
    ~KeyStoreHome() {
        if (hadValue_)
            setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string saved_;
    bool hadValue_ = false;
};

} // namespace korvel::test
