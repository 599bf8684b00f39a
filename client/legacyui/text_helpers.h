#pragma once
// The older client code's text and number helpers: delimited data files,
// printf-style formatting into std::string, the short money and duration
// texts, case conversion, splitting and trimming, word wrapping to a pixel
// width with the bitmap font's glyph widths, and the rotating help tips of
// the game text log.
//
// Everything runs on the main thread. The only state is the help-tip counter
// (see resetHelpTipCounterForTesting). These are free functions of the global
// namespace: the foundation's Trellum::replaceAll has another argument order.

#include <string>
#include <vector>

namespace sf {
class Color;
class Window;
}

// --- Data files ---------------------------------------------------------------------

using DelimitedRows = std::vector<std::vector<std::string>>;

// The file's lines (split at any character of lineSeparators, blank lines
// dropped), without the lines that start with commentPrefix, each split at
// any character of fieldSeparators with empty fields dropped. No rows for an
// empty argument, a missing or empty file, and none for a file that is not
// a regular file or is larger than DataFiles::tableBytes (logged).
DelimitedRows readDelimitedFile(const std::string& path, const std::string& fieldSeparators,
                                const std::string& lineSeparators, const std::string& commentPrefix);
// Tab-separated, lines at CR or LF, ";" comments.
DelimitedRows readTsvFile(const std::string& path);
// Comma-separated, lines at CR or LF, ";" comments.
DelimitedRows readCsvFile(const std::string& path);

// --- Formatting ---------------------------------------------------------------------

// printf-style, at most 999 characters (longer output is cut). Text from
// outside is always an argument, never the format.
void formatToString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

std::string intToString(int value);
void intToStringInto(int value, std::string& out);
std::string formatFloat1(float value);
std::string formatFloat2(float value);
// "1h 2min 3secs", "2min 3secs", "3secs" or "" by the first non-zero part.
std::string formatDuration(int seconds);
// The short money text: 999, 1k500, 1m234k567.
std::string formatMoney(int amount);
// Digits grouped by three with ","; a negative number gets "-" in front of
// its grouped magnitude.
std::string formatThousands(int value);

// --- Conversions and case -----------------------------------------------------------

// Leading white space, an optional sign and digits up to the first other
// character; 0 when there are none. Clamped to the int range: the C
// library's atoi leaves a number beyond it undefined, and a long digit
// string typed into a field gave a garbage value.
int stringToInt(const std::string& text);
float stringToFloat(const std::string& text);
std::string toUpperCase(const std::string& text);
// Every word after a single space starts with a capital, the rest of each
// word is lower-case; bytes outside ASCII letters are copied unchanged.
std::string toTitleCase(const std::string& text);

// --- Splitting and trimming ---------------------------------------------------------

// The pieces between separators, empty ones kept; the empty text gives one.
std::vector<std::string> splitAtChar(const std::string& text, char separator);
// The pieces between delimiters; stops as soon as a piece equals the rest.
std::vector<std::string> splitAtText(const std::string& text, const std::string& delimiter);
// Mode 0 removes leading spaces, 1 trailing ones, 2 both.
std::string trimSpaces(const std::string& text, int mode);
// Every occurrence of from replaced by to, left to right; false (and nothing
// changed) when text or from is empty.
bool replaceAll(std::string& text, const std::string& from, const std::string& to);

// The bitmap font's advance of one character: the glyph table's entry for
// codes 32..127, 0 for every other code.
int glyphWidth(char c);
// Pieces of text, each running up to and including the character at which
// the width sum reaches maxWidth; nothing for maxWidth <= 0.
void splitByWidth(const std::string& text, int maxWidth, std::vector<std::string>& lines);
// Lines of at most maxWidth pixels, broken at spaces, CR and LF (each line
// keeps the separator it broke at), with leading spaces trimmed. Always at
// least one line. A width no wider than the widest glyph breaks only at CR
// and LF.
std::vector<std::string> wrapText(const std::string& text, int maxWidth);
// The same, and whether the lines stay the same behind a head that ends in a
// line feed: then wrapText(head + text) is wrapText(head) without its last
// (empty) line, followed by these lines. False when a line that broke for
// width found no separator anywhere before it.
std::vector<std::string> wrapText(const std::string& text, int maxWidth, bool& standsAlone);

// --- Window -------------------------------------------------------------------------

// The window system offers no urgency hint through the window library: does
// nothing.
void flashWindow(sf::Window* window);

// --- Help tips ----------------------------------------------------------------------

// The "/suggest" tip runs the chat's suggest command itself unless a test
// installs its own runner.
using SuggestCommandHook = void (*)(const std::string& line);
void setSuggestCommandHookForTesting(SuggestCommandHook hook);

// The next of the 17 tips in the game text log, in the text palette's entry
// 4; every 18th call runs "/suggest" instead.
void showHelpTip();
// Runs a chat command line (the suggestion command) through the chat.
void runSuggestCommand(const std::string& line);
// Tests: the counter back to the first tip.
void resetHelpTipCounterForTesting();
