// The text palette, its colour codes and the named colours.

#include "client/legacyui/palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

TEST(TextPalette, HoldsItsListedEntries)
{
    EXPECT_EQ(textPalette[0], sf::Color::White);
    EXPECT_EQ(textPalette[32], sf::Color::White);
    EXPECT_EQ(textPalette[4], sf::Color(85, 170, 255));
    EXPECT_EQ(textPalette[1], sf::Color(85, 0, 255));
    EXPECT_EQ(textPalette[16], sf::Color(170, 255, 255));
    EXPECT_EQ(textPalette[17], sf::Color(255, 0, 0));
    // 17 .. 32 are the sixteen colours with red 255, green then blue rising.
    for (int i = 17; i <= 32; ++i) {
        // Blue goes through four steps of 85 before green rises by one. Entry 22 is step 5, giving
        // green 85 and blue 85; entry 31 is step 14, giving 255 and 170; entry 32 ends at white.
        const int step = i - 17;
        EXPECT_EQ(textPalette[i], sf::Color(255, static_cast<sf::Uint8>(85 * (step / 4)),
                                            static_cast<sf::Uint8>(85 * (step % 4))))
            << i;
    }
    for (const ConstantColor& colour : textPalette)
        EXPECT_EQ(colour.a, 255);
}

TEST(TextPalette, CheckedAccessGivesWhiteOutsideTheTable)
{
    EXPECT_EQ(paletteColor(4), sf::Color(85, 170, 255));
    EXPECT_EQ(paletteColor(31), sf::Color(255, 255, 170));
    // Covers the nearest index on either side of 0 to 32 and both ends of int. The smallest int is
    // written as a subtraction because 2147483648 does not fit an int literal, so negating it
    // would not have type int.
    for (int index : {-1, 33, 255, -2147483647 - 1, 2147483647})
        EXPECT_EQ(paletteColor(index), sf::Color::White) << index;
}

struct CodeRow {
    const char* text;
    std::size_t position;
    // The palette number and the length of the code in characters, both '#' included, so "#4#" is
    // {4, 3}. It is empty when no code starts exactly at the position.
    std::optional<ColorCode> code;
};

// GoogleTest uses this to describe the parameter in its output; without it the row would be
// printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const CodeRow& row) { return out << '"' << row.text << '"'; }

class ColorCodeTable : public ::testing::TestWithParam<CodeRow> {};

TEST_P(ColorCodeTable, RecognisesOnlyWholeCodes)
{
    EXPECT_EQ(colorCodeAt(GetParam().text, GetParam().position), GetParam().code);
}

// The length counts characters as written, so "#07#" is colour 7 with length 4. A code is refused
// if its number is above 32, if it has no digits or other characters between the marks, or if the
// closing '#' is missing. It is not searched for further on: "ab#12#cd" matches at 2 but not at 0.
// The last row asks for position 7 in a text of three characters, which must give no code.
INSTANTIATE_TEST_SUITE_P(Texts, ColorCodeTable,
                         ::testing::Values(CodeRow{"#4#x", 0, ColorCode{4, 3}}, CodeRow{"#32#", 0, ColorCode{32, 4}},
                                           CodeRow{"#0#", 0, ColorCode{0, 3}}, CodeRow{"#07#", 0, ColorCode{7, 4}},
                                           CodeRow{"ab#12#cd", 2, ColorCode{12, 4}},
                                           CodeRow{"ab#12#cd", 0, std::nullopt}, CodeRow{"#33#", 0, std::nullopt},
                                           CodeRow{"#123#", 0, std::nullopt}, CodeRow{"#4", 0, std::nullopt},
                                           CodeRow{"##", 0, std::nullopt}, CodeRow{"#a#", 0, std::nullopt},
                                           CodeRow{"#", 0, std::nullopt}, CodeRow{"", 0, std::nullopt},
                                           CodeRow{"#4#", 7, std::nullopt}));

struct NamedRow {
    const char* name;
    ConstantColor colour;
    // The expected channels, each from 0 to 255, since the test casts them to sf::Uint8 and a
    // larger number would wrap. Alpha has no field because every named colour is expected to be
    // opaque.
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const NamedRow& row) { return out << row.name; }

class NamedColourTable : public ::testing::TestWithParam<NamedRow> {};

TEST_P(NamedColourTable, HasItsValueAndIsOpaque)
{
    const NamedRow& row = GetParam();
    EXPECT_EQ(row.colour, sf::Color(static_cast<sf::Uint8>(row.r), static_cast<sf::Uint8>(row.g),
                                    static_cast<sf::Uint8>(row.b), 255));
}

