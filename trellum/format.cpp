#include "trellum/format.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace Trellum {

namespace {

// glibc's vswprintf cannot measure with a null buffer, so the wide measure
// formats into a growing buffer. Past this many units the format counts as
// rejected rather than eating all memory.
constexpr std::size_t wideMeasureLimit = 64u * 1024u * 1024u;

int measureWide(const wchar_t* fmt, va_list args)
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

} // namespace

int formatAlloc(char** out, const char* fmt, va_list args)
{
    va_list measurePass;
    va_copy(measurePass, args);
    const int measured = std::vsnprintf(nullptr, 0, fmt, measurePass);
    va_end(measurePass);

    const std::size_t capacity = measured < 0 ? 0 : static_cast<std::size_t>(measured) + 1;
    // calloc of 0 may give null or a unique pointer; either is the caller's to free.
    char* buffer = static_cast<char*>(std::calloc(capacity, sizeof(char)));
    *out = buffer;
    if (buffer == nullptr && capacity != 0)
        return -1;
    if (measured < 0)
        return -1;

    va_list printPass;
    va_copy(printPass, args);
    const int written = std::vsnprintf(buffer, capacity, fmt, printPass);
    va_end(printPass);
    return written < 0 ? -1 : written;
}

int formatAllocW(wchar_t** out, const wchar_t* fmt, va_list args)
{
    const int measured = measureWide(fmt, args);
    const std::size_t capacity = measured < 0 ? 0 : static_cast<std::size_t>(measured) + 1;
    wchar_t* buffer = static_cast<wchar_t*>(std::calloc(capacity, sizeof(wchar_t)));
    *out = buffer;
    if (buffer == nullptr && capacity != 0)
        return -1;
    if (measured < 0)
        return -1;

    va_list printPass;
    va_copy(printPass, args);
    const int written = std::vswprintf(buffer, capacity, fmt, printPass);
    va_end(printPass);
    return written < 0 ? -1 : written;
}

std::string formatArgs(const char* fmt, va_list args)
{
    char* buffer = nullptr;
    const int count = formatAlloc(&buffer, fmt, args);
    std::string result;
    if (count >= 0 && buffer != nullptr)
        result = buffer; // up to the first NUL, not the count
    std::free(buffer);
    return result;
}

std::wstring formatArgsW(const wchar_t* fmt, va_list args)
{
    wchar_t* buffer = nullptr;
    const int count = formatAllocW(&buffer, fmt, args);
    std::wstring result;
    if (count >= 0 && buffer != nullptr)
        result = buffer;
    std::free(buffer);
    return result;
}

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string result = formatArgs(fmt, args);
    va_end(args);
    return result;
}

std::string formatV(const char* fmt, va_list args)
{
    return formatArgs(fmt, args);
}

std::wstring formatW(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::wstring result = formatArgsW(fmt, args);
    va_end(args);
    return result;
}

std::wstring formatVW(const wchar_t* fmt, va_list args)
{
    return formatArgsW(fmt, args);
}

} // namespace Trellum
