#pragma once
// The patcher's console output: one coloured line per step, and progress
// lines that rewrite themselves in place.
//
// Everything goes to the standard output stream, which is flushed after every
// call so that a pipe sees each line and each progress line as it is printed.
// Colours are console text attributes (foreground on black):
//   0x0A green  success lines
//   0x0C red    failures, and "Using unsecure HTTP channel..."
//   0x0E yellow steps, warnings and progress lines
//   0x0F white  results and summaries
// Attribute 0 leaves the colour alone. On a terminal an attribute becomes an
// ANSI colour sequence before the text and a reset after it; when standard
// output is not a terminal no sequence is written at all.

#include <cstdint>
#include <string>

namespace patcher {

constexpr std::uint16_t colorGreen = 0x0A;
constexpr std::uint16_t colorRed = 0x0C;
constexpr std::uint16_t colorYellow = 0x0E;
constexpr std::uint16_t colorWhite = 0x0F;

// Whole lines and progress lines are this wide.
constexpr int lineWidth = 79;

// Whether colour sequences are written. Decided once, from whether standard
// output is a terminal, on first use; setColorOutput overrides it (tests).
bool colorOutput();
void setColorOutput(bool on);

// printf-style output to the standard output stream, flushed.
void consolePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Prints a copy of text in the colour of attribute. With a width (not 0) the
// copy is padded with blanks to the width, and a copy that is still longer is
// cut to width - 3 characters followed by "...". With returnToStart, as many
// backspaces (0x08) as the copy has characters follow in the same colour, so
// that the next output overwrites it. Gives the printed length of the copy.
int printColored(const std::string& text, std::uint16_t attribute, int width = 0, bool returnToStart = false);

// The text padded with blanks to 79 characters, then "\n"; a longer text is
// printed whole.
void printLine(const std::string& text, std::uint16_t attribute);

// count copies of character (none for count <= 0).
void printRepeated(char character, int count, std::uint16_t attribute);

// count backspaces (0x08).
void printBackspaces(int count, std::uint16_t attribute);

// done * (100.0 / total), truncated toward zero. A total of 0 gives 0, and a
// result beyond the 32-bit range is held at its end.
std::int32_t percentOf(std::int32_t done, std::int32_t total);

// Sets the terminal's title; nothing when standard output is not a terminal.
void setConsoleTitle(const std::string& title);

} // namespace patcher
