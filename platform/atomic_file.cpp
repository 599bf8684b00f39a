#include "platform/atomic_file.h"

#include "platform/directory.h"
#include "platform/write_all.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The process umask, read without changing it: umask() itself would have to
// set it to learn it, which races with other threads creating files.
mode_t currentUmask()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (n > 0) {
            buffer[n] = '\0';
            if (const char* line = std::strstr(buffer, "\nUmask:")) {
                char* end = nullptr;
                const unsigned long value = std::strtoul(line + 7, &end, 8);
                if (end != line + 7)
                    return static_cast<mode_t>(value & 0777);
            }
        }
    }
    return 022; // the usual default when the kernel does not say
}

// Six letters or digits for a temporary file's name.
std::string temporarySuffix()
{
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the clock and a counter still differ from try to
        // try, and the exclusive create takes care of a clash.
        static std::atomic<unsigned> counter{0};
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull
                              ^ (static_cast<std::uint64_t>(counter.fetch_add(1)) << 32)
                              ^ static_cast<std::uint64_t>(::getpid());
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed = (mixed >> 8) | (mixed << 56);
        }
    }
    std::string suffix(sizeof bytes, 'A');
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        suffix[i] = alphabet[bytes[i] % (sizeof alphabet - 1)];
    return suffix;
}

// Whether the name is one a replacement's temporary file takes, and then the
// name of the file it replaces.
bool temporaryTarget(const std::string& name, std::string& target)
{
    constexpr std::size_t suffix = 10; // ".tmp" and six characters
    const std::size_t length = name.size();
    if (length <= suffix || name.compare(length - suffix, 4, ".tmp") != 0)
        return false;
    for (std::size_t i = length - 6; i < length; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    target = name.substr(0, length - suffix);
    return true;
}

} // namespace

std::vector<std::string> removeStaleTemporaryFilesAt(int folder, const std::function<bool(const std::string&)>& ours,
                                                     long minAgeSeconds)
{
    return removeStaleFilesAt(
        folder,
        [&ours](const std::string& name) {
            std::string target;
            return temporaryTarget(name, target) && ours(target);
        },
        minAgeSeconds);
}

std::vector<std::string> removeStaleFilesAt(int folder, const std::function<bool(const std::string&)>& ours,
                                           long minAgeSeconds)
{
    std::vector<std::string> removed;
    std::vector<std::string> names;
    if (!readDirectoryNamesAt(folder, names))
        return removed;
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : names) {
        // The kind and age first: ours may read the file, and a FIFO of a
        // matching name, read before this test, hung every start.
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || now - st.st_mtime < minAgeSeconds)
            continue;
        if (!ours(name))
            continue;
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            removed.push_back(name);
    }
    return removed;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder,
                                                   const std::function<bool(const std::string&)>& ours,
                                                   long minAgeSeconds)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<std::string> removed = removeStaleTemporaryFilesAt(fd, ours, minAgeSeconds);
    ::close(fd);
    return removed;
}

std::vector<std::string> removeStaleFiles(const std::string& folder,
                                          const std::function<bool(const std::string&)>& ours, long minAgeSeconds)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<std::string> removed = removeStaleFilesAt(fd, ours, minAgeSeconds);
    ::close(fd);
    return removed;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool writeFileAtomic(const std::string& path, std::string_view content, mode_t mode)
{
    if (path.empty()) {
        errno = EINVAL;
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return writeFileAtomicAt(AT_FDCWD, path, content, mode);
    const int folder = ::open(folderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool ok = writeFileAtomicAt(folder, path.substr(slash + 1), content, mode);
    const int savedErrno = errno;
    ::close(folder);
    errno = savedErrno;
    return ok;
}

bool writeFileAtomicAt(int folder, const std::string& name, std::string_view content, mode_t mode)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    // A new temporary name each try ("<name>.tmp" and six letters or digits,
    // as removeStaleTemporaryFiles knows them), created only where nothing
    // stands, never through a link.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = name + ".tmp" + temporarySuffix();
        fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    // The file is created 0600; widen it to what was asked (less the umask)
    // unless the caller wants it owner-only.
    mode_t wanted = mode;
    if ((mode & 077) != 0)
        wanted = mode & ~currentUmask();
    bool ok = ::fchmod(fd, wanted) == 0 && writeAll(fd, content) && ::fdatasync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlinkat(folder, temporary.c_str(), 0);
        errno = savedErrno;
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace platform

namespace platform {

bool writeFileThroughPrivateFolder(const std::string& path, const std::function<bool(const std::string&)>& write)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || !write) {
        errno = EINVAL;
        return false;
    }
    std::string folder = path + ".tmpXXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    const std::string made = folder + "/" + name;
    bool ok = write(made);
    int savedErrno = ok ? 0 : (errno != 0 ? errno : EIO);
    struct stat st {};
    if (ok && (::lstat(made.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
        ok = false;
        savedErrno = EIO;
    }
    if (ok && ::rename(made.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok)
        ::unlink(made.c_str());
    ::rmdir(folder.c_str());
    errno = savedErrno;
    return ok;
}

} // namespace platform
