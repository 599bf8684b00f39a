/*
 * Starts child programs with posix_spawn and answers questions about the running process: its
 * file, directory, host and user. startProcess checks its texts, builds the argument array, lets
 * SpawnSetup prepare the child's directory and signals, and hands the child to a detached thread
 * for reaping. The queries wrap system calls that need a caller's buffer, several of them retrying
 * with a doubled one, and report failure as an empty string.
 */
#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// c_str() ends at the first NUL for the system, so "a\0b" would silently act as "a"; such texts
// are refused instead.
bool hasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// Waits for the child on a thread of its own, so it never lingers as a
// zombie and the caller never blocks.
void reapLater(pid_t pid)
{
    try {
        // pid is copied into the lambda, because the detached thread outlives this call.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped when this process ends.
    }
}

// Owns both spawn objects, so each early return in startProcess releases them. A copy would
// destroy them twice, hence none is allowed.
class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup()
    {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Returns 0 or an error number, as the posix_spawn family does; the caller puts it into errno.
    int prepare(const std::string& directory)
    {
        // The change happens in the child, so this process's directory and its other threads are
        // unaffected.
        if (!directory.empty()) {
            if (const int rc = ::posix_spawn_file_actions_addchdir_np(&actions_, directory.c_str()); rc != 0)
                return rc;
        }
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        if (const int rc = ::posix_spawnattr_setsigdefault(&attributes_, &all); rc != 0)
            return rc;
        if (const int rc = ::posix_spawnattr_setsigmask(&attributes_, &none); rc != 0)
            return rc;
        // Without these flags the two signal sets above would be ignored.
        return ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }

    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributes() { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

const std::string deletedMark = " (deleted)";

} // namespace

pid_t startProcess(const std::string& program, const std::vector<std::string>& argv,
                   const std::string& directory, bool searchPath)
{
    if (program.empty() || argv.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (hasNul(program) || hasNul(directory)) {
        errno = EINVAL;
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        if (hasNul(arg)) {
            errno = EINVAL;
            return -1;
        }
        // The pointers borrow from argv, which outlives the spawn call; the cast only satisfies
        // the signature.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    SpawnSetup setup;
    if (const int rc = setup.prepare(directory); rc != 0) {
        errno = rc;
        return -1;
    }
    pid_t pid = -1;
    const int rc = searchPath
                       ? ::posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attributes(), args.data(), environ)
                       : ::posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(), args.data(), environ);
    // The spawn functions return their error, so it is copied to errno for the caller.
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    // From here the child can be reaped as soon as it ends, so the returned id is certain to name
    // it only while it runs.
    reapLater(pid);
    return pid;
}

std::string executablePath()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path without an error and adds no NUL. A completely filled buffer
        // may hold a cut path, so it is doubled, 256 to 512 and so on, and read again.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
    if (buffer.size() > deletedMark.size() &&
        buffer.compare(buffer.size() - deletedMark.size(), deletedMark.size(), deletedMark) == 0) {
        // Keep the text when a file of that very name is the running one.
        struct stat named {};
        struct stat running {};
        // Device and inode together identify a file, so this tells a real name ending in the mark
        // from one the kernel extended.
        const bool same = ::stat(buffer.c_str(), &named) == 0 && ::stat("/proc/self/exe", &running) == 0 &&
                          named.st_dev == running.st_dev && named.st_ino == running.st_ino;
        if (!same)
            buffer.resize(buffer.size() - deletedMark.size());
    }
    return buffer;
}

std::string currentDirectory()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            // Drops the unused tail; getcwd ends the path with a NUL.
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE)
            return {};
        buffer.assign(buffer.size() * 2, '\0');
    }
}

bool changeDirectory(const std::string& path)
{
    return !hasNul(path) && ::chdir(path.c_str()) == 0;
}

std::string hostName()
{
    // Zero-filled and passed one byte short, so the name ends with a NUL even if it is cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string userName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no size; 1024 is then the first try.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 1024, '\0');
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // Doubling stops once the buffer has reached 1 MiB, so the loop must end.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.assign(buffer.size() * 2, '\0');
            continue;
        }
        // An unknown user is no error: rc is 0 and found stays null.
        if (rc != 0 || found == nullptr || entry.pw_name == nullptr)
            return {};
        // pw_name points into buffer, so the returned string must copy it before buffer goes.
        return entry.pw_name;
    }
}

bool isRoot()
{
    return ::geteuid() == 0;
}

} // namespace platform
