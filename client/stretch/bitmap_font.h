#pragma once
// The bitmap font of the legacy game screen, its HUD and the older
// interface: one sprite sheet of glyphs (proportional glyph = character - 31,
// small fixed-width glyph = character + 64), advanced by the glyph width
// table (client/legacyui/glyph_widths.h). Positions are pixels of the current
// render target: x the left edge, y the top of the glyphs.
//
// Characters without a glyph (control bytes, bytes of 128 and above) have no
// width and are skipped. Nothing is drawn while no font sheet is set.

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <string_view>
#include <vector>

class SpriteSheet;

// The font sheet ("graphic_text"); null until set.
inline SpriteSheet* bitmapFontSheet = nullptr;
// The text colours: opaque black until the font sheet is set. Only the
// shadow colour is used by the drawing here.
inline sf::Color textShadowColor(0, 0, 0, 255);
inline sf::Color textColorWhite(0, 0, 0, 255);
inline sf::Color textColorGreen(0, 0, 0, 255);
inline sf::Color textColorNearBlack(0, 0, 0, 255);

// Sets the font sheet and the four text colours from the palette.
void setBitmapFontSheet(SpriteSheet* sheet);

// Width in pixels of a proportional text (up to its first NUL).
int text_width(const char* text);
int text_width(std::string_view text);

void draw_text(int x, int y, sf::Color colour, bool shadow, std::string text);
void draw_text_centered(int x, int y, sf::Color colour, bool shadow, std::string text);
void draw_text_centered_in(int x, int y, int boxWidth, sf::Color colour, bool shadow, std::string text);
void draw_text_centered_at(bool shadow, float x, float y, std::string text, sf::Color colour);
void draw_text_scaled(int x, int y, int scaleX, int scaleY, sf::Color colour, bool shadow, std::string text);
void draw_small_text_centered(int x, int y, sf::Color colour, std::string text);

// Where the text functions put their glyphs.
struct GlyphPlacement {
    int frame = 0;
    int x = 0;
    bool operator==(const GlyphPlacement&) const = default;
};
// The proportional glyphs of a text starting at x.
std::vector<GlyphPlacement> layoutText(int x, std::string_view text);
// The start of draw_text_centered and draw_text_centered_in.
int centeredTextStart(int x, std::string_view text);
int centeredInTextStart(int x, int boxWidth, std::string_view text);
// The small glyphs of draw_small_text_centered.
std::vector<GlyphPlacement> layoutSmallTextCentered(int x, std::string_view text);
