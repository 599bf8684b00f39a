#pragma once
// The client's worker threads: a thread object that runs a plain function
// with one untyped argument, a lock, a scoped holder for the lock, thread ids
// and a condition variable. Every worker thread of the client starts here.
//
// Owners stop their threads cooperatively: they set a stop flag of their own
// that the body polls, then call destroyThread, which joins and frees. A body
// that has returned makes its Thread not joinable at once.
//
// Misuse ends the process: destroying a Thread whose body still runs, an
// exception leaving a body (both std::terminate), and a thread locking a
// Mutex it already holds (abort with a message on standard error).

#include <cstdint>
#include <memory>
#include <pthread.h>

namespace CVAClient {

// A thread's number; 0 means no thread. Ids compare by value.
class ThreadId {
public:
    ThreadId() = default;
    explicit ThreadId(std::uint32_t value) : value_(value) {}

    std::uint32_t value() const { return value_; }
    friend bool operator==(ThreadId left, ThreadId right) = default;

private:
    std::uint32_t value_ = 0;
};

// The calling thread's id (the kernel's thread id; never 0).
ThreadId currentThreadId();

// A lock that is not recursive: another thread waits for it, and the thread
// that holds it must never lock it again.
class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

private:
    pthread_mutex_t mutex_;
};

// Holds a Mutex from its construction to its end. Made from a null pointer it
// holds none and does nothing.
class ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex);
    explicit ScopedLock(Mutex* mutex);
    ~ScopedLock();
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex* mutex_;
};

namespace detail {
struct ThreadState;
}

// A started thread. Always made on the heap by its owner and released through
// destroyThread.
class Thread {
public:
    using Function = void (*)(void* argument);

    // Starts a thread that runs function(argument). When the start fails the
    // object is simply not joinable; nothing else reports it.
    Thread(Function function, void* argument);
    // Ends the process (std::terminate) while still joinable; otherwise reaps
    // the finished thread.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // True from a successful start until the body returns or detach.
    bool joinable() const;
    // Waits for the body to return; nothing when not joinable. A joined
    // thread is never joinable again.
    void join();
    // Lets the thread run on its own; the object no longer owns it.
    void detach();
    // The thread's id while joinable, else 0.
    ThreadId getId() const;
    // The number of processors online, at least 1.
    static unsigned hardwareConcurrency();

private:
    std::shared_ptr<detail::ThreadState> state_;
    pthread_t handle_{};
    std::uint32_t id_ = 0;
    // The system thread is neither joined nor detached yet.
    bool needsReaping_ = false;
};

// The workers' activity, for loops that rest while nothing happens: how many
// bodies run now, and how many have returned since the start of the program.
// A worker's result is waiting for its owner while `running` is not 0 or
// `ended` moved since the loop last looked.
struct WorkerActivity {
    std::uint32_t running = 0;
    std::uint32_t ended = 0;
    bool operator==(const WorkerActivity&) const = default;
};
WorkerActivity workerActivity();

// Joins the thread when it is joinable, then destroys and frees it. Null does
// nothing.
void destroyThread(Thread* thread);

// A condition variable over a Mutex. Notifications reach only threads that are
// waiting at that moment: one sent while nobody waits is lost.
class ConditionVariable {
public:
    ConditionVariable();
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    // Wakes one waiting thread; nothing when none waits.
    void notifyOne();
    // Wakes every thread waiting now; nothing when none waits.
    void notifyAll();
    // Releases the caller's mutex (which the caller holds), waits for a
    // notification and takes the mutex again before returning.
    void wait(Mutex& mutex);

private:
    struct Events;
    std::unique_ptr<Events> events_;
};

} // namespace CVAClient
