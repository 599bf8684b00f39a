/*
 * Wraps the terminal, process signals and key input in plain functions over POSIX calls. Signals
 * pass through one static handler, which turns them into event numbers for the function held in an
 * atomic. Key calls first fetch the replaceable key source under a mutex and fall back to polling
 * and reading standard input directly. The colour and title functions only build strings, which
 * the caller has to write out.
 */
#include "platform/console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::atomic<ConsoleControlHandler> controlHandler{nullptr};
std::atomic<bool> controlEventSeen{false};

// The handler is loaded once, so the null test and the call use the same pointer even if another
// is installed meanwhile. errno is put back because the signal may land between a failed call and
// the code that checks its errno.
void onSignal(int signal)
{
    const int savedErrno = errno;
    const ConsoleControlHandler handler = controlHandler.load();
    if (handler != nullptr) {
        controlEventSeen.store(true);
        switch (signal) {
        case SIGINT: handler(0); break;
        case SIGHUP: handler(2); break;
        case SIGTERM: handler(6); break;
        default: break;
        }
    }
    errno = savedErrno;
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool isStandardInputTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool isStandardOutputTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool isStandardErrorTerminal() { return ::isatty(STDERR_FILENO) == 1; }

bool releaseTerminalOutput()
{
    if (!isStandardOutputTerminal())
        return false;
    // Flushed before the switch, or text still buffered would end up in /dev/null.
    std::fflush(stdout);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return false;
    const bool moved = ::dup2(nowhere, STDOUT_FILENO) == STDOUT_FILENO;
    ::close(nowhere);
    return moved;
}

bool hasDisplay() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

std::string consoleColorSequence(std::uint16_t attribute)
{
    if (attribute == 0)
        return "";
    // The console's bit order is blue, green, red; ANSI's is red, green, blue.
    const int colour = ((attribute & 0x4) ? 1 : 0) | ((attribute & 0x2) ? 2 : 0) | ((attribute & 0x1) ? 4 : 0);
    // Attribute 0x09 is bright blue: colour 4 on base 90 gives "\033[94m". 0x06 is green and red:
    // 2 + 1 on base 30 gives "\033[33m".
    const int base = (attribute & 0x8) ? 90 : 30;
    return "\033[" + std::to_string(base + colour) + "m";
}

const char* consoleResetSequence() { return "\033[0m"; }

std::string consoleTitleSequence(const std::string& title)
{
    std::string sequence = "\033]0;";
    for (const char c : title) {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative and be dropped
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            sequence += c;
    }
    sequence += '\007';
    return sequence;
}

bool installConsoleControlHandler(ConsoleControlHandler handler)
{
    // Stored before the signal actions change, so that a signal arriving right after finds the new
    // handler.
    controlHandler.store(handler);
    struct sigaction action = {};
    if (handler != nullptr) {
        action.sa_handler = onSignal;
        action.sa_flags = SA_RESTART;
    } else {
        action.sa_handler = SIG_DFL;
    }
    sigemptyset(&action.sa_mask);
    bool ok = true;
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            ok = false;
    }
    return ok;
}

bool consoleControlEventSeen() { return controlEventSeen.load(); }

bool replaceProcessImage(const std::string& path)
{
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    return false;
}

// --- Console keys ----------------------------------------------------------

namespace {

std::mutex keySourceLock;
ConsoleKeySource keySource;

// Returns a copy, so the source's functions run without the lock held and may themselves call
// setConsoleKeySource.
ConsoleKeySource currentKeySource()
{
    const std::lock_guard<std::mutex> guard(keySourceLock);
    return keySource;
}

bool standardInputReady()
{
    pollfd entry{};
    entry.fd = STDIN_FILENO;
    entry.events = POLLIN;
    for (;;) {
        const int ready = ::poll(&entry, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        // An error, a hang-up or a closed descriptor: nothing will ever come,
        // which counts as the end of the input.
        return ready != 0;
    }
}

int readStandardInputByte()
{
    unsigned char byte = 0;
    for (;;) {
        // Reads the descriptor, not stdin: poll cannot see bytes that stdio has already buffered.
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1)
            return byte;
        if (got < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

} // namespace

bool consoleKeyPressed()
{
    const ConsoleKeySource source = currentKeySource();
    return source.pressed ? source.pressed() : standardInputReady();
}

int readConsoleKey()
{
    const ConsoleKeySource source = currentKeySource();
    return source.read ? source.read() : readStandardInputByte();
}

void setConsoleKeySource(ConsoleKeySource source)
{
    const std::lock_guard<std::mutex> guard(keySourceLock);
    keySource = std::move(source);
}

struct ConsoleKeyMode::Saved {
    termios mode{};
};

ConsoleKeyMode::ConsoleKeyMode()
{
    termios mode{};
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &mode) != 0)
        return;
    // A non-null saved_ means the mode was changed and the destructor must restore it. ISIG is
    // left alone, so Ctrl+C still raises its signal.
    saved_ = new Saved{mode};
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) {
        delete saved_;
        saved_ = nullptr;
    }
}

ConsoleKeyMode::~ConsoleKeyMode()
{
    if (saved_ == nullptr)
        return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->mode);
    delete saved_;
}

} // namespace platform
