// Preloaded (LD_PRELOAD) into a client's test run that ends it in the middle
// of its settings' permission test: the process ends with SIGKILL when it
// removes a file whose name is eight characters and ".tmp" (the test file),
// before the removal is made, as a power cut or a kill would end it there.
// The file's path is written first to the file CORVESSA_KILL_REPORT. Every
// other removal goes on untouched.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isTestFile(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return std::strlen(name) == 12 && std::strcmp(name + 8, ".tmp") == 0;
}

void beforeUnlink(const char* path)
{
    if (path == nullptr || !isTestFile(path))
        return;
    if (const char* report = std::getenv("CORVESSA_KILL_REPORT")) {
        const int fd = ::open(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::size_t length = std::strlen(path);
            if (::write(fd, path, length) != static_cast<ssize_t>(length)) {
                // The test finds the report short and fails.
            }
            ::close(fd);
        }
    }
    ::raise(SIGKILL);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    beforeUnlink(path);
    return real(path);
}

int unlinkat(int folder, const char* path, int flags)
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    beforeUnlink(path);
    return real(folder, path, flags);
}

} // extern "C"
