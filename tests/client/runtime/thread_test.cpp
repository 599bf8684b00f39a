/*
 * The tests run small bodies on real threads and check joining, detaching, thread ids, mutual
 * exclusion and waking. A body is a plain function taking a void pointer, usually to an object on
 * the test's stack, so the test must join through destroyThread before that object goes out of
 * scope. Gates and waiting counters bring the threads to a known state before the test acts,
 * because a notification sent too early is lost. The last tests expect the process to die, and run
 * that code in a child process.
 */
#include "client/runtime/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

using CVAClient::ConditionVariable;
using CVAClient::Mutex;
using CVAClient::ScopedLock;
using CVAClient::Thread;
using CVAClient::ThreadId;

namespace {

void setFlag(void* argument) { static_cast<std::atomic<bool>*>(argument)->store(true); }

// Spins until the flag is set by another thread.
void waitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

// The process's virtual size in bytes. A system thread that is never
// collected keeps its stack mapped, several megabytes each.
long long virtualSize()
{
    // The first field of statm is the total program size in pages, so it is multiplied by the page
    // size. The result is 0 when the file cannot be read.
    long long pages = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(file);
    }
    return pages * ::sysconf(_SC_PAGESIZE);
}

// Holds a body in place: it reports that it has entered and then spins until the test sets
// release, so the thread is certainly still running until then.
struct Gate {
    std::atomic<bool> release{false};
    std::atomic<bool> entered{false};
};

void waitAtGate(void* argument)
{
    auto* gate = static_cast<Gate*>(argument);
    gate->entered = true;
    waitFor(gate->release);
}

} // namespace

TEST(ThreadUtility, DestroyThreadJoinsTheBody)
{
    std::atomic<bool> ran{false};
    auto* thread = new Thread(setFlag, &ran);
    CVAClient::destroyThread(thread);
    EXPECT_TRUE(ran.load());
}

TEST(ThreadUtility, FinishedBodyIsNotJoinableAndHasNoId)
{
    std::atomic<bool> ran{false};
    auto* thread = new Thread(setFlag, &ran);
    waitFor(ran);
    // The flag is set while the body is still running, so seeing it does not mean that the body
    // has returned. The thread stops being joinable only a little later, hence the second wait.
    while (thread->joinable())
        std::this_thread::yield();
    EXPECT_EQ(thread->getId(), ThreadId());
    EXPECT_EQ(thread->getId().value(), 0u);
    // The object still has to be destroyed after its body has ended.
    CVAClient::destroyThread(thread);
}

TEST(ThreadUtility, RunningBodySeesItsOwnersId)
{
    struct Probe {
        Thread* owner = nullptr;
        std::atomic<bool> ownerKnown{false};
        std::atomic<bool> done{false};
        ThreadId inside;
        ThreadId fromOwner;
    } probe;
    auto body = [](void* argument) {
        auto* p = static_cast<Probe*>(argument);
        // The new thread can run before the constructor's result has been stored in owner. Waiting
        // for this flag, set after that store, makes owner valid to read here.
        waitFor(p->ownerKnown);
        p->inside = CVAClient::currentThreadId();
        p->fromOwner = p->owner->getId();
        p->done = true;
    };
    probe.owner = new Thread(body, &probe);
    // The body is still held at ownerKnown, so this id is taken from a thread that is certainly
    // running.
    const ThreadId whileRunning = probe.owner->getId();
    probe.ownerKnown = true;
    CVAClient::destroyThread(probe.owner);
    // inside and fromOwner are plain fields. They may be read here because the join in
    // destroyThread comes after the body's writes.
    ASSERT_TRUE(probe.done.load());
    EXPECT_NE(probe.inside.value(), 0u);
    EXPECT_EQ(probe.inside, probe.fromOwner);
    EXPECT_EQ(probe.inside, whileRunning);
    EXPECT_NE(probe.inside, CVAClient::currentThreadId());
}

TEST(ThreadUtility, DestroyThreadOfNullDoesNothing) { CVAClient::destroyThread(nullptr); }

