#include "trellum/format.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace Trellum {

namespace {

// The length of the text a format gives; below 0 when the format is rejected.
int measure(const char* fmt, va_list args)
{
    va_list pass;
    va_copy(pass, args);
    const int count = std::vsnprintf(nullptr, 0, fmt, pass);
    va_end(pass);
    return count;
}

// glibc's vswprintf cannot measure with a null buffer, so the wide measure
// formats into a growing buffer. Past this many units the format counts as
// rejected rather than eating all memory.
constexpr std::size_t wideMeasureLimit = 64u * 1024u * 1024u;

int measure(const wchar_t* fmt, va_list args)
{
    std::size_t capacity = 256;
    while (capacity <= wideMeasureLimit) {
        wchar_t* probe = static_cast<wchar_t*>(std::malloc(capacity * sizeof(wchar_t)));
        if (probe == nullptr)
            return -1;
        va_list pass;
        va_copy(pass, args);
        errno = 0;
        const int count = std::vswprintf(probe, capacity, fmt, pass);
        const int error = errno;
        va_end(pass);
        std::free(probe);
        if (count >= 0)
            return count;
        if (error == EOVERFLOW || error == EILSEQ || error == EINVAL)
            return -1;
        capacity *= 2;
    }
    return -1;
}

// vsnprintf and vswprintf under one name.
int printInto(char* buffer, std::size_t capacity, const char* fmt, va_list args)
{
    return std::vsnprintf(buffer, capacity, fmt, args);
}

int printInto(wchar_t* buffer, std::size_t capacity, const wchar_t* fmt, va_list args)
{
    return std::vswprintf(buffer, capacity, fmt, args);
}

// The length of the text a format gives (below 0 when the format is
// rejected), then the text in a buffer of exactly that length plus its NUL.
template <typename Char>
int allocFormatted(Char** out, const Char* fmt, va_list args)
{
    const int measured = measure(fmt, args);
    const std::size_t capacity = measured < 0 ? 0 : static_cast<std::size_t>(measured) + 1;
    // calloc of 0 may give null or a unique pointer; either is the caller's to free.
    Char* buffer = static_cast<Char*>(std::calloc(capacity, sizeof(Char)));
    *out = buffer;
    if (buffer == nullptr && capacity != 0)
        return -1;
    if (measured < 0)
        return -1;

    va_list printPass;
    va_copy(printPass, args);
    const int written = printInto(buffer, capacity, fmt, printPass);
    va_end(printPass);
    return written < 0 ? -1 : written;
}

template <typename Char>
std::basic_string<Char> formattedText(const Char* fmt, va_list args)
{
    Char* buffer = nullptr;
    const int count = allocFormatted(&buffer, fmt, args);
    std::basic_string<Char> result;
    if (count >= 0 && buffer != nullptr)
        result = buffer; // up to the first NUL, not the count
    std::free(buffer);
    return result;
}

} // namespace

int formatAlloc(char** out, const char* fmt, va_list args)
{
    return allocFormatted(out, fmt, args);
}

int formatAllocW(wchar_t** out, const wchar_t* fmt, va_list args)
{
    return allocFormatted(out, fmt, args);
}

std::string formatArgs(const char* fmt, va_list args)
{
    return formattedText(fmt, args);
}

std::wstring formatArgsW(const wchar_t* fmt, va_list args)
{
    return formattedText(fmt, args);
}

std::string format(const char* fmt, ...)
{
    std::string result;
    TRELLUM_FORWARD_ARGS(fmt, args, result = formatArgs(fmt, args));
    return result;
}

std::string formatV(const char* fmt, va_list args)
{
    return formatArgs(fmt, args);
}

std::wstring formatW(const wchar_t* fmt, ...)
{
    std::wstring result;
    TRELLUM_FORWARD_ARGS(fmt, args, result = formatArgsW(fmt, args));
    return result;
}

std::wstring formatVW(const wchar_t* fmt, va_list args)
{
    return formatArgsW(fmt, args);
}

} // namespace Trellum
