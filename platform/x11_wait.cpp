/*
 * Finds the sockets that lead to an X server by walking the process's own descriptor table, then
 * polls them together. The list is built anew on every wait and no state is kept, so connections
 * opened or closed between two calls are accounted for.
 */
#include "platform/x11_wait.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>

namespace platform {

namespace {

// A socket whose peer is an X server: a local one under /tmp/.X11-unix
// (named or abstract), or TCP port 6000 + display number.
bool isX11Socket(int fd)
{
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    if (peer.ss_family == AF_UNIX) {
        const auto* local = reinterpret_cast<const sockaddr_un*>(&peer);
        // An abstract name starts with a zero byte and need not be terminated, so the text is
        // measured by the returned length, and searched instead of compared from its start.
        const std::size_t pathBytes = length > offsetof(sockaddr_un, sun_path)
                                          ? static_cast<std::size_t>(length) - offsetof(sockaddr_un, sun_path)
                                          : 0;
        const std::string_view path(local->sun_path, std::min(pathBytes, sizeof local->sun_path));
        return path.find("/.X11-unix/X") != std::string_view::npos;
    }
    std::uint16_t port = 0;
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
    // Ports 6000 to 6063 stand for displays 0 to 63, so display 10 is port 6010. Another address
    // family leaves port at 0 and fails here.
    return port >= 6000 && port < 6064;
}

std::vector<pollfd> x11Connections()
{
    std::vector<pollfd> found;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return found;
    // The listing includes the descriptor opened for reading it, which is gone after closedir.
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Drops "." and "..", which are not numbers.
        if (end == entry->d_name || *end != '\0' || fd == own || fd < 0)
            continue;
        if (isX11Socket(static_cast<int>(fd)))
            found.push_back(pollfd{static_cast<int>(fd), POLLIN, 0});
    }
    ::closedir(folder);
    return found;
}

} // namespace

int waitForX11Input(int milliseconds)
{
    std::vector<pollfd> connections = x11Connections();
    if (connections.empty())
        return -1;
    int result = 0;
    do {
        // poll() takes a negative time as no limit, so it becomes 0, a look without waiting.
        result = ::poll(connections.data(), connections.size(), milliseconds < 0 ? 0 : milliseconds);
    } while (result < 0 && errno == EINTR);
    return result > 0 ? 1 : result == 0 ? 0 : -1;
}

} // namespace platform
