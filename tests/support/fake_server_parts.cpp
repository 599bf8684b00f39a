/*
 * Gives a fake server the socket and text steps around one exchange. The listening socket comes
 * first, and connections are then polled for one slice at a time, so that the caller can look at
 * its stop flag in between. parseHead turns the head's text into a ReceivedRequest, and
 * closeGently drains the connection once the answer is out. Nothing is kept between calls, and the
 * descriptors stay the caller's to close.
 */
#include "support/fake_server_parts.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport::parts {

int listenOnLoopback(std::uint16_t& port, const std::string& who)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(who + ": socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A server may listen again on its old port while its old connections
    // (which take the option from this socket) still wait out their close.
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    socklen_t length = sizeof address;
    // getsockname must follow bind: with port 0 going in, the kernel picks the number there, and
    // address holds it afterwards.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error(who + ": cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

int acceptWithinSlice(int listenFd)
{
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, pollSliceMs) <= 0)
        return -1;
    // A failed accept4 also gives -1, so the caller sees it as one more empty slice.
    return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

bool parseHead(std::string_view head, ReceivedRequest& request)
{
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t first = line.find(' ');
    // A missing first space passes npos on, so the one test below covers both spaces. "GET /a
    // HTTP/1.1" gives first 3 and second 6.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return false;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    for (std::size_t start = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2; start < head.size();) {
        const std::size_t end = head.find("\r\n", start);
        // For a last line without CRLF, end is npos and end - start a huge count, which substr
        // cuts down to what is left.
        const std::string_view header = head.substr(start, end - start);
        start = end == std::string_view::npos ? head.size() : end + 2;
        const std::size_t colon = header.find(':');
        if (colon != std::string_view::npos)
            request.headers.emplace_back(trimmed(header.substr(0, colon)), trimmed(header.substr(colon + 1)));
    }
    return true;
}

void closeGently(int fd, const std::function<bool()>& stopping)
{
    ::shutdown(fd, SHUT_WR);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!stopping() && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, pollSliceMs) > 0) {
            char chunk[4096];
            // What arrives is thrown away; 0 means that the client has closed, and an error ends
            // the wait as well.
            if (::recv(fd, chunk, sizeof chunk, 0) <= 0)
                break;
        }
    }
}

} // namespace testsupport::parts
