// The drawing, colour, hit-test and text-measurement helpers the widgets
// share. Drawing goes through the drawing sink.

#include "client/gui/gui.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/gui_draw_sink.h"
#include "client/gui/widget/gui_widget.h"
#include "client/stretch/bitmap_font.h"
#include "trellum/colour.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace CVAClient {
namespace {

// The font of the "font_gui" asset; null without the provider, the asset or
// its loaded font, and text is then drawn in the bitmap font. An asset whose
// font file failed to load has no font: a text object without one draws
// nothing, and every such caption would be blank.
const sf::Font* guiFont()
{
    // The provider has to exist before get() is called on it, so this check stays first.
    if (!AssetProvider::exists())
        return nullptr;
    AssetTextFont* asset = AssetProvider::get<AssetTextFont>("font_gui", true);
    return asset != nullptr ? asset->getFont() : nullptr;
}

// Every byte its own code point (0..255), never through a locale.
sf::String latin1(const std::string& text)
{
    sf::String result;
    // The cast to unsigned char comes before the widening. Where char is signed, the byte 0xE9 is
    // -23, and widening it directly would give 4294967273 instead of 233.
    for (const char c : text)
        result += static_cast<sf::Uint32>(static_cast<unsigned char>(c));
    return result;
}

} // namespace

// Empty text and a fully transparent colour leave before any font is looked up. TrueType is used
// only if trueTypeFont is set, bitmapOnly is false and guiFont() finds a font; otherwise the text
// goes to the bitmap font.
void Gui::drawText(const std::string& text, int x, int y, const sf::Color& colour, bool bitmapOnly)
{
    if (text.empty() || colour.a == 0)
        return;
    const sf::Font* font = trueTypeFont && !bitmapOnly ? guiFont() : nullptr;
    if (font == nullptr) {
        GuiDrawSink::current().bitmapText(text, x, y, colour);
        return;
    }
    // The size is fixed at 10. A caption measured with textWidth() matches what is drawn here only
    // if the sf::Text given there has the same font, size and style.
    sf::Text drawn(latin1(text), *font, 10);
    drawn.setFillColor(colour);
    drawn.setPosition(static_cast<float>(x), static_cast<float>(y));
    GuiDrawSink::current().trueTypeText(drawn);
}

// Draws the widget's background and a frame in its current colour, and returns that colour so the
// caller can draw the content to match. The widget must not be null and must have a colorizable
// feature.
sf::Color Gui::drawFramedBox(GuiWidget* widget)
{
    GuiFeatureColorizable* colours = widget->getColorizable();
    const sf::Color colour = colours->getCurrent(true, true, false);
    const std::int32_t x = widget->getX(true);
    const std::int32_t y = widget->getY(true);
    // The fill comes first because the frame's top line lies inside the box, at y + 0.5, and a
    // later fill would cover it.
    drawRect(x, y, widget->getWidth(), widget->getHeight(), colours->getBackground());
    drawFrame(x, y, widget->getWidth(), widget->getHeight(), colour);
    return colour;
}

void Gui::drawPoint(int x, int y, const sf::Color& colour)
{
    if (colour.a != 0)
        GuiDrawSink::current().point(x, y, colour);
}

void Gui::drawRect(int x, int y, int width, int height, const sf::Color& colour)
{
    if (colour.a != 0)
        GuiDrawSink::current().rect(x, y, width, height, colour);
}

// The half-unit shift moves both ends from pixel corners to pixel centres: (3, 4) becomes (3.5,
// 4.5).
void Gui::drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    if (colour.a == 0)
        return;
    GuiDrawSink::current().lineFloat(static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f,
                                     static_cast<float>(x2) + 0.5f, static_cast<float>(y2) + 0.5f, colour);
}

void Gui::drawFrame(int x, int y, int width, int height, const sf::Color& colour)
{
    drawFrameSides(x, y, width, height, colour, 1u | 2u | 4u | 8u);
}

// The bits of sides are 1 for top, 2 for left, 4 for bottom and 8 for right, so 5 draws the top
// and bottom only. Bits above these are ignored.
void Gui::drawFrameSides(int x, int y, int width, int height, const sf::Color& colour, unsigned sides)
{
    if (colour.a == 0)
        return;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    // The frame is not the plain outline of the rectangle. For x 10, y 20, width 100 and height 30
    // the lines lie at left 9.5, right 110.5, top 20.5 and bottom 51.5, so all but the top one
    // fall outside the filled area.
    const float left = fx - 0.5f;
    const float right = fx + fw + 0.5f;
    const float top = fy + 0.5f;
    const float bottom = fy + fh + 1.5f;
    GuiDrawSink& sink = GuiDrawSink::current();
    if ((sides & 1u) != 0)
        sink.lineFloat(left, top, fx + fw + 1.5f, top, colour);
    if ((sides & 2u) != 0)
        sink.lineFloat(left, top, left, bottom, colour);
    if ((sides & 4u) != 0)
        sink.lineFloat(left, bottom, right, bottom, colour);
    // The right line runs one unit past the bottom line, as the top line runs one past the right.
    // This closes the corners even where line drawing leaves out the end pixel.
    if ((sides & 8u) != 0)
        sink.lineFloat(right, top, right, fy + fh + 2.5f, colour);
}

