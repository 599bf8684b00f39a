#include "trellum/conversion.h"

#include "trellum/text.h"

#include "platform/wide.h"

#include <cctype>
#include <cerrno>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace Trellum {

namespace {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the floating rules assume IEEE 754 float and double");

// ---------------------------------------------------------------------------
// Sources. Every public source type is first brought to one of these forms,
// which carry the widths of the contract:
//   bool                        bool
//   char                        signed char (a char is signed 8-bit)
//   unsigned char               unsigned char
//   wchar_t                     std::uint16_t (its low 16 bits)
//   short, int, long, long long std::int64_t (long: its low 32 bits, signed)
//   unsigned int, unsigned long std::uint32_t (unsigned long: its low 32 bits)
//   unsigned short, unsigned long long
//                               std::uint64_t
//   float, double, long double  themselves
//   narrow texts                std::string_view
//   wide texts                  std::wstring_view
// unsigned int/long stay apart from the other unsigned types because the
// character targets read them as signed 32-bit values.
// ---------------------------------------------------------------------------

using Unit = std::uint16_t;

// ---------------------------------------------------------------------------
// Floating to integer. Every test comes before the cast, so no value makes
// the cast undefined.
// ---------------------------------------------------------------------------

// Truncated toward zero; NaN and values outside the range give -2147483648.
std::int32_t truncToInt32(double v)
{
    if (v > -2147483649.0 && v < 2147483648.0)
        return static_cast<std::int32_t>(v);
    return std::numeric_limits<std::int32_t>::min();
}

// Truncated toward zero; NaN and values outside the range give the minimum.
std::int64_t truncToInt64(double v)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (v >= -limit && v < limit)
        return static_cast<std::int64_t>(v);
    return std::numeric_limits<std::int64_t>::min();
}

// Truncated toward zero; negative values wrap modulo 2^64 as negative
// integers do; NaN and values outside -2^63..2^64 give 0.
std::uint64_t truncToUInt64(double v)
{
    constexpr double limit = 18446744073709551616.0; // 2^64
    if (v >= 0.0 && v < limit)
        return static_cast<std::uint64_t>(v);
    if (v > -9223372036854775808.0 && v < 0.0)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    return 0;
}

// The low 32 bits of truncToUInt64.
std::uint32_t truncToUInt32(double v)
{
    return static_cast<std::uint32_t>(truncToUInt64(v));
}

template <typename T, typename V> T clampTo(V v, V low, V high)
{
    return static_cast<T>(v < low ? low : (v > high ? high : v));
}

// ---------------------------------------------------------------------------
// Floating to text: "%f", then trailing '0's, then a trailing '.' (two steps,
// so that "100.000000" keeps its zeros before the point).
// ---------------------------------------------------------------------------

std::string floatingText(double v)
{
    // The longest "%f" text of a double is 317 characters (-DBL_MAX).
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return trimRight(trimRight(buffer, "0"), ".");
}

// ---------------------------------------------------------------------------
// Text to number, with the standard routines and their exceptions.
// Wide text is read as the narrow text whose ASCII units are the same and
// whose other units are a byte that is neither a digit, a sign nor white
// space: the C locale's reading of the wide text, whatever locale is set.
// ---------------------------------------------------------------------------

std::string parseableText(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t u : text) {
        const Unit unit = static_cast<Unit>(platform::unit16(u));
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x80');
    }
    return out;
}

