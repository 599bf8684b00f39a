/*
 * Holds a per-name lock through an flock on a file whose path is built from the name and the
 * environment. Taking it opens or creates that file, checks the opened descriptor and locks it
 * without waiting.
 */
#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool writableFolder(const char* path)
{
    struct stat st {};
    return path != nullptr && path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path, W_OK | X_OK) == 0;
}

} // namespace

std::string instanceLockPath(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (writableFolder(runtime)) {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        return folder + safe + ".lock";
    }
    return "/tmp/" + safe + "-" + std::to_string(::geteuid()) + ".lock";
}

bool takeInstanceLock(const std::string& name)
{
    // The path reaches open as a C string, which would end at the NUL and so lock the file of a
    // shorter name.
    if (name.find('\0') != std::string::npos)
        return false;
    const std::string path = instanceLockPath(name);
    // O_NONBLOCK: a fifo planted under the name must not stall the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    // The checks use the descriptor, so they describe the very file that gets locked.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open on purpose: closing it would drop the lock.
    return true;
}

} // namespace platform