// Only converts to Trellum's colour type and back, with alpha mixed like the other channels. The
// percentage is handed to mixColors() as it is, without a range check here.
sf::Color Gui::blendColor(const sf::Color& from, const sf::Color& to, int percent)
{
    const Trellum::Color mixed = Trellum::mixColors(Trellum::Color(from.r, from.g, from.b, from.a),
                                                    Trellum::Color(to.r, to.g, to.b, to.a), percent);
    return sf::Color(mixed.red, mixed.green, mixed.blue, mixed.alpha);
}

// Clamps first, then scales with integer division, which rounds down: 50 gives 12750 / 100 = 127,
// 99 gives 252 and 100 gives 255. The clamp also keeps the multiplication from overflowing.
int Gui::percentToByte(int percent)
{
    if (percent < 0)
        return 0;
    if (percent > 100)
        return 255;
    return percent * 255 / 100;
}

// Inclusive counts the right and bottom edges too: with left 10 and width 5 it accepts 10 to 15,
// otherwise 10 to 14. A zero-sized rectangle therefore still contains its own corner point when
// inclusive, and nothing when not.
bool Gui::rectContains(int left, int top, int width, int height, int px, int py, bool inclusive)
{
    if (inclusive) {
        // The sums are made in 64 bits, since left + width may pass the int range for a rectangle
        // near its end.
        const long long l = left;
        const long long t = top;
        return l <= px && px <= l + width && t <= py && py <= t + height;
    }
    return sf::IntRect(left, top, width, height).contains(px, py);
}

// Tests against getX(true) and getY(true), the coordinates drawFramedBox() draws at. A null widget
// contains nothing. Visibility is not checked here, only in anyContains().
bool Gui::widgetContains(const GuiWidget* widget, int px, int py, bool inclusive)
{
    if (widget == nullptr)
        return false;
    return rectContains(widget->getX(true), widget->getY(true), widget->getWidth(), widget->getHeight(), px, py,
                        inclusive);
}

// Looks the name up in layer 0 only. A lookup that gives null counts as not containing the point.
bool Gui::widgetContains(const std::string& name, int px, int py, bool inclusive)
{
    return widgetContains(findWidget(layer(0), name), px, py, inclusive);
}

// Uses the inclusive test, so a pointer exactly on x + width or y + height still counts as over
// the widget.
bool Gui::mouseOver(const GuiWidget* widget)
{
    const sf::Vector2i mouse = mousePosition();
    return widgetContains(widget, mouse.x, mouse.y, true);
}

// Null entries and widgets that are not visible are skipped, so an empty list gives false.
bool Gui::anyContains(const std::vector<GuiWidget*>& widgets, int px, int py, bool inclusive)
{
    return std::any_of(widgets.begin(), widgets.end(), [&](const GuiWidget* widget) {
        return widget != nullptr && widget->isVisible() && widgetContains(widget, px, py, inclusive);
    });
}

// Null lookups may stay in the list, because the overload for pointers skips them.
bool Gui::anyContains(const std::vector<std::string>& names, int px, int py, bool inclusive)
{
    std::vector<GuiWidget*> widgets;
    widgets.reserve(names.size());
    for (const std::string& name : names)
        widgets.push_back(findWidget(layer(0), name));
    return anyContains(widgets, px, py, inclusive);
}

// Compares only the right and bottom edges, in the coordinates getX() and getY() give without an
// argument; a negative position is not noticed. In a parent 100 wide, x 90 with width 10 fits and
// x 91 does not. A null widget, or one without a parent, counts as fitting.
bool Gui::fitsParent(const GuiWidget* widget)
{
    if (widget == nullptr || widget->getParent() == nullptr)
        return true;
    const GuiWidget* parent = widget->getParent();
    return widget->getX() + widget->getWidth() <= parent->getWidth()
           && widget->getY() + widget->getHeight() <= parent->getHeight();
}

bool Gui::fitsParent(const std::string& name) { return fitsParent(findWidget(layer(0), name)); }

// The widget stands between the area's width and height in the argument list. Unlike fitsParent(),
// a null widget gives false here.
bool Gui::fitsArea(int areaWidth, const GuiWidget* widget, int areaHeight)
{
    if (widget == nullptr)
        return false;
    return widget->getX() + widget->getWidth() <= areaWidth && widget->getY() + widget->getHeight() <= areaHeight;
}

bool Gui::fitsArea(int areaWidth, const std::string& name, int areaHeight)
{
    return fitsArea(areaWidth, findWidget(layer(0), name), areaHeight);
}

// A null text object selects the bitmap font's measure.
int Gui::textWidth(const std::string& text, const sf::Text* trueType)
{
    return trueType != nullptr ? textWidth(text, *trueType) : textWidthBitmap(text);
}

// Measures on a copy, which keeps the caller's string unchanged while taking over its font, size
// and style. The fraction is cut and 1 added, so 41.3 gives 42 and empty text gives 1.
int Gui::textWidth(const std::string& text, const sf::Text& trueType)
{
    sf::Text copy(trueType);
    copy.setString(latin1(text));
    return static_cast<int>(copy.getLocalBounds().width) + 1;
}

int Gui::textWidthBitmap(const std::string& text) { return ::text_width(text); }

} // namespace CVAClient
