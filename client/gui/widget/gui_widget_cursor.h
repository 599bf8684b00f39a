#pragma once
// The mouse pointer of the newer interface, the fifth layer root "cursor":
// 32x32, enabled and shown, with its tint palette. Its shape, item picture
// and per-frame behaviour grow here.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <vector>

class SpriteSheet;

namespace CVAClient {

class GuiWidgetCursor : public GuiWidget {
public:
    explicit GuiWidgetCursor(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetCursor() override;

    sf::Color getColor() const { return color_; }
    const std::vector<sf::Color>& getPalette() const { return palette_; }

    // A picture of the game's own (not owned) instead of the default one;
    // null goes back to the default.
    void setCustomImage(SpriteSheet* sheet)
    {
        customImage_ = sheet;
        custom_ = sheet != nullptr;
    }
    bool hasCustomImage() const { return custom_; }
    SpriteSheet* getCustomImage() const { return customImage_; }

private:
    sf::Color color_;
    std::vector<sf::Color> palette_;
    bool custom_ = false;
    SpriteSheet* customImage_ = nullptr;
};

} // namespace CVAClient
