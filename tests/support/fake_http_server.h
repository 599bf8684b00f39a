#pragma once
// A small scripted HTTP/1.1 server for tests: it listens on 127.0.0.1 on an
// ephemeral port, records every request it reads and answers each through a
// handler that the test supplies. Plain HTTP only; one request per
// connection ("Connection: close"). Every wait is bounded in time, and
// stop() (or the destructor) ends all of them at once.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
    std::string method;
    std::string target; // as sent: path and query
    std::string version;
    HeaderList headers;
    std::string body; // de-chunked

    // The target without its query.
    std::string path() const;
    // The first header of that name (case-insensitive); "" when none.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

struct ScriptedReply {
    int status = 200;
    std::string reason; // "" gives a standard phrase
    HeaderList headers;
    std::string body;
    // Send the body with chunked transfer coding.
    bool chunked = false;
    // Announce this Content-Length instead of the body's size, send the body
    // and close: a body cut off mid-way when it is larger.
    std::optional<std::size_t> announcedLength;
    // Answer nothing for this long (ended early by stop()), then close.
    std::chrono::milliseconds silence{0};
    // After sending the body (or the part of it that announcedLength leaves
    // short), keep the connection open and silent for this long (ended early
    // by stop()): a transfer that stalls half-way.
    std::chrono::milliseconds holdAfterBody{0};
    // Throttling: a body (not chunked) sent in pieces of this many bytes with
    // a pause between them. 0 sends it whole.
    std::size_t pieceSize = 0;
    std::chrono::milliseconds pieceDelay{0};
    // A transfer held part-way: once holdAt bytes of the body are sent, hold
    // runs on the server's thread; the rest follows when it returns (if the
    // client is still there). It should wait with a bound of its own.
    std::optional<std::size_t> holdAt;
    std::function<void()> hold;
    // A body without end: no Content-Length, the body sent again and again
    // until the client goes away or stop() (chunked and the hold and throttle
    // fields are ignored).
    bool endless = false;
};

class Connection;

class FakeHttpServer {
public:
    using Handler = std::function<ScriptedReply(const ReceivedRequest&)>;

    // Starts listening at once; throws std::runtime_error when it cannot.
    explicit FakeHttpServer(Handler handler);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path = "/") const;
    // Every request read so far, in order.
    std::vector<ReceivedRequest> requests() const;
    // Connections accepted so far (also those that sent no request).
    std::size_t connectionCount() const;
    // Ends every wait, closes every connection and joins the threads.
    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    bool sendBody(Connection& connection, std::string_view body, const ScriptedReply& reply);
    bool waitStopped(std::chrono::milliseconds duration);
    bool stopping() const;

    Handler handler_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<ReceivedRequest> requests_;
    std::size_t connections_ = 0;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};

// Ready-made handlers.

// 200 with the request body echoed back and "X-Echo-Method"/"X-Echo-Target"
// headers.
ScriptedReply echoReply(const ReceivedRequest& request);

// "/hop/N" redirects (302) to "/hop/N-1"; "/hop/0" answers 200 "arrived";
// "/loop" redirects to itself; anything else is 404.
ScriptedReply redirectReply(const ReceivedRequest& request);

// A Digest challenge: a request without a Digest Authorization header for
// user gets 401 with a challenge; one carrying it gets 200 "welcome".
FakeHttpServer::Handler digestHandler(std::string user);

// A body of size bytes in a repeating pattern that shows misplaced bytes.
std::string patternBody(std::size_t size);

// The reply a test sets between requests, and a handler that answers every
// request with the one set last (the server answers on threads of its own).
// Declared before the server that takes its handler, so that it outlives it.
class SettableReply {
public:
    void set(ScriptedReply reply);
    FakeHttpServer::Handler handler();

private:
    std::mutex mutex_;
    ScriptedReply reply_;
};

// A loopback port that nothing listens on: one a fake server has just left.
std::uint16_t closedPort();

// Makes the server the proxy of every plain-http request of this process
// (http_proxy), so that an address on any host reaches it, with the whole
// address as the request's target; https and the other schemes find no
// proxy. The environment is restored when the object goes.
class PlainHttpProxy {
public:
    explicit PlainHttpProxy(const FakeHttpServer& server);
    ~PlainHttpProxy();
    PlainHttpProxy(const PlainHttpProxy&) = delete;
    PlainHttpProxy& operator=(const PlainHttpProxy&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace testsupport
