#include "platform/crash_handler.h"

#include "platform/write_all.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t folderCapacity = 4096;
constexpr std::size_t prefixCapacity = 128;
constexpr int maxFrames = 64;

// Two records: prepare writes the one the handler does not read, then
// switches, so the handler never sees half of a record.
struct PreparedSetup {
    bool enabled = false;
    bool full = false;
    char folder[folderCapacity] = {};
    char prefix[prefixCapacity] = {};
};
PreparedSetup setups[2];
std::atomic<int> activeSetup{0};
std::atomic<bool> installed{false};
std::atomic<bool> handling{false};
// The handler's alternate stack, made once and kept for the whole process.
void* alternateStack = nullptr;

// A fixed text buffer; what does not fit is cut.
template <std::size_t Capacity>
struct FixedText {
    char text[Capacity];
    std::size_t length = 0;

    FixedText() { text[0] = '\0'; }
    void add(const char* part)
    {
        while (*part != '\0' && length + 1 < Capacity)
            text[length++] = *part++;
        text[length] = '\0';
    }
    void addDecimal(std::uint64_t value)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        char reversed[24];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        add(reversed);
    }
    void addHex(std::uintptr_t value)
    {
        constexpr char hexDigits[] = "0123456789abcdef";
        char digits[2 + 2 * sizeof(value) + 1] = {'0', 'x'};
        for (std::size_t i = 0; i < 2 * sizeof(value); ++i)
            digits[2 + i] = hexDigits[(value >> (4 * (2 * sizeof(value) - 1 - i))) & 0xF];
        digits[sizeof(digits) - 1] = '\0';
        add(digits);
    }
};

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGBUS:
        return "SIGBUS";
    default:
        return "?";
    }
}

void tell(const char* message, const char* path)
{
    FixedText<folderCapacity + prefixCapacity + 160> text;
    text.add(message);
    text.add(path);
    text.add("\n");
    writeAll(STDERR_FILENO, std::string_view(text.text, text.length));
}

// Writes front, the path and back to standard error as one line.
void tellNamed(const char* front, const char* path, const char* back)
{
    FixedText<folderCapacity + prefixCapacity + 160> text;
    text.add(front);
    text.add(path);
    text.add(back);
    writeAll(STDERR_FILENO, std::string_view(text.text, text.length));
}

bool copyMemoryMap(int fd)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return false;
    bool written = writeAll(fd, "Memory map:\n");
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(maps, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        written = writeAll(fd, std::string_view(buffer, static_cast<std::size_t>(got))) && written;
    }
    close(maps);
    return written;
}

void writeDump(const PreparedSetup& setup, int signalNumber, const siginfo_t* info)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char time[16];
    formatCrashTime(now.tv_sec, time);

    FixedText<folderCapacity + prefixCapacity + 32> path;
    path.add(setup.folder);
    path.add("/");
    path.add(setup.prefix);
    path.add(time);
    path.add(".dmp");

    // Never through a link, never waiting (a FIFO at the name held the
    // crashed process in this open for ever), and only into a regular file,
    // emptied once it is known to be one. open, fstat, unlink and ftruncate
    // are all safe in a signal handler.
    constexpr int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(path.text, flags, 0600);
    struct stat opened {};
    if (fd >= 0 && fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink != 1) {
        // A second name (a hard link) of another file, which a user's file
        // may be: that file held the report. The name goes to a new file,
        // and the other name keeps its bytes.
        close(fd);
        tellNamed("Crash dump file \"", path.text, "\" has a second name (a hard link), writing a new file in its place!\n");
        fd = unlink(path.text) == 0 ? open(path.text, flags | O_EXCL, 0600) : -1;
        if (fd >= 0 && fstat(fd, &opened) != 0) {
            close(fd);
            fd = -1;
        }
    }
    if (fd >= 0 && (!S_ISREG(opened.st_mode) || opened.st_nlink != 1 || ftruncate(fd, 0) != 0)) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        tell("Program crashed!\nCreation of MiniDump file also failed!\n", path.text);
        return;
    }
    FixedText<256> head;
    head.add("Signal: ");
    head.addDecimal(static_cast<std::uint64_t>(signalNumber));
    head.add(" ");
    head.add(signalName(signalNumber));
    head.add("\nAddress: ");
    // Only a fault the kernel raised carries an address; a sent signal's
    // fields hold the sender instead.
    if (info != nullptr && info->si_code > 0)
        head.addHex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    else
        head.add("-");
    head.add("\nThread: ");
    head.addDecimal(static_cast<std::uint64_t>(syscall(SYS_gettid)));
    head.add("\nBacktrace:\n");
    bool written = writeAll(fd, std::string_view(head.text, head.length));

    void* frames[maxFrames];
    const int frameCount = backtrace(frames, maxFrames);
    backtrace_symbols_fd(frames, frameCount, fd);
    if (setup.full)
        written = copyMemoryMap(fd) && written;
    written = close(fd) == 0 && written;
    tell(written ? "Program crashed!\nA MiniDump file has been written!\n"
                 : "Program crashed!\nA MiniDump file could not be written!\n",
         path.text);
}

