#pragma once
// Where the newer interface's drawing helpers put their pixels: one small
// interface for filled rectangles, lines, points, the two kinds of text and
// the widgets' pictures (a frame of a sprite sheet, or a region of a widget's
// own texture). The default forwards to the renderer; tests install a
// recorder.
//
// It stays apart from the older game screen's Canvas (stretch/canvas.h)
// because it draws another toolkit: TrueType texts prepared by the newer
// widgets and pictures laid out by them, on the interface's own window. A
// few widgets that show the game's own marks (the cursor, the galaxy map's
// markers, an item slot's quantity) draw them through the Canvas, as the game
// screen does.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <string>

class SpriteSheet;

namespace sf {
class Text;
class Texture;
} // namespace sf

namespace CVAClient {

class GuiDrawSink {
public:
    virtual ~GuiDrawSink() = default;
    virtual void rect(int x, int y, int width, int height, const sf::Color& colour) = 0;
    virtual void lineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour) = 0;
    virtual void point(int x, int y, const sf::Color& colour) = 0;
    // The bitmap font, without shadow.
    virtual void bitmapText(const std::string& text, int x, int y, const sf::Color& colour) = 0;
    // A prepared TrueType text, on the interface's window.
    virtual void trueTypeText(const sf::Text& text) = 0;
    // A frame of the sheet with its top-left corner at (x, y), tinted with
    // the colour unless its alpha is 0, and when sized stretched to width x
    // height. By default the sheet draws it.
    virtual void sheetFrame(SpriteSheet& sheet, int x, int y, int frame, const sf::Color& colour, bool sized,
                            int width, int height);
    // The region of a texture with its top-left corner at (x, y). By default
    // it is drawn on the current target.
    virtual void textureRegion(const sf::Texture& texture, const sf::IntRect& region, int x, int y);

    // The sink in use.
    static GuiDrawSink& current();
    // Installs a sink the caller keeps alive; null restores the renderer.
    static void install(GuiDrawSink* sink);
};

} // namespace CVAClient
