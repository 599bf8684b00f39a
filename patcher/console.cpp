#include "patcher/console.h"

#include "platform/console.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace patcher {

namespace {

// -1 undecided, 0 off, 1 on.
std::atomic<int> colorState{-1};

void writeRaw(const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

} // namespace

bool colorOutput()
{
    int state = colorState.load();
    if (state < 0) {
        const int decided = platform::isStandardOutputTerminal() ? 1 : 0;
        colorState.compare_exchange_strong(state, decided);
        state = colorState.load();
    }
    return state == 1;
}

void setColorOutput(bool on) { colorState.store(on ? 1 : 0); }

void consolePrintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stdout, fmt, args);
    va_end(args);
    std::fflush(stdout);
}

int printColored(const std::string& text, std::uint16_t attribute, int width, bool returnToStart)
{
    std::string copy = text;
    const bool colored = attribute != 0 && colorOutput();
    if (colored)
        writeRaw(platform::consoleColorSequence(attribute));
    if (width > 0) {
        const auto wanted = static_cast<std::size_t>(width);
        if (copy.size() < wanted)
            copy.append(wanted - copy.size(), ' ');
        if (copy.size() > wanted)
            copy = copy.substr(0, wanted >= 3 ? wanted - 3 : 0) + "...";
    }
    // "%s" stops at a NUL; what reaches the console is what counts.
    consolePrintf("%s", copy.c_str());
    if (colored)
        writeRaw(platform::consoleResetSequence());
    const int printed = static_cast<int>(copy.size());
    if (returnToStart)
        printRepeated('\b', printed, attribute);
    return printed;
}

void printLine(const std::string& text, std::uint16_t attribute)
{
    std::string line = text;
    if (line.size() < static_cast<std::size_t>(lineWidth))
        line.append(static_cast<std::size_t>(lineWidth) - line.size(), ' ');
    line += '\n';
    printColored(line, attribute, 0, false);
}

void printRepeated(char character, int count, std::uint16_t attribute)
{
    if (count <= 0)
        return;
    printColored(std::string(static_cast<std::size_t>(count), character), attribute, 0, false);
}

void printBackspaces(int count, std::uint16_t attribute) { printRepeated('\b', count, attribute); }

std::int32_t percentOf(std::int32_t done, std::int32_t total)
{
    // With no total, and with a quotient past the 32-bit range, the share
    // is no number an int can hold (infinite or NaN): converting it was
    // undefined and printed garbage percentages. No total reads as 0 %, the
    // rest is held to the int range.
    if (total == 0)
        return 0;
    const double value = std::trunc(static_cast<double>(done) * (100.0 / static_cast<double>(total)));
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void setConsoleTitle(const std::string& title)
{
    if (platform::isStandardOutputTerminal())
        writeRaw(platform::consoleTitleSequence(title));
}

} // namespace patcher
