#pragma once
// The mouse pointer of the newer interface, the fifth layer root "cursor":
// 32x32, enabled and shown, with its tint palette. Its shape, item picture
// and per-frame behaviour grow here.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <vector>

namespace CVAClient {

class GuiWidgetCursor : public GuiWidget {
public:
    explicit GuiWidgetCursor(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetCursor() override;

    sf::Color getColor() const { return color_; }
    const std::vector<sf::Color>& getPalette() const { return palette_; }

private:
    sf::Color color_;
    std::vector<sf::Color> palette_;
};

} // namespace CVAClient
