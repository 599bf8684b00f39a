#pragma once
// Conversions between the library's nineteen value types.
//
// Widths are part of the contract and differ from this platform's own types:
//  - wchar_t is an unsigned 16-bit unit (a wchar_t source is taken as its low
//    16 bits; wide results stay in 0..0xFFFF);
//  - long and unsigned long are 32 bits: a long/unsigned long source is taken
//    as its low 32 bits, and text parsed to long/unsigned long must fit 32
//    bits or std::out_of_range is thrown;
//  - long double is treated as double.
// On this platform int64_t, uint64_t and size_t ARE long/unsigned long, so a
// value meant as 64-bit must be passed as long long / unsigned long long.
//
// Narrow and wide text cross by the one rule of platform/wide.h: widening
// sign-extends each byte to 16 bits, narrowing keeps the low byte.
//
// Failures: only text sources fail. convert<int> of a text gives 0 for a text
// that does not begin with a number and throws only std::out_of_range; every
// other numeric target lets std::invalid_argument and std::out_of_range of the
// standard parse through. Conversions from numbers and characters never fail:
// values that do not fit are clamped or cut.
//
// Floating values to integers truncate toward zero. To signed 32 bits (and
// through that to char, short, unsigned short, wchar_t), NaN and values out
// of range give -2147483648; to long long they give the minimum. To the
// unsigned targets a negative value wraps modulo 2^width as a negative
// integer does (-1.0 gives 4294967295), and NaN or a value beyond the 64-bit
// range gives 0. No such value makes a cast undefined.
//
// Wide text is parsed as the C locale reads it: units above 0x7F are neither
// digits, signs nor white space. convert<unsigned long> of a wide
// NUL-terminated text narrows it first. A null NUL-terminated text is taken
// as the empty text.
//
// Targets of convert<T>: bool, char, double, float, int, long, long double,
// long long, short, std::string, unsigned char, unsigned int, unsigned long,
// unsigned long long, unsigned short, wchar_t, std::wstring.

#include <string>

namespace Trellum {

// Narrow text. Floating values are "%f" with trailing zeros and then a
// trailing point removed (2.0 -> "2"); characters give a one-character text
// holding the byte (0 gives ""); wide text is narrowed.
std::string toString(bool v);
std::string toString(char v);
std::string toString(unsigned char v);
std::string toString(wchar_t v);
std::string toString(short v);
std::string toString(unsigned short v);
std::string toString(int v);
std::string toString(unsigned int v);
std::string toString(long v);
std::string toString(unsigned long v);
std::string toString(long long v);
std::string toString(unsigned long long v);
std::string toString(float v);
std::string toString(double v);
std::string toString(long double v);
std::string toString(const char* v);
std::string toString(const wchar_t* v);
std::string toString(const std::string& v);
std::string toString(const std::wstring& v);

// The same as convert<char>.
char toChar(bool v);
char toChar(char v);
char toChar(unsigned char v);
char toChar(wchar_t v);
char toChar(short v);
char toChar(unsigned short v);
char toChar(int v);
char toChar(unsigned int v);
char toChar(long v);
char toChar(unsigned long v);
char toChar(long long v);
char toChar(unsigned long long v);
char toChar(float v);
char toChar(double v);
char toChar(long double v);
char toChar(const char* v);
char toChar(const wchar_t* v);
char toChar(const std::string& v);
char toChar(const std::wstring& v);

// convert<Target>(source). Defined for the seventeen targets listed above.
template <typename T> T convert(bool v);
template <typename T> T convert(char v);
template <typename T> T convert(unsigned char v);
template <typename T> T convert(wchar_t v);
template <typename T> T convert(short v);
template <typename T> T convert(unsigned short v);
template <typename T> T convert(int v);
template <typename T> T convert(unsigned int v);
template <typename T> T convert(long v);
template <typename T> T convert(unsigned long v);
template <typename T> T convert(long long v);
template <typename T> T convert(unsigned long long v);
template <typename T> T convert(float v);
template <typename T> T convert(double v);
template <typename T> T convert(long double v);
template <typename T> T convert(const char* v);
template <typename T> T convert(const wchar_t* v);
template <typename T> T convert(const std::string& v);
template <typename T> T convert(const std::wstring& v);

} // namespace Trellum
