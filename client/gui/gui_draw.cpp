// The drawing and hit-test helpers the widgets share. Drawing goes to the
// render window of the root; nothing is drawn without one.

#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace CVAClient {
namespace {

sf::RenderTarget* target() { return Gui::getWindow(); }

// A line between two float points, used as given.
void lineFloat(float x1, float y1, float x2, float y2, const sf::Color& colour)
{
    sf::RenderTarget* on = target();
    if (on == nullptr)
        return;
    const sf::Vertex points[] = {sf::Vertex(sf::Vector2f(x1, y1), colour), sf::Vertex(sf::Vector2f(x2, y2), colour)};
    on->draw(points, 2, sf::Lines);
}

} // namespace

void Gui::drawRect(int x, int y, int width, int height, const sf::Color& colour)
{
    sf::RenderTarget* on = target();
    if (on == nullptr || colour.a == 0)
        return;
    const auto left = static_cast<float>(x);
    const auto top = static_cast<float>(y);
    const auto right = static_cast<float>(x + width);
    const auto bottom = static_cast<float>(y + height);
    const sf::Vertex corners[] = {sf::Vertex(sf::Vector2f(left, top), colour),
                                  sf::Vertex(sf::Vector2f(right, top), colour),
                                  sf::Vertex(sf::Vector2f(right, bottom), colour),
                                  sf::Vertex(sf::Vector2f(left, bottom), colour)};
    on->draw(corners, 4, sf::TriangleFan);
}

void Gui::drawLine(int x1, int y1, int x2, int y2, const sf::Color& colour)
{
    if (colour.a == 0)
        return;
    lineFloat(static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f, static_cast<float>(x2) + 0.5f,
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
    lineFloat(left, top, static_cast<float>(x + width) + 1.5f, top, colour);
    lineFloat(left, top, left, bottom, colour);
    lineFloat(left, bottom, right, bottom, colour);
    lineFloat(right, top, right, static_cast<float>(y + height) + 2.5f, colour);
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
