// Preloaded (LD_PRELOAD) into the patcher's test runs that end it in the
// middle of its work: the process whose program file is named
// CORVESSA_KILL_PROGRAM ends with SIGKILL at its Nth rename
// (CORVESSA_KILL_AT_RENAME=N), before the rename is made, as a power cut or
// a kill would end it there. The rename's two paths are written first to the
// file CORVESSA_KILL_REPORT, one a line. Every other process, and every other
// rename, goes on untouched.
//
// The same library holds that process at a rename instead, for a test that
// must stop it in a known place: at the first rename whose source path holds
// the text CORVESSA_HOLD_AT_RENAME_FROM, its two paths are written to the
// file CORVESSA_HOLD_REPORT (a FIFO the test reads from), and the process
// waits there until a signal handler has run (the stop signals are the only
// ones the patcher catches), then makes the rename and goes on. A signal that
// comes between the report and the wait is kept pending until the wait.

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

std::atomic<long> renames{0};
std::atomic<bool> holdTaken{false};

bool chosenProcess()
{
    static const bool chosen = [] {
        const char* program = std::getenv("CORVESSA_KILL_PROGRAM");
        char path[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (program == nullptr || n <= 0)
            return false;
        path[n] = '\0';
        const char* slash = std::strrchr(path, '/');
        return std::strcmp(slash != nullptr ? slash + 1 : path, program) == 0;
    }();
    return chosen;
}

void writeText(int fd, const char* text)
{
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void writeReport(const char* report, const char* from, const char* to)
{
    if (report == nullptr)
        return;
    const int fd = ::open(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, from);
    writeText(fd, "\n");
    writeText(fd, to);
    writeText(fd, "\n");
    ::close(fd);
}

void holdBeforeRename(const char* from, const char* to)
{
    const char* part = std::getenv("CORVESSA_HOLD_AT_RENAME_FROM");
    if (part == nullptr || *part == '\0' || from == nullptr || std::strstr(from, part) == nullptr ||
        !chosenProcess() || holdTaken.exchange(true))
        return;
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    writeReport(std::getenv("CORVESSA_HOLD_REPORT"), from, to);
    sigset_t waiting = before;
    sigdelset(&waiting, SIGINT);
    sigdelset(&waiting, SIGTERM);
    sigdelset(&waiting, SIGHUP);
    ::sigsuspend(&waiting);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void beforeRename(const char* from, const char* to)
{
    holdBeforeRename(from, to);
    const char* at = std::getenv("CORVESSA_KILL_AT_RENAME");
    if (at == nullptr || !chosenProcess() || ++renames != std::strtol(at, nullptr, 10))
        return;
    writeReport(std::getenv("CORVESSA_KILL_REPORT"), from, to);
    ::raise(SIGKILL);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    beforeRename(from, to);
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    beforeRename(from, to);
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    beforeRename(from, to);
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
