#pragma once
// A small HTTPS server for tests: it listens on 127.0.0.1 on an ephemeral
// port with a self-signed certificate made at start (an EC P-256 key, valid
// for the subject alternative name given), and answers each request through
// the same handlers as FakeHttpServer. One request per connection, read up
// to the end of its head and a body announced by Content-Length (chunked
// bodies are not read); of a ScriptedReply only the status, reason, headers,
// body and silence (nothing answered, then the connection closes) are used.
// A client that refuses the certificate ends the handshake, and no request
// is recorded. Every wait is
// bounded, and stop() (or the destructor) ends the server.

#include "support/fake_http_server.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class FakeTlsServer {
public:
    // subjectAltName as OpenSSL writes it: "IP:127.0.0.1", "DNS:name", ...
    // Throws std::runtime_error when the certificate or the socket cannot be
    // made.
    explicit FakeTlsServer(FakeHttpServer::Handler handler, const std::string& subjectAltName = "IP:127.0.0.1");
    ~FakeTlsServer();
    FakeTlsServer(const FakeTlsServer&) = delete;
    FakeTlsServer& operator=(const FakeTlsServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path = "/") const;
    // The server's certificate in PEM form, for a client that should trust it.
    const std::string& certificatePem() const { return certificatePem_; }
    // Requests read after a completed handshake, in order.
    std::vector<ReceivedRequest> requests() const;
    // Connections accepted so far, handshake completed or not.
    std::size_t connectionCount() const;
    void stop();

private:
    struct Tls;
    void acceptLoop();
    void serve(int fd);

    FakeHttpServer::Handler handler_;
    std::unique_ptr<Tls> tls_;
    std::string certificatePem_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::size_t connections_ = 0;
    std::thread acceptThread_;
};

} // namespace testsupport
