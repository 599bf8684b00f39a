/*
 * Checks how a colour is built from channels, numbers, text and other colour models, and how it is
 * turned back into them. Most tests compare through hasChannels, which looks at the four channels
 * and leaves the instance id out. Text that is not recognised gives transparent black and no
 * exception, so a reading error shows up as four zeros. Fractions are cut off when channels are
 * computed, which is why many expected values are 127 and not 128, and why round trips through
 * other models are compared with a tolerance.
 */
#include "trellum/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using Trellum::Color;

namespace {

struct Rgba {
    int red;
    int green;
    int blue;
    int alpha;
};

::testing::AssertionResult hasChannels(const Color& c, Rgba expected)
{
    if (c.red == expected.red && c.green == expected.green && c.blue == expected.blue && c.alpha == expected.alpha)
        return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers; a byte-sized channel would be written as a
    // character.
    return ::testing::AssertionFailure() << "got (" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ","
                                         << int(c.alpha) << ")";
}

// What a text that cannot be read must give; alpha is 0 too, unlike the opaque black of a default
// colour.
constexpr Rgba transparent{0, 0, 0, 0};

} // namespace

TEST(TrellumColor, WritesEveryNotation)
{
    const Color orange(255, 128, 0, 128);
    const Color white(255, 255, 255, 255);
    struct Row {
        Color colour;
        Color::Notation notation;
        const char* text;
    };
    // The packed numbers put red in the highest byte. For orange, 255 * 65536 + 128 * 256 =
    // 16744448 is the RGB number, and 0xFF800080 = 4286578816 is the word with alpha last. An
    // alpha of 128 is written as 128 / 255 = 0.50. Notation numbers without a format, here 4, 6
    // and 13, give "?".
    const std::vector<Row> rows = {
        {orange, 5, "rgba(255,128,0,0.50)"},
        {orange, 0, "#FF8000"},
        {orange, 3, "rgb(255,128,0)"},
        {orange, 7, "255,128,0"},
        {orange, 8, "255,128,0,128"},
        {orange, 9, "16744448"},
        {orange, 10, "0xFF8000"},
        {orange, 11, "0xFF800080"},
        {orange, 12, "4286578816U"},
        {white, 12, "4294967295U"},
        {white, 9, "16777215"},
        {white, 0, "#FFFFFF"},
        {white, 5, "rgba(255,255,255,1.00)"},
        {white, 4, "?"},
        {white, 6, "?"},
        {white, 13, "?"},
        {Color(0, 255, 0, 255), 1, "hsl(120,100%,50%)"},
        {Color(0, 255, 0, 0), 2, "hsla(120,100%,50%,0.00)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.colour.toString(row.notation), row.text);
        const std::string text = row.text;
        // The expected texts are plain ASCII, so widening them character by character is exact.
        EXPECT_EQ(row.colour.toWString(row.notation), std::wstring(text.begin(), text.end()));
    }
    // Without an argument the notation is 5.
    EXPECT_EQ(orange.toString(), "rgba(255,128,0,0.50)");
}

TEST(TrellumColor, ReadsNotations)
{
    struct Row {
        std::string text;
        Rgba expected;
    };
    // An alpha of 0.50 gives 127.5, cut to 127. Hex digits are taken in pairs when there are
    // enough: "#FFFFF" ends in a lone F, worth 15, and "#F00" has one digit for each channel,
    // which is not doubled. A decimal number is RGB up to 16777215, while a U at its end makes it
    // a word with alpha. Spaces are accepted at the end but not in front. The two very long rows
    // must be turned down like any other unreadable text.
    const std::vector<Row> rows = {
        {"rgba(255,128,0,0.50)", {255, 128, 0, 127}},
        {"RGBA( 1 , 2 , 3 , 1.0 )", {1, 2, 3, 255}},
        {"rgb(1,2,3)  ", {1, 2, 3, 255}},
        {"#F00", {15, 0, 0, 255}},
        {"#FFFFF", {255, 255, 15, 255}},
        {"#ff8000", {255, 128, 0, 255}},
        {"0xFF8000", {255, 128, 0, 255}},
        {"0XFF000080", {255, 0, 0, 128}},
        {"10,0,255", {10, 0, 255, 255}},
        {"10u, 0 ,255U,7", {10, 0, 255, 7}},
        {"hsl(120,100%,50%)", {0, 255, 0, 255}},
        {"HSLA(0, 100 %,50%,0.5)", {255, 0, 0, 127}},
        {"16777215", {255, 255, 255, 255}},
        {"16744448 ", {255, 128, 0, 255}},
        {"4278190335U", {255, 0, 0, 255}},
        // Not recognised: transparent black.
        {"", transparent},
        {"0,0,255", transparent},
        {"5,5,5", transparent},
        {"7", transparent},
        {"00", transparent},
        {" rgb(1,2,3)", transparent},
        {"hsl(120,100%, 50%)", transparent},
        {"hsl(361,100%,50%)", transparent},
        {"16777216", transparent},
        {"4294967296U", transparent},
        {"#", transparent},
        {"#GGGGGG", transparent},
        {"#FFFFFFF", transparent},
        {"rgba(1,2,3,1.5)", transparent},
        {"rgb(256,0,0)", transparent},
        {"300,0,0", transparent},
        {"blue", transparent},
        {"rgba(" + std::string(30000, ' ') + "1,2,3,0.5)", transparent},
        {"1" + std::string(100000, '0'), transparent},
    };
    for (const Row& row : rows) {
        // Cut short because two of the rows are tens of thousands of characters long.
        SCOPED_TRACE(row.text.substr(0, 40));
        EXPECT_TRUE(hasChannels(Color(row.text), row.expected));
        EXPECT_TRUE(hasChannels(Color(std::wstring(row.text.begin(), row.text.end())), row.expected));
        // Starts with other channels, so a text that is not recognised must overwrite them and not
        // leave them as they were.
        Color reused(9, 9, 9, 9);
        reused.fromString(row.text);
        EXPECT_TRUE(hasChannels(reused, row.expected));
    }
    // A wide unit whose low byte is a digit is not a digit.
    EXPECT_TRUE(hasChannels(Color(std::wstring(L"1\x0131")), transparent));
}

TEST(TrellumColor, EveryNotationReadsBack)
{
    const Color colours[] = {Color(255, 128, 0, 128), Color(1, 2, 3, 4), Color(0, 0, 0, 255), Color(10, 200, 99, 0)};
    for (const Color& c : colours) {
        // The notations 1 and 2 are left out: they write HSL in whole degrees and percents, which
        // does not bring every colour back exactly.
        for (Color::Notation n : {0u, 3u, 5u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            const std::string text = c.toString(n);
            SCOPED_TRACE(text);
            const Color back(text);
            // A number text must start with two digits or "0x": "1,2,3" and
            // "0" are not read.
            const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
            if (digit(text[0]) && (text.size() < 2 || !(digit(text[1]) || text[1] == 'x'))) {
                EXPECT_TRUE(hasChannels(back, transparent));
                continue;
            }
            EXPECT_EQ(back.red, c.red);
            EXPECT_EQ(back.green, c.green);
            EXPECT_EQ(back.blue, c.blue);
            // Only these notations carry alpha exactly. Notation 5 rounds it to two decimals, so
            // 128 is written as 0.50 and read as 127; the others do not write it.
            if (n == 8 || n == 11 || n == 12) {
                EXPECT_EQ(back.alpha, c.alpha);
            }
        }
    }
}

TEST(TrellumColor, NumberConstructors)
{
    EXPECT_TRUE(hasChannels(Color(), {0, 0, 0, 255}));
    // A signed number is RGB with full alpha and is held between 0 and 0xFFFFFF: -1 gives black,
    // and 16777216, one past the end, gives white. An unsigned number is a full word with alpha in
    // the lowest byte.
    EXPECT_TRUE(hasChannels(Color(std::int32_t(-1)), {0, 0, 0, 255}));
    EXPECT_TRUE(hasChannels(Color(std::int32_t(16777216)), {255, 255, 255, 255}));
    EXPECT_TRUE(hasChannels(Color(std::int32_t(0x123456)), {0x12, 0x34, 0x56, 255}));
    EXPECT_TRUE(hasChannels(Color(std::uint32_t(0x12345678)), {0x12, 0x34, 0x56, 0x78}));
    EXPECT_TRUE(hasChannels(Color::make(std::uint32_t(0xFF0000FF)), {255, 0, 0, 255}));
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).toRGBAWord(), 0x12345678u);
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).toRGBNumber(), 0x123456);
    EXPECT_TRUE(hasChannels(Color(Trellum::ColorCMYK()), {0, 0, 0, 255}));
    EXPECT_TRUE(hasChannels(Trellum::ColorRGB(1, 2, 3).toColor(), {1, 2, 3, 255}));
}