TEST(ThreadUtility, JoinAndDetachEndOwnership)
{
    Gate joined;
    auto* first = new Thread(waitAtGate, &joined);
    EXPECT_TRUE(first->joinable());
    // The release has to come before the join, or the join would wait forever for a body stuck at
    // the gate.
    joined.release = true;
    first->join();
    EXPECT_FALSE(first->joinable());
    first->join(); // a second join does nothing
    CVAClient::destroyThread(first);

    static Gate detached; // outlives the detached body
    auto* second = new Thread(waitAtGate, &detached);
    // After a detach the object no longer stands for the running body, so it has no id and can be
    // destroyed while that body still waits.
    second->detach();
    EXPECT_FALSE(second->joinable());
    EXPECT_EQ(second->getId(), ThreadId());
    CVAClient::destroyThread(second); // returns at once
    // Released only after the destroy: had destroyThread waited for the body, the test would have
    // hung there.
    detached.release = true;
}

TEST(ThreadUtility, ManyShortThreadsLeaveNoThreadBehind)
{
    const long long before = virtualSize();
    std::atomic<int> runs{0};
    auto count = [](void* argument) { static_cast<std::atomic<int>*>(argument)->fetch_add(1); };
    for (int i = 0; i < 1000; ++i) {
        auto* thread = new Thread(count, &runs);
        // Even rounds destroy a thread whose body has ended, while odd rounds may destroy one that
        // is still running, so both ways of collecting a thread are covered.
        if (i % 2 == 0) {
            // Let the body finish first: the destroy has nothing to join but
            // must still collect the system thread.
            while (thread->joinable())
                std::this_thread::yield();
        }
        CVAClient::destroyThread(thread);
    }
    EXPECT_EQ(runs.load(), 1000);
    // The limit is 256 MiB of growth. With stacks of 8 MiB, for example, leaving just the 500 even
    // rounds uncollected would add about 4000 MiB.
    EXPECT_LT(virtualSize() - before, 256LL << 20);
}

TEST(ThreadUtility, HardwareConcurrencyIsAtLeastOne) { EXPECT_GE(Thread::hardwareConcurrency(), 1u); }

TEST(ThreadUtility, ScopedLockExcludesOtherThreads)
{
    struct Shared {
        Mutex mutex;
        // Deliberately not atomic: only the mutex keeps increments from being lost, so the exact
        // total of 4 x 20000 = 80000 tests the lock.
        long counter = 0;
    } shared;
    auto add = [](void* argument) {
        auto* s = static_cast<Shared*>(argument);
        for (int i = 0; i < 20000; ++i) {
            // The lock lasts for one pass of the loop and is released at its closing brace, which
            // lets the other threads in between increments.
            const ScopedLock hold(s->mutex);
            ++s->counter;
        }
    };
    std::vector<Thread*> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(new Thread(add, &shared));
    for (Thread* thread : threads)
        CVAClient::destroyThread(thread);
    EXPECT_EQ(shared.counter, 80000);

    // A null mutex is accepted and nothing is locked. The cast gives the argument the pointer
    // type.
    const ScopedLock none(static_cast<Mutex*>(nullptr));
}

namespace {

struct Waiters {
    Mutex mutex;
    ConditionVariable condition;
    int waiting = 0; // guarded by mutex
    std::atomic<int> woken{0};
};

// Waits once, with no loop around a condition, so woken counts the returns from wait directly. The
// mutex is held again after wait, which protects the decrement. woken is raised last, so once a
// thread shows up there it has already left waiting.
void waitOnce(void* argument)
{
    auto* w = static_cast<Waiters*>(argument);
    w->mutex.lock();
    ++w->waiting;
    w->condition.wait(w->mutex);
    --w->waiting;
    w->mutex.unlock();
    w->woken.fetch_add(1);
}

// Returns once count threads are inside wait: a waiter counts itself under
// the mutex, which wait lets go only after it has counted the waiter.
void untilWaiting(Waiters& w, int count)
{
    for (;;) {
        // The mutex is let go between polls, because a waiter needs it both to count itself and to
        // get into wait.
        w.mutex.lock();
        const int waiting = w.waiting;
        w.mutex.unlock();
        if (waiting == count)
            return;
        std::this_thread::yield();
    }
}

} // namespace

