/*
 * Turns colour texts, packed numbers and HSL, HSV or CMYK records into four 8-bit channels, and
 * writes those channels back in such forms. A text goes from a Color constructor or fromString
 * through parseText to parseChannels, which picks a regular expression by the first characters; a
 * text that fits none becomes transparent black. The records meet in ColorRGB: a conversion
 * between two other models goes to 8-bit RGB first and then out again, so it loses precision, and
 * alpha is not carried along. The compiled patterns are built once, shared and only read
 * afterwards.
 */
#include "trellum/colour.h"

#include "trellum/print.h"
#include "platform/wide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <regex>

namespace Trellum {

namespace {

// The notations' patterns, numbered 1 to 11 (slot 0 stays empty).
constexpr const char* patternTexts[12] = {
    "",
    R"(^\#([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})$)",
    R"(^\s*[hH][sS][lL]\s*\(\s*([0-9]|[1-8][0-9]|9[0-9]|[12][0-9]{2}|3[0-5][0-9]|360)\s*,\s*([0-9]|[1-9][0-9]|100)\s*%\s*,([0-9]|[1-9][0-9]|100)\s*%\s*\)\s*$)",
    R"(^\s*[hH][sS][lL][aA]\s*\(\s*([0-9]|[1-8][0-9]|9[0-9]|[12][0-9]{2}|3[0-5][0-9]|360)\s*,\s*([0-9]|[1-9][0-9]|100)\s*%\s*,([0-9]|[1-9][0-9]|100)\s*%\s*,\s*(0\.[0-9]+|0\.?|1\.0*|1)\s*\)\s*$)",
    R"(^\s*[rR][gG][bB]\s*\(\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*\)\s*$)",
    R"(^\s*[rR][gG][bB][aA]\s*\(\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\s*,\s*(0\.[0-9]+|0\.?|1\.0*|1)\s*\)\s*$)",
    R"(^0[xX]{1}([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})$)",
    R"(^0[xX]{1}([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})([0-9a-fA-F]{1,2})$)",
    R"(^\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*$)",
    R"(^\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*,\s*([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])[uU]?\s*$)",
    R"(^\s*([0-9]|[1-8][0-9]|9[0-9]|[1-8][0-9]{2}|9[0-8][0-9]|99[0-9]|[1-8][0-9]{3}|9[0-8][0-9]{2}|99[0-8][0-9]|999[0-9]|[1-8][0-9]{4}|9[0-8][0-9]{3}|99[0-8][0-9]{2}|999[0-8][0-9]|9999[0-9]|[1-8][0-9]{5}|9[0-8][0-9]{4}|99[0-8][0-9]{3}|999[0-8][0-9]{2}|9999[0-8][0-9]|99999[0-9]|[1-8][0-9]{6}|9[0-8][0-9]{5}|99[0-8][0-9]{4}|999[0-8][0-9]{3}|9999[0-8][0-9]{2}|99999[0-8][0-9]|999999[0-9]|1[0-5][0-9]{6}|16[0-6][0-9]{5}|167[0-6][0-9]{4}|1677[0-6][0-9]{3}|16777[01][0-9]{2}|1677720[0-9]|1677721[0-5])\s*$)",
    R"(^\s*(429496729[0-6]|42949672[0-8]\d|4294967[01]\d{2}|429496[0-6]\d{3}|42949[0-5]\d{4}|4294[0-8]\d{5}|429[0-3]\d{6}|42[0-8]\d{7}|4[01]\d{8}|[1-3]\d{9}|[1-9]\d{8}|[1-9]\d{7}|[1-9]\d{6}|[1-9]\d{5}|[1-9]\d{4}|[1-9]\d{3}|[1-9]\d{2}|[1-9]\d|\d|)[Uu]\s*$)",
};

// No valid colour text comes near this length. Longer texts are not matched
// at all: the regex engine recurses per character and would overflow the
// stack on a long enough text.
constexpr std::size_t maxColourTextLength = 256;

// Builds one set of expressions for a character type. The index of a compiled expression equals
// its index in patternTexts, and parseChannels relies on these numbers, so a pattern must not be
// moved without changing the calls there.
template <typename Char>
std::array<std::basic_regex<Char>, 12> compilePatterns()
{
    std::array<std::basic_regex<Char>, 12> compiled;
    for (std::size_t i = 1; i < compiled.size(); ++i) {
        const std::string text = patternTexts[i];
        // The pattern is copied character by character into the target type, which works for
        // wchar_t because the patterns are plain ASCII.
        compiled[i] = std::basic_regex<Char>(std::basic_string<Char>(text.begin(), text.end()),
                                             std::regex_constants::ECMAScript);
    }
    return compiled;
}

// A basic_regex matches only texts of its own character type, hence two sets compiled from the
// same patterns.
struct Patterns {
    std::array<std::regex, 12> narrow = compilePatterns<char>();
    std::array<std::wregex, 12> wide = compilePatterns<wchar_t>();
};

const Patterns& patterns()
{
    // A function-local static is built on the first call, so a Color parsed from a text during
    // another file's static initialisation still finds the expressions ready.
    static const Patterns compiled;
    return compiled;
}

// Compile them while the program starts, so no parse pays for it.
[[maybe_unused]] const Patterns& compiledAtStart = patterns();

// The defaults are transparent black, which is also what parseText returns for an unrecognised
// text.
struct Channels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
};

// Reads 0xRRGGBB as an opaque colour. A number out of range is held at black or white instead of
// losing its upper bits: 3368601 is 0x336699 and gives 51, 102, 153, while -1 gives black and
// 0x1000000 gives white.
Channels fromRgbNumber(std::int32_t number)
{
    if (number < 0)
        return {0, 0, 0, 255};
    if (number > 0xFFFFFF)
        return {255, 255, 255, 255};
    const auto n = static_cast<std::uint32_t>(number);
    return {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n),
            255};
}

