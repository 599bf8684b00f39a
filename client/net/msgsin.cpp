#include "client/net/msgsin.h"

#include "client/config/settings_schema.h"
#include "client/config/trace_switch.h"
#include "client/net/msgsin_ships.h"
#include "client/net/msgsin_texts.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/world/starnet_ships.h"
#include "trellum/format.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

void throttledWarning(const std::string& kind, std::string text);

// Each handler's short segments are a kind of their own.
void warnTooShort(const char* name, std::size_t length, std::size_t minimum)
{
    throttledWarning(std::string("short ") + name,
                     Trellum::format("%s() segment too short! length=%d minimum=%d", name, static_cast<int>(length),
                                     static_cast<int>(minimum)));
}

} // namespace

// --- SegmentReader ------------------------------------------------------------------

SegmentReader::SegmentReader(const Segment& segment)
    : data_(segment.data.data()),
      length_(segment.length < 0 || segment.data.empty()
                  ? 0
                  : std::min(static_cast<std::size_t>(segment.length), segment.data.size() - 1)),
      limit_(length_)
{
}

std::string SegmentReader::text()
{
    if (failed_)
        return {};
    const std::uint8_t* start = data_ + position_;
    const void* end = std::memchr(start, 0, length_ - position_);
    const std::size_t count =
        end == nullptr ? length_ - position_ : static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - start);
    position_ += end == nullptr ? count : count + 1;
    return std::string(reinterpret_cast<const char*>(start), count);
}

std::string SegmentReader::bytes(std::size_t count)
{
    if (!take(count))
        return {};
    std::string value(reinterpret_cast<const char*>(data_ + position_), count);
    position_ += count;
    return value;
}

void SegmentReader::skip(std::size_t count)
{
    if (take(count))
        position_ += count;
}

void SegmentReader::reportShortSegment(const char* name) const { warnTooShort(name, length_, needed_); }

// --- Drain and dispatch ---------------------------------------------------------------

namespace {

// The dump shows dumpCount bytes of data: the segment's bytes and its 0.
[[gnu::cold, gnu::noinline]] void unknownSegment(std::int32_t type, const std::uint8_t* data, std::size_t dumpCount,
                                                 std::int32_t length)
{
    std::string dump;
    dump.reserve(dumpCount * 4);
    for (std::size_t i = 0; i < dumpCount; ++i)
        dump += Trellum::format("0x%02X", data[i]);
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data));
    const std::string message =
        Trellum::format("Unknown network segment!\n\nType = %d\nLength = %u\nAddress = 0x%08X\nData = ...\n%s", type,
                        static_cast<unsigned>(length), address, dump.c_str());
    CVAClient::fatalError(message, kMsgsinSource, true);
}

// A segment its handler does not take: an ignored or unknown type, or one
// too short for its handler.
[[gnu::cold, gnu::noinline]] void dispatchRefused(const SegmentRow& row, std::int32_t type, const SegmentReader& reader,
                                                  const std::uint8_t* data, std::size_t dumpCount, std::int32_t length)
{
    switch (row.kind) {
    case SegmentRow::Kind::Ignored: return;
    case SegmentRow::Kind::Unknown: unknownSegment(type, data, dumpCount, length); return;
    case SegmentRow::Kind::Handled: break;
    }
    warnTooShort(row.name, reader.length(), static_cast<std::size_t>(row.minimum));
}

// The handler of the type, with the reader over its data; data and
// dumpCount are what an unknown type's message shows.
inline void dispatch(std::int32_t type, SegmentReader& reader, const std::uint8_t* data, std::size_t dumpCount,
                     std::int32_t length)
{
    const SegmentRow& row = segment_row(type);
    if (row.kind == SegmentRow::Kind::Handled && reader.length() >= static_cast<std::size_t>(row.minimum))
        [[likely]] {
        row.handler(reader);
        return;
    }
    dispatchRefused(row, type, reader, data, dumpCount, length);
}

// A drained batch buffer larger than this is given back, not kept.
constexpr std::size_t keptBatchBytes = 4u * 1024u * 1024u;

} // namespace

void dispatch_segment(const Segment& segment)
{
    SegmentReader reader(segment);
    dispatch(segment.type, reader, segment.data.data(), segment.data.size(), segment.length);
}

void drain_segments()
{
    // The buffers of the last drain, reused; a drain started from a handler
    // finds none and makes its own.
    static SegmentBatch spareBatch;
    static std::vector<Segment> spareSingle;
    SegmentBatch batch;
    batch.swap(spareBatch);
    batch.clear();
    std::vector<Segment> single;
    single.swap(spareSingle);
    single.clear();
    take_incoming_segments(batch, single);

    const ShipClockHold stamps;
    const std::uint32_t connection = network_generation();
    // A connection dropped for a full queue ends the drain at once.
    bool ended = network_incoming_dropped();
    for (auto segment = single.begin(); !ended && segment != single.end(); ++segment) {
        dispatch_segment(*segment);
        if (network_generation() != connection || network_incoming_dropped()) {
            ended = true;
            break;
        }
    }
    if (!ended) {
        std::uint8_t* const bytes = batch.bytes.data();
        for (const SegmentSpan& span : batch.segments) {
            std::uint8_t* data = bytes + span.offset;
            data[span.length] = 0; // the byte after a segment is not read again
            SegmentReader reader(data, span.length);
            dispatch(span.type, reader, data, static_cast<std::size_t>(span.length) + 1, span.length);
            if (network_generation() != connection || network_incoming_dropped())
                break;
        }
    }
    batch.clear();
    if (batch.bytes.capacity() > keptBatchBytes)
        batch.bytes.release();
    single.clear();
    spareBatch.swap(batch);
    spareSingle.swap(single);
    log_msg_warning_flush();
}

