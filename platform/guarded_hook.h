#pragma once
// A replaceable function (a test seam or an installed handler) that any
// thread may set or read. Readers get a copy and call it outside the lock, so
// a hook may replace itself.

#include <mutex>

namespace platform {

template <typename Function>
class GuardedHook {
public:
    void set(Function function)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        function_ = std::move(function);
    }

    Function get() const
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        return function_;
    }

private:
    mutable std::mutex mutex_;
    Function function_;
};

} // namespace platform
