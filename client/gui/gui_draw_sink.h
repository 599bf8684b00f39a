#pragma once
// Where the newer interface's drawing helpers put their pixels: one small
// interface for filled rectangles, lines, points and the two kinds of text.
// The default forwards to the renderer; tests install a recorder.
//
// It stays apart from the older game screen's Canvas (stretch/canvas.h)
// because it draws another toolkit: TrueType texts prepared by the newer
// widgets, on the interface's own window, with no sprite sheets.

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace sf {
class Text;
}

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

    // The sink in use.
    static GuiDrawSink& current();
    // Installs a sink the caller keeps alive; null restores the renderer.
    static void install(GuiDrawSink* sink);
};

} // namespace CVAClient