TEST(TrellumColor, IdsAndEquality)
{
    const Color a(1, 2, 3, 4);
    const Color copy = a;
    EXPECT_EQ(copy.id(), a.id());
    const Color same(1, 2, 3, 4);
    // Two colours built alike have different ids yet compare equal, since equality looks at the
    // channels only.
    EXPECT_NE(same.id(), a.id());
    EXPECT_TRUE(same == a);
    EXPECT_FALSE(same != a);
    EXPECT_TRUE(Color(1, 2, 3, 5) != a);

    const Color sum = a + a;
    EXPECT_NE(sum.id(), a.id());
    Color target = a;
    target += a;
    // The result's (newer) id replaces the copied one.
    EXPECT_GT(target.id(), sum.id());
    EXPECT_TRUE(hasChannels(target, {2, 4, 6, 8}));
}

TEST(TrellumColor, ArithmeticSaturates)
{
    const Color white(255, 255, 255, 255);
    const Color grey(128, 128, 128, 128);
    EXPECT_TRUE(hasChannels(white + white, {255, 255, 255, 255}));
    EXPECT_TRUE(hasChannels(white - white, transparent));
    // Channels multiply as fractions of 255: 128 * 128 / 255 = 64.25, cut to 64. White therefore
    // leaves a colour unchanged.
    EXPECT_TRUE(hasChannels(grey * grey, {64, 64, 64, 64}));
    // Each channel is held on its own, alpha included: 10 - 20 stops at 0 while 200 - 100 gives
    // 100.
    EXPECT_TRUE(hasChannels(Color(10, 0, 200, 100) - Color(20, 0, 100, 50), {0, 0, 100, 50}));
    EXPECT_TRUE(hasChannels(Color(200, 1, 2, 3) + Color(100, 1, 2, 3), {255, 2, 4, 6}));
    Color c = grey;
    c *= white;
    EXPECT_TRUE(hasChannels(c, {128, 128, 128, 128}));
    c -= grey;
    EXPECT_TRUE(hasChannels(c, transparent));
}

