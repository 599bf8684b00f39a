#pragma once
// A one-line text of the older interface.
//
// Stand-in: the text and its colour, placed by the base's x; the drawing
// comes with the text widgets.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace CVClient {

class GuiWidgetText : public GuiWidget {
public:
    GuiWidgetText(int x, int y);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    std::string text;
    sf::Color colour;
};

} // namespace CVClient
