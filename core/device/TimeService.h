// One HTTPS request to the maker's time service, run on a worker thread of its own.
//
// The request is GET <server>/timeset/?id=<serial>&dtime=<recorder clock in UTC> with basic
// authentication; the answer starts with three unsigned decimal numbers: a code passed to the recorder
// unchanged, a UTC time in seconds, and 0 (nothing to do) or 1 (apply).
//
// The server certificate is verified against the system's trusted authorities, or against the CA file
// named by KORVEL_TIME_CA for a private server: whoever answers this request sets the clock that stamps
// every recording.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace korvel {

inline constexpr char DEFAULT_TIME_SERVER[] = "https://time.brennic.com";
inline constexpr char TIME_SERVICE_AGENT[] = "Korvel Manager";
inline constexpr char TIME_SERVICE_USER[] = "48213705";
inline constexpr char TIME_SERVICE_PASSWORD[] = "63928041";
inline constexpr size_t TIME_ANSWER_MAX_BYTES = 500; // one read; at most 499 bytes are kept

struct TimeServiceConfig {
    std::string serverUrl = DEFAULT_TIME_SERVER; // base URL, "https://host[:port]"
    std::string caFile;                          // empty: the system's trusted authorities
    long connectTimeoutSeconds = 30;
    long transferTimeoutSeconds = 60; // a server that never finishes ends as an error

    // KORVEL_TIME_SERVER and KORVEL_TIME_CA over the defaults.
    static TimeServiceConfig fromEnvironment();
};

// Reads up to three unsigned decimal numbers separated by white space from the start of text, as
// "%u%u%u" does; a number with a sign or beyond 32 bits ends the scan. Returns how many were read.
int scanTimeAnswer(const std::string& text, uint32_t numbers[3]);

class TimeService {
public:
    explicit TimeService(TimeServiceConfig config = TimeServiceConfig::fromEnvironment());
    ~TimeService(); // cancels a running request
    TimeService(const TimeService&) = delete;
    TimeService& operator=(const TimeService&) = delete;

    // Starts the request on a worker; false when it could not be set up (or one is still open).
    bool Start(uint16_t id, uint32_t dtime);
    // Has the worker ended? False while idle.
    bool Poll() const;
    // Waits for the worker and releases the request.
    void Close();
    // Aborts a running transfer at once, waits for the worker and releases the request.
    void Cancel();

    bool busy() const { return worker_.joinable(); } // a request exists (running or ended, not closed)
    // The results; valid once Poll() is true.
    bool answered() const { return answered_; }
    bool apply() const { return apply_; }
    uint32_t firstNumber() const { return first_; }
    uint32_t secondNumber() const { return second_; }
    // The request path of the last Start, for diagnostics.
    const std::string& url() const { return url_; }

private:
    struct Request;
    void run();

    TimeServiceConfig config_;
    std::unique_ptr<Request> request_;
    std::thread worker_;
    std::atomic<bool> ended_{false};
    std::atomic<bool> cancelled_{false};
    bool answered_ = false;
    bool apply_ = false;
    uint32_t first_ = 0;
    uint32_t second_ = 0;
    std::string url_;
};

} // namespace korvel