TEST(TrellumColor, MixColors)
{
    const Color a(0, 0, 0, 0);
    const Color b(255, 101, 10, 255);
    // The last argument is the share of the second colour in percent, held between 0 and 100.
    EXPECT_EQ(Trellum::mixColors(a, b, 150), b);
    EXPECT_EQ(Trellum::mixColors(a, b, -20), a);
    EXPECT_EQ(Trellum::mixColors(a, b, 100), b);
    // Half of 255 is 127.5 and half of 101 is 50.5; both are cut down, in either direction of
    // mixing.
    EXPECT_TRUE(hasChannels(Trellum::mixColors(a, b, 50), {127, 50, 5, 127}));
    EXPECT_TRUE(hasChannels(Trellum::mixColors(b, a, 50), {127, 50, 5, 127}));
}

TEST(TrellumColor, ModelConversions)
{
    struct HsvRow {
        double hue;
        Rgba expected;
    };
    // hsvToRgb takes saturation as a fraction but value in percent, while the ColorHSV compared at
    // the end of this test holds both as fractions. Hue 360 gives the same red as hue 0.
    for (const HsvRow& row : {HsvRow{0, {255, 0, 0, 255}}, HsvRow{120, {0, 255, 0, 255}},
                              HsvRow{60, {255, 255, 0, 255}}, HsvRow{360, {255, 0, 0, 255}},
                              HsvRow{240, {0, 0, 255, 255}}}) {
        SCOPED_TRACE(row.hue);
        EXPECT_TRUE(hasChannels(Color(Trellum::hsvToRgb(row.hue, 1, 100)), row.expected));
    }
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(Trellum::hsvToRgb(0, 0, 50), Trellum::ColorRGB(127, 127, 127));
    // Out-of-range input stays within the channels.
    EXPECT_EQ(Trellum::hsvToRgb(1e300, 1, 100), Trellum::ColorRGB(255, 0, 255));
    EXPECT_EQ(Trellum::hsvToRgb(0, 0, 1000), Trellum::ColorRGB(255, 255, 255));

    const Trellum::ColorHSL green = Trellum::rgbToHsl(Trellum::ColorRGB(0, 255, 0));
    EXPECT_EQ(green.hue, 120);
    EXPECT_EQ(green.saturation, 1.0f);
    EXPECT_EQ(green.lightness, 0.5f);
    EXPECT_EQ(Trellum::hslToRgb(green), Trellum::ColorRGB(0, 255, 0));
    EXPECT_EQ(Trellum::hslToRgb(Trellum::ColorHSL(0, 0.0f, 0.5f)), Trellum::ColorRGB(127, 127, 127));
    // Just past the range is held at its end, never wrapped round to black.
    EXPECT_EQ(Trellum::hslToRgb(Trellum::ColorHSL(0, 0.0f, 1.01f)), Trellum::ColorRGB(255, 255, 255));
    // A lightness that is not a number must still give defined channels, here black.
    EXPECT_EQ(Trellum::hslToRgb(Trellum::ColorHSL(0, 0.0f, std::nanf(""))), Trellum::ColorRGB(0, 0, 0));
    EXPECT_EQ(Trellum::hsvToRgb(0, 1, 101), Trellum::ColorRGB(255, 0, 0));
    EXPECT_EQ(Trellum::cmykToRgb(Trellum::ColorCMYK(0, 0, 0, -0.01)), Trellum::ColorRGB(255, 255, 255));

    // Black is a case of its own: all of it goes into the key, since the usual formula divides by
    // 1 - key, which is 0 here.
    EXPECT_EQ(Trellum::rgbToCmyk(Trellum::ColorRGB(0, 0, 0)), Trellum::ColorCMYK(0, 0, 0, 1));
    EXPECT_EQ(Trellum::rgbToCmyk(Trellum::ColorRGB(255, 0, 0)), Trellum::ColorCMYK(0, 1, 1, 0));
    EXPECT_EQ(Trellum::cmykToRgb(Trellum::ColorCMYK(0, 1, 1, 0)), Trellum::ColorRGB(255, 0, 0));
    EXPECT_EQ(Trellum::ColorCMYK().key, 1.0);

    const Trellum::ColorHSV hsv = Color(255, 0, 0, 255).toHSV();
    EXPECT_EQ(hsv, Trellum::ColorHSV(0, 1, 1));
}

