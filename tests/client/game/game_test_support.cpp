/*
 * Backs the recorders with process-wide hooks and settings: a constructor installs its hook or
 * value, the test runs, and the destructor puts a fixed value back. The log and fatal-error hooks
 * may be called from other threads, so both recorders guard their data with a mutex and hand out
 * copies. The free functions clear or inspect the connection's shared queues and wait for work
 * done elsewhere. Because the hooks are global, a second recorder of the same kind replaces the
 * first.
 */
#include "game_test_support.h"

#include "client/config/settings_schema.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"

#include <algorithm>
#include "platform/debug_output.h"

#include <thread>

namespace gametest {

namespace logging = CVAClient::Settings::logging;

LogRecorder::LogRecorder()
{
    CVAClient::Log::resetForTesting();
    logging::logToDebugger.set(true);
    logging::logLevel.set("All");
    CVAClient::Log::configure();
    // The hook holds this recorder's address, so the object must stay in place until the
    // destructor removes the hook.
    platform::setDebugCaptureHook([this](const std::string& sent) {
        std::lock_guard<std::mutex> lock(mutex_);
        raw_ += sent;
        // "CVA.<channel>.<level>> text\r\n"
        const std::size_t dot1 = sent.find('.');
        const std::size_t dot2 = sent.find('.', dot1 + 1);
        const std::size_t end = sent.find("> ", dot2 + 1);
        // For "CVA.Network.Error> lost", dot1 is 3, dot2 is 11 and end is 17, giving "Network",
        // "Error" and "lost". Output of another shape stays in raw_ only.
        if (sent.rfind("CVA.", 0) != 0 || dot2 == std::string::npos || end == std::string::npos)
            return;
        std::string text = sent.substr(end + 2);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines_.push_back({sent.substr(dot1 + 1, dot2 - dot1 - 1), sent.substr(dot2 + 1, end - dot2 - 1), text});
    });
}

LogRecorder::~LogRecorder()
{
    // The hook goes first, so that nothing sent during the rest of the teardown reaches a dying
    // object.
    platform::setDebugCaptureHook({});
    logging::logToDebugger.set(false);
    logging::logLevel.set("Warning");
    CVAClient::Log::resetForTesting();
}

std::vector<LogLine> LogRecorder::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> LogRecorder::texts(const std::string& channel) const
{
    std::vector<std::string> out;
    // lines() takes the lock and returns a copy. Locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const LogLine& line : lines()) {
        if (channel.empty() || line.channel == channel)
            out.push_back(line.text);
    }
    return out;
}

std::string LogRecorder::raw() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return raw_;
}

void LogRecorder::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    raw_.clear();
}

FatalRecorder::FatalRecorder()
{
    CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool retry) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({message, source, retry});
    });
}

FatalRecorder::~FatalRecorder()
{
    CVAClient::setFatalErrorHandler({});
}

std::vector<FatalCall> FatalRecorder::calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

TraceOn::TraceOn()
{
    CVAClient::Settings::client::debug.set(true);
    log_msg_reset_for_testing();
}

TraceOn::~TraceOn()
{
    CVAClient::Settings::client::debug.set(false);
    log_msg_reset_for_testing();
}

void resetConnection()
{
    // Threads are finished before the queues are emptied, so that they cannot refill them
    // afterwards.
    finish_threads();
    take_outgoing_packages_for_testing();
    std::vector<Segment>& queue = lock_incoming();
    queue.clear();
    unlock_incoming();
    clear_text_log();
    connection_state = 0;
    connect_pending = 0;
}

std::size_t incomingSize()
{
    std::vector<Segment>& queue = lock_incoming();
    const std::size_t size = queue.size();
    unlock_incoming();
    return size;
}

bool hasText(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is asked once more after the deadline, so a change during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() >= until)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace gametest
