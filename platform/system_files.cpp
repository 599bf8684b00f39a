/*
 * Reads small system files whole, from below a root folder that can be moved. The root is one
 * string for the whole process, guarded by a mutex; it is stored empty for the real root, so that
 * it can be put in front of an absolute path as it is. Callers build a path with systemPath first,
 * since readSystemFile opens exactly the path it is given.
 */
#include "platform/system_files.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::mutex& rootMutex()
{
    static std::mutex m;
    return m;
}

std::string& rootFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

void setSystemRoot(std::string folder)
{
    // "/tmp/fixture/" is stored as "/tmp/fixture" and "/" as "", so that joining a path does not
    // double the slash.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const std::lock_guard<std::mutex> lock(rootMutex());
    rootFolder() = std::move(folder);
}

std::string systemRoot()
{
    const std::lock_guard<std::mutex> lock(rootMutex());
    return rootFolder().empty() ? std::string("/") : rootFolder();
}

std::string systemPath(std::string_view absolutePath)
{
    std::string root;
    {
        const std::lock_guard<std::mutex> lock(rootMutex());
        root = rootFolder();
    }
    if (absolutePath.empty() || absolutePath.front() != '/')
        root += '/';
    root += absolutePath;
    return root;
}

bool readSystemFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8192];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that interrupts the read before data arrives is no failure; the read is
            // tried again.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The limit is checked while reading, because files under /proc commonly show a size of 0
        // beforehand.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A failure part of the way through leaves an empty text, not the beginning of the file.
    if (!ok)
        out.clear();
    return ok;
}

} // namespace platform