TEST(TrellumColor, HsvRoundTripKeepsTheColour)
{
    // The steps 15, 17 and 51 all divide 255, so both ends of each channel are included: 18 * 16 *
    // 6 = 1728 colours.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                const Color c(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b), 255);
                SCOPED_TRACE(c.toString(3));
                const Trellum::ColorHSV hsv = c.toHSV();
                // Both ways from HSV back to a colour are checked; cut fractions may cost one step
                // per channel.
                for (const Color& back : {Color(hsv), hsv.toColor()}) {
                    EXPECT_LE(std::abs(back.red - c.red), 1);
                    EXPECT_LE(std::abs(back.green - c.green), 1);
                    EXPECT_LE(std::abs(back.blue - c.blue), 1);
                }
                // Through another model each step truncates again, and HSL
                // keeps whole degrees and percents: a few steps off, but
                // never near black.
                const Color viaCmyk(Trellum::hsvToCmyk(hsv));
                const Color viaHsl(Trellum::hsvToHsl(hsv));
                for (const Color& back : {viaCmyk, viaHsl}) {
                    EXPECT_LE(std::abs(back.red - c.red), 8);
                    EXPECT_LE(std::abs(back.green - c.green), 8);
                    EXPECT_LE(std::abs(back.blue - c.blue), 8);
                }
            }
        }
    }
}
