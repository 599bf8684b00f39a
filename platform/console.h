#pragma once
// The console on Linux: terminal tests, colours and the title as ANSI and OSC
// sequences, and the console control events as signals.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Whether the standard stream is a terminal (isatty).
bool isStandardInputTerminal();
bool isStandardOutputTerminal();
bool isStandardErrorTerminal();

// Gives up the terminal as standard output: when standard output is a
// terminal it is flushed and pointed at /dev/null, so nothing written to it
// later reaches the terminal. Standard output that is a file or a pipe stays
// as it is, and so do standard input and standard error. True when standard
// output was a terminal and now is not.
bool releaseTerminalOutput();

// Whether a graphical display is reachable: DISPLAY or WAYLAND_DISPLAY is set
// and not empty.
bool hasDisplay();

// The SGR sequence that selects the foreground colour of a console text
// attribute (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright), for example
// 0x0A -> "\033[92m", 0x0C -> "\033[91m", 0x0E -> "\033[93m",
// 0x0F -> "\033[97m". Attribute 0 gives "": the colour stays as it is.
std::string consoleColorSequence(std::uint16_t attribute);

// "\033[0m". The colour in use before a change cannot be read back from a
// terminal, so a restore is the reset to the terminal's own colours.
const char* consoleResetSequence();

// The OSC sequence "\033]0;" + title + "\007" that sets a terminal's title.
// Control characters (below 0x20 and 0x7F) are left out of the title, so
// that a folder name cannot smuggle sequences of its own to the terminal.
std::string consoleTitleSequence(const std::string& title);

// Console control events as the handler receives them: SIGINT is event 0
// (Ctrl+C), SIGHUP event 2 (the console closed) and SIGTERM event 6 (shutdown).
// The handler runs inside a signal handler: it may only do what is
// async-signal-safe, such as storing to a lock-free atomic. Its result is
// ignored. Installs with SA_RESTART; gives false when a sigaction call
// failed. A null handler restores the default actions.
using ConsoleControlHandler = bool (*)(std::uint32_t event);
bool installConsoleControlHandler(ConsoleControlHandler handler);
// Whether such an event reached an installed handler in this process. A box
// that waits for the user gives way to it (platform/message_box.h), so that
// the program can end as the event asks.
bool consoleControlEventSeen();

// --- Console keys ----------------------------------------------------------
// A key pressed on the console is one byte of standard input. The end of the
// input (and a standard input that is closed or cannot be polled) counts as
// a key too, so that a run without a console never waits for one.

// Whether a key (or the end of the input) is ready; never blocks.
bool consoleKeyPressed();
// Takes one key: the byte (0..255), or -1 at the end of the input. Blocks
// until one is there.
int readConsoleKey();

// While one lives and standard input is a terminal, the terminal hands over
// every byte at once and does not echo it; the former mode comes back when it
// ends. Nothing happens when standard input is no terminal.
class ConsoleKeyMode {
public:
    ConsoleKeyMode();
    ~ConsoleKeyMode();
    ConsoleKeyMode(const ConsoleKeyMode&) = delete;
    ConsoleKeyMode& operator=(const ConsoleKeyMode&) = delete;

private:
    struct Saved;
    Saved* saved_ = nullptr;
};

// Test seam: where the keys come from. Empty functions restore standard input.
struct ConsoleKeySource {
    std::function<bool()> pressed;
    std::function<int()> read;
};
void setConsoleKeySource(ConsoleKeySource source);

// Replaces the running process with the program at path, started with the
// path as its only argument, the same environment and the open standard
// streams. Returns only when that failed (false).
bool replaceProcessImage(const std::string& path);

} // namespace platform
