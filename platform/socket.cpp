/*
 * Wraps blocking and non-blocking IPv4 TCP calls so that callers see Windows socket error numbers
 * instead of errno. A descriptor from socketOpenTcp is configured, connected and then used through
 * socketReceive and socketSend, with the wait calls telling when to try. A second descriptor, an
 * eventfd, lets another thread end a wait early: socketWake makes it readable, waitFor reports
 * that, and socketWakeReset must drain it before the next wait. Separately, an atomic counter
 * makes a chosen number of socketStartup calls fail.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

// Pure lookup that leaves errno alone. A code without a case comes back as its own errno number,
// so a result below 10000 means it had no mapping.
int wsaError(int errnoValue)
{
    switch (errnoValue) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EWOULDBLOCK: return wsaWouldBlock;
#if EAGAIN != EWOULDBLOCK
    // Compiled only where the two codes differ, since equal case labels in one switch do not
    // compile.
    case EAGAIN: return wsaWouldBlock;
#endif
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return wsaConnectionReset;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return wsaTimedOut;
    case ECONNREFUSED: return wsaConnectionRefused;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return errnoValue;
    }
}

int socketOpenTcp(int& error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    // errno is read right after the failing call, before another call can overwrite it.
    error = fd < 0 ? wsaError(errno) : 0;
    return fd;
}

bool socketSetOption(int fd, SocketOption option, int value)
{
    switch (option) {
    case SocketOption::SendBuffer:
        return ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &value, sizeof value) == 0;
    case SocketOption::ReceiveBuffer:
        return ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof value) == 0;
    case SocketOption::NoDelay: {
        // Reduces the value to the 0 or 1 of a switch, so 5 turns the option on just as 1 does;
        // the buffer sizes above pass unchanged.
        const int on = value != 0 ? 1 : 0;
        return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
    }
    }
    return false;
}

bool socketParseIPv4(const std::string& address, std::uint32_t& networkOrder)
{
    in_addr parsed{};
    // inet_pton takes four dotted decimal parts and no host names, so "127.1" and "localhost"
    // fail. networkOrder is written only on success.
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1)
        return false;
    networkOrder = parsed.s_addr;
    return true;
}

bool socketConnect(int fd, std::uint32_t networkOrderAddress, std::uint16_t port, int& error)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = networkOrderAddress;
    target.sin_port = htons(port);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (result != 0 && errno == EINTR);
    // On a non-blocking socket a connection still under way also returns false, with error 10036;
    // the caller can then wait for the socket to become writable.
    error = result == 0 ? 0 : wsaError(errno);
    return result == 0;
}

bool socketSetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    // The current flags are read first and kept, because F_SETFL replaces the whole set.
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

SocketIo socketReceive(int fd, void* buffer, std::size_t size)
{
    SocketIo io;
    do {
        // A signal that arrives before any data moved only repeats the call. A count of 0 for a
        // non-zero size means the peer has closed its side, which is no error.
        io.count = static_cast<long>(::recv(fd, buffer, size, 0));
    } while (io.count < 0 && errno == EINTR);
    if (io.count < 0)
        io.error = wsaError(errno);
    return io;
}

SocketIo socketSend(int fd, const void* buffer, std::size_t size)
{
    SocketIo io;
    do {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE that
        // would end the process. The count may be less than size, and the caller sends the rest.
        io.count = static_cast<long>(::send(fd, buffer, size, MSG_NOSIGNAL));
    } while (io.count < 0 && errno == EINTR);
    // wsaError has no case for EPIPE, so it is reported here as a reset connection.
    if (io.count < 0)
        io.error = errno == EPIPE ? wsaConnectionReset : wsaError(errno);
    return io;
}

void socketClose(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// The counter starts at 0, thus not readable. Non-blocking mode is what lets the loop in
// socketWakeReset end. A failure gives -1, which the other wake calls and the waits accept as "no
// wake descriptor".
int socketWakeOpen() { return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

void socketWake(int wakeFd)
{
    if (wakeFd < 0)
        return;
    // An eventfd takes exactly eight bytes and adds them to its counter, so several wakes before a
    // reset merge into one.
    const std::uint64_t one = 1;
    ssize_t written = 0;
    do {
        written = ::write(wakeFd, &one, sizeof one);
    } while (written < 0 && errno == EINTR);
}

void socketWakeReset(int wakeFd)
{
    if (wakeFd < 0)
        return;
    std::uint64_t count = 0;
    // One read returns the whole count and zeroes it: after three wakes the first read yields 3
    // and the second fails with EAGAIN, ending the loop.
    while (::read(wakeFd, &count, sizeof count) > 0) {
    }
}

void socketWakeClose(int wakeFd)
{
    if (wakeFd >= 0)
        ::close(wakeFd);
}

namespace {

std::atomic<int> startupFailures{0};

SocketWait waitFor(int fd, short events, int wakeFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    // Without a wake descriptor only the first entry is polled.
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    for (;;) {
        // Any negative timeout waits without limit, and 0 checks once and returns.
        const int ready = ::poll(fds, count, timeoutMs < 0 ? -1 : timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return SocketWait::TimedOut;
        // The wake is tested first, so it wins when the socket is ready too. It is not consumed
        // here: until socketWakeReset runs, each further wait returns Woken at once.
        if (count == 2 && (fds[1].revents & POLLIN) != 0)
            return SocketWait::Woken;
        // Readiness, a hang-up or an error: the next call on the socket tells which.
        return SocketWait::Ready;
    }
}

} // namespace

SocketWait socketWaitReadable(int fd, int wakeFd, int timeoutMs) { return waitFor(fd, POLLIN, wakeFd, timeoutMs); }

SocketWait socketWaitWritable(int fd, int wakeFd, int timeoutMs) { return waitFor(fd, POLLOUT, wakeFd, timeoutMs); }

bool socketStartup()
{
    int left = startupFailures.load();
    while (left > 0) {
        // A failed exchange reloads left with the current value, so concurrent callers each use up
        // a different failure and the counter never drops below 0. After
        // setSocketStartupFailures(2), two calls give false and the third true.
        if (startupFailures.compare_exchange_weak(left, left - 1))
            return false;
    }
    return true;
}

void setSocketStartupFailures(int count) { startupFailures = count > 0 ? count : 0; }

} // namespace platform