// Takes the constant once and uses it both as text and as value, so a row's name cannot differ
// from the colour it checks: NAMED(colorRed, 250, 64, 64) becomes NamedRow{"colorRed", colorRed,
// 250, 64, 64}.
#define NAMED(colour, r, g, b) NamedRow{#colour, colour, r, g, b}

// The function at the end names each test after its constant. GoogleTest needs these names to be
// unique and made of letters, digits and underscores, so a constant may be listed only once,
// though two constants such as colorLavender and colorLavender2 may share a value.
INSTANTIATE_TEST_SUITE_P(
    Names, NamedColourTable,
    ::testing::Values(
        NAMED(colorWhite, 255, 255, 255), NAMED(colorSoftBlue, 120, 120, 245), NAMED(colorSoftGreen, 100, 245, 100),
        NAMED(colorYellow, 230, 230, 30), NAMED(colorMidGreen, 80, 180, 80), NAMED(colorLightGrey, 200, 200, 200),
        NAMED(colorMidRed, 200, 64, 64), NAMED(colorRed, 250, 64, 64), NAMED(colorOffWhite, 250, 250, 250),
        NAMED(colorLavender, 128, 128, 250), NAMED(colorMagenta, 200, 64, 200), NAMED(colorLavender2, 128, 128, 250),
        NAMED(colorBrickRed, 180, 64, 64), NAMED(colorGrassGreen, 64, 210, 64), NAMED(colorGrey, 101, 101, 101),
        NAMED(colorDarkGrey, 64, 64, 64), NAMED(colorCharcoal, 38, 38, 38), NAMED(colorDarkBrown, 44, 37, 35),
        NAMED(colorBlue, 40, 40, 255), NAMED(colorCrimson, 200, 0, 40), NAMED(colorScarlet, 255, 20, 45),
        NAMED(colorSalmon, 255, 120, 120), NAMED(colorBlack, 10, 10, 10), NAMED(colorNearBlack, 15, 15, 15),
        NAMED(colorGreen, 50, 220, 50), NAMED(colorPaleYellow, 220, 220, 110), NAMED(colorDarkGreen, 25, 128, 25),
        NAMED(colorMidGrey, 140, 140, 140), NAMED(colorBrightGreen, 50, 255, 50), NAMED(colorMintGreen, 128, 255, 128),
        NAMED(colorPaleGreen, 220, 255, 220), NAMED(colorPink, 210, 40, 150), NAMED(colorMaroon, 107, 0, 16),
        NAMED(colorOlive, 148, 150, 16), NAMED(colorPlum, 115, 20, 82), NAMED(colorGold, 255, 235, 100),
        NAMED(colorBrown, 146, 64, 0), NAMED(colorOrangeRed, 230, 46, 0), NAMED(colorWhite2, 255, 255, 255),
        NAMED(colorBlack2, 15, 15, 15), NAMED(colorPureBlue, 0, 0, 255), NAMED(colorPureRed, 255, 0, 0),
        NAMED(colorPureGreen, 0, 255, 0), NAMED(colorPureYellow, 255, 255, 0), NAMED(colorOrange, 255, 128, 0),
        NAMED(colorGaugeRed, 205, 8, 8), NAMED(colorGaugeYellow, 205, 205, 8), NAMED(colorGaugeGreen, 0, 205, 8),
        NAMED(colorGreenA, 63, 232, 62), NAMED(colorGreenB, 74, 244, 74), NAMED(colorGreenC, 70, 240, 70),
        NAMED(colorYellowA, 232, 232, 122), NAMED(colorYellowB, 244, 244, 134), NAMED(colorYellowC, 240, 240, 130),
        NAMED(colorChatBlue, 0, 0, 255), NAMED(colorChatSkyBlue, 85, 170, 255), NAMED(colorChatGreen, 0, 255, 0),
        NAMED(colorChatSoftBlue, 120, 120, 245), NAMED(colorChatOrange, 255, 128, 0), NAMED(colorChatRed, 255, 0, 0),
        NAMED(colorChatWhite, 255, 255, 255), NAMED(colorChatYellow, 255, 255, 0)),
    [](const ::testing::TestParamInfo<NamedRow>& info) { return std::string(info.param.name); });

// Usable in constant expressions, hence in any static initialiser.
static_assert(colorDarkBrown.r == 44 && textPalette[4].b == 255);

} // namespace
