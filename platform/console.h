#pragma once
// The console on Linux: terminal tests, colours and the title as ANSI and OSC
// sequences, and the console control events as signals.

#include <cstdint>
#include <string>

namespace platform {

// Whether the standard stream is a terminal (isatty).
bool isStandardInputTerminal();
bool isStandardOutputTerminal();
bool isStandardErrorTerminal();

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

// Replaces the running process with the program at path, started with the
// path as its only argument, the same environment and the open standard
// streams. Returns only when that failed (false).
bool replaceProcessImage(const std::string& path);

} // namespace platform
