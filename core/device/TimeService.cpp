// The time service request: libcurl's multi interface on a worker thread, so that Cancel can wake a
// blocked transfer at once.
#include "device/TimeService.h"

#include "app/Format.h"
#include "app/Trace.h"

#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>

namespace korvel {

namespace {

// call_once runs curl_global_init a single time even when several services are constructed at
// once, and before the first curl_easy_init.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns the first index at or after i that is not white space, or text.size(); the unsigned char
// cast keeps isspace defined for bytes above 0x7F.
size_t skipSpace(const std::string& text, size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

} // namespace

// An unset or empty variable keeps the default, so KORVEL_TIME_SERVER set to an empty value still
// means the default server.
TimeServiceConfig TimeServiceConfig::fromEnvironment() {
    TimeServiceConfig config;
    if (const char* server = std::getenv("KORVEL_TIME_SERVER"); server && *server)
        config.serverUrl = server;
    if (const char* ca = std::getenv("KORVEL_TIME_CA"); ca && *ca)
        config.caFile = ca;
    return config;
}

// For "12 1700000000 1" three numbers are read and 3 is returned; for "12 -5" the minus ends the
// scan, 1 is returned and numbers[1] and numbers[2] are left as they were.
int scanTimeAnswer(const std::string& text, uint32_t numbers[3]) {
    size_t i = 0;
    for (int count = 0; count < 3; ++count) {
        i = skipSpace(text, i);
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return count;
        uint64_t value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            // The check runs after each digit, so the uint64_t never overflows first: 4294967296
            // fails on its last digit and the scan ends with the numbers read so far.
            if (value > UINT32_MAX)
                return count;
        }
        numbers[count] = static_cast<uint32_t>(value);
    }
    return 3;
}

// Owns the easy and multi handles and the body that onData collects; the destructor detaches the
// easy handle from the multi handle before cleaning up either.
struct TimeService::Request {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    bool added = false;
    std::string body;
    bool bodyFull = false;

    ~Request() {
        if (added)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    // Keeps the first TIME_ANSWER_MAX_BYTES - 1 bytes of the body and stops the transfer then.
    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* request = static_cast<Request*>(self);
        const size_t bytes = size * count;
        // Before each call the body is shorter than 499 bytes, so room is at least 1. Example: the
        // body holds 450 and 100 bytes arrive, so 49 are kept and returning 0 makes libcurl end
        // the transfer with CURLE_WRITE_ERROR.
        const size_t room = TIME_ANSWER_MAX_BYTES - 1 - request->body.size();
        if (bytes >= room) {
            request->body.append(data, room);
            request->bodyFull = true;
            return 0; // ends the transfer: the one read is done
        }
        request->body.append(data, bytes);
        return bytes;
    }
};

TimeService::TimeService(TimeServiceConfig config) : config_(std::move(config)) {
    initCurlOnce();
}

// The worker uses this object and request_, so it must be stopped and joined before they are
// destroyed.
TimeService::~TimeService() {
    Cancel();
}

bool TimeService::Start(uint16_t id, uint32_t dtime) {
    answered_ = false;
    apply_ = false;
    // A request that has ended but was not Closed still counts as open, so a second Start needs
    // Close or Cancel first.
    if (request_ || worker_.joinable())
        return false;

    std::string base = config_.serverUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    url_ = base + format("/timeset/?id=%u&dtime=%u", static_cast<unsigned>(id), static_cast<unsigned>(dtime));

    auto request = std::make_unique<Request>();
    request->easy = curl_easy_init();
    request->multi = curl_multi_init();
    // On this return the unique_ptr's destructor cleans up whichever handle was created.
    if (!request->easy || !request->multi)
        return false;
    // Only https is allowed, for the request and for each of at most five redirects. Peer and host
    // name are verified, and NOSIGNAL keeps libcurl from using signals for timeouts on the worker
    // thread.
    CURL* e = request->easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, url_.c_str()) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_USERAGENT, TIME_SERVICE_AGENT) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_USERNAME, TIME_SERVICE_USER) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_PASSWORD, TIME_SERVICE_PASSWORD) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, config_.connectTimeoutSeconds) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_TIMEOUT, config_.transferTimeoutSeconds) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::onData) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_WRITEDATA, request.get()) == CURLE_OK;
    if (ok && !config_.caFile.empty())
        ok = curl_easy_setopt(e, CURLOPT_CAINFO, config_.caFile.c_str()) == CURLE_OK;
    if (!ok || curl_multi_add_handle(request->multi, e) != CURLM_OK)
        return false;
    request->added = true;

    // The flags are reset before the worker exists, so Poll cannot report the previous request's
    // end.
    ended_ = false;
    cancelled_ = false;
    // request_ must be set before the thread starts because run() dereferences it at once.
    request_ = std::move(request);
    try {
        worker_ = std::thread([this] { run(); });
    } catch (...) {
        // The thread was never created, so releasing request_ here lets the next Start proceed.
        request_.reset();
        return false;
    }
    return true;
}

void TimeService::run() {
    Request& request = *request_;
    int running = 1;
    // perform drives the transfer, and poll then waits at most 1000 ms for activity; the
    // curl_multi_wakeup in Cancel ends that wait at once, so cancelled_ is seen.
    while (!cancelled_) {
        if (curl_multi_perform(request.multi, &running) != CURLM_OK || running == 0)
            break;
        if (curl_multi_poll(request.multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            break;
    }

    // The code starts as aborted, so a cancelled or broken loop is logged as an error; only a
    // finished transfer reads its real result.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (!cancelled_ && running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(request.multi, &left))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
    }
    long status = 0;
    curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
    // A body that onData cut short ends as CURLE_WRITE_ERROR, but its first 499 bytes are still
    // parsed.
    const bool received = result == CURLE_OK || (result == CURLE_WRITE_ERROR && request.bodyFull);
    if (!received || status < 200 || status > 299) {
        trace("time service: %s, HTTP status %ld", curl_easy_strerror(result), status);
    } else {
        uint32_t numbers[3] = {};
        // Fewer than three numbers, or a third number other than 0 or 1, leaves answered_ false.
        if (scanTimeAnswer(request.body, numbers) == 3 && numbers[2] <= 1) {
            first_ = numbers[0];
            second_ = numbers[1];
            answered_ = true;
            apply_ = numbers[2] == 1;
        }
    }
    // The release store pairs with the acquire load in Poll, so a caller that sees ended_ also
    // sees answered_, apply_ and the numbers.
    ended_.store(true, std::memory_order_release);
}

bool TimeService::Poll() const {
    return worker_.joinable() && ended_.load(std::memory_order_acquire);
}

// join blocks until run() returns, and only then is request_ released, because the worker uses it
// until that point.
void TimeService::Close() {
    if (worker_.joinable())
        worker_.join();
    request_.reset();
}

void TimeService::Cancel() {
    // cancelled_ is set before the wakeup, so the woken loop sees it. The multi handle exists
    // whenever worker_ is joinable, because request_ is reset only after the join.
    if (worker_.joinable()) {
        cancelled_ = true;
        curl_multi_wakeup(request_->multi);
    }
    Close();
}

} // namespace korvel
