/*
 * Reads delimited tables and does the older interface's text work: formatting, number texts,
 * conversions, splitting, trimming and wrapping to a width, plus the rotating help tips. The table
 * readers all go through readDelimitedFile and the variadic formatters through formatCut; wrapText
 * measures with glyphWidth and leaves words longer than a line to splitByWidth. Only the help tips
 * keep state between calls, a counter and a test hook, and neither is locked.
 */
#include "client/legacyui/text_helpers.h"

#include "client/chat/chat_export_commands.h"
#include "client/chat/chat_factory.h"
#include "client/chat/chat_input.h"

#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/palette.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "client/world/textlog.h"
#include "trellum/file.h"
#include "trellum/text.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// --- Data files ---------------------------------------------------------------------

DelimitedRows readDelimitedFile(const std::string& path, const std::string& fieldSeparators,
                                const std::string& lineSeparators, const std::string& commentPrefix)
{
    // An empty path or separator text gives no rows before the file is touched. A file that cannot
    // be read gives the same result, so the return value does not tell the cases apart.
    DelimitedRows rows;
    if (path.empty() || fieldSeparators.empty() || lineSeparators.empty())
        return rows;
    // A table is read only when it is a regular file within the tables'
    // bound: a link to /dev/zero as "Data/SkillDesc.tsv" was read until the
    // start ended in std::bad_alloc. Anything else gives no rows, as a
    // missing file does, with one line naming it.
    std::string content;
    if (!CVAClient::DataFiles::read(path, content, CVAClient::DataFiles::tableBytes, CVAClient::Log::ChannelClient,
                                    CVAClient::Log::LevelWarning))
        return rows;
    if (content.empty())
        return rows;
    for (const std::string& line : Trellum::split(content, lineSeparators)) {
        if (line.empty())
            continue;
        // An empty prefix switches comment lines off. The test is on the start of the line, so a
        // ";" behind a field stays data.
        if (!commentPrefix.empty() && Trellum::startsWith(line, commentPrefix))
            continue;
        std::vector<std::string> fields = Trellum::split(line, fieldSeparators);
        if (!fields.empty())
            rows.push_back(std::move(fields));
    }
    return rows;
}

DelimitedRows readTsvFile(const std::string& path) { return readDelimitedFile(path, "\t", "\r\n", ";"); }

DelimitedRows readCsvFile(const std::string& path) { return readDelimitedFile(path, ",", "\r\n", ";"); }

// --- Formatting ---------------------------------------------------------------------

