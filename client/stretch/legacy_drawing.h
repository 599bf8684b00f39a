#pragma once
// The older game screen's immediate drawing as the planets, the chat input
// line and the radar use it: sheet frames, lines, rectangles, points, texts,
// two kinds of batch, the ship blip and the three small button helpers. The
// deciding code calls only this interface, so tests install a recorder and
// check what would be drawn without a window.
//
// Sheets are named by their asset names ("graphic_text", "graphic_planet",
// ...) and looked up at each call through the published sheet slots; a sheet
// that is not loaded draws nothing. Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

namespace sf {
class VertexArray;
}

class LegacyDrawing {
public:
    virtual ~LegacyDrawing() = default;

    // Frame `frame` of the sheet at (x, y) in the tint.
    virtual void frame(const char* sheet, int frame, int x, int y, const sf::Color& tint) = 0;
    // The same stretched over w x h pixels.
    virtual void frameSized(const char* sheet, int frame, int x, int y, int w, int h, const sf::Color& tint) = 0;
    // The same turned by angle degrees about the frame's centre; (x, y) is
    // the unturned frame's top-left corner.
    virtual void frameRotated(const char* sheet, int frame, int x, int y, float angle, const sf::Color& tint) = 0;
    virtual void line(int x1, int y1, int x2, int y2, const sf::Color& colour) = 0;
    virtual void rect(int x, int y, int w, int h, const sf::Color& colour, bool filled) = 0;
    virtual void point(int x, int y, const sf::Color& colour) = 0;
    // Bitmap-font text from (x, y), and centred on x.
    virtual void text(int x, int y, const sf::Color& colour, const std::string& text) = 0;
    virtual void textCentered(int x, int y, const sf::Color& colour, const std::string& text) = 0;
    // A batch of 1 x 1 outline squares (eight line vertices each), and a
    // batch of line segments; one draw call each.
    virtual void squares(const sf::VertexArray& vertices) = 0;
    virtual void lines(const sf::VertexArray& vertices) = 0;
    // A ship of the table as its small radar symbol.
    virtual void shipBlip(std::int32_t slot, int x, int y) = 0;
    // The button helpers: 1 when clicked in this frame.
    virtual int textButton(int x, int y, const char* text, int enabled) = 0;
    virtual int zoomOutButton(int x, int y) = 0;
    virtual int zoomInButton(int x, int y) = 0;
};

// The colour with red, green and blue each lowered by n, not below 0, or
// raised by n, not above 255; alpha stays.
sf::Color darkened(const sf::Color& colour, int n);
sf::Color brightened(const sf::Color& colour, int n);

// The drawing in use: the real one unless a test installed another.
LegacyDrawing& legacyDrawing();
// Installs a drawing (not owned); null restores the real one.
void setLegacyDrawing(LegacyDrawing* drawing);
