#pragma once
// Narrow and wide text on this platform.
//
// Wide text is std::wstring, but every unit in it is a 16-bit value in
// 0..0xFFFF (wchar_t itself is 32 bits here). The one rule for crossing
// between the two forms, used everywhere:
//  - widening sign-extends each byte to 16 bits: 0x00..0x7F stay,
//    0x80..0xFF become 0xFF80..0xFFFF;
//  - narrowing keeps the low byte of each unit.
// No code page or locale is consulted. Widening then narrowing gives every
// byte back. Never widen with std::wstring(s.begin(), s.end()): that gives
// 0xFFFFFFE9 for 0xE9, which is out of range and sorts wrongly.

#include <string>
#include <string_view>

namespace platform {

// The wide unit for one byte (0xE9 -> 0xFFE9).
inline wchar_t widenByte(char c)
{
    return static_cast<wchar_t>(static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(c))));
}

// The byte for one wide unit: its low 8 bits (0x20AC -> 0xAC).
inline char narrowUnit(wchar_t u)
{
    return static_cast<char>(static_cast<unsigned char>(static_cast<unsigned int>(u) & 0xFFu));
}

// Any wchar_t value taken as its low 16 bits.
inline wchar_t unit16(wchar_t u)
{
    return static_cast<wchar_t>(static_cast<unsigned int>(u) & 0xFFFFu);
}

// Whole texts by the rule above.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

} // namespace platform
