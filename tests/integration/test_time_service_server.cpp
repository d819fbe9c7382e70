#include "test_time_service_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace korvel::test {

namespace {

// Turns a failed OpenSSL or socket step into an exception naming that step, so the test fails at
// once instead of going on with a null handle.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // The memory BIO's data pointer is not NUL-terminated, so the length comes with it, and the
    // bytes are copied before BIO_free releases the buffer.
    const long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher and no passphrase, so the constructor can read the key back with null callbacks.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Passing the issuer lets "keyid:always" take the authority key identifier from the issuer's
    // subject key identifier; for the CA, the certificate is its own issuer.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, so the local extension is freed right after.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* newCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    X509* cert = X509_new();
    // Version value 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from one hour before now to one day after, both in seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return cert;
}

} // namespace

TestCertificates makeTestCertificates() {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    check(caKey && serverKey, "keys");

    X509* ca = newCertificate(caKey, "Korvel Test CA", 1);
    // Self-issued: the issuer name is the CA's own subject, and the CA signs with its own key
    // below.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    // This must be added before the server's authority key identifier, or "keyid:always" finds
    // nothing, returns null and check throws.
    addExtension(ca, ca, NID_subject_key_identifier, "hash");
    check(X509_sign(ca, caKey, EVP_sha256()) > 0, "CA signature");

    // The CN and the IP SAN match the host that url() returns; serial 2 keeps it distinct from the
    // CA's 1.
    X509* server = newCertificate(serverKey, "127.0.0.1", 2);
    X509_set_issuer_name(server, X509_get_subject_name(ca));
    addExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server, ca, NID_key_usage, "critical,digitalSignature");
    addExtension(server, ca, NID_ext_key_usage, "serverAuth");
    addExtension(server, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(server, ca, NID_authority_key_identifier, "keyid:always");
    // Signed with the CA key, not the server key, so a client that trusts caPem accepts the chain.
    check(X509_sign(server, caKey, EVP_sha256()) > 0, "server signature");

    // Only the PEM strings leave; every OpenSSL object made here is freed before returning.
    TestCertificates out{pemOf(ca), pemOf(server), pemOf(serverKey)};
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return out;
}

HttpsTestServer::HttpsTestServer(const TestCertificates& certificates, Behaviour behaviour)
    : behaviour_(std::move(behaviour)) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(certificates.serverCertPem.data(),
                                   static_cast<int>(certificates.serverCertPem.size()));
    BIO* keyBio =
        BIO_new_mem_buf(certificates.serverKeyPem.data(), static_cast<int>(certificates.serverKeyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The context keeps its own references, so cert, key and both BIOs are released right after.
    check(ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
              SSL_CTX_use_PrivateKey(ctx, key) == 1,
          "server context");
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    context_ = ctx;

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0 so the kernel assigns a free port, which getsockname reads back into
    // address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    check(listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(listener_, 8) == 0 &&
              ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
              ::pipe2(wake_, O_CLOEXEC) == 0,
          "listening socket");
    port_ = ntohs(address.sin_port);
    // The thread starts last, after every member that serve and answer read has been set.
    thread_ = std::thread([this] { serve(); });
}

HttpsTestServer::~HttpsTestServer() {
    // The flag is set before the wake byte so serve's loop sees it when poll returns; join comes
    // before the closes so the thread never polls a closed descriptor.
    stopping_ = true;
    // The byte is never read, so wake_[0] stays readable for both serve's poll and a neverAnswer
    // wait.
    [[maybe_unused]] auto n = ::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string HttpsTestServer::url() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> HttpsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, because the server thread appends concurrently.
    return requests_;
}

void HttpsTestServer::serve() {
    while (!stopping_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // On a poll error such as EINTR, or when stopping, continue goes back to the loop
        // condition.
        if (::poll(fds, 2, -1) < 0 || stopping_)
            continue;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Five-second receive and send timeouts make a stalled handshake or read return instead of
        // holding the server thread forever.
        timeval timeout{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Serves one client at a time: the next accept waits until this socket is answered and
        // closed.
        answer(client);
        ::close(client);
    }
}

namespace {

std::string base64(const std::string& text) {
    // Four output characters per started group of three bytes, plus one for the NUL
    // EVP_EncodeBlock writes. For a 5-byte "ab:cd" that is 4*((5+2)/3)+1 = 9; resizing to the
    // returned length drops the NUL.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

void HttpsTestServer::answer(int client) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    // Counts the failure and clears the error queue so later OpenSSL calls on this thread do not
    // see stale errors.
    if (SSL_accept(ssl) != 1) {
        ++failedHandshakes_;
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    std::string head;
    char buffer[1024];
    // Reads until the blank line that ends the headers or until 16384 bytes. A read error, close
    // or timeout also stops it, and what arrived is still recorded.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(head);
    }
    if (behaviour_.neverAnswer) {
        // Waits without a time limit on the wake pipe only, keeping the connection open and silent
        // until the destructor's byte arrives.
        pollfd wake{wake_[0], POLLIN, 0};
        ::poll(&wake, 1, -1);
    } else {
        // The header must match exactly, including name case, a single space and the CRLF on both
        // sides.
        const bool authorised =
            head.find("\r\nAuthorization: Basic " + base64(behaviour_.user + ":" + behaviour_.password) +
                      "\r\n") != std::string::npos;
        // Missing or wrong credentials give 401 whatever status is configured; the configured body
        // is still sent.
        const int status = authorised ? behaviour_.status : 401;
        // The reason phrase is " OK" only for 200 and " Refused" for any other status; Connection:
        // close matches the socket being closed after one reply.
        const std::string reply =
            "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Refused") +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(behaviour_.body.size()) +
            "\r\nConnection: close\r\n\r\n" + behaviour_.body;
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
}

} // namespace korvel::test