namespace {

constexpr std::size_t formatBufferSize = 1000;

// The formatted text, cut to formatBufferSize - 1 characters.
std::string formatCut(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The text is built in a local buffer first, so an argument may point into the very string the
// caller then assigns or extends. vsnprintf uses args up, so each caller wraps exactly one call in
// its own va_start and va_end.
std::string formatCut(const char* format, va_list args)
{
    char buffer[formatBufferSize] = {};
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

} // namespace

void formatToString(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    out = formatCut(format, args);
    va_end(args);
}

// The cut applies to the added piece alone; out itself may grow past it.
void appendFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    out += formatCut(format, args);
    va_end(args);
}

std::string intToString(int value)
{
    std::string out;
    formatToString(out, "%d", value);
    return out;
}

void intToStringInto(int value, std::string& out)
{
    char buffer[100] = {};
    std::snprintf(buffer, sizeof buffer, "%d", value);
    out = buffer;
}

std::string formatFloat1(float value)
{
    char buffer[100] = {};
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

std::string formatFloat2(float value)
{
    char buffer[100] = {};
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

// Zero seconds gives an empty text. Units below the largest non-zero one are shown even at 0: 3725
// splits into 1, 62 - 60 = 2 and 5 for "1h 2min 5secs", and 3600 gives "1h 0min 0secs".
std::string formatDuration(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - 60 * hours;
    const int rest = seconds % 60;
    std::string out;
    if (hours != 0)
        formatToString(out, "%dh %dmin %dsecs", hours, minutes, rest);
    else if (minutes != 0)
        formatToString(out, "%dmin %dsecs", minutes, rest);
    else if (rest != 0)
        formatToString(out, "%dsecs", rest);
    return out;
}

std::string formatMoney(int amount)
{
    std::string out;
    // Negative amounts also end here and are printed without units.
    if (amount < 1000) {
        formatToString(out, "%d", amount);
        return out;
    }
    // 1234567 gives 1234 thousands and a rest of 567, then 1 million and 234 thousands, so
    // "1m234k567". The groups are not padded with zeros: 1005 reads "1k5".
    const int thousands = amount / 1000;
    const int rest = amount % 1000;
    const int millions = thousands / 1000;
    const int thousandsPart = thousands % 1000;
    if (millions != 0)
        formatToString(out, "%dm%sk%d", millions, intToString(thousandsPart).c_str(), rest);
    else if (rest > 0)
        formatToString(out, "%dk%d", thousands, rest);
    else
        formatToString(out, "%dk0", thousands);
    return out;
}

std::string formatThousands(int value)
{
    const bool negative = value < 0;
    // The magnitude in 64 bits, so the smallest int has one too.
    const long long magnitude = negative ? -static_cast<long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // 3: in 1234567 at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". Leaving out i =
        // 0 keeps "123456" from starting with a comma, and the sign is added last so that it is
        // not counted.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// --- Conversions and case -----------------------------------------------------------

int stringToInt(const std::string& text)
{
    if (text.empty())
        return 0;
    // strtoll stops at the first character that cannot continue the number, so "12abc" gives 12
    // and "abc" gives 0. The clamp holds larger values at the int limits, where a bare cast would
    // change them: "3000000000" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float stringToFloat(const std::string& text)
{
    if (text.empty())
        return 0.0f;
    return static_cast<float>(std::atof(text.c_str()));
}

std::string toUpperCase(const std::string& text)
{
    return Trellum::toUpper(text);
}

std::string toTitleCase(const std::string& text)
{
    // Each pass converts one word: its first character up, the rest of the
    // word down, up to the first space after its first character; the text
    // after that space is the next pass's word.
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const char first = text[start];
        out += (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : first;
        std::size_t i = start + 1;
        for (; i < text.size() && text[i] != ' '; ++i)
            out += (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (i >= text.size())
            break;
        out += ' ';
        // In a run of spaces the second one counts as the next word's first character, so "big
        // SHIP" becomes "Big  ship".
        start = i + 1;
    }
    return out;
}

// --- Splitting and trimming ---------------------------------------------------------

std::vector<std::string> splitAtChar(const std::string& text, char separator)
{
    // There is one piece more than there are separators, empty pieces included: "a,,b" gives "a",
    // "" and "b", and an empty text gives one empty piece.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> splitAtText(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> result;
    std::string rest = text;
    std::string last;
    while (last != rest) {
        const std::size_t at = rest.find(delimiter);
        std::string piece = rest.substr(0, at);
        if (at != std::string::npos)
            rest = at + 1 <= rest.size() ? rest.substr(at + 1) : std::string();
        last = piece;
        result.push_back(std::move(piece));
    }
    return result;
}

// Mode 0 trims the start, 1 the end and 2 both; any other mode returns the text unchanged. Only
// the space character counts, so tabs and line ends stay.
std::string trimSpaces(const std::string& text, int mode)
{
    if (text.empty())
        return text;
    std::string out = text;
    if (mode == 1 || mode == 2) {
        // In a text of spaces alone nothing is found, and the erase then starts at 0 and empties
        // it.
        const std::size_t end = out.find_last_not_of(' ');
        out.erase(end == std::string::npos ? 0 : end + 1);
    }
    if (mode == 0 || mode == 2) {
        const std::size_t begin = out.find_first_not_of(' ');
        out.erase(0, begin == std::string::npos ? out.size() : begin);
    }
    return out;
}

// True says that both texts allowed a replacement, not that from occurred in the text.
bool replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (text.empty() || from.empty())
        return false;
    text = Trellum::replaceAll(from, to, text);
    return true;
}

// --- Wrapping -----------------------------------------------------------------------

int glyphWidth(char c)
{
    // A plain char may be negative for bytes above 127, hence the cast. The table is shifted by
    // 31: a space (32) uses entry 1 and code 127 entry 96. Bytes outside that range add nothing to
    // a line's width.
    const int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 127)
        return 0;
    return glyphWidths[code - 31];
}

namespace {

bool isBreak(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The widest glyph of the printable characters: a line narrower than it could
// never hold one.
int widestGlyph()
{
    int widest = 0;
    for (int code = 32; code <= 127; ++code)
        widest = std::max(widest, glyphWidths[code - 31]);
    return widest;
}

} // namespace

// Appends to lines. A piece ends with the character that brings it to maxWidth, so it can be wider
// than that by less than one glyph; with glyphs 8 wide and a maxWidth of 28 it holds 4 characters
// (32). Each pass takes at least one character, so the loop ends.
void splitByWidth(const std::string& text, int maxWidth, std::vector<std::string>& lines)
{
    if (maxWidth <= 0)
        return;
    std::size_t start = 0;
    while (start < text.size()) {
        int sum = 0;
        std::size_t end = start;
        while (end < text.size()) {
            sum += glyphWidth(text[end]);
            ++end;
            if (sum >= maxWidth)
                break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
}

std::vector<std::string> wrapText(const std::string& text, int maxWidth)
{
    bool standsAlone = true;
    return wrapText(text, maxWidth, standsAlone);
}

// Adds up glyph widths along the text and closes a line at CR, at LF, or once the width reaches
// maxWidth. A width break goes back to the last separator, and the walk resumes at next, so the
// characters behind it are measured again for the new line. standsAlone turns false when the
// search at a width break finds no separator.
std::vector<std::string> wrapText(const std::string& text, int maxWidth, bool& standsAlone)
{
    standsAlone = true;
    // Below one glyph no line can hold a character: break only at CR and LF.
    const bool breakByWidth = maxWidth > widestGlyph();
    std::vector<std::string> lines;
    std::string line;
    int width = 0;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        width += glyphWidth(c);
        line += c;
        if (!(c == '\n' || c == '\r' || (breakByWidth && width >= maxWidth))) {
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        if (!isBreak(c)) {
            std::size_t found = std::string::npos;
            // The search runs back past lineStart, down to index 1, and its result picks the case:
            // a separator on this line, one on an earlier line only (a single word fills this
            // line), or none.
            for (std::size_t j = i; j >= 1; --j) {
                if (isBreak(text[j])) {
                    found = j;
                    break;
                }
            }
            if (found != std::string::npos && found >= lineStart) {
                // Keep the line up to and including the separator.
                line.erase(found - lineStart + 1);
                // Were every glyph 8 wide and maxWidth 40, "ab cdef" would reach 40 at i = 4 with
                // the separator at 2: the line becomes "ab " and the walk resumes at 3 with
                // "cdef".
                next = found + 1;
            } else if (found != std::string::npos) {
                // One word longer than a line: in pieces of the narrower width.
                std::size_t wordEnd = lineStart;
                while (wordEnd < text.size() && !isBreak(text[wordEnd]))
                    ++wordEnd;
                const std::string word = text.substr(lineStart, wordEnd - lineStart);
                // At a piece width of 0 or less splitByWidth makes no pieces:
                // the word would vanish from the text. It stays whole.
                if (maxWidth - 12 <= 0)
                    lines.push_back(word);
                else
                    splitByWidth(word, maxWidth - 12, lines);
                line.clear();
                // The separator behind the word is dropped, even a line feed, as the last piece
                // already ends its line. With the same widths, "cdefghij" behind "ab " is cut at
                // 40 - 12 = 28 into "cdef" and "ghij".
                next = wordEnd < text.size() ? wordEnd + 1 : wordEnd;
            } else {
                // No separator anywhere before: the line ends with c. Behind
                // a head the line feed before would have been found.
                standsAlone = false;
            }
        }
        // Empty after a long word, whose pieces are in lines already.
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        width = 0;
        lineStart = next;
        i = next;
    }
    // The rest goes in even when empty, so the result has at least one line, and a text ending in
    // a line feed gets an empty last one.
    lines.push_back(line);
    // Leading spaces go only now, so they have counted towards the width. Trailing spaces, CR and
    // LF stay on their lines.
    for (std::string& each : lines)
        each = trimSpaces(each, 0);
    return lines;
}

// --- Window -------------------------------------------------------------------------

void flashWindow(sf::Window* window) { (void)window; }

// --- Help tips ----------------------------------------------------------------------

namespace {

// Process-wide state of the help tips: the next tip (0 .. 17), and the
// runner of "/suggest" a test may install.
int helpTipCounter = 0;
SuggestCommandHook suggestCommand = nullptr;

// Must match the list below: raised without a new text, it would leave a null pointer for the
// tip's "%s".
constexpr int helpTipCount = 17;
constexpr const char* helpTips[helpTipCount] = {
    "The TAB key allows you view the ship's control panels.",
    "Make sure to spend unallocated stat points on your INFO panel.",
    "/S <Message>    Shouts a message to all players online.",
    "Use the Starbase to buy needed fuel, ammunition, and upgrades.",
    "Use the Info section to view/train your skills.",
    "Use your Map while in space to navigate over long distances.",
    "Exploring out to a nearby star or planet is the best way to find things of interest.",
    "When adding/subtracting quantities, use the CTL key for large numbers.",
    "Red ships on your radar are hostile and they might attack you.",
    "You can initiate an attack on a red ship by using Ctl-A or the Attack action.",
    "Ctl-A  Targets enemy ship that is being scanned.",
    "/tell [player] [message]   Sends a message to that player.",
    "Use the ALT key to see quick info on yourself and other ships.",
    "When ALT is pressed, enemy ships have a colored halo showing their difficulty.",
    "Use Options to turn on/off game effects.",
    "Use Options to also toggle off/on Shouts and Auctions.",
    "BACKSPACE Toggles through nearby ships.",
};

} // namespace

void setSuggestCommandHookForTesting(SuggestCommandHook hook) { suggestCommand = hook; }

void resetHelpTipCounterForTesting() { helpTipCounter = 0; }

void showHelpTip()
{
    // Tips 1 to 17 come one per call. The call after them runs "/suggest" instead and sets the
    // counter back, so the next one shows tip 1 again.
    if (helpTipCounter < 0 || helpTipCounter >= helpTipCount) {
        helpTipCounter = 0;
        runSuggestCommand("/suggest");
        return;
    }
    const std::string line = Trellum::format("[Help Tip %d] %s", helpTipCounter + 1, helpTips[helpTipCounter]);
    print_text_color(line.c_str(), sf::Color(textPalette[4]));
    ++helpTipCounter;
}

void runSuggestCommand(const std::string& line)
{
    // An installed hook gets the line unchanged and takes the command's place, so no chat command
    // is made.
    if (suggestCommand != nullptr) {
        suggestCommand(line);
        return;
    }
    // The tip makes the command itself and hands it to the chat's live list.
    auto* command = new CVAClient::ChatCommandSuggest(new CVAClient::ChatInput(line));
    // A matching command runs at once, before the hand-over. It goes to the factory whether or not
    // it matched, and is not deleted here.
    if (command->matches())
        command->execute();
    CVAClient::ChatFactory::add(command);
}
