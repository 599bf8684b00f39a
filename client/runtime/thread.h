#pragma once
// Temporary stand-in for the thread utility, replaced by the real one.
#include <atomic>
#include <memory>
#include <thread>

namespace CVAClient {

class Thread {
public:
    using Function = void (*)(void* argument);
    Thread(Function function, void* argument)
        : finished_(std::make_shared<std::atomic<bool>>(false))
    {
        auto finished = finished_;
        thread_ = std::thread([function, argument, finished] {
            function(argument);
            finished->store(true);
        });
    }
    ~Thread()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool joinable() const { return !finished_->load(); }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::shared_ptr<std::atomic<bool>> finished_;
    std::thread thread_;
};

inline void destroyThread(Thread* thread)
{
    if (!thread)
        return;
    thread->join();
    delete thread;
}

} // namespace CVAClient
