// A real HTTPS server on loopback for the time service tests, with certificates made at test time:
// a private CA and a server certificate it signed for 127.0.0.1 and localhost.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvel::test {

struct TestCertificates {
    std::string caPem;
    std::string serverCertPem;
    std::string serverKeyPem;
};

// A fresh CA and a server certificate signed by it.
TestCertificates makeTestCertificates();

class HttpsTestServer {
public:
    struct Behaviour {
        int status = 200;
        std::string body;
        std::string user = "48213705"; // what the server accepts
        std::string password = "63928041";
        bool neverAnswer = false; // reads the request and then keeps the connection silent
    };

    HttpsTestServer(const TestCertificates& certificates, Behaviour behaviour);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string url() const;
    // The head of every request received (request line and headers).
    std::vector<std::string> requests() const;
    // Connections whose TLS handshake failed.
    int failedHandshakes() const { return failedHandshakes_; }

private:
    void serve();
    void answer(int client);

    Behaviour behaviour_;
    void* context_ = nullptr; // SSL_CTX
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> failedHandshakes_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace korvel::test
