#include "client/runtime/thread.h"

#include "platform/system_counters.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <unistd.h>

namespace CVAClient {

namespace detail {

// What a Thread and its running body share. The body holds its own reference,
// so a detached body never touches a Thread that its owner has freed.
struct ThreadState {
    Mutex lock;
    // True while no running thread belongs to the owner: never started, start
    // failed, body returned, or detached.
    bool notAThread = true;
};

} // namespace detail

namespace {

std::atomic<std::uint32_t> bodiesRunning{0};
std::atomic<std::uint32_t> bodiesEnded{0};

// Made by the constructor, freed by the new thread once its body returned.
struct StartRecord {
    Thread::Function function;
    void* argument;
    std::shared_ptr<detail::ThreadState> state;
    // The new thread's id, published before the body runs.
    std::atomic<std::uint32_t> id{0};
};

void* threadEntry(void* argument)
{
    auto* record = static_cast<StartRecord*>(argument);
    record->id.store(currentThreadId().value());
    record->id.notify_one();
    try {
        record->function(record->argument);
    } catch (...) {
        std::terminate();
    }
    bodiesEnded.fetch_add(1, std::memory_order_release);
    bodiesRunning.fetch_sub(1, std::memory_order_release);
    const std::shared_ptr<detail::ThreadState> state = record->state;
    const ScopedLock hold(state->lock);
    state->notAThread = true;
    delete record;
    return nullptr;
}

[[noreturn]] void failLock(const char* what, int error)
{
    std::fprintf(stderr, "Mutex::lock: %s (error %d)\n", what, error);
    std::fflush(stderr);
    std::abort();
}

} // namespace

ThreadId currentThreadId()
{
    thread_local const std::uint32_t id = static_cast<std::uint32_t>(::gettid());
    return ThreadId(id);
}

// --- Mutex -------------------------------------------------------------------

Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() { pthread_mutex_destroy(&mutex_); }

void Mutex::lock()
{
    const int result = pthread_mutex_lock(&mutex_);
    if (result == EDEADLK)
        failLock("the thread that holds the lock locked it again", result);
    if (result != 0)
        failLock("the lock could not be taken", result);
}

void Mutex::unlock() { pthread_mutex_unlock(&mutex_); }

ScopedLock::ScopedLock(Mutex& mutex) : mutex_(&mutex) { mutex_->lock(); }

ScopedLock::ScopedLock(Mutex* mutex) : mutex_(mutex)
{
    if (mutex_ != nullptr)
        mutex_->lock();
}

ScopedLock::~ScopedLock()
{
    if (mutex_ != nullptr)
        mutex_->unlock();
}

// --- Thread ------------------------------------------------------------------

Thread::Thread(Function function, void* argument) : state_(std::make_shared<detail::ThreadState>())
{
    // The data lock is held across the whole start, so the new thread cannot
    // mark itself finished before the start has been recorded.
    const ScopedLock hold(state_->lock);
    auto* record = new StartRecord{function, argument, state_};
    state_->notAThread = false;
    bodiesRunning.fetch_add(1, std::memory_order_acq_rel);
    if (pthread_create(&handle_, nullptr, threadEntry, record) != 0) {
        bodiesRunning.fetch_sub(1, std::memory_order_acq_rel);
        state_->notAThread = true;
        delete record;
        return;
    }
    needsReaping_ = true;
    // The record lives on until the body has returned and taken the data
    // lock, which is still held here.
    record->id.wait(0);
    id_ = record->id.load();
}

WorkerActivity workerActivity()
{
    // A body counts itself ended before it stops counting as running, and the
    // running count is read first: a body that ends between the two reads is
    // seen either still running or already ended.
    const std::uint32_t running = bodiesRunning.load(std::memory_order_acquire);
    return WorkerActivity{running, bodiesEnded.load(std::memory_order_acquire)};
}

Thread::~Thread()
{
    if (joinable())
        std::terminate();
    // A body that has returned still leaves a system thread to collect.
    if (needsReaping_)
        pthread_join(handle_, nullptr);
}

bool Thread::joinable() const
{
    const ScopedLock hold(state_->lock);
    return !state_->notAThread;
}

void Thread::join()
{
    if (!joinable())
        return;
    pthread_join(handle_, nullptr);
    needsReaping_ = false;
}

void Thread::detach()
{
    const ScopedLock hold(state_->lock);
    if (!state_->notAThread) {
        pthread_detach(handle_);
        needsReaping_ = false;
        state_->notAThread = true;
    }
}

ThreadId Thread::getId() const { return joinable() ? ThreadId(id_) : ThreadId(); }

unsigned Thread::hardwareConcurrency() { return platform::processorCount(); }

void destroyThread(Thread* thread)
{
    if (thread == nullptr)
        return;
    thread->join();
    delete thread;
}

// --- ConditionVariable -------------------------------------------------------

// Two events in the manner of the classic design: one that wakes a single
// waiter and resets itself, and one that wakes every waiter and stays set
// until the last woken waiter has left. Both are set only while a waiter is
// counted.
struct ConditionVariable::Events {
    std::mutex lock;
    std::condition_variable changed;
    int waiters = 0;
    bool oneWaiter = false;
    bool allWaiters = false;
};

ConditionVariable::ConditionVariable() : events_(std::make_unique<Events>()) {}

ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::notifyOne()
{
    const std::lock_guard<std::mutex> guard(events_->lock);
    if (events_->waiters != 0) {
        events_->oneWaiter = true;
        events_->changed.notify_all();
    }
}

void ConditionVariable::notifyAll()
{
    const std::lock_guard<std::mutex> guard(events_->lock);
    if (events_->waiters != 0) {
        events_->allWaiters = true;
        events_->changed.notify_all();
    }
}

void ConditionVariable::wait(Mutex& mutex)
{
    {
        std::unique_lock<std::mutex> guard(events_->lock);
        ++events_->waiters;
        // Counted before the caller's lock is let go, so a notification sent
        // after that reaches this waiter.
        mutex.unlock();
        events_->changed.wait(guard, [this] { return events_->oneWaiter || events_->allWaiters; });
        const bool wokeByAll = !events_->oneWaiter;
        if (!wokeByAll)
            events_->oneWaiter = false;
        --events_->waiters;
        if (wokeByAll && events_->waiters == 0)
            events_->allWaiters = false;
    }
    mutex.lock();
}

} // namespace CVAClient
