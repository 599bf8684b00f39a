#pragma once
// Printf-style formatting into texts of exactly the right length.
//
// Formats follow printf; numbers use a point and no grouping (the program
// never changes the numeric locale). A format the formatter rejects gives the
// empty text; nothing is thrown or logged. There is no length limit.
// A %c with the value 0 ends the result there: the text runs up to its first
// NUL. Wide formats are meant for numeric conversions ("0x%.8X"); a plain %s
// or %c in a wide format is not supported.

#include <cstdarg>
#include <string>

// The one place a printf-style function starts and ends its argument list:
// inside a function whose last named parameter is `fmt`, runs the statement
// (the macro's last argument) with the arguments after fmt as the va_list
// named `args`, e.g.
//     TRELLUM_FORWARD_ARGS(fmt, args, out_input(Trellum::formatArgs(fmt, args)));
// A macro because va_start only works in the variadic function itself.
#define TRELLUM_FORWARD_ARGS(fmt, args, ...) \
    do {                                     \
        va_list args;                        \
        va_start(args, fmt);                 \
        __VA_ARGS__;                         \
        va_end(args);                        \
    } while (false)

namespace Trellum {

// The measuring and printing step under formatArgs. Stores a new zero-filled
// buffer (from calloc) in *out and returns the count of characters written,
// or -1 when the format is rejected or the allocation fails (then *out may be
// null). The caller frees *out with free(), even when the count is negative.
// The argument list is read twice, each time from its first argument.
int formatAlloc(char** out, const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));
int formatAllocW(wchar_t** out, const wchar_t* fmt, va_list args);

std::string formatArgs(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
std::wstring formatArgsW(const wchar_t* fmt, va_list args);

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));
std::wstring formatW(const wchar_t* fmt, ...);
std::wstring formatVW(const wchar_t* fmt, va_list args);

} // namespace Trellum
