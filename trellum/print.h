#pragma once
// Formatting (same results as formatArgs) and printing to the standard output.
//
// The prints insert the formatted text into std::cout; the line forms add one
// "\n". Nothing is flushed. The wide forms narrow each unit to its low byte and
// write to the same std::cout, so narrow and wide output keep their order.
// A rejected format prints nothing (the line forms print only the "\n").

#include <cstdarg>
#include <string>

namespace Trellum {

std::string formatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::wstring formatTextW(const wchar_t* fmt, ...);

void print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
void printW(const wchar_t* fmt, ...);
void printVW(const wchar_t* fmt, va_list args);

void printLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printLineV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
void printLineW(const wchar_t* fmt, ...);
void printLineVW(const wchar_t* fmt, va_list args);

} // namespace Trellum
