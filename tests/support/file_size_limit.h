#pragma once
// A full disk, as far as this process's writes go: while it lives, no file
// grows past the given size, and a write that would gives a short count and
// then EFBIG (the signal it would raise is ignored meanwhile).

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds (a test asserts it).
    bool active() const { return active_; }

private:
    void (*previous_)(int);
    rlimit old_ {};
    bool active_ = false;
};

} // namespace testsupport
