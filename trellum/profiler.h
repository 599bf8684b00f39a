#pragma once
// Developer aids: debug output to an attached debugger, bench timing, the
// breakpoint, and profiler blocks.
//
// Debug output goes through the platform's debug-string channel, which drops
// the text when no debugger is attached. Each text is framed by a process-wide
// prefix and suffix; the narrow pair and the wide pair are independent and
// start empty. Wide texts are narrowed unit by unit on their way out. All of
// it may be used from several threads at once.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

namespace Trellum {

// Replace the prefix or suffix of that width.
void setDebugOutputPrefix(const std::string& text);
void setDebugOutputPrefix(const std::wstring& text);
void setDebugOutputSuffix(const std::string& text);
void setDebugOutputSuffix(const std::wstring& text);

// Sends prefix + text + suffix of the text's own width; no line end is added.
void debugOutput(const std::string& text);
void debugOutput(const std::wstring& text);
// The same with "\r\n" after the text (inside the frame).
void debugOutputLine(const std::string& text);
void debugOutputLine(const std::wstring& text);
// debugOutput of the formatted text; a rejected format sends the frame around
// an empty text.
void debugOutputFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void debugOutputFormat(const wchar_t* fmt, ...);
void debugOutputFormatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
void debugOutputFormatV(const wchar_t* fmt, va_list args);

// Calls the function count times on this thread and sends
// bench(*, "name", count) = 1.234567s and "\r\n" as debug output. A count of 0
// or an empty function does nothing. An exception from the function reaches
// the caller, and then nothing is sent.
void bench(const std::function<void()>& function, const std::string& name, std::uint32_t count);

// Sends "Breakpoint hit!\r\n" as debug output, then stops in the debugger when
// one is attached; otherwise the program goes on.
void breakpoint();

// Times its own lifetime on the steady clock. When it ends it switches
// std::cout to fixed notation (which stays on) and prints
//   Trellum::ProfilerBlock> name = 1.500000s
// with a plain "\n", at std::cout's precision, without flushing. It is not a
// library object and takes no instance id.
class ProfilerBlock {
public:
    explicit ProfilerBlock(std::string name);
    virtual ~ProfilerBlock();
    ProfilerBlock(const ProfilerBlock&) = delete;
    ProfilerBlock& operator=(const ProfilerBlock&) = delete;

private:
    std::string name_;
    std::int64_t start_; // steady clock, nanoseconds
};

} // namespace Trellum