// Reads 0xRRGGBBAA, with alpha in the lowest byte. Every 32-bit value is a valid colour, so
// nothing needs holding: 0x33669980 gives 51, 102, 153 and alpha 128.
Channels fromRgbaWord(std::uint32_t word)
{
    return {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
            static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}

// A channel 0..255 from a value that should already be in range; anything
// outside (or NaN) is held at the nearest end. Converted as it stood, a value
// just past 255 wrapped round (a value of 101 % gave red 1, near black,
// instead of full red), and a value far outside or NaN made the conversion
// to an integer undefined.
std::uint8_t clampChannel(double value)
{
    // Written as a negated comparison because NaN compares false with everything and so ends here
    // as 0.
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    // The cast truncates, so 127.5 becomes 127.
    return static_cast<std::uint8_t>(value);
}

// The channels of a text, or nothing when no pattern recognises it.
template <typename Char>
bool parseChannels(const std::basic_string<Char>& text, const std::array<std::basic_regex<Char>, 12>& re,
                   Channels& out)
{
    // The empty test also guards the read of text[0] below.
    if (text.empty() || text.size() > maxColourTextLength)
        return false;
    std::match_results<typename std::basic_string<Char>::const_iterator> m;
    // Each call overwrites m, and the helpers below read their groups from it, so they may be used
    // only right after a match that succeeded.
    const auto matches = [&](std::size_t pattern) { return std::regex_match(text, m, re[pattern]); };
    // A group holds one or two digits, and a single digit is not doubled: "#123" gives 1, 2, 3.
    // The groups are greedy, so "#1234" is split into 12, 3 and 4, which gives 18, 3, 4.
    const auto hex = [&](std::size_t group) {
        return static_cast<std::uint8_t>(std::stoul(m.str(group), nullptr, 16));
    };
    const auto dec = [&](std::size_t group) {
        return static_cast<std::uint8_t>(std::stoul(m.str(group), nullptr, 10));
    };
    // An alpha fraction 0..1, times 255, truncated.
    const auto fraction = [&](std::size_t group) { return clampChannel(std::stof(m.str(group)) * 255); };
    // The text has percentages and ColorHSL takes fractions, hence the division by 100. The alpha
    // is handed in by the caller, as only the hsla pattern has a fourth group.
    const auto hsl = [&](std::uint8_t alpha) {
        const ColorRGB rgb = hslToRgb(ColorHSL(std::stoi(m.str(1)), std::stof(m.str(2)) / 100,
                                               std::stof(m.str(3)) / 100));
        out = {rgb.red, rgb.green, rgb.blue, alpha};
    };

    const Char first = text[0];
    const auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    // The first character decides which patterns can fit at all, so that a text is not run through
    // all eleven.
    if (first == Char('#')) {
        if (!matches(1))
            return false;
        out = {hex(1), hex(2), hex(3), 255};
        return true;
    }
    if (first == Char('h') || first == Char('H')) {
        if (matches(2)) {
            hsl(255);
            return true;
        }
        if (matches(3)) {
            hsl(fraction(4));
            return true;
        }
        return false;
    }
    if (first == Char('r') || first == Char('R')) {
        if (matches(4)) {
            out = {dec(1), dec(2), dec(3), 255};
            return true;
        }
        if (matches(5)) {
            out = {dec(1), dec(2), dec(3), fraction(4)};
            return true;
        }
        return false;
    }
    // The length is tested before text[1] is read.
    if (!isDigit(first) || text.size() < 2)
        return false;
    const Char second = text[1];
    if (second == Char('x') || second == Char('X')) {
        // Six digits must be tried before eight, since the second pattern also accepts shorter
        // texts. In the other order "0x112233" would be split into 11, 22, 3 and 3, and the last 3
        // would become the alpha.
        if (matches(6)) {
            out = {hex(1), hex(2), hex(3), 255};
            return true;
        }
        if (matches(7)) {
            out = {hex(1), hex(2), hex(3), hex(4)};
            return true;
        }
        return false;
    }
    if (!isDigit(second))
        return false;
    // Plain decimal lists, with three numbers for an opaque colour and four with alpha. When
    // neither fits, the patterns below fail too, because they accept no comma.
    if (text.find(Char(',')) != std::basic_string<Char>::npos) {
        if (matches(8)) {
            out = {dec(1), dec(2), dec(3), 255};
            return true;
        }
        if (matches(9)) {
            out = {dec(1), dec(2), dec(3), dec(4)};
            return true;
        }
    }
    // A bare number is 0xRRGGBB and opaque, while the suffix U marks a word with alpha. So
    // "16711680" and "4278190335U" (0xFF0000FF) both give opaque red.
    if (matches(10)) {
        out = fromRgbNumber(std::stoi(m.str(1)));
        return true;
    }
    if (matches(11)) {
        out = fromRgbaWord(static_cast<std::uint32_t>(std::stoul(m.str(1), nullptr, 10)));
        return true;
    }
    return false;
}

// Lets no standard exception out and reports no failure: the caller cannot tell an unrecognised
// text from a valid "rgba(0,0,0,0)", as both give four zeros.
template <typename Char>
Channels parseText(const std::basic_string<Char>& text, const std::array<std::basic_regex<Char>, 12>& re)
{
    Channels channels;
    try {
        if (!parseChannels(text, re, channels))
            channels = {};
    } catch (const std::exception&) {
        // The patterns bound every number, so this is not expected; a text
        // that slips through still gives transparent black.
        channels = {};
    }
    return channels;
}

// floor(floor(100 * c) * 255 / 100), the last step in integers, with c held
// to 0..1 first: a lightness just above 1 wrapped the channel round (1.01
// gave 1, near black, instead of white), and a fraction far outside or NaN
// made the conversion to an integer undefined.
std::uint8_t percentChannel(float c)
{
    // The negated comparison also sends NaN to 0.
    if (!(c > 0.0f))
        c = 0.0f;
    if (c > 1.0f)
        c = 1.0f;
    // The fraction is cut to a whole percent before it is scaled, so 0.5 and 0.509 both become 50
    // and then 50 * 255 / 100 = 127.
    const int percent = static_cast<int>(std::floor(100.0f * c));
    return static_cast<std::uint8_t>(percent * 255 / 100);
}

// The operands are promoted to int, so the sum can reach 510 without wrapping before it is held at
// 255.
std::uint8_t saturatedAdd(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::min(255, a + b));
}

