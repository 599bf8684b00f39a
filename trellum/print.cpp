/*
 * Turns printf-style calls into finished strings and either returns them or writes them to
 * std::cout. The variadic functions open a va_list, hand it to the shared formatter and close it
 * again; the V forms take a list the caller has already started. Printed wide text is formatted
 * wide first and narrowed only on its way out.
 */
#include "trellum/print.h"

#include "trellum/format.h"
#include "platform/wide.h"

#include <iostream>

namespace Trellum {

namespace {

// A line ends with a plain '\n', which, unlike std::endl, requests no flush.
void writeNarrow(const std::string& text, bool line)
{
    std::cout << text;
    if (line)
        std::cout << '\n';
}

// Wide text goes to the same narrow stream, each unit cut to its low byte.
void writeWide(const std::wstring& text, bool line)
{
    writeNarrow(platform::narrow(text), line);
}

} // namespace

std::string formatText(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // Kept in a local so that va_end runs before the return.
    std::string result = formatArgs(fmt, args);
    va_end(args);
    return result;
}

std::wstring formatTextW(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring result = formatArgsW(fmt, args);
    va_end(args);
    return result;
}

void print(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    writeNarrow(formatArgs(fmt, args), false);
    va_end(args);
}

// The caller keeps ownership of args: it calls va_end itself, and must not read further arguments
// from the list after this call.
void printV(const char* fmt, va_list args)
{
    writeNarrow(formatArgs(fmt, args), false);
}

void printW(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    writeWide(formatArgsW(fmt, args), false);
    va_end(args);
}

void printVW(const wchar_t* fmt, va_list args)
{
    writeWide(formatArgsW(fmt, args), false);
}

void printLine(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    writeNarrow(formatArgs(fmt, args), true);
    va_end(args);
}

void printLineV(const char* fmt, va_list args)
{
    writeNarrow(formatArgs(fmt, args), true);
}

void printLineW(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    writeWide(formatArgsW(fmt, args), true);
    va_end(args);
}

void printLineVW(const wchar_t* fmt, va_list args)
{
    writeWide(formatArgsW(fmt, args), true);
}

} // namespace Trellum
