/*
 * Checks that bytes survive the trip to wide characters and back. Widening turns 0x80 and above
 * into 0xFF80 to 0xFFFF, and narrowing keeps only the low byte, so it undoes widening; wider units
 * such as 0x142 lose their upper part.
 */
#include "platform/wide.h"

#include <gtest/gtest.h>

#include <map>

TEST(PlatformWide, WideningSignExtendsToSixteenBits)
{
    for (int b = 0; b < 256; ++b) {
        const wchar_t u = platform::widenByte(static_cast<char>(b));
        const unsigned int value = static_cast<unsigned int>(u);
        if (b < 0x80)
            EXPECT_EQ(value, static_cast<unsigned int>(b)) << b;
        else
            EXPECT_EQ(value, 0xFF00u | static_cast<unsigned int>(b)) << b;
        EXPECT_LE(value, 0xFFFFu) << b;
    }
    EXPECT_EQ(static_cast<unsigned int>(platform::widenByte('\xE9')), 0xFFE9u);
}

TEST(PlatformWide, NarrowingKeepsTheLowByte)
{
    EXPECT_EQ(static_cast<unsigned char>(platform::narrowUnit(static_cast<wchar_t>(0x20AC))), 0xACu);
    EXPECT_EQ(platform::narrow(std::wstring{static_cast<wchar_t>(0x41), static_cast<wchar_t>(0x142)}),
              std::string("\x41\x42"));
}

TEST(PlatformWide, RoundTripGivesEveryByteBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::wstring wide = platform::widen(all);
    // The bytes start with 0, so a conversion that stopped at a NUL would fail here.
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(platform::narrow(wide), all);
}

TEST(PlatformWide, WidenedHighByteSortsAfterAscii)
{
    std::map<std::wstring, int> ordered;
    // The first unit becomes 0xFFE9, above any ASCII letter. Extended to the full width of a
    // signed 32-bit wchar_t it would be negative and sort first.
    ordered[platform::widen("\xE9t\xE9")] = 1;
    ordered[L"zebra"] = 2;
    ordered[L"alpha"] = 3;
    auto it = ordered.begin();
    EXPECT_EQ(it->second, 3);
    ++it;
    EXPECT_EQ(it->second, 2);
    ++it;
    EXPECT_EQ(it->second, 1);
}
