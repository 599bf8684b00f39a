/*
 * Keeps named timers in one process-wide map and turns their recorded durations into text for
 * standard output or files. A start stores the clock value and labels the current slot; the
 * following stop fills that slot and moves the ring on. The reports work on a private copy of the
 * timer, so formatting and output do not hold up a thread that is timing. Two kinds of spin flag
 * guard the shared state, one for the map and one in each timer. The flags are not reentrant, so
 * code holding one must not call a method that takes the same one.
 */
#include "client/runtime/real_timer.h"

#include "client/runtime/log.h"
#include "platform/files.h"
#include "platform/write_all.h"
#include "trellum/text.h"
#include "trellum/time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unistd.h>

namespace CVAClient {

namespace {

// --- Spin flags ---------------------------------------------------------------

void takeFlag(std::atomic<std::int32_t>& flag)
{
    // exchange returns the previous value, so a 1 means another holder has the flag and a 0 means
    // this call has just taken it. A thread that already holds the flag would wait here for ever.
    while (flag.exchange(1) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void releaseFlag(std::atomic<std::int32_t>& flag) { flag.exchange(0); }

// Holds a flag for one scope, so that it is also freed on an early return or an exception, such as
// the one label throws.
class FlagHolder {
public:
    explicit FlagHolder(std::atomic<std::int32_t>& flag) : flag_(flag) { takeFlag(flag_); }
    ~FlagHolder() { releaseFlag(flag_); }
    // A copy would free the flag a second time, possibly while another thread holds it.
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;

private:
    std::atomic<std::int32_t>& flag_;
};

// --- Clocks -------------------------------------------------------------------

double steadySeconds()
{
    // The epoch of the steady clock is unspecified, so only the difference of two readings has a
    // meaning.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t wallSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Atomic pointers, so the clocks can be exchanged while other threads are reading them.
std::atomic<RealTimerSeconds> secondsClock{steadySeconds};
std::atomic<RealTimerWallTime> wallClock{wallSeconds};

double now() { return secondsClock.load()(); }

// The local time in the calendar form with its line feed.
std::string localTimeText() { return Trellum::ctimeString(wallClock.load()()); }

// --- Registry -----------------------------------------------------------------

struct Registry {
    Registry() : timers(8) { timers.max_load_factor(1.0f); }
    // The map is node-based: growth rehashes it without moving the entries. The references from
    // realTimer and the pointers from registeredTimers, used after the flag is released, rely on
    // this and on nothing being erased.
    std::unordered_map<std::string, RealTimer> timers;
    std::atomic<std::int32_t> lock{0};
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Every registered timer, in the registry's order.
std::vector<RealTimer*> registeredTimers()
{
    Registry& r = registry();
    const FlagHolder hold(r.lock);
    std::vector<RealTimer*> timers;
    timers.reserve(r.timers.size());
    for (auto& entry : r.timers)
        timers.push_back(&entry.second);
    return timers;
}

// Files get CR LF line ends.
std::string withCrLf(const std::string& text) { return Trellum::replaceAll("\n", "\r\n", text); }

// The copy must not be shared: times and count each take its flag separately, and a stop between
// them could make them disagree. A first duration of 0.0025 gives "Time [0] - 0.002500".
std::string reportText(const std::string& name, const RealTimer& copy)
{
    std::string text = name + " - Real times\r\n";
    const std::vector<double> durations = copy.times();
    char line[128];
    for (std::int32_t i = 0; i < copy.count(); ++i) {
        std::snprintf(line, sizeof line, "Time [%d] - %lf\r\n", i, durations[static_cast<std::size_t>(i)]);
        text += line;
    }
    return text;
}

void writeText(std::FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

} // namespace

// --- RealTimer ----------------------------------------------------------------

RealTimer::RealTimer() : RealTimer("", 1000) {}

// At least one slot exists even for a capacity of 0 or less, so position_ is a valid index from
// the start. capacity_ is declared before both vectors, so they are sized with the corrected
// value.
RealTimer::RealTimer(const std::string& name, std::int32_t capacity)
    : name_(name), capacity_(capacity < 1 ? 1 : capacity), durations_(static_cast<std::size_t>(capacity_), 0.0),
      labels_(static_cast<std::size_t>(capacity_))
{
}

RealTimer::RealTimer(const RealTimer& other) { copyFrom(other); }

RealTimer& RealTimer::operator=(const RealTimer& other)
{
    if (this != &other) {
        // Read under the source's flag, written under this one's; never both.
        const RealTimer copy(other);
        // Since only one flag is held at a time, two threads assigning a pair of timers to each
        // other cannot block one another.
        const FlagHolder hold(lock_);
        copyFields(copy);
    }
    return *this;
}

void RealTimer::copyFrom(const RealTimer& other)
{
    const FlagHolder hold(other.lock_);
    copyFields(other);
}

// Takes no flag itself; the caller holds the one that is needed. lock_ is left out on purpose,
// since copying it would leave the target marked as held.
void RealTimer::copyFields(const RealTimer& other)
{
    minimum_ = other.minimum_;
    wrapped_ = other.wrapped_;
    name_ = other.name_;
    capacity_ = other.capacity_;
    position_ = other.position_;
    start_ = other.start_;
    durations_ = other.durations_;
    labels_ = other.labels_;
}

std::int32_t RealTimer::count() const
{
    const FlagHolder hold(lock_);
    // position_ is the next slot to fill, so before the first wrap it equals the number of
    // recorded durations.
    return wrapped_ ? capacity_ : position_;
}

bool RealTimer::isWrapped() const
{
    const FlagHolder hold(lock_);
    return wrapped_;
}

double RealTimer::minimum() const
{
    const FlagHolder hold(lock_);
    return minimum_;
}

std::vector<double> RealTimer::times() const
{
    const FlagHolder hold(lock_);
    return durations_;
}

std::string RealTimer::label(std::int32_t slot) const
{
    const FlagHolder hold(lock_);
    if (slot < 0 || static_cast<std::size_t>(slot) >= labels_.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return labels_[static_cast<std::size_t>(slot)];
}

void RealTimer::setMinimum(double seconds)
{
    const FlagHolder hold(lock_);
    minimum_ = seconds;
}

void RealTimer::start()
{
    // The text is made before the flag is taken, which keeps the formatting out of the locked
    // section.
    const std::string text = localTimeText();
    const FlagHolder hold(lock_);
    start_ = now();
    // A second start without a stop between them replaces both the start time and this label.
    labels_[static_cast<std::size_t>(position_)] = text;
}

void RealTimer::stop()
{
    const FlagHolder hold(lock_);
    const double duration = now() - start_;
    // The comparison is strict: with a minimum of 0.5, a duration of 0.5 is dropped and 0.6 is
    // kept. After a drop the position stays, so the next start relabels the same slot.
    if (minimum_ == 0 || duration > minimum_) {
        durations_[static_cast<std::size_t>(position_)] = duration;
        // With a capacity of 3, the third recorded stop fills slot 2, the position goes from 3
        // back to 0 and wrapped_ is set; the fourth overwrites slot 0.
        if (++position_ >= capacity_) {
            position_ = 0;
            wrapped_ = true;
        }
    }
}

void RealTimer::reset()
{
    const FlagHolder hold(lock_);
    for (double& duration : durations_)
        duration = 0;
    for (std::string& label : labels_)
        label.clear();
    // The minimum, the capacity and start_ survive a reset, so a stop whose start came before the
    // reset still records, into slot 0.
    wrapped_ = false;
    position_ = 0;
}

// --- Registry operations --------------------------------------------------------

RealTimer registerRealTimer(const std::string& name, std::int32_t capacity)
{
    Registry& r = registry();
    {
        const FlagHolder hold(r.lock);
        // The first name is the key, the rest are constructor arguments. When the key exists no
        // timer is built and the capacity given here has no effect.
        r.timers.try_emplace(name, name, capacity);
    }
    // What is recorded on this returned timer does not show in the registry's reports; use
    // realTimer for that.
    return RealTimer(name, capacity);
}

RealTimer& realTimer(const std::string& name)
{
    Registry& r = registry();
    const FlagHolder hold(r.lock);
    // The flag guards only the lookup or insertion; the reference is used after it is released.
    return r.timers[name];
}

// In these shortcuts the registry flag is already free again when the timer's method takes its
// own.
void startRealTimer(const std::string& name) { realTimer(name).start(); }
void stopRealTimer(const std::string& name) { realTimer(name).stop(); }
void resetRealTimer(const std::string& name) { realTimer(name).reset(); }
std::vector<double> realTimerTimes(const std::string& name) { return realTimer(name).times(); }
std::int32_t realTimerCount(const std::string& name) { return realTimer(name).count(); }
bool realTimerWrapped(const std::string& name) { return realTimer(name).isWrapped(); }
void setRealTimerMinimum(const std::string& name, double seconds) { realTimer(name).setMinimum(seconds); }

void printRealTimer(const std::string& name)
{
    // The heading uses the name asked for, because a timer created by the lookup itself has an
    // empty name.
    const std::string text = reportText(name, RealTimer(realTimer(name)));
    writeText(stdout, text);
    std::fflush(stdout);
}

namespace {

// The timer files are opened as every file the client writes in its folders:
// never through a link (a link there emptied or filled the file it named),
// never into a second name of another file (a hard link: the same), and
// never waiting (a FIFO held the client in its open for ever), and written
// only when regular. A file refused is named once, and the report goes
// without it.
int openTimerFile(const std::string& path, platform::WriteOpening how)
{
    platform::WritableFileStatus status = platform::WritableFileStatus::Failed;
    const int fd = platform::openWritableFile(path, how, 0666, &status);
    // An ordinary open failure stays silent here; only the other refusals are logged.
    if (fd < 0 && status != platform::WritableFileStatus::Failed) {
        static std::mutex lock;
        static std::set<std::string> named;
        const std::string text =
            "Timer report \"" + path + "\" " + platform::describeWritableFileStatus(status) + ", not written!";
        bool first = false;
        {
            const std::lock_guard<std::mutex> guard(lock);
            // The whole message is the key, so the same path is named again if it is later refused
            // for a different reason.
            first = named.insert(text).second;
        }
        // Logged after the guard is gone, so the set's mutex is not held during the write.
        if (first)
            Log::write(text, Log::ChannelClient, Log::LevelWarning);
    }
    return fd;
}

} // namespace

void writeRealTimer(const std::string& name, const std::string& filePath)
{
    const std::string text = reportText(name, RealTimer(realTimer(name)));
    const int fd = openTimerFile(filePath, platform::WriteOpening::Empty);
    if (fd < 0)
        return;
    platform::writeAll(fd, text);
    ::close(fd);
}

void printRealTimers()
{
    for (RealTimer* timer : registeredTimers()) {
        const RealTimer copy(*timer);
        writeText(stdout, reportText(copy.name(), copy));
    }
    std::fflush(stdout);
}

void dumpRealTimers(const std::string& timeText)
{
    Registry& r = registry();
    for (RealTimer* timer : registeredTimers()) {
        const RealTimer copy(*timer);
        const std::string path = "./LOGS/" + copy.name() + ".TXT";
        // Held while the file is opened and filled, so the entries of two dumps do not mix;
        // lookups by name wait meanwhile. It is taken by hand, so each way out of this section has
        // to release it.
        takeFlag(r.lock);
        const int file = openTimerFile(path, platform::WriteOpening::Append);
        if (file < 0) {
            const int created = platform::openWritableFile(path, platform::WriteOpening::Empty);
            if (created >= 0)
                ::close(created);
            releaseFlag(r.lock);
            // This timer and those after it are not reset, so their recordings remain for a later
            // dump.
            return;
        }
        char number[64];
        std::snprintf(number, sizeof number, "%lf", copy.minimum());
        std::string text = "Time of dump " + timeText + "  " + "MINIMUM Real time set too " + number + "\r\n" +
                           "        " + path + "\r\n" + "            Real times          time of entry()" + "\r\n";
        const std::vector<double> durations = copy.times();
        for (std::int32_t i = 0; i < copy.count(); ++i) {
            std::snprintf(number, sizeof number, "%d] - %lf @ ", i, durations[static_cast<std::size_t>(i)]);
            // The label's own line feed, turned into CR LF, ends the entry: "Entry [0] - 0.002500
            // @ Mon Dec 25 14:03:07 2023".
            text += std::string("Entry [") + number + withCrLf(copy.label(i));
        }
        platform::writeAll(file, text);
        releaseFlag(r.lock);
        // Comes after the release because reset takes the timer's flag, and the registry's must
        // not be held around it.
        timer->reset();
        platform::writeAll(file, "\r\n\r\n\r\n");
        ::close(file);
    }
}

void setRealTimerClocksForTesting(RealTimerSeconds seconds, RealTimerWallTime wallTime)
{
    // A change between a start and its stop would subtract readings of two different clocks, so
    // set the clocks before timing begins.
    secondsClock.store(seconds != nullptr ? seconds : steadySeconds);
    wallClock.store(wallTime != nullptr ? wallTime : wallSeconds);
}

} // namespace CVAClient
