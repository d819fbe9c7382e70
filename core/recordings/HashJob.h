// The job "Hashing the data": feeds a whole file into a SHA-1 hash that the caller created.
#pragma once

#include "app/Job.h"
#include "recordings/Sha1Hash.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace korvel {

class HashJob : public Job {
public:
    // Starts with the result 0; 1 once every byte was hashed.
    HashJob(std::string path, Sha1Hash& hash);

    void Execute() override;
    const char* title() const override { return "Hashing the data"; }
    std::optional<int> progressPercent() const override { return static_cast<int>(percent.load()); }

    // Bytes hashed so far × 100 / size.
    std::atomic<uint32_t> percent{0};

private:
    const std::string path_;
    Sha1Hash& hash_;
};

} // namespace korvel
