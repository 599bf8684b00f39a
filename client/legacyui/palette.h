#pragma once
// The colours of the older game code: the 33-entry text palette that the
// colour codes of game texts ("#4#Your %s hits ...") select from, and the
// named colours of the world drawing, the older widgets and windows, the HUD
// and the chat commands.
//
// Every constant is constant-initialised (a plain byte quadruple), so it is
// ready from the first line of main and inside any static initialiser; it
// turns into an sf::Color wherever one is needed. Data only: nothing here
// depends on the widget code, so the world drawing reads it freely.

#include <SFML/Graphics/Color.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A colour constant of the older game code.
struct ConstantColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    static constexpr std::uint8_t a = 255;

    operator sf::Color() const { return sf::Color(r, g, b, a); }
    constexpr bool operator==(const ConstantColor& other) const = default;
};

inline bool operator==(const ConstantColor& left, const sf::Color& right) { return sf::Color(left) == right; }

// --- Text palette -------------------------------------------------------------------

inline constexpr int textPaletteSize = 33;

// Indices 0 and 32 are both white; 17 to 32 are the colours with red 255.
inline constexpr ConstantColor textPalette[textPaletteSize] = {
    {255, 255, 255}, {85, 0, 255},    {85, 85, 85},    {85, 85, 255},   {85, 170, 255},  {85, 255, 0},
    {85, 255, 85},   {85, 255, 170},  {85, 255, 255},  {170, 0, 255},   {170, 85, 255},  {170, 170, 170},
    {170, 170, 255}, {170, 255, 0},   {170, 255, 85},  {170, 255, 170}, {170, 255, 255}, {255, 0, 0},
    {255, 0, 85},    {255, 0, 170},   {255, 0, 255},   {255, 85, 0},    {255, 85, 85},   {255, 85, 170},
    {255, 85, 255},  {255, 170, 0},   {255, 170, 85},  {255, 170, 170}, {255, 170, 255}, {255, 255, 0},
    {255, 255, 85},  {255, 255, 170}, {255, 255, 255}};

// The palette entry for a colour number that came from the server or a file:
// white for any number outside 0 .. 32. Every user that indexes with such a
// number goes through here.
sf::Color paletteColor(int index);

// A colour code found in a text: the palette index it selects and the number
// of bytes it takes ("#4#" 3, "#32#" 4).
struct ColorCode {
    int index = 0;
    std::size_t length = 0;
    bool operator==(const ColorCode&) const = default;
};

// The colour code that starts at position: "#", one or two decimal digits
// giving 0 .. 32, "#". Anything else ("#33#", "#123#", "#4", "##", "#a#") is
// no code and is shown as written.
std::optional<ColorCode> colorCodeAt(std::string_view text, std::size_t position);

// --- Named colours ------------------------------------------------------------------
// Several colours exist twice under two names: different modules use them.

inline constexpr ConstantColor colorWhite{255, 255, 255};
inline constexpr ConstantColor colorSoftBlue{120, 120, 245};
inline constexpr ConstantColor colorSoftGreen{100, 245, 100};
inline constexpr ConstantColor colorYellow{230, 230, 30};
inline constexpr ConstantColor colorMidGreen{80, 180, 80};
inline constexpr ConstantColor colorLightGrey{200, 200, 200};
inline constexpr ConstantColor colorMidRed{200, 64, 64};
inline constexpr ConstantColor colorRed{250, 64, 64};
inline constexpr ConstantColor colorOffWhite{250, 250, 250};
inline constexpr ConstantColor colorLavender{128, 128, 250};
inline constexpr ConstantColor colorMagenta{200, 64, 200};
inline constexpr ConstantColor colorLavender2{128, 128, 250};
inline constexpr ConstantColor colorBrickRed{180, 64, 64};
inline constexpr ConstantColor colorGrassGreen{64, 210, 64};
inline constexpr ConstantColor colorGrey{101, 101, 101};
inline constexpr ConstantColor colorDarkGrey{64, 64, 64};
inline constexpr ConstantColor colorCharcoal{38, 38, 38};
inline constexpr ConstantColor colorDarkBrown{44, 37, 35};
inline constexpr ConstantColor colorBlue{40, 40, 255};
inline constexpr ConstantColor colorCrimson{200, 0, 40};
inline constexpr ConstantColor colorScarlet{255, 20, 45};
inline constexpr ConstantColor colorSalmon{255, 120, 120};
inline constexpr ConstantColor colorBlack{10, 10, 10};
inline constexpr ConstantColor colorNearBlack{15, 15, 15};
inline constexpr ConstantColor colorGreen{50, 220, 50};
inline constexpr ConstantColor colorPaleYellow{220, 220, 110};
inline constexpr ConstantColor colorDarkGreen{25, 128, 25};
inline constexpr ConstantColor colorMidGrey{140, 140, 140};
inline constexpr ConstantColor colorBrightGreen{50, 255, 50};
inline constexpr ConstantColor colorMintGreen{128, 255, 128};
inline constexpr ConstantColor colorPaleGreen{220, 255, 220};
inline constexpr ConstantColor colorPink{210, 40, 150};
inline constexpr ConstantColor colorMaroon{107, 0, 16};
inline constexpr ConstantColor colorOlive{148, 150, 16};
inline constexpr ConstantColor colorPlum{115, 20, 82};
inline constexpr ConstantColor colorGold{255, 235, 100};
inline constexpr ConstantColor colorBrown{146, 64, 0};
inline constexpr ConstantColor colorOrangeRed{230, 46, 0};
inline constexpr ConstantColor colorWhite2{255, 255, 255};
inline constexpr ConstantColor colorBlack2{15, 15, 15};
inline constexpr ConstantColor colorPureBlue{0, 0, 255};
inline constexpr ConstantColor colorPureRed{255, 0, 0};
inline constexpr ConstantColor colorPureGreen{0, 255, 0};
inline constexpr ConstantColor colorPureYellow{255, 255, 0};
inline constexpr ConstantColor colorOrange{255, 128, 0};

// Gauge colours.
inline constexpr ConstantColor colorGaugeRed{205, 8, 8};
inline constexpr ConstantColor colorGaugeYellow{205, 205, 8};
inline constexpr ConstantColor colorGaugeGreen{0, 205, 8};
// The frame driver's value colours: A for 0, B for even, C for odd values.
inline constexpr ConstantColor colorGreenA{63, 232, 62};
inline constexpr ConstantColor colorGreenB{74, 244, 74};
inline constexpr ConstantColor colorGreenC{70, 240, 70};
inline constexpr ConstantColor colorYellowA{232, 232, 122};
inline constexpr ConstantColor colorYellowB{244, 244, 134};
inline constexpr ConstantColor colorYellowC{240, 240, 130};

// The chat commands' own line colours.
inline constexpr ConstantColor colorChatBlue{0, 0, 255};
inline constexpr ConstantColor colorChatSkyBlue{85, 170, 255};
inline constexpr ConstantColor colorChatGreen{0, 255, 0};
inline constexpr ConstantColor colorChatSoftBlue{120, 120, 245};
inline constexpr ConstantColor colorChatOrange{255, 128, 0};
inline constexpr ConstantColor colorChatRed{255, 0, 0};
inline constexpr ConstantColor colorChatWhite{255, 255, 255};
inline constexpr ConstantColor colorChatYellow{255, 255, 0};
