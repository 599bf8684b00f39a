#pragma once
// A fake game server for tests: it listens on 127.0.0.1 on an ephemeral
// port, takes a client, sends it masked bytes in given chunks with pauses,
// closes or resets the connection, and records the segments it receives
// (unmasked). When a client has gone, the next one that connects (a
// reconnect) is taken the same way; sends go to the newest. It can be
// stopped and restarted on its port. Every wait is
// bounded; the destructor ends everything.

#include "support/deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct ReceivedSegment {
    int type = 0;
    std::string data;
};

class FakeGameServer {
public:
    // Starts listening at once; throws std::runtime_error when it cannot.
    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits until a client has connected; false when none came in time. The
    // default waits grow by the machine's deadline factor.
    bool waitForClient(std::chrono::milliseconds limit = scaledDeadline(std::chrono::seconds(5)));
    // How many clients have connected so far, and a wait until count have.
    std::size_t connectionCount() const;
    bool waitForConnections(std::size_t count,
                            std::chrono::milliseconds limit = scaledDeadline(std::chrono::seconds(5)));
    // Sends the plain bytes masked, each chunk in one send, with the pause
    // between chunks. False when there is no client or a send failed.
    bool sendChunks(const std::vector<std::string>& plainChunks,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    // Ends the conversation politely (the client reads 0 bytes).
    void closeClient();
    // Ends it with a reset (SO_LINGER 0): the client's next read fails.
    void resetClient();

    // Stops the server as a whole: a client is closed politely and the port
    // refuses the next ones. Nothing when it is stopped already.
    void stop();
    // Listens again on the same port after stop(), as a restarted server.
    // Throws std::runtime_error when the port cannot be taken again.
    void restart();

    // The segments received so far from every client, unmasked, in order.
    std::vector<ReceivedSegment> segments() const;
    // Waits until at least count segments arrived.
    bool waitForSegments(std::size_t count, std::chrono::milliseconds limit = scaledDeadline(std::chrono::seconds(5)));

private:
    void run();

    int listenFd_ = -1;
    int clientFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::string> received_; // plain bytes, one entry per client
    std::thread thread_;
};

} // namespace testsupport