// The difference is computed in int and can fall to -255, which is held at 0 instead of wrapping
// to a large channel.
std::uint8_t saturatedSub(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(std::max(0, a - b));
}

// Treats the channels as fractions of 255: 255 leaves the other operand unchanged, 0 gives 0, and
// 128 * 128 / 255 is truncated to 64.
std::uint8_t scaledProduct(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(a * b / 255);
}

} // namespace

// --- Records -----------------------------------------------------------------------

ColorRGB::ColorRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : blue(blue), green(green), red(red) {}
// Alpha is dropped here, and toColor sets it to 255, so a translucent colour comes back opaque
// after a trip through a record. The same holds for the other three records.
ColorRGB ColorRGB::fromColor(const Color& color) { return color.toRGB(); }
Color ColorRGB::toColor() const { return Color(*this); }

ColorHSL::ColorHSL(std::int32_t hue, float saturation, float lightness)
    : hue(hue), lightness(lightness), saturation(saturation)
{
}
ColorHSL ColorHSL::fromColor(const Color& color) { return color.toHSL(); }
Color ColorHSL::toColor() const { return Color(*this); }

ColorHSV::ColorHSV(double hue, double saturation, double value) : hue(hue), saturation(saturation), value(value) {}
ColorHSV ColorHSV::fromColor(const Color& color) { return color.toHSV(); }
Color ColorHSV::toColor() const { return Color(*this); }

