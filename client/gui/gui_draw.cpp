// The drawing and hit-test helpers the widgets share. Drawing goes through
// the renderer's primitives, onto its current target.

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/stretch/drawing_primitives.h"

#include <SFML/Graphics/Rect.hpp>

namespace CVAClient {

void Gui::drawRect(int x, int y, int width, int height, const sf::Color& colour)
{
    if (colour.a != 0)
        ::drawRect(x, y, width, height, colour, true);
}

void Gui::drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    if (colour.a == 0)
        return;
    ::drawLineFloat(static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f, static_cast<float>(x2) + 0.5f,
                    static_cast<float>(y2) + 0.5f, colour);
}

void Gui::drawFrame(int x, int y, int width, int height, const sf::Color& colour)
{
    if (colour.a == 0)
        return;
    const float left = static_cast<float>(x) - 0.5f;
    const float right = static_cast<float>(x + width) + 0.5f;
    const float top = static_cast<float>(y) + 0.5f;
    const float bottom = static_cast<float>(y + height) + 1.5f;
    ::drawLineFloat(left, top, static_cast<float>(x + width) + 1.5f, top, colour);
    ::drawLineFloat(left, top, left, bottom, colour);
    ::drawLineFloat(left, bottom, right, bottom, colour);
    ::drawLineFloat(right, top, right, static_cast<float>(y + height) + 2.5f, colour);
}
bool Gui::rectContains(int left, int top, int width, int height, int px, int py, bool inclusive)
{
    if (inclusive)
        return left <= px && px <= left + width && top <= py && py <= top + height;
    return sf::IntRect(left, top, width, height).contains(px, py);
}

bool Gui::widgetContains(const GuiWidget* widget, int px, int py, bool inclusive)
{
    if (widget == nullptr)
        return false;
    return rectContains(widget->getX(true), widget->getY(true), widget->getWidth(), widget->getHeight(), px, py,
                        inclusive);
}

bool Gui::fitsParent(const GuiWidget* widget)
{
    if (widget == nullptr || widget->getParent() == nullptr)
        return true;
    const GuiWidget* parent = widget->getParent();
    return widget->getX() + widget->getWidth() <= parent->getWidth()
           && widget->getY() + widget->getHeight() <= parent->getHeight();
}

} // namespace CVAClient