// --- Trace lines ----------------------------------------------------------------------

namespace {

// The first trace line of the run (or after a reset) reads the trace level
// and copies client.debug into the switch, which then holds for the run: 0
// not read yet, 1 read.
std::mutex traceMutex;
std::atomic<int>& traceState = messageTraceRead;
std::int32_t traceLevel = CVAClient::Log::LevelWarning;

// After that the copy alone decides.
bool traceOn()
{
    if (traceState.load(std::memory_order_acquire) == 0) {
        std::lock_guard<std::mutex> lock(traceMutex);
        if (traceState.load(std::memory_order_relaxed) == 0) {
            traceLevel = CVAClient::Log::maximumLevel();
            messageTraceEnabled.store(CVAClient::Settings::client::debug.get());
            traceState.store(1, std::memory_order_release);
        }
    }
    return messageTraceEnabled.load(std::memory_order_relaxed);
}

} // namespace

void log_msg_text(const std::string& text)
{
    if (!traceOn() || text.empty() || traceLevel < CVAClient::Log::LevelDebug)
        return;
    CVAClient::Log::overrideOutputs(false, false, true, traceLevel, true, false);
    CVAClient::Log::write(text, CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);
}

void log_msg_write(const char* fmt, ...)
{
    if (!traceOn() || fmt == nullptr)
        return;
    TRELLUM_FORWARD_ARGS(fmt, args, log_msg_text(Trellum::formatArgs(fmt, args)));
}

#if defined(__clang__)
void log_msg(const char* fmt, ...)
{
    if (log_msg_known_off() || !traceOn() || fmt == nullptr)
        return;
    TRELLUM_FORWARD_ARGS(fmt, args, log_msg_text(Trellum::formatArgs(fmt, args)));
}
#endif

// --- Repeated warnings ------------------------------------------------------------------

namespace {

constexpr std::int64_t warningWindowMs = 1000;

// One kind of warning within its current window.
struct WarningKind {
    std::int64_t windowStart = 0;
    int written = 0;
    int held = 0;         // lines not written in this window
    std::string lastHeld; // the latest of them
};

std::mutex warningMutex;
std::unordered_map<std::string, WarningKind> warningKinds;

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::function<std::int64_t()> warningClock = steadyMs;

void writeWarning(const std::string& text)
{
    CVAClient::Log::write(text, CVAClient::Log::ChannelMessage, CVAClient::Log::LevelWarning);
}

// The line for the lines a window held back, "" when it held none; opens a
// new window when the current one has ended.
std::string closeWindow(WarningKind& kind, std::int64_t now)
{
    if (now - kind.windowStart < warningWindowMs)
        return {};
    std::string summary;
    if (kind.held > 0)
        summary = Trellum::format("\xE2\x80\xA6 %d more like this: %s", kind.held, kind.lastHeld.c_str());
    kind = WarningKind{};
    kind.windowStart = now;
    return summary;
}

void throttledWarning(const std::string& kindName, std::string text)
{
    std::string summary;
    bool write = true;
    {
        std::lock_guard<std::mutex> lock(warningMutex);
        WarningKind& kind = warningKinds[kindName];
        summary = closeWindow(kind, warningClock());
        if (kind.written < maxWarningsPerSecond) {
            ++kind.written;
        } else {
            ++kind.held;
            kind.lastHeld = std::move(text);
            write = false;
        }
    }
    if (!summary.empty())
        writeWarning(summary);
    if (write)
        writeWarning(text);
}

} // namespace

void log_msg_warning(const char* fmt, ...)
{
    if (fmt == nullptr)
        return;
    TRELLUM_FORWARD_ARGS(fmt, args, throttledWarning(fmt, Trellum::formatArgs(fmt, args)));
}

void log_msg_warning_flush()
{
    std::vector<std::string> summaries;
    {
        std::lock_guard<std::mutex> lock(warningMutex);
        const std::int64_t now = warningClock();
        for (auto& entry : warningKinds) {
            std::string summary = closeWindow(entry.second, now);
            if (!summary.empty())
                summaries.push_back(std::move(summary));
        }
    }
    for (const std::string& summary : summaries)
        writeWarning(summary);
}

void log_msg_reset_for_testing()
{
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        traceState = 0;
    }
    std::lock_guard<std::mutex> lock(warningMutex);
    warningKinds.clear();
}

void reset_msgsin_state_for_testing()
{
    log_msg_reset_for_testing();
    free_scan_contacts();
    player_title_text.clear();
}

void set_log_msg_warning_clock_for_testing(std::function<std::int64_t()> clock)
{
    std::lock_guard<std::mutex> lock(warningMutex);
    warningClock = clock ? std::move(clock) : std::function<std::int64_t()>(steadyMs);
    warningKinds.clear();
}
