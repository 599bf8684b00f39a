/*
 * Runs a one-client-at-a-time TCP server on its own thread: run() accepts a client, collects its
 * bytes until it goes, then accepts the next. The test's thread sends, closes, resets and waits
 * through the other methods. Both sides share clientFd_, received_ and stopping_ under mutex_, and
 * changed_ wakes waiting tests when a client comes or goes or bytes arrive. Received bytes are
 * stored raw after unmasking and cut into segments only when a test asks for them.
 */
#include "support/fake_game_server.h"

#include "support/fake_server_parts.h"
#include "support/wire_bytes.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

FakeGameServer::FakeGameServer()
{
    listenFd_ = parts::listenOnLoopback(port_, "FakeGameServer");
    thread_ = std::thread([this] { run(); });
}

FakeGameServer::~FakeGameServer() { stop(); }

void FakeGameServer::stop()
{
    // After a completed stop the thread is no longer joinable, so a second call, such as the
    // destructor's, does nothing.
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Joined without holding mutex_, because run() needs the lock to see stopping_. The sockets
    // are closed only after the join, when run() can no longer use them.
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (clientFd_ >= 0)
        ::close(clientFd_);
    clientFd_ = -1;
    ::close(listenFd_);
    listenFd_ = -1;
}

void FakeGameServer::restart()
{
    stop();
    listenFd_ = parts::listenOnLoopback(port_, "FakeGameServer");
    {
        // Cleared before the thread starts, otherwise run() would return at its first check.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { run(); });
}

void FakeGameServer::run()
{
    for (;;) {
        int fd = -1;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    return;
            }
            fd = parts::acceptWithinSlice(listenFd_);
            if (fd >= 0)
                break;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clientFd_ = fd;
            // Each client gets its own entry, so a segment cut off by one client's departure is
            // never completed with the next one's bytes.
            received_.emplace_back();
        }
        changed_.notify_all();
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    return;
                if (clientFd_ != fd)
                    break; // reset by the test, which closed it
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, parts::pollSliceMs) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n <= 0) {
                // The client has gone: its socket is closed here, and the
                // next client may come.
                std::lock_guard<std::mutex> lock(mutex_);
                // The test may have reset the client since the last check. Then clientFd_ is -1
                // and fd is closed already, so it must not be closed twice.
                if (clientFd_ == fd) {
                    ::close(fd);
                    clientFd_ = -1;
                }
                break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.back() += wire::masked(std::string_view(chunk, static_cast<std::size_t>(n)));
            }
            changed_.notify_all();
        }
        changed_.notify_all();
    }
}

bool FakeGameServer::waitForClient(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return clientFd_ >= 0; });
}

std::size_t FakeGameServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

bool FakeGameServer::waitForConnections(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // received_ also counts clients that have left, so the second condition asks that one is
    // connected now.
    return changed_.wait_for(lock, limit, [this, count] { return received_.size() >= count && clientFd_ >= 0; });
}

bool FakeGameServer::sendChunks(const std::vector<std::string>& plainChunks, std::chrono::milliseconds pause)
{
    if (!waitForClient())
        return false;
    bool first = true;
    for (const std::string& chunk : plainChunks) {
        if (!first)
            std::this_thread::sleep_for(pause);
        first = false;
        const std::string bytes = wire::masked(chunk);
        // Sent under the lock: the server's thread closes the socket when
        // the client goes, and must not do so in the middle of a send.
        std::lock_guard<std::mutex> lock(mutex_);
        // A partial send counts as a failure. MSG_NOSIGNAL turns a vanished client into an error
        // instead of a SIGPIPE that would end the test process.
        if (clientFd_ < 0 ||
            ::send(clientFd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            return false;
    }
    return true;
}

// Shuts down only the sending side, so segments can still arrive. clientFd_ stays set until run()
// sees the client leave.
void FakeGameServer::closeClient()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (clientFd_ >= 0)
        ::shutdown(clientFd_, SHUT_WR);
}

void FakeGameServer::resetClient()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (clientFd_ < 0)
        return;
    linger off{1, 0};
    ::setsockopt(clientFd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    ::close(clientFd_);
    clientFd_ = -1;
}

std::vector<ReceivedSegment> FakeGameServer::segments() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ReceivedSegment> out;
    for (const std::string& received : received_) {
        std::size_t at = 0;
        // A segment is a type byte, a length byte and that many data bytes. The bytes 5, 3, 'a',
        // 'b', 'c', 7 give type 5 with "abc"; the lone 7 is left out until the rest of its segment
        // arrives.
        while (at + 2 <= received.size()) {
            const std::size_t length = static_cast<std::uint8_t>(received[at + 1]);
            if (at + 2 + length > received.size())
                break;
            out.push_back({static_cast<std::uint8_t>(received[at]), received.substr(at + 2, length)});
            at += 2 + length;
        }
    }
    return out;
}

bool FakeGameServer::waitForSegments(std::size_t count, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (segments().size() < count) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // segments() takes mutex_ itself, so the lock is taken only after it returns. A
        // notification that falls in between is missed, and the 20 ms limit makes the loop look
        // again.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace testsupport
