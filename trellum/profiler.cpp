/*
 * Frames text with a process-wide prefix and suffix and hands it to the debugger, and measures
 * elapsed time on the steady clock. The line and format forms all end in one of the two
 * debugOutput overloads, which join the frame under a lock and send the result after releasing it.
 * bench reports its time along the same path, while ProfilerBlock notes a start time in its
 * constructor and prints to std::cout from its destructor.
 */
#include "trellum/profiler.h"

#include "platform/debug_output.h"
#include "platform/wide.h"
#include "trellum/format.h"

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>

namespace Trellum {

namespace {

// One mutex guards all four texts, so a setter of either width waits for any other setter or
// debugOutput that is joining a frame.
struct DebugTexts {
    std::mutex mutex;
    std::string narrowPrefix;
    std::string narrowSuffix;
    std::wstring widePrefix;
    std::wstring wideSuffix;
};

// Never destroyed, so debug output stays possible while globals are destroyed.
DebugTexts& debugTexts()
{
    static DebugTexts* texts = new DebugTexts;
    return *texts;
}

[[maybe_unused]] const bool debugTextsCreated = (debugTexts(), true);

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void setDebugOutputPrefix(const std::string& text)
{
    DebugTexts& texts = debugTexts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    texts.narrowPrefix = text;
}

void setDebugOutputPrefix(const std::wstring& text)
{
    DebugTexts& texts = debugTexts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    texts.widePrefix = text;
}

void setDebugOutputSuffix(const std::string& text)
{
    DebugTexts& texts = debugTexts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    texts.narrowSuffix = text;
}

void setDebugOutputSuffix(const std::wstring& text)
{
    DebugTexts& texts = debugTexts();
    std::lock_guard<std::mutex> lock(texts.mutex);
    texts.wideSuffix = text;
}

void debugOutput(const std::string& text)
{
    std::string framed;
    {
        DebugTexts& texts = debugTexts();
        std::lock_guard<std::mutex> lock(texts.mutex);
        // The lock covers only the joining; the platform call comes after it, so a slow debug
        // channel does not hold up other threads.
        framed = texts.narrowPrefix + text + texts.narrowSuffix;
    }
    platform::debugString(framed);
}

void debugOutput(const std::wstring& text)
{
    std::wstring framed;
    {
        DebugTexts& texts = debugTexts();
        std::lock_guard<std::mutex> lock(texts.mutex);
        framed = texts.widePrefix + text + texts.wideSuffix;
    }
    platform::debugString(platform::narrow(framed));
}

void debugOutputLine(const std::string& text)
{
    // The line end goes on before framing: with prefix "[" and suffix "]", the text "a" leaves as
    // "[a\r\n]".
    debugOutput(text + "\r\n");
}

void debugOutputLine(const std::wstring& text)
{
    debugOutput(text + L"\r\n");
}

void debugOutputFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    debugOutputFormatV(fmt, args);
    va_end(args);
}

void debugOutputFormat(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    debugOutputFormatV(fmt, args);
    va_end(args);
}

void debugOutputFormatV(const char* fmt, va_list args)
{
    debugOutput(formatV(fmt, args));
}

void debugOutputFormatV(const wchar_t* fmt, va_list args)
{
    debugOutput(formatVW(fmt, args));
}

void bench(const std::function<void()>& function, const std::string& name, std::uint32_t count)
{
    if (count == 0 || !function)
        return;
    const std::int64_t start = steadyNanoseconds();
    for (std::uint32_t i = 0; i < count; ++i)
        function();
    const std::int64_t end = steadyNanoseconds();
    // The total of all calls, not an average: 1500000000 ns gives 1.5.
    const double seconds = static_cast<double>(end - start) / 1000000000.0;
    debugOutputFormat("bench(*, \"%s\", %u) = %4.6lfs\r\n", name.c_str(), count, seconds);
}

void breakpoint()
{
    debugOutput(std::string("Breakpoint hit!") + "\r\n");
    platform::debugBreak();
}

// name_ is declared before start_, so the clock is read after the name has been moved in.
ProfilerBlock::ProfilerBlock(std::string name) : name_(std::move(name)), start_(steadyNanoseconds()) {}

ProfilerBlock::~ProfilerBlock()
{
    // Read before taking the lock, so waiting for other blocks is not counted.
    const double seconds = static_cast<double>(steadyNanoseconds() - start_) / 1000000000.0;
    // Blocks ending on several threads at once: each switches std::cout and
    // prints its line whole.
    static std::mutex* coutMutex = new std::mutex;
    std::lock_guard<std::mutex> lock(*coutMutex);
    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    std::ostringstream line;
    line.copyfmt(std::cout);
    // copyfmt has handed any pending width to line, where the first insertion uses it up. The
    // unformatted write below would leave that width on std::cout, so it is cleared here.
    std::cout.width(0);
    line << "Trellum::ProfilerBlock> " << name_ << " = " << seconds << "s" << "\n";
    const std::string text = line.str();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace Trellum