ColorCMYK::ColorCMYK(double cyan, double magenta, double yellow, double key)
    : cyan(cyan), key(key), magenta(magenta), yellow(yellow)
{
}
ColorCMYK ColorCMYK::fromColor(const Color& color) { return color.toCMYK(); }
Color ColorCMYK::toColor() const { return Color(*this); }

// --- Color ---------------------------------------------------------------------------

Color::Color() = default;

Color::Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : alpha(alpha), blue(blue), green(green), red(red)
{
}

// The signedness of the argument selects the layout. The value 255 as a signed number is 0x0000FF,
// opaque blue; as an unsigned one it is 0x000000FF, opaque black.
Color::Color(std::int32_t rgbNumber)
{
    const Channels c = fromRgbNumber(rgbNumber);
    red = c.red;
    green = c.green;
    blue = c.blue;
    alpha = c.alpha;
}

Color::Color(std::uint32_t rgbaWord)
{
    const Channels c = fromRgbaWord(rgbaWord);
    red = c.red;
    green = c.green;
    blue = c.blue;
    alpha = c.alpha;
}

Color::Color(const ColorRGB& rgb) : alpha(255), blue(rgb.blue), green(rgb.green), red(rgb.red) {}

// Delegates to the ColorRGB constructor, which makes the colour opaque.
Color::Color(const ColorHSL& hsl) : Color(hslToRgb(hsl)) {}

// The record's value is a fraction; hsvToRgb takes percent.
Color::Color(const ColorHSV& hsv) : Color(hsvToRgb(hsv.hue, hsv.saturation, hsv.value * 100.0)) {}

Color::Color(const ColorCMYK& cmyk) : Color(cmykToRgb(cmyk)) {}

Color::Color(const std::string& text)
{
    fromString(text);
}

Color::Color(const std::wstring& text)
{
    fromString(text);
}

// The overloads of make follow the constructors one to one, including the split between signed
// 0xRRGGBB numbers and unsigned 0xRRGGBBAA words.
Color Color::make(std::int32_t rgbNumber) { return Color(rgbNumber); }
Color Color::make(std::uint32_t rgbaWord) { return Color(rgbaWord); }
Color Color::make(const ColorRGB& rgb) { return Color(rgb); }
Color Color::make(const ColorHSL& hsl) { return Color(hsl); }
Color Color::make(const ColorHSV& hsv) { return Color(hsv); }
Color Color::make(const ColorCMYK& cmyk) { return Color(cmyk); }
Color Color::make(const std::string& text) { return Color(text); }
Color Color::make(const std::wstring& text) { return Color(text); }

ColorRGB Color::toRGB() const { return ColorRGB(red, green, blue); }
ColorHSL Color::toHSL() const { return rgbToHsl(toRGB()); }
ColorHSV Color::toHSV() const { return rgbToHsv(toRGB()); }
ColorCMYK Color::toCMYK() const { return rgbToCmyk(toRGB()); }

// The result lies between 0 and 0xFFFFFF, so it is never negative and fromRgbNumber reads it back
// unchanged, apart from alpha, which becomes 255.
std::int32_t Color::toRGBNumber() const
{
    return (static_cast<std::int32_t>(red) << 16) | (static_cast<std::int32_t>(green) << 8) | blue;
}

