#pragma once
// The game connection's TCP socket over POSIX sockets, standing in for the
// Winsock calls of the game's design. Start-up and clean-up of the socket
// library always succeed here.
//
// Errors are reported as the Winsock error numbers that the game's texts and
// error codes show (wsaError maps errno in one place); an errno without a
// Winsock twin is reported as it is.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Winsock numbers that callers test for.
inline constexpr int wsaWouldBlock = 10035;
inline constexpr int wsaConnectionReset = 10054;
inline constexpr int wsaNoBufferSpace = 10055;
inline constexpr int wsaTimedOut = 10060;
inline constexpr int wsaConnectionRefused = 10061;

// The Winsock number of an errno value (EAGAIN and EWOULDBLOCK 10035,
// ECONNRESET 10054, ECONNREFUSED 10061, ETIMEDOUT 10060, and the rest of the
// socket errors that have a Winsock twin); any other value as it is.
int wsaError(int errnoValue);

// The result of one receive or send: count is the number of bytes moved
// (0 or more) or -1, and then error holds the Winsock number.
struct SocketIo {
    long count = -1;
    int error = 0;
};

enum class SocketOption { SendBuffer, ReceiveBuffer, NoDelay };

// A new IPv4 TCP stream socket, or -1 (error holds the Winsock number).
int socketOpenTcp(int& error);
// Sets one option (buffer sizes in bytes; NoDelay on for a non-zero value).
bool socketSetOption(int fd, SocketOption option, int value);
// Parses the dotted-decimal IPv4 address with inet_pton (no name lookup).
bool socketParseIPv4(const std::string& address, std::uint32_t& networkOrder);
// A blocking connect to the address (network byte order) and port; false with
// the Winsock number in error.
bool socketConnect(int fd, std::uint32_t networkOrderAddress, std::uint16_t port, int& error);
bool socketSetNonBlocking(int fd);
// One recv of at most size bytes. A closed peer gives count 0.
SocketIo socketReceive(int fd, void* buffer, std::size_t size);
// One send of at most size bytes, with MSG_NOSIGNAL: a peer that has gone
// never raises SIGPIPE. EPIPE is reported as a connection reset (10054),
// since Linux reports a vanished peer either way.
SocketIo socketSend(int fd, const void* buffer, std::size_t size);
void socketClose(int fd);

// A wake-up descriptor: a thread waiting in socketWaitReadable or
// socketWaitWritable on a socket returns as soon as another thread calls
// socketWake on it; it stays woken until reset. -1 when none can be made.
int socketWakeOpen();
void socketWake(int wakeFd);
// Makes it unwoken again.
void socketWakeReset(int wakeFd);
void socketWakeClose(int wakeFd);

enum class SocketWait { Ready, Woken, TimedOut };
// Blocks until fd has bytes to read or its peer has closed or failed (Ready),
// wakeFd was woken (Woken, also for a wakeFd of -1 never), or timeoutMs passed
// (TimedOut; a negative time-out waits without limit).
SocketWait socketWaitReadable(int fd, int wakeFd, int timeoutMs);
// The same for room to send.
SocketWait socketWaitWritable(int fd, int wakeFd, int timeoutMs);

// The socket library's start-up: nothing to start on this system, so it
// succeeds, unless a test asked for failures.
bool socketStartup();
// Test seam: the next count start-ups fail (0 ends the failures).
void setSocketStartupFailures(int count);

} // namespace platform
