// The job "Digital sign": writes a ".dsg" signature for each selected file of the recordings list,
// and for each file inside each selected folder, into a folder the user chose.
#pragma once

#include "app/Job.h"
#include "recordings/RecordingsList.h"
#include "recordings/SigningKey.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace korvel {

class SignJob : public Job {
public:
    // key is open and owned by the caller; sourceFolder is the folder the list shows.
    // Starts with the result 2.
    SignJob(const SigningKey& key, std::string destinationFolder, RecordingsList& list,
            std::string sourceFolder);

    void Execute() override;
    const char* title() const override { return "Digital sign"; }
    std::optional<int> progressPercent() const override { return static_cast<int>(percent.load()); }

    // Progress of the current file, 0-100.
    std::atomic<uint32_t> percent{0};

private:
    void signFolder();
    void signFile();
    // The destination folders, the chosen one and each one the walk writes into, are remembered by
    // identity so that a destination inside the source is never signed into itself.
    void noteDestinationFolder();
    bool isDestinationFolder(const std::string& path) const;

    const SigningKey& key_;
    RecordingsList& list_;
    std::string destination_;
    std::string source_;
    std::set<std::pair<uint64_t, uint64_t>> destinationFolders_;
};

} // namespace korvel