std::uint32_t Color::toRGBAWord() const
{
    // Red is made unsigned before the shift by 24, since a red of 128 or more would otherwise
    // reach the sign bit of an int.
    return (static_cast<std::uint32_t>(red) << 24) | (static_cast<std::uint32_t>(green) << 16) |
           (static_cast<std::uint32_t>(blue) << 8) | alpha;
}

// The notation numbers are a list of their own and do not match the pattern indices: notation 7 is
// three decimals, pattern 7 is hex with alpha. Numbers without a case, such as 4 and 6, give "?".
std::string Color::toString(Notation notation) const
{
    const int r = red;
    const int g = green;
    const int b = blue;
    const int a = alpha;
    const auto ur = static_cast<unsigned int>(red);
    const auto ug = static_cast<unsigned int>(green);
    const auto ub = static_cast<unsigned int>(blue);
    const auto ua = static_cast<unsigned int>(alpha);
    // Two decimals cannot hold every alpha: 128 is written as 0.50 and read back as 0.50 * 255 =
    // 127.5, truncated to 127.
    const double alphaFraction = static_cast<float>(alpha) / 255.0f;
    switch (notation) {
    case 0:
        return formatText("#%02X%02X%02X", ur, ug, ub);
    case 1:
    case 2: {
        const ColorHSL hsl = toHSL();
        // Percentages are truncated, not rounded: the colour 200, 100, 50 has a lightness of about
        // 0.4902, which is written as 49.
        const int saturation = static_cast<int>(hsl.saturation * 100.0f);
        const int lightness = static_cast<int>(hsl.lightness * 100.0f);
        if (notation == 1)
            return formatText("hsl(%d,%d%%,%d%%)", static_cast<int>(hsl.hue), saturation, lightness);
        return formatText("hsla(%d,%d%%,%d%%,%0.2f)", static_cast<int>(hsl.hue), saturation, lightness,
                          alphaFraction);
    }
    case 3:
        return formatText("rgb(%d,%d,%d)", r, g, b);
    case 5:
        return formatText("rgba(%d,%d,%d,%0.2f)", r, g, b, alphaFraction);
    case 7:
        return formatText("%d,%d,%d", r, g, b);
    case 8:
        return formatText("%d,%d,%d,%d", r, g, b, a);
    case 9:
        return formatText("%d", static_cast<int>(toRGBNumber()));
    case 10:
        return formatText("0x%02X%02X%02X", ur, ug, ub);
    case 11:
        return formatText("0x%02X%02X%02X%02X", ur, ug, ub, ua);
    case 12:
        // The suffix U is required by the pattern for words with alpha; without it the number
        // would be read as 0xRRGGBB or not at all.
        return formatText("%uU", static_cast<unsigned int>(toRGBAWord()));
    default:
        return "?";
    }
}

std::wstring Color::toWString(Notation notation) const
{
    return platform::widen(toString(notation));
}

// Replaces all four channels even when the text is not recognised, so the previous colour is lost
// and transparent black takes its place.
void Color::fromString(const std::string& text)
{
    const Channels c = parseText(text, patterns().narrow);
    red = c.red;
    green = c.green;
    blue = c.blue;
    alpha = c.alpha;
}

void Color::fromString(const std::wstring& text)
{
    const Channels c = parseText(text, patterns().wide);
    red = c.red;
    green = c.green;
    blue = c.blue;
    alpha = c.alpha;
}

// Alpha counts too, so two fully transparent colours with different red are unequal.
bool Color::operator==(const Color& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

bool Color::operator!=(const Color& other) const
{
    return !(*this == other);
}

// Alpha is added like the other channels, so adding to an opaque colour leaves it opaque.
Color Color::operator+(const Color& other) const
{
    return Color(saturatedAdd(red, other.red), saturatedAdd(green, other.green), saturatedAdd(blue, other.blue),
                 saturatedAdd(alpha, other.alpha));
}

// Alpha is subtracted as well: the difference of two opaque colours has alpha 0.
Color Color::operator-(const Color& other) const
{
    return Color(saturatedSub(red, other.red), saturatedSub(green, other.green), saturatedSub(blue, other.blue),
                 saturatedSub(alpha, other.alpha));
}

// Opaque white is the neutral operand, and the order of the operands does not matter.
Color Color::operator*(const Color& other) const
{
    return Color(scaledProduct(red, other.red), scaledProduct(green, other.green), scaledProduct(blue, other.blue),
                 scaledProduct(alpha, other.alpha));
}

Color& Color::operator+=(const Color& other)
{
    return *this = *this + other;
}

Color& Color::operator-=(const Color& other)
{
    return *this = *this - other;
}

Color& Color::operator*=(const Color& other)
{
    return *this = *this * other;
}

// Moves each channel, alpha included, linearly from one colour to the other. A percent below 0
// gives the first colour and one above 100 the second; 25 percent between 100 and 200 gives 100 +
// 100 * 0.25 = 125.
Color mixColors(const Color& from, const Color& to, std::int32_t percent)
{
    float t = static_cast<float>(percent) / 100.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        const float fa = a;
        const float fb = b;
        return clampChannel(static_cast<double>(fa + (fb - fa) * t));
    };
    return Color(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue),
                 mix(from.alpha, to.alpha));
}

