// The job "Uroll ring file": turns a loop recording (a ring file) into a plain WAV file whose audio
// runs from the oldest to the newest sample, optionally with a ".dsg" signature of the result.
#pragma once

#include "app/Job.h"
#include "recordings/RingLayout.h"
#include "recordings/SignatureName.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace korvel {

// A ring file's name with its extension replaced by ".wav" (the proposed unroll destination).
std::string unrolledName(const std::string& name);

class UnrollJob : public Job {
public:
    // Starts with the result 2; 1 once the destination (and its signature) are complete.
    UnrollJob(std::string source, std::string destination, bool sign);

    void Execute() override;
    const char* title() const override { return "Uroll ring file"; }
    // done × 100 / total, once total is known.
    std::optional<int> progressPercent() const override;

    const std::string& source() const { return source_; }
    const std::string& destination() const { return destination_; }

    // The source size once the header was checked (0 before), and the audio bytes copied so far.
    std::atomic<uint32_t> total{0};
    std::atomic<uint32_t> done{0};

private:
    const std::string source_;
    const std::string destination_;
    const bool sign_;
};

} // namespace korvel
