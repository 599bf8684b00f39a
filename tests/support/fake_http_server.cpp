/*
 * Serves scripted HTTP replies over loopback, with one thread accepting and one worker thread per
 * connection. A worker reads the head and body through Connection, records the request, calls the
 * test's handler and sends the reply as its fields direct, with pauses, holds or a cut-off where
 * asked. mutex_ guards the recorded requests, the connection count and the stop flag. Waits for
 * the network run in short slices that check the flag, and scripted pauses sleep on stopped_, so
 * stop() can end them and join the threads.
 */
#include "support/fake_http_server.h"

#include "support/fake_server_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Limits that keep a misbehaving client from holding the server.
constexpr auto ioDeadline = std::chrono::seconds(10);
constexpr std::size_t maxHeadBytes = 64 * 1024;
constexpr std::size_t maxBodyBytes = 64 * 1024 * 1024;
// Compared with workers_, which is emptied only in stop(), so finished connections count too: it
// limits the connections served over the server's life, not those open at one time.
constexpr std::size_t maxConnections = 256;
using parts::pollSliceMs;

// Folds only A to Z, so the result does not depend on the locale. Used for header names and for
// the header values that serve() compares.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string standardReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// --- ReceivedRequest ------------------------------------------------------------

std::string ReceivedRequest::path() const
{
    return target.substr(0, target.find('?'));
}

std::string ReceivedRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return {};
}

bool ReceivedRequest::hasHeader(std::string_view name) const
{
    for (const auto& entry : headers) {
        if (equalsIgnoringCase(entry.first, name))
            return true;
    }
    return false;
}

// --- The server -------------------------------------------------------------------

// One connection's bounded reads and writes; every wait is cut into short
// slices so that stop() ends it quickly.
class Connection {
public:
    // The deadline is fixed here, once for the whole connection. Reads, the handler's time, pauses
    // and sends all draw on the same ten seconds.
    Connection(int fd, const std::function<bool()>& stopping)
        : fd_(fd), stopping_(stopping), deadline_(Clock::now() + ioDeadline)
    {
    }

    // Reads more bytes into buffer_; false at the end, on error, on time-out
    // or when the server stops.
    bool fill()
    {
        while (!stopping_() && Clock::now() < deadline_) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, pollSliceMs);
            if (ready < 0 && errno != EINTR)
                return false;
            // Nothing ready in this slice, or a signal interrupted the poll: go round again and
            // check the stop flag and the deadline.
            if (ready <= 0)
                continue;
            char chunk[16384];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    }

    // Bytes up to and including the delimiter, taken from the buffer.
    bool readUntil(std::string_view delimiter, std::string& out, std::size_t limit)
    {
        for (;;) {
            const std::size_t at = buffer_.find(delimiter);
            if (at != std::string::npos) {
                // One receive may bring more than was asked for, such as the head with the start
                // of the body. What follows the delimiter stays in buffer_ for the next read.
                out = buffer_.substr(0, at + delimiter.size());
                buffer_.erase(0, at + delimiter.size());
                return true;
            }
            // The limit is checked only while the delimiter is missing, so the buffer can pass it
            // by up to one receive before the read fails.
            if (buffer_.size() > limit || !fill())
                return false;
        }
    }

    bool readExactly(std::size_t count, std::string& out)
    {
        while (buffer_.size() < count) {
            if (!fill())
                return false;
        }
        // Appends to out instead of replacing it, which lets serve() gather a chunked body piece
        // by piece in request.body.
        out.append(buffer_, 0, count);
        buffer_.erase(0, count);
        return true;
    }

    // Sends all the data or returns false, in which case a part may already have gone out. Empty
    // data succeeds at once without touching the socket.
    bool sendAll(std::string_view data)
    {
        while (!data.empty()) {
            if (stopping_() || Clock::now() >= deadline_)
                return false;
            pollfd p{fd_, POLLOUT, 0};
            const int ready = ::poll(&p, 1, pollSliceMs);
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return false;
            }
            // The socket may take only part of the data, so the view moves past what was sent and
            // the loop goes on with the rest.
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    void finish() { parts::closeGently(fd_, stopping_); }

private:
    int fd_;
    // A reference, not a copy: the function must outlive the connection. serve() declares it first
    // for that reason.
    const std::function<bool()>& stopping_;
    Clock::time_point deadline_;
    std::string buffer_;
};

