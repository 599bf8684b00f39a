#pragma once
// Colours: an 8-bit RGBA colour with its text notations, four colour-model
// records (RGB, HSL, HSV, CMYK) with conversions between them, channel
// arithmetic and a linear mix.
//
// Nothing here throws. A text that no notation recognises gives transparent
// black (all four channels 0); a notation number without a form gives "?".
// Arithmetic saturates at 0 and 255 on all four channels, alpha included.

#include "trellum/exceptions.h"

#include <cstdint>
#include <string>

namespace Trellum {

class Color;

// Red, green and blue, 0..255.
struct ColorRGB {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;

    ColorRGB() = default;
    ColorRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static ColorRGB fromColor(const Color& color);
    Color toColor() const;
    bool operator==(const ColorRGB& other) const = default;
};

// Hue in whole degrees 0..359, lightness and saturation as fractions 0..1.
struct ColorHSL {
    std::int32_t hue = 0;
    float lightness = 0.0f;
    float saturation = 0.0f;

    ColorHSL() = default;
    ColorHSL(std::int32_t hue, float saturation, float lightness);
    static ColorHSL fromColor(const Color& color);
    Color toColor() const;
    bool operator==(const ColorHSL& other) const = default;
};

// Hue in degrees, saturation and value as fractions 0..1. (hsvToRgb takes
// its value in percent; the conversions from this record scale it by 100.)
struct ColorHSV {
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;

    ColorHSV() = default;
    ColorHSV(double hue, double saturation, double value);
    static ColorHSV fromColor(const Color& color);
    Color toColor() const;
    bool operator==(const ColorHSV& other) const = default;
};

// Fractions 0..1; key is the black part. The default is black (key 1).
struct ColorCMYK {
    double cyan = 0.0;
    double key = 1.0;
    double magenta = 0.0;
    double yellow = 0.0;

    ColorCMYK() = default;
    ColorCMYK(double cyan, double magenta, double yellow, double key);
    static ColorCMYK fromColor(const Color& color);
    Color toColor() const;
    bool operator==(const ColorCMYK& other) const = default;
};

// An 8-bit RGBA colour. Copies keep the instance id; every constructor,
// factory, operator and conversion that returns a new colour draws a new one.
//
// Packed numbers: the RGB number is red*65536 + green*256 + blue, the RGBA
// word red<<24 | green<<16 | blue<<8 | alpha.
//
// Notations (toString / recognised by fromString):
//   0 "#RRGGBB"            1 "hsl(h,s%,l%)"        2 "hsla(h,s%,l%,a.aa)"
//   3 "rgb(r,g,b)"         5 "rgba(r,g,b,a.aa)"    7 "r,g,b"
//   8 "r,g,b,a"            9 RGB number           10 "0xRRGGBB"
//  11 "0xRRGGBBAA"        12 RGBA word and "U"    4, 6, others: "?"
// Alpha in notations 2 and 5 is alpha/255 with two decimals (128 -> "0.50"),
// read back truncated (0.50 -> 127).
class Color : public Base {
public:
    using Notation = std::uint32_t;

    std::uint8_t alpha = 255;
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;

    // Opaque black.
    Color();
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    // An RGB number, opaque: negative gives black, above 16777215 white.
    explicit Color(std::int32_t rgbNumber);
    // An RGBA word, bytes high to low: red, green, blue, alpha.
    explicit Color(std::uint32_t rgbaWord);
    explicit Color(const ColorRGB& rgb);
    explicit Color(const ColorHSL& hsl);
    explicit Color(const ColorHSV& hsv);
    explicit Color(const ColorCMYK& cmyk);
    // fromString of the text.
    explicit Color(const std::string& text);
    explicit Color(const std::wstring& text);

    static Color make(std::int32_t rgbNumber);
    static Color make(std::uint32_t rgbaWord);
    static Color make(const ColorRGB& rgb);
    static Color make(const ColorHSL& hsl);
    static Color make(const ColorHSV& hsv);
    static Color make(const ColorCMYK& cmyk);
    static Color make(const std::string& text);
    static Color make(const std::wstring& text);

    ColorRGB toRGB() const;
    ColorHSL toHSL() const;
    ColorHSV toHSV() const;
    ColorCMYK toCMYK() const;
    std::int32_t toRGBNumber() const;
    std::uint32_t toRGBAWord() const;

    std::string toString(Notation notation = 5) const;
    std::wstring toWString(Notation notation = 5) const;
    // Sets the channels from a text in any notation but 4 and 6; transparent
    // black when the text is not recognised (also for texts over 256
    // characters, which no notation needs).
    void fromString(const std::string& text);
    void fromString(const std::wstring& text);

    // The four channels; the instance id takes no part.
    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const;
    // Per channel: sum at most 255, difference at least 0, product / 255.
    Color operator+(const Color& other) const;
    Color operator-(const Color& other) const;
    Color operator*(const Color& other) const;
    // Assign the result, its instance id included.
    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    Color& operator*=(const Color& other);
};

// Each channel, alpha included: from + (to - from) * t in single precision,
// truncated, with t = percent / 100 held within 0..1.
Color mixColors(const Color& from, const Color& to, std::int32_t percent);

// Conversions. rgbToHsl, hslToRgb and hueToChannel work in single precision,
// the others in double precision. hsvToRgb takes the value in percent 0..100
// and treats a hue of 360 as 0.
ColorHSL rgbToHsl(const ColorRGB& rgb);
ColorHSV rgbToHsv(const ColorRGB& rgb);
ColorCMYK rgbToCmyk(const ColorRGB& rgb);
ColorRGB hslToRgb(const ColorHSL& hsl);
ColorRGB hsvToRgb(double hue, double saturation, double valuePercent);
ColorRGB cmykToRgb(const ColorCMYK& cmyk);
ColorHSV hslToHsv(const ColorHSL& hsl);
ColorCMYK hslToCmyk(const ColorHSL& hsl);
ColorHSL hsvToHsl(const ColorHSV& hsv);
ColorCMYK hsvToCmyk(const ColorHSV& hsv);
ColorHSL cmykToHsl(const ColorCMYK& cmyk);
ColorHSV cmykToHsv(const ColorCMYK& cmyk);
// One channel of hslToRgb.
float hueToChannel(float p, float q, float t);

} // namespace Trellum