// The default action, once the handler returns: the signal stays blocked
// while the handler runs, so the raise waits until then; a fault is raised
// again by the same instruction anyway.
void endWithSignal(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);
}

void onCrash(int signalNumber, siginfo_t* info, void* /*context*/)
{
    // A crash of another thread while a dump is being written ends the
    // process as it stands.
    if (!handling.exchange(true)) {
        const PreparedSetup& setup = setups[activeSetup.load()];
        if (setup.enabled && setup.folder[0] != '\0')
            writeDump(setup, signalNumber, info);
    }
    endWithSignal(signalNumber);
}

bool copyField(char* target, std::size_t capacity, const std::string& value)
{
    if (value.size() >= capacity || value.find('\0') != std::string::npos)
        return false;
    std::copy(value.begin(), value.end(), target);
    target[value.size()] = '\0';
    return true;
}

} // namespace

void formatCrashTime(std::int64_t unixSeconds, char (&out)[16])
{
    // Days since 1970-01-01 to the civil date (proleptic Gregorian calendar).
    std::int64_t days = unixSeconds / 86400;
    std::int64_t secondOfDay = unixSeconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    const std::int64_t fields[] = {year, month, day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    std::size_t position = 0;
    for (int i = 0; i < 6; ++i) {
        if (i == 3)
            out[position++] = '_';
        // The year is kept to four digits (0000 ... 9999).
        std::int64_t value = std::clamp<std::int64_t>(fields[i], 0, 9999);
        for (int digit = widths[i] - 1; digit >= 0; --digit) {
            out[position + static_cast<std::size_t>(digit)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        position += static_cast<std::size_t>(widths[i]);
    }
    out[position] = '\0';
}

void prepareCrashHandler(const CrashDumpSetup& setup)
{
    const int next = 1 - activeSetup.load();
    PreparedSetup& record = setups[next];
    record.full = setup.full;
    const bool fits = copyField(record.folder, folderCapacity, setup.folder) &&
                      copyField(record.prefix, prefixCapacity, setup.namePrefix) &&
                      setup.namePrefix.find('/') == std::string::npos;
    record.enabled = setup.enabled && fits;
    activeSetup.store(next);
}

bool isCrashHandlerInstalled() { return installed.load(); }

void installCrashHandler(const CrashDumpSetup& setup)
{
    prepareCrashHandler(setup);
    if (installed.exchange(true))
        return;

    // backtrace loads its unwinder on first use; that must not happen inside
    // the handler.
    void* frames[2];
    backtrace(frames, 2);

    // The alternate stack lives as long as the process.
    const std::size_t stackSize = std::max<std::size_t>(static_cast<std::size_t>(SIGSTKSZ), 64 * 1024);
    alternateStack = std::malloc(stackSize);
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = stackSize;
    if (stack.ss_sp != nullptr)
        sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : crashSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : crashSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace platform