// 0 for an empty text or one that does not begin with a number; a number
// outside the signed 32-bit range throws std::out_of_range.
std::int32_t parseIntForgiving(const std::string& text)
{
    if (text.empty())
        return 0;
    try {
        return std::stoi(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// std::stol with a 32-bit long.
std::int32_t parseLong32(const std::string& text)
{
    const long long value = std::stoll(text);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("stol");
    return static_cast<std::int32_t>(value);
}

// std::stoul with a 32-bit unsigned long: white space, an optional sign (a
// minus negates modulo 2^32), and a magnitude of at most 4294967295.
std::uint32_t parseULong32(const std::string& text)
{
    const char* begin = text.c_str();
    const char* p = begin;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';

    const int savedErrno = errno;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    const bool overflow = errno == ERANGE;
    errno = savedErrno;

    if (end == begin)
        throw std::invalid_argument("stoul");
    const unsigned long long magnitude = negative ? 0ULL - value : value;
    if (overflow || magnitude > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("stoul");
    return static_cast<std::uint32_t>(value);
}

std::int16_t parseShort(const std::string& text)
{
    return clampTo<std::int16_t, int>(std::stoi(text), -32768, 32767);
}

// ---------------------------------------------------------------------------
// One converter per target family. Each has one `from` per source form.
// ---------------------------------------------------------------------------

template <typename T> struct To;

// A value of an integer form wrapped to the target's width: sign-extended
// from signed forms, zero-extended from unsigned ones, cut to the low bits
// when wider. Covers every integer target from bool, characters and integers.
// The targets built on it take floating values as long double (exact for
// float and double): an overload that differed from the inherited template
// only by its constraint would hide it for some compilers.
template <std::integral T> struct ToInteger {
    static T from(std::integral auto v) { return static_cast<T>(v); }
};

template <> struct To<int> : ToInteger<std::int32_t> {
    using ToInteger::from;
    static int from(long double v) { return truncToInt32(static_cast<double>(v)); }
    static int from(std::string_view v) { return parseIntForgiving(std::string(v)); }
    static int from(std::wstring_view v) { return parseIntForgiving(parseableText(v)); }
};

template <> struct To<long> {
    static long from(std::integral auto v) { return static_cast<std::int32_t>(v); }
    static long from(std::floating_point auto v) { return truncToInt32(static_cast<double>(v)); }
    static long from(std::string_view v) { return parseLong32(std::string(v)); }
    static long from(std::wstring_view v) { return parseLong32(parseableText(v)); }
};

template <> struct To<long long> : ToInteger<long long> {
    using ToInteger::from;
    static long long from(long double v) { return truncToInt64(static_cast<double>(v)); }
    static long long from(std::string_view v) { return std::stoll(std::string(v)); }
    static long long from(std::wstring_view v) { return std::stoll(parseableText(v)); }
};

template <> struct To<short> : ToInteger<short> {
    using ToInteger::from;
    static short from(long double v)
    {
        return static_cast<short>(truncToInt32(static_cast<double>(v)));
    }
    static short from(std::string_view v) { return parseShort(std::string(v)); }
    static short from(std::wstring_view v) { return parseShort(parseableText(v)); }
};

template <> struct To<unsigned short> : ToInteger<unsigned short> {
    using ToInteger::from;
    static unsigned short from(long double v)
    {
        return static_cast<unsigned short>(truncToInt32(static_cast<double>(v)));
    }
    static unsigned short from(std::string_view v)
    {
        return static_cast<unsigned short>(parseULong32(std::string(v)));
    }
    static unsigned short from(std::wstring_view v)
    {
        return static_cast<unsigned short>(parseULong32(parseableText(v)));
    }
};

template <> struct To<unsigned int> : ToInteger<std::uint32_t> {
    using ToInteger::from;
    static unsigned int from(long double v) { return truncToUInt32(static_cast<double>(v)); }
    static unsigned int from(std::string_view v) { return parseULong32(std::string(v)); }
    static unsigned int from(std::wstring_view v) { return parseULong32(parseableText(v)); }
};

template <> struct To<unsigned long> {
    static unsigned long from(std::integral auto v) { return static_cast<std::uint32_t>(v); }
    static unsigned long from(std::floating_point auto v) { return truncToUInt32(static_cast<double>(v)); }
    static unsigned long from(std::string_view v) { return parseULong32(std::string(v)); }
    static unsigned long from(std::wstring_view v) { return parseULong32(parseableText(v)); }
};

template <> struct To<unsigned long long> : ToInteger<unsigned long long> {
    using ToInteger::from;
    static unsigned long long from(long double v) { return truncToUInt64(static_cast<double>(v)); }
    static unsigned long long from(std::string_view v) { return std::stoull(std::string(v)); }
    static unsigned long long from(std::wstring_view v) { return std::stoull(parseableText(v)); }
};

// Characters: a bool gives the digit '1' or '0'; characters keep their bits
// or their low byte; numbers are clamped.
template <> struct To<char> {
    static char from(bool v) { return v ? '1' : '0'; }
    static char from(signed char v) { return static_cast<char>(v); }
    static char from(unsigned char v) { return static_cast<char>(v); }
    static char from(Unit v) { return static_cast<char>(v & 0xFF); }
    static char from(std::int64_t v) { return clampTo<char, std::int64_t>(v, -128, 127); }
    // unsigned int and unsigned long are read as signed 32-bit values.
    static char from(std::uint32_t v) { return clampTo<char, std::int32_t>(static_cast<std::int32_t>(v), -128, 127); }
    static char from(std::uint64_t v) { return static_cast<char>(v < 127 ? v : 127); }
    static char from(std::floating_point auto v)
    {
        return clampTo<char, std::int32_t>(truncToInt32(static_cast<double>(v)), -128, 127);
    }
    static char from(std::string_view v) { return v.empty() ? '\0' : v.front(); }
    static char from(std::wstring_view v) { return v.empty() ? '\0' : platform::narrowUnit(v.front()); }
};

template <> struct To<unsigned char> {
    static unsigned char from(bool v) { return v ? '1' : '0'; }
    static unsigned char from(signed char v) { return static_cast<unsigned char>(v); }
    static unsigned char from(unsigned char v) { return v; }
    static unsigned char from(Unit v) { return static_cast<unsigned char>(v & 0xFF); }
    static unsigned char from(std::int64_t v) { return clampTo<unsigned char, std::int64_t>(v, 0, 255); }
    // unsigned int and unsigned long are read as signed 32-bit values.
    static unsigned char from(std::uint32_t v)
    {
        return clampTo<unsigned char, std::int32_t>(static_cast<std::int32_t>(v), 0, 255);
    }
    static unsigned char from(std::uint64_t v) { return static_cast<unsigned char>(v < 255 ? v : 255); }
    static unsigned char from(std::floating_point auto v)
    {
        const std::uint32_t value = truncToUInt32(static_cast<double>(v));
        return static_cast<unsigned char>(value < 255 ? value : 255);
    }
    static unsigned char from(std::string_view v) { return v.empty() ? 0 : static_cast<unsigned char>(v.front()); }
    static unsigned char from(std::wstring_view v)
    {
        return v.empty() ? 0 : static_cast<unsigned char>(platform::narrowUnit(v.front()));
    }
};

// A wide character is an unsigned 16-bit unit.
template <> struct To<wchar_t> {
    static wchar_t from(bool v) { return v ? L'1' : L'0'; }
    static wchar_t from(signed char v) { return platform::widenByte(static_cast<char>(v)); }
    static wchar_t from(unsigned char v) { return static_cast<wchar_t>(v); }
    static wchar_t from(Unit v) { return static_cast<wchar_t>(v); }
    static wchar_t from(std::int64_t v) { return clampTo<wchar_t, std::int64_t>(v, 0, 65535); }
    static wchar_t from(std::uint32_t v) { return static_cast<wchar_t>(v < 65535 ? v : 65535); }
    static wchar_t from(std::uint64_t v) { return static_cast<wchar_t>(v < 65535 ? v : 65535); }
    static wchar_t from(std::floating_point auto v)
    {
        return clampTo<wchar_t, std::int32_t>(truncToInt32(static_cast<double>(v)), 0, 65535);
    }
    static wchar_t from(std::string_view v) { return v.empty() ? L'\0' : platform::widenByte(v.front()); }
    static wchar_t from(std::wstring_view v) { return v.empty() ? L'\0' : platform::unit16(v.front()); }
};

// Characters are false when they are control characters, space, or one of
// the "no" marks; unsigned characters from 128 up are true, signed ones false.
bool isNoCharacter(int value)
{
    if (value <= 32)
        return true;
    switch (value) {
    case '!': case '-': case '0': case '?': case 'n': case 'N': case 127:
        return true;
    default:
        return false;
    }
}

template <typename C> bool isFalseText(std::basic_string_view<C> text)
{
    static constexpr std::string_view falseTexts[] = {"false", "0", "", "0.0", "0.000000", "null"};
    for (std::string_view word : falseTexts) {
        if (word.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            if constexpr (std::is_same_v<C, wchar_t>)
                same = platform::unit16(text[i]) == static_cast<wchar_t>(word[i]);
            else
                same = text[i] == word[i];
        }
        if (same)
            return true;
    }
    return false;
}

template <> struct To<bool> {
    static bool from(bool v) { return v; }
    static bool from(signed char v) { return !isNoCharacter(v); }
    static bool from(unsigned char v) { return !isNoCharacter(v); }
    static bool from(Unit v) { return !isNoCharacter(v); }
    static bool from(std::int64_t v) { return v != 0; }
    static bool from(std::uint32_t v) { return v != 0; }
    static bool from(std::uint64_t v) { return v != 0; }
    static bool from(std::floating_point auto v) { return v != 0.0; } // NaN is true
    static bool from(std::string_view v) { return !isFalseText(v); }
    static bool from(std::wstring_view v) { return !isFalseText(v); }
};

// long double is double in every rule.
template <> struct To<double> {
    static double from(std::integral auto v) { return static_cast<double>(v); }
    // A float goes through its text, so 0.1f gives the double nearest 0.1.
    static double from(float v) { return std::stod(floatingText(v)); }
    static double from(double v) { return v; }
    static double from(long double v) { return static_cast<double>(v); }
    static double from(std::string_view v) { return std::stod(std::string(v)); }
    static double from(std::wstring_view v) { return std::stod(parseableText(v)); }
};

template <> struct To<long double> {
    template <typename S> static long double from(S v) { return To<double>::from(v); }
};

template <> struct To<float> {
    static float from(bool v) { return v ? 1.0f : 0.0f; }
    // Through double: exact for the narrow types, rounded twice for the wide.
    static float from(std::integral auto v) { return static_cast<float>(static_cast<double>(v)); }
    static float from(float v) { return v; }
    // A double goes through its text: beyond the float range it throws
    // std::out_of_range, below 0.0000005 it gives 0.
    static float from(double v) { return std::stof(floatingText(v)); }
    static float from(long double v) { return static_cast<float>(static_cast<double>(v)); }
    static float from(std::string_view v) { return std::stof(std::string(v)); }
    static float from(std::wstring_view v) { return std::stof(parseableText(v)); }
};

template <> struct To<std::string> {
    static std::string from(bool v) { return v ? "true" : "false"; }
    static std::string from(signed char v) { return byteText(static_cast<char>(v)); }
    static std::string from(unsigned char v) { return byteText(static_cast<char>(v)); }
    static std::string from(Unit v) { return byteText(static_cast<char>(v & 0xFF)); }
    static std::string from(std::int64_t v) { return std::to_string(v); }
    static std::string from(std::uint32_t v) { return std::to_string(v); }
    static std::string from(std::uint64_t v) { return std::to_string(v); }
    static std::string from(std::floating_point auto v) { return floatingText(static_cast<double>(v)); }
    static std::string from(std::string_view v) { return std::string(v); }
    static std::string from(std::wstring_view v) { return platform::narrow(v); }

private:
    static std::string byteText(char c) { return c == '\0' ? std::string() : std::string(1, c); }
};

template <> struct To<std::wstring> {
    static std::wstring from(signed char v) { return unitText(platform::widenByte(static_cast<char>(v))); }
    static std::wstring from(unsigned char v) { return unitText(platform::widenByte(static_cast<char>(v))); }
    static std::wstring from(Unit v) { return unitText(static_cast<wchar_t>(v)); }
    // bool, numbers: the narrow text widened (it is ASCII).
    template <typename S> static std::wstring from(S v) { return platform::widen(To<std::string>::from(v)); }
    static std::wstring from(std::string_view v) { return platform::widen(v); }
    static std::wstring from(std::wstring_view v)
    {
        std::wstring out(v);
        for (wchar_t& u : out)
            u = platform::unit16(u);
        return out;
    }

private:
    static std::wstring unitText(wchar_t u) { return u == L'\0' ? std::wstring() : std::wstring(1, u); }
};

// A null NUL-terminated text is taken as the empty text.
std::string_view textOf(const char* v) { return v ? std::string_view(v) : std::string_view(); }
std::wstring_view textOf(const wchar_t* v) { return v ? std::wstring_view(v) : std::wstring_view(); }

} // namespace

// ---------------------------------------------------------------------------
// The public templates: each source brought to its form, then converted.
// ---------------------------------------------------------------------------

template <typename T> T convert(bool v) { return To<T>::from(v); }
template <typename T> T convert(char v) { return To<T>::from(static_cast<signed char>(v)); }
template <typename T> T convert(unsigned char v) { return To<T>::from(v); }
template <typename T> T convert(wchar_t v) { return To<T>::from(static_cast<Unit>(platform::unit16(v))); }
template <typename T> T convert(short v) { return To<T>::from(std::int64_t{v}); }
template <typename T> T convert(unsigned short v) { return To<T>::from(std::uint64_t{v}); }
template <typename T> T convert(int v) { return To<T>::from(std::int64_t{v}); }
template <typename T> T convert(unsigned int v) { return To<T>::from(std::uint32_t{v}); }
template <typename T> T convert(long v)
{
    return To<T>::from(std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(v))});
}
template <typename T> T convert(unsigned long v) { return To<T>::from(static_cast<std::uint32_t>(v)); }
template <typename T> T convert(long long v) { return To<T>::from(std::int64_t{v}); }
template <typename T> T convert(unsigned long long v) { return To<T>::from(std::uint64_t{v}); }
template <typename T> T convert(float v) { return To<T>::from(v); }
template <typename T> T convert(double v) { return To<T>::from(v); }
template <typename T> T convert(long double v) { return To<T>::from(v); }
template <typename T> T convert(const char* v) { return To<T>::from(textOf(v)); }
template <typename T> T convert(const wchar_t* v)
{
    // unsigned long reads a wide NUL-terminated text as its narrowed text.
    if constexpr (std::is_same_v<T, unsigned long>)
        return To<T>::from(std::string_view(platform::narrow(textOf(v))));
    else
        return To<T>::from(textOf(v));
}
template <typename T> T convert(const std::string& v) { return To<T>::from(std::string_view(v)); }
template <typename T> T convert(const std::wstring& v) { return To<T>::from(std::wstring_view(v)); }

#define TRELLUM_CONVERT_FROM_EVERY_SOURCE(T)            \
    template T convert<T>(bool);                        \
    template T convert<T>(char);                        \
    template T convert<T>(unsigned char);               \
    template T convert<T>(wchar_t);                     \
    template T convert<T>(short);                       \
    template T convert<T>(unsigned short);              \
    template T convert<T>(int);                         \
    template T convert<T>(unsigned int);                \
    template T convert<T>(long);                        \
    template T convert<T>(unsigned long);               \
    template T convert<T>(long long);                   \
    template T convert<T>(unsigned long long);          \
    template T convert<T>(float);                       \
    template T convert<T>(double);                      \
    template T convert<T>(long double);                 \
    template T convert<T>(const char*);                 \
    template T convert<T>(const wchar_t*);              \
    template T convert<T>(const std::string&);          \
    template T convert<T>(const std::wstring&);

TRELLUM_CONVERT_FROM_EVERY_SOURCE(bool)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(char)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(unsigned char)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(wchar_t)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(short)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(unsigned short)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(int)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(unsigned int)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(long)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(unsigned long)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(long long)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(unsigned long long)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(float)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(double)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(long double)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(std::string)
TRELLUM_CONVERT_FROM_EVERY_SOURCE(std::wstring)

#undef TRELLUM_CONVERT_FROM_EVERY_SOURCE

// ---------------------------------------------------------------------------
// toString and toChar: the same conversions under their short names.
// ---------------------------------------------------------------------------

std::string toString(bool v) { return convert<std::string>(v); }
std::string toString(char v) { return convert<std::string>(v); }
std::string toString(unsigned char v) { return convert<std::string>(v); }
std::string toString(wchar_t v) { return convert<std::string>(v); }
std::string toString(short v) { return convert<std::string>(v); }
std::string toString(unsigned short v) { return convert<std::string>(v); }
std::string toString(int v) { return convert<std::string>(v); }
std::string toString(unsigned int v) { return convert<std::string>(v); }
std::string toString(long v) { return convert<std::string>(v); }
std::string toString(unsigned long v) { return convert<std::string>(v); }
std::string toString(long long v) { return convert<std::string>(v); }
std::string toString(unsigned long long v) { return convert<std::string>(v); }
std::string toString(float v) { return convert<std::string>(v); }
std::string toString(double v) { return convert<std::string>(v); }
std::string toString(long double v) { return convert<std::string>(v); }
std::string toString(const char* v) { return convert<std::string>(v); }
std::string toString(const wchar_t* v) { return convert<std::string>(v); }
std::string toString(const std::string& v) { return convert<std::string>(v); }
std::string toString(const std::wstring& v) { return convert<std::string>(v); }

char toChar(bool v) { return convert<char>(v); }
char toChar(char v) { return convert<char>(v); }
char toChar(unsigned char v) { return convert<char>(v); }
char toChar(wchar_t v) { return convert<char>(v); }
char toChar(short v) { return convert<char>(v); }
char toChar(unsigned short v) { return convert<char>(v); }
char toChar(int v) { return convert<char>(v); }
char toChar(unsigned int v) { return convert<char>(v); }
char toChar(long v) { return convert<char>(v); }
char toChar(unsigned long v) { return convert<char>(v); }
char toChar(long long v) { return convert<char>(v); }
char toChar(unsigned long long v) { return convert<char>(v); }
char toChar(float v) { return convert<char>(v); }
char toChar(double v) { return convert<char>(v); }
char toChar(long double v) { return convert<char>(v); }
char toChar(const char* v) { return convert<char>(v); }
char toChar(const wchar_t* v) { return convert<char>(v); }
char toChar(const std::string& v) { return convert<char>(v); }
char toChar(const std::wstring& v) { return convert<char>(v); }

} // namespace Trellum
