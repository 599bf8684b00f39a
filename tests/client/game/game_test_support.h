#pragma once
// What the protocol tests share: the log lines and fatal errors a test
// caused, and a clean connection state around each test.

#include "game_fixture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace gametest {

struct LogLine {
    std::string channel; // "Network", "Message", ...
    std::string level;   // "Error", "Debug", ...
    std::string text;
};

// Records every log line written while it lives: the log writes through the
// debugger output at level All, which the capture hook receives.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<LogLine> lines() const;
    // The texts of one channel (all channels for "").
    std::vector<std::string> texts(const std::string& channel = "") const;
    // Everything that reached the debugger output, as sent.
    std::string raw() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::string raw_;
};

// Installs a fatal-error handler that records the calls and returns.
class FatalRecorder {
public:
    FatalRecorder();
    ~FatalRecorder();
    std::vector<FatalCall> calls() const;

private:
    mutable std::mutex mutex_;
    std::vector<FatalCall> calls_;
};

// client.debug on for the trace lines written while it lives (the trace
// reads the setting again at its next line), off afterwards.
class TraceOn {
public:
    TraceOn();
    ~TraceOn();
    TraceOn(const TraceOn&) = delete;
    TraceOn& operator=(const TraceOn&) = delete;
};

// Ends any connection and empties both queues and the text log stand-in.
void resetConnection();

// How many segments wait in the incoming queue.
std::size_t incomingSize();

// Whether the texts hold this one.
bool hasText(const std::vector<std::string>& texts, const std::string& text);

// Polls the condition every few milliseconds until it holds or the limit
// passes; its last answer.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace gametest
