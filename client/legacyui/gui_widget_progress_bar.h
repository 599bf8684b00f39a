#pragma once
// A progress bar of the older interface.
//
// Stand-in: the values the HUD's gauges set (maximum, colour, and the base's
// position, size and tooltip); the drawing comes with the bar itself.

#include "client/legacyui/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

namespace CVClient {

class GuiWidgetProgressBar : public GuiWidget {
public:
    GuiWidgetProgressBar(int x, int y, int width, int height);
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    int maximum = 0;
    sf::Color colour;
};

} // namespace CVClient
