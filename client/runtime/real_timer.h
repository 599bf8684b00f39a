#pragma once
// Named duration recorders. A timer measures the time between a start and a
// stop on the steady clock and keeps the last N durations in a ring, each
// slot labelled with the local date and time of the start that preceded it
// ("Mon Dec 25 14:03:07 2023\n"). The timers live in one process-wide registry
// keyed by name; program main registers "SyncClient", the network code times
// the server synchronisation with it.
//
// Threads: start, stop, reset and the readers of one timer are serialised by
// the timer's spin flag; lookups and insertions by the registry's spin flag.
// The two flags are never held one inside the other. Timers are never
// removed, so a reference from realTimer stays valid for the process's life.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace CVAClient {

class RealTimer {
public:
    // An empty name and 1000 slots.
    RealTimer();
    // A capacity below 1 is taken as 1.
    RealTimer(const std::string& name, std::int32_t capacity);
    // Copies every field, read under the source's flag; the copy's flag is free.
    RealTimer(const RealTimer& other);
    RealTimer& operator=(const RealTimer& other);

    const std::string& name() const { return name_; }
    std::int32_t capacity() const { return capacity_; }
    // The capacity once the ring has been filled, else the position.
    std::int32_t count() const;
    bool isWrapped() const;
    double minimum() const;
    // All capacity durations, in seconds, in slot order (after a wrap slot 0
    // is not the oldest).
    std::vector<double> times() const;
    // The label of a slot; throws std::out_of_range ("invalid vector<T>
    // subscript") for a slot outside the ring.
    std::string label(std::int32_t slot) const;
    // A stop records its duration only when the minimum is 0 or the duration
    // exceeds it.
    void setMinimum(double seconds);

    // Notes the start time and labels the slot the next stop fills.
    void start();
    // Records the time since the start (see setMinimum) and moves on,
    // wrapping to slot 0 after the last.
    void stop();
    // Zeroes every duration, empties every label, position 0, not wrapped.
    void reset();

private:
    void copyFrom(const RealTimer& other);
    void copyFields(const RealTimer& other);

    double minimum_ = 0;
    bool wrapped_ = false;
    std::string name_;
    std::int32_t capacity_ = 1000;
    std::int32_t position_ = 0;
    double start_ = 0;
    std::vector<double> durations_;
    std::vector<std::string> labels_;
    mutable std::atomic<std::int32_t> lock_{0};
};

// --- The registry -------------------------------------------------------------

// Registers a timer of that name and capacity unless the name is taken (the
// existing timer then stays untouched). Returns a separate, unregistered timer
// of the same name and capacity.
RealTimer registerRealTimer(const std::string& name, std::int32_t capacity);
// The registered timer of that name. An unknown name gets a default timer
// (empty name, 1000 slots) registered under it.
RealTimer& realTimer(const std::string& name);

// realTimer(name) and its method.
void startRealTimer(const std::string& name);
void stopRealTimer(const std::string& name);
void resetRealTimer(const std::string& name);
std::vector<double> realTimerTimes(const std::string& name);
std::int32_t realTimerCount(const std::string& name);
bool realTimerWrapped(const std::string& name);
void setRealTimerMinimum(const std::string& name, double seconds);

// One timer under the name given: "<name> - Real times\r\n", then
// "Time [i] - <seconds>\r\n" for every recorded slot; to standard output, or
// to the file (created or emptied; nothing when it cannot be opened, or is a
// symbolic link or no regular file).
void printRealTimer(const std::string& name);
void writeRealTimer(const std::string& name, const std::string& filePath);
// Every registered timer as printRealTimer, under its own name.
void printRealTimers();
// Appends every registered timer to "./LOGS/<its own name>.TXT" (the folder
// is not created) with its entries and their labels, then resets it. When a
// file cannot be opened it is created empty and the dump ends there. A
// symbolic link or anything but a regular file at the name is never written.
void dumpRealTimers(const std::string& timeText);

// Test seam: the steady clock in seconds and the wall clock in seconds since
// 1970 that start and stop read. Null restores the real clock.
using RealTimerSeconds = double (*)();
using RealTimerWallTime = std::int64_t (*)();
void setRealTimerClocksForTesting(RealTimerSeconds seconds, RealTimerWallTime wallTime);

} // namespace CVAClient