FakeHttpServer::FakeHttpServer(Handler handler) : handler_(std::move(handler))
{
    listenFd_ = parts::listenOnLoopback(port_, "fake server");
    // Started last, since acceptLoop() uses listenFd_ at once. If listening throws, no thread has
    // been started yet.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

std::string FakeHttpServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<ReceivedRequest> FakeHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t FakeHttpServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool FakeHttpServer::stopping() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

// A sleep that stop() can cut short: true when the server is stopping, false when the full
// duration has passed.
bool FakeHttpServer::waitStopped(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

void FakeHttpServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both conditions together mean that an earlier stop() has finished, so there is nothing
        // left to join or close.
        if (stopping_ && listenFd_ < 0)
            return;
        stopping_ = true;
    }
    stopped_.notify_all();
    // The accepting thread is joined first because it alone adds workers; after that workers_ can
    // be walked without the lock. The lock must not be held during the joins, since the workers
    // take it to check the stop flag. A handler or hold that is running is waited for, not
    // interrupted.
    if (acceptThread_.joinable())
        acceptThread_.join();
    for (std::thread& worker : workers_) {
        if (worker.joinable())
            worker.join();
    }
    workers_.clear();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

void FakeHttpServer::acceptLoop()
{
    while (!stopping()) {
        const int fd = parts::acceptWithinSlice(listenFd_);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the limit is checked, so connections closed unserved are included.
        ++connections_;
        if (workers_.size() >= maxConnections) {
            ::close(fd);
            continue;
        }
        workers_.emplace_back([this, fd] {
            // An exception that left the thread's function would end the whole test process.
            // Numbers that std::stoul cannot read in serve() end up here.
            try {
                serve(fd);
            } catch (...) {
                // A malformed request or a failing handler ends the connection.
            }
            ::close(fd);
        });
    }
}

bool FakeHttpServer::sendBody(Connection& connection, std::string_view body, const ScriptedReply& reply)
{
    if (reply.pieceSize == 0)
        return connection.sendAll(body);
    for (std::size_t at = 0; at < body.size(); at += reply.pieceSize) {
        // Pauses come between pieces, not before the first: 10 bytes with a pieceSize of 4 go out
        // as 4, 4 and 2 with two pauses.
        if (at > 0 && waitStopped(reply.pieceDelay))
            return false;
        if (!connection.sendAll(body.substr(at, reply.pieceSize)))
            return false;
    }
    return true;
}

void FakeHttpServer::serve(int fd)
{
    const std::function<bool()> isStopping = [this] { return stopping(); };
    Connection connection(fd, isStopping);

    // The request head.
    std::string head;
    if (!connection.readUntil("\r\n\r\n", head, maxHeadBytes))
        return;
    ReceivedRequest request;
    if (!parts::parseHead(head, request))
        return;

    // The body.
    if (equalsIgnoringCase(request.header("Expect"), "100-continue") &&
        !connection.sendAll("HTTP/1.1 100 Continue\r\n\r\n"))
        return;
    if (equalsIgnoringCase(request.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            std::string sizeLine;
            if (!connection.readUntil("\r\n", sizeLine, 64))
                return;
            // Parsing stops at the first character that is not a hex digit, so the line end and
            // any chunk extension are ignored: "1a;x=1" gives 26.
            const std::size_t size = std::stoul(sizeLine, nullptr, 16);
            if (request.body.size() + size > maxBodyBytes)
                return;
            std::string crlf;
            if (size == 0) {
                // Trailers end with an empty line.
                std::string trailer;
                do {
                    if (!connection.readUntil("\r\n", trailer, maxHeadBytes))
                        return;
                } while (trailer != "\r\n");
                break;
            }
            // The two bytes after the data are the chunk's own line end. They are read to reach
            // the next size line and are not part of the body.
            if (!connection.readExactly(size, request.body) || !connection.readExactly(2, crlf))
                return;
        }
    } else if (request.hasHeader("Content-Length")) {
        const std::size_t length = std::stoul(request.header("Content-Length"));
        if (length > maxBodyBytes || !connection.readExactly(length, request.body))
            return;
    }
    {
        // Recorded before the handler runs, so a client that has its answer can rely on the
        // request being in requests(). The lock is released again first, so a handler may call
        // requests() itself; handlers of different connections can run at the same time.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }

    const ScriptedReply reply = handler_(request);
    if (reply.silence.count() > 0) {
        waitStopped(reply.silence);
        return;
    }

    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                         (reply.reason.empty() ? standardReason(reply.status) : reply.reason) + "\r\n";
    for (const auto& [key, value] : reply.headers)
        answer += key + ": " + value + "\r\n";
    // An endless reply gets neither header, so the client can tell the end of the body only by the
    // connection closing.
    if (reply.chunked && !reply.endless)
        answer += "Transfer-Encoding: chunked\r\n";
    else if (!reply.endless)
        answer += "Content-Length: " + std::to_string(reply.announcedLength.value_or(reply.body.size())) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (!connection.sendAll(answer))
        return;

    if (reply.endless) {
        // With an empty piece sendAll() would succeed without sending, and the loop would spin
        // without noticing that the client has gone. One byte stands in for it.
        const std::string piece = reply.body.empty() ? std::string(1, '0') : reply.body;
        while (!stopping() && connection.sendAll(piece)) {
        }
        return;
    }
    if (reply.chunked) {
        constexpr std::size_t chunkSize = 1000;
        // A body of 2500 bytes goes out as chunks headed 3e8, 3e8 and 1f4. An empty body skips the
        // loop, as a chunk of size zero would already mark the end.
        for (std::size_t at = 0; at < reply.body.size(); at += chunkSize) {
            const std::string_view piece = std::string_view(reply.body).substr(at, chunkSize);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            if (!connection.sendAll(size) || !connection.sendAll(piece) || !connection.sendAll("\r\n"))
                return;
        }
        if (!connection.sendAll("0\r\n\r\n"))
            return;
    } else {
        const std::string_view body(reply.body);
        // Held to the body's size: a holdAt of 5000 with a 300-byte body holds after all 300.
        // Without holdAt the first sendBody() sends everything and the second gets an empty rest.
        const std::size_t holdAt = reply.holdAt ? std::min(*reply.holdAt, body.size()) : body.size();
        if (!sendBody(connection, body.substr(0, holdAt), reply))
            return;
        // Time spent in hold counts against the connection's deadline; if it uses that up, the
        // rest of the body is not sent.
        if (reply.holdAt && reply.hold)
            reply.hold();
        if (!sendBody(connection, body.substr(holdAt), reply))
            return;
    }
    if (reply.holdAfterBody.count() > 0 && waitStopped(reply.holdAfterBody))
        return;
    // Reached only when the reply went out as scripted. The earlier returns skip this and leave
    // just the worker's close.
    connection.finish();
}

// --- Ready-made handlers ---------------------------------------------------------------

ScriptedReply echoReply(const ReceivedRequest& request)
{
    ScriptedReply reply;
    reply.headers = {{"X-Echo-Method", request.method}, {"X-Echo-Target", request.target}};
    reply.body = request.body;
    return reply;
}

ScriptedReply redirectReply(const ReceivedRequest& request)
{
    ScriptedReply reply;
    const std::string path = request.path();
    if (path == "/loop") {
        reply.status = 302;
        reply.headers = {{"Location", "/loop"}};
    } else if (path.rfind("/hop/", 0) == 0) {
        // "/hop/3" leads to "/hop/2", "/hop/1" and "/hop/0", so a client follows three redirects
        // before "arrived". A part that is not a number makes std::stoi throw, and the connection
        // ends without a reply.
        const int left = std::stoi(path.substr(5));
        if (left <= 0) {
            reply.body = "arrived";
        } else {
            reply.status = 302;
            reply.headers = {{"Location", "/hop/" + std::to_string(left - 1)}};
        }
    } else {
        reply.status = 404;
        reply.body = "no such page";
    }
    return reply;
}

FakeHttpServer::Handler digestHandler(std::string user)
{
    return [user = std::move(user)](const ReceivedRequest& request) {
        ScriptedReply reply;
        const std::string authorization = request.header("Authorization");
        // Looks only for the scheme, the user name and the presence of a response field. The
        // digest is not recomputed, so "welcome" shows that the client answered the challenge, not
        // that its password was right.
        if (authorization.rfind("Digest ", 0) == 0 &&
            authorization.find("username=\"" + user + "\"") != std::string::npos &&
            authorization.find("response=\"") != std::string::npos) {
            reply.body = "welcome";
        } else {
            reply.status = 401;
            reply.headers = {{"WWW-Authenticate",
                              "Digest realm=\"fake\", nonce=\"5f1c0a7e9d\", qop=\"auth\", algorithm=MD5"}};
            reply.body = "denied";
        }
        return reply;
    };
}

std::string patternBody(std::size_t size)
{
    // Neighbouring bytes step by seven letters: "ahov" and so on, repeating after 26. The i / 251
    // term shifts the pattern by one letter every 251 bytes, so byte 251 is 'q' where the plain
    // step would give 'p', and a block moved by a multiple of 26 can still show.
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return body;
}

void SettableReply::set(ScriptedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(reply);
}

FakeHttpServer::Handler SettableReply::handler()
{
    // Captures this, so the object must outlive the handler. The reply is copied under the lock,
    // so a request gets either the old reply or the new one, never a mixture.
    return [this](const ReceivedRequest&) {
        std::lock_guard<std::mutex> lock(mutex_);
        return reply_;
    };
}

std::uint16_t closedPort()
{
    FakeHttpServer server([](const ReceivedRequest&) { return ScriptedReply(); });
    // The port is read before the local server is destroyed; its destructor then stops listening,
    // so the caller gets a port just given up.
    return server.port();
}

PlainHttpProxy::PlainHttpProxy(const FakeHttpServer& server)
{
    // Clearing the no_proxy names matters as well, since an exception listed there could let a
    // request bypass the server.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                             "NO_PROXY"}) {
        const char* old = std::getenv(name);
        // The value is copied before the variable is removed, as the pointer from getenv may not
        // stay valid. An unset variable is kept as nullopt, apart from one set to an empty text,
        // so that the destructor can restore either state.
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::unsetenv(name);
    }
    ::setenv("http_proxy", server.url("").c_str(), 1);
}

PlainHttpProxy::~PlainHttpProxy()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

} // namespace testsupport
