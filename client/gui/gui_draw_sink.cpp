/*
 * Sends the interface's drawing calls to the renderer's functions, the interface's window or the
 * current render target, unless another sink is installed. current() returns the installed sink
 * or, while none is set, one shared renderer sink, so a change takes effect at the next call of
 * current(). Sheet frames and texture regions have bodies in the base class, and a sink that does
 * not override them still draws real pictures. The installed pointer is shared without a lock.
 */
#include "client/gui/gui_draw_sink.h"

#include "client/gui/gui.h"
#include "client/stretch/bitmap_font.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/render_target.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

namespace CVAClient {
namespace {

class RendererSink final : public GuiDrawSink {
public:
    void rect(int x, int y, int width, int height, const sf::Color& colour) override
    {
        ::drawRect(x, y, width, height, colour, true);
    }
    void lineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour) override
    {
        ::drawLineFloat(x1, y1, x2, y2, colour);
    }
    void point(int x, int y, const sf::Color& colour) override { ::drawPoint(x, y, colour); }
    void bitmapText(const std::string& text, int x, int y, const sf::Color& colour) override
    {
        ::draw_text(x, y, colour, false, text);
    }
    void trueTypeText(const sf::Text& text) override
    {
        // Without a window the text is dropped.
        if (sf::RenderWindow* window = Gui::getWindow())
            window->draw(text);
    }
};

// Returns a reference to the pointer, so that install() can assign through it.
GuiDrawSink*& installed()
{
    static GuiDrawSink* sink = nullptr;
    return sink;
}

} // namespace

void GuiDrawSink::sheetFrame(SpriteSheet& sheet, int x, int y, int frame, const sf::Color& colour, bool sized,
                             int width, int height)
{
    // An alpha of 0 means "no tint" here and the frame is still drawn, whereas the Gui helpers
    // draw nothing for such a colour.
    if (colour.a != 0) {
        if (sized)
            sheet.drawSizedTinted(x, y, width, height, frame, colour);
        else
            sheet.drawTinted(static_cast<float>(x), static_cast<float>(y), frame, colour);
    } else if (sized) {
        sheet.drawSized(x, y, width, height, frame);
    } else {
        sheet.draw(x, y, frame);
    }
}

void GuiDrawSink::textureRegion(const sf::Texture& texture, const sf::IntRect& region, int x, int y)
{
    sf::Sprite sprite(texture, region);
    sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
    // Without a current target nothing is drawn.
    if (sf::RenderTarget* target = currentTarget())
        target->draw(sprite);
}

GuiDrawSink& GuiDrawSink::current()
{
    static RendererSink renderer;
    GuiDrawSink* sink = installed();
    return sink != nullptr ? *sink : renderer;
}

void GuiDrawSink::install(GuiDrawSink* sink) { installed() = sink; }

} // namespace CVAClient