// --- Conversions -------------------------------------------------------------------

ColorHSL rgbToHsl(const ColorRGB& rgb)
{
    const float r = rgb.red / 255.0f;
    const float g = rgb.green / 255.0f;
    const float b = rgb.blue / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    ColorHSL out;
    out.lightness = (max + min) * 0.5f;
    const float delta = max - min;
    // Greys have no hue, so hue and saturation keep the record's defaults. The return also keeps
    // the divisions by delta below from dividing by zero.
    if (delta == 0.0f)
        return out;
    // Neither divisor can be 0 here: max is above 0 and min below 1 once the two differ.
    out.saturation = out.lightness <= 0.5f ? delta / (max + min) : delta / (2.0f - max - min);
    float h;
    // The exact comparison is sound because max is a copy of one of the three values. The hue is a
    // fraction of a turn, centred on 0 for red, 1/3 for green and 2/3 for blue.
    if (r == max)
        h = (g - b) / 6.0f / delta;
    else if (g == max)
        h = (b - r) / 6.0f / delta + 1.0f / 3.0f;
    else
        h = (r - g) / 6.0f / delta + 2.0f / 3.0f;
    // Red with more blue than green falls below 0: 255, 0, 128 gives about -0.084, which becomes
    // 0.916 and then 329 degrees after truncation.
    if (h < 0.0f)
        h += 1.0f;
    if (h > 1.0f)
        h -= 1.0f;
    out.hue = static_cast<std::int32_t>(h * 360.0f);
    return out;
}

// Gives the hue in degrees and saturation and value as fractions. The channels stay in 0..255,
// because the scale cancels out in the ratios and only value needs the division by 255.
ColorHSV rgbToHsv(const ColorRGB& rgb)
{
    const double r = rgb.red;
    const double g = rgb.green;
    const double b = rgb.blue;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    ColorHSV out;
    out.value = max / 255.0;
    // Black would divide by zero in the saturation, and a grey in the hue, so both return early
    // with the remaining fields at their defaults.
    if (max == 0.0)
        return out;
    out.saturation = (max - min) / max;
    if (out.saturation == 0.0)
        return out;
    double h;
    // The hue is counted in sixths of a turn, with green at 2 and blue at 4: 0, 128, 255 gives 4 -
    // 128 / 255, about 3.498, or 209.9 degrees.
    if (r == max)
        h = (g - b) / (max - min);
    else if (g == max)
        h = (b - r) / (max - min) + 2.0;
    else
        h = (r - g) / (max - min) + 4.0;
    out.hue = h * 60.0;
    if (out.hue < 0.0)
        out.hue += 360.0;
    return out;
}

ColorCMYK rgbToCmyk(const ColorRGB& rgb)
{
    // Black has a key of 1, which would make the divisor 1 - key zero. Any other colour has a
    // channel of at least 1, so its key stays below 1.
    if (rgb.red == 0 && rgb.green == 0 && rgb.blue == 0)
        return ColorCMYK(0.0, 0.0, 0.0, 1.0);
    const double c = 1.0 - rgb.red / 255.0;
    const double m = 1.0 - rgb.green / 255.0;
    const double y = 1.0 - rgb.blue / 255.0;
    // The key is the darkness common to all three inks, and the rest is rescaled to what remains.
    // For 128, 64, 0 it is about 0.498, leaving cyan 0, magenta 0.5 and yellow 1.
    const double key = std::min({c, m, y});
    return ColorCMYK((c - key) / (1.0 - key), (m - key) / (1.0 - key), (y - key) / (1.0 - key), key);
}