TEST(ThreadUtility, NotifyAllWakesEveryWaiterAndIsNotKept)
{
    Waiters w;
    std::vector<Thread*> threads;
    for (int i = 0; i < 3; ++i)
        threads.push_back(new Thread(waitOnce, &w));
    // All three must be inside wait first, since a thread arriving after the notification would
    // miss it and never be joined.
    untilWaiting(w, 3);
    w.condition.notifyAll();
    for (Thread* thread : threads)
        CVAClient::destroyThread(thread);
    EXPECT_EQ(w.woken.load(), 3);

    // The last of the three reset the wake-all state: a new waiter blocks.
    auto* late = new Thread(waitOnce, &w);
    untilWaiting(w, 1);
    // Gives a waiter released by mistake time to show up in woken. The count must still be 3 until
    // notifyOne lets the late thread go.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(w.woken.load(), 3);
    w.condition.notifyOne();
    CVAClient::destroyThread(late);
    EXPECT_EQ(w.woken.load(), 4);
}

TEST(ThreadUtility, NotificationWithoutWaiterIsLost)
{
    Waiters w;
    // Nobody is waiting yet, so neither call may have an effect on the thread started afterwards.
    w.condition.notifyOne();
    w.condition.notifyAll();
    auto* waiter = new Thread(waitOnce, &w);
    untilWaiting(w, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(w.woken.load(), 0);
    w.condition.notifyOne();
    CVAClient::destroyThread(waiter);
    EXPECT_EQ(w.woken.load(), 1);
}

TEST(ThreadUtility, NotifyOneWakesOneWaiter)
{
    Waiters w;
    std::vector<Thread*> threads;
    for (int i = 0; i < 2; ++i)
        threads.push_back(new Thread(waitOnce, &w));
    untilWaiting(w, 2);
    w.condition.notifyOne();
    // The woken thread lowers waiting before it raises woken, so when this loop ends waiting has
    // gone from 2 to 1 and the other thread is still blocked.
    while (w.woken.load() == 0)
        std::this_thread::yield();
    untilWaiting(w, 1);
    EXPECT_EQ(w.woken.load(), 1);
    // The second waiter needs a notification of its own, or the joins below would not return.
    w.condition.notifyOne();
    for (Thread* thread : threads)
        CVAClient::destroyThread(thread);
    EXPECT_EQ(w.woken.load(), 2);
}

using ThreadUtilityDeathTest = ::testing::Test;

TEST_F(ThreadUtilityDeathTest, DestroyingARunningThreadTerminates)
{
    // The threadsafe style runs the test binary again for the child, which avoids forking a
    // process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The gate is never released, so the body is still running when the object is deleted
    // directly, without the join that destroyThread does. The empty pattern accepts whatever the
    // dying process prints.
    EXPECT_DEATH(
        {
            static Gate gate;
            delete new Thread(waitAtGate, &gate);
        },
        "");
}

TEST_F(ThreadUtilityDeathTest, ExceptionLeavingABodyTerminates)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto throwing = [](void*) { throw std::runtime_error("body failed"); };
    // The pattern is the exception's own text, which has to appear on the child's standard error.
    // The sleep keeps the statement from completing while the process is going down, as a
    // statement that returns counts as a failure.
    EXPECT_DEATH(
        {
            auto* thread = new Thread(throwing, nullptr);
            thread->join();
            std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        "body failed");
}

TEST_F(ThreadUtilityDeathTest, HolderLockingAgainAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The mutex is not recursive: a second lock by its holder ends the process with a message and
    // does not deadlock, and the pattern matches part of that message.
    EXPECT_DEATH(
        {
            Mutex mutex;
            mutex.lock();
            mutex.lock();
        },
        "locked it again");
}