ColorRGB hslToRgb(const ColorHSL& hsl)
{
    const float l = hsl.lightness;
    const float s = hsl.saturation;
    if (s == 0.0f) {
        const std::uint8_t grey = percentChannel(l);
        return ColorRGB(grey, grey, grey);
    }
    // The levels q and p are the highest and lowest a channel can take. Hue 0 with saturation 1
    // and lightness 0.5 gives q = 1 and p = 0, hence red 255 and the others 0.
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const float h = static_cast<float>(hsl.hue) / 360.0f;
    // Red is read a third of a turn ahead of the hue and blue a third behind it.
    return ColorRGB(percentChannel(hueToChannel(p, q, h + 1.0f / 3.0f)), percentChannel(hueToChannel(p, q, h)),
                    percentChannel(hueToChannel(p, q, h - 1.0f / 3.0f)));
}

// Follows one channel round the colour circle: it rises from p to q in the first sixth, stays at q
// up to a half, falls back to p by two thirds and then stays there.
float hueToChannel(float p, float q, float t)
{
    // One correction by a whole turn is enough for hues of 0 to 360, where t runs from -1/3 to
    // 4/3.
    if (t < 0.0f)
        t += 1.0f;
    if (t > 1.0f)
        t -= 1.0f;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 1.0f / 2.0f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

// Takes the hue in degrees, the saturation as a fraction and the value in percent; the results
// stay in percent until the final scaling by 255 / 100. With saturation 0 the hue is not used.
ColorRGB hsvToRgb(double hue, double saturation, double valuePercent)
{
    const double v = valuePercent;
    double r = v;
    double g = v;
    double b = v;
    if (saturation != 0.0) {
        // 360 degrees is the same red as 0 and must not start a sector of its own.
        const double h = hue == 360.0 ? 0.0 : hue / 60.0;
        const double whole = std::trunc(h);
        // Sectors 0..5; anything else (beyond 360, negative, NaN) takes the
        // last case, without an out-of-range cast.
        const int sector = whole >= 0.0 && whole <= 5.0 ? static_cast<int>(whole) : 6;
        const double f = h - whole;
        // Within a sector one channel stays at v, one at the low level p, and the third falls
        // along q or rises along t. Hue 30 with full saturation and value gives f = 0.5 and t =
        // 50, so the result is 255, 127, 0.
        const double p = v * (1.0 - saturation);
        const double q = v * (1.0 - f * saturation);
        const double t = v * (1.0 - (1.0 - f) * saturation);
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    return ColorRGB(clampChannel(r * 255.0 / 100.0), clampChannel(g * 255.0 / 100.0),
                    clampChannel(b * 255.0 / 100.0));
}

ColorRGB cmykToRgb(const ColorCMYK& cmyk)
{
    const auto channel = [&](double part) {
        return clampChannel(255.0 * (1.0 - ((1.0 - cmyk.key) * part + cmyk.key)));
    };
    return ColorRGB(channel(cmyk.cyan), channel(cmyk.magenta), channel(cmyk.yellow));
}

// These conversions pass through whole 8-bit channels, so inputs that differ only slightly can
// give the same result.
ColorHSV hslToHsv(const ColorHSL& hsl) { return rgbToHsv(hslToRgb(hsl)); }
ColorCMYK hslToCmyk(const ColorHSL& hsl) { return rgbToCmyk(hslToRgb(hsl)); }
// The record's value is a fraction; hsvToRgb takes percent.
ColorHSL hsvToHsl(const ColorHSV& hsv) { return rgbToHsl(hsvToRgb(hsv.hue, hsv.saturation, hsv.value * 100.0)); }
ColorCMYK hsvToCmyk(const ColorHSV& hsv) { return rgbToCmyk(hsvToRgb(hsv.hue, hsv.saturation, hsv.value * 100.0)); }
ColorHSL cmykToHsl(const ColorCMYK& cmyk) { return rgbToHsl(cmykToRgb(cmyk)); }
ColorHSV cmykToHsv(const ColorCMYK& cmyk) { return rgbToHsv(cmykToRgb(cmyk)); }

} // namespace Trellum
