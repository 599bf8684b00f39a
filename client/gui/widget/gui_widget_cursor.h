#pragma once
// The mouse pointer of the newer interface, the fifth layer root "cursor",
// drawn after every window, picker and tooltip. Each frame it moves to the
// mouse position and draws its shape (a sprite sheet the loader gives it)
// tinted with a colour the player changes with Ctrl and the wheel; Ctrl and
// Shift with the wheel change its size, Ctrl and Alt the speed of its hue
// cycle. While an item is dragged it carries the item slot and draws the
// item's picture and quantity under the pointer.

#include "client/gui/widget/gui_widget.h"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <vector>

class SpriteSheet;

namespace CVAClient {

class GuiWidgetItemSlot;

class GuiWidgetCursor : public GuiWidget {
public:
    // The palette entry that stands for the hue cycle.
    static constexpr std::int32_t hueCycleIndex = 8;

    explicit GuiWidgetCursor(const std::string& name, GuiWidget* parent = nullptr);
    ~GuiWidgetCursor() override;

    void draw(const float& elapsed) override;
    void execute(const float& elapsed) override;
    // Sees wheel events even when another widget handled them.
    void update(const float& elapsed, GuiEvent& event) override;

    sf::Color getColor() const { return color_; }
    std::int32_t getColorIndex() const { return colorIndex_; }
    const std::vector<sf::Color>& getPalette() const { return palette_; }
    double getHueStep() const { return hueStep_; }
    std::int32_t getScale() const { return scale_; }

    // The pointer sprite (not owned); null draws no pointer.
    void setShape(SpriteSheet* sheet)
    {
        shape_ = sheet;
        shapeOn_ = sheet != nullptr;
    }
    bool hasShape() const { return shapeOn_; }
    SpriteSheet* getShape() const { return shape_; }

    // A slot holding an item is carried and its item shown; null lets go; a
    // slot without an item changes nothing.
    void setDragSlot(GuiWidgetItemSlot* slot);
    GuiWidgetItemSlot* getDragSlot() const { return dragSlot_; }

private:
    sf::Color color_;
    std::int32_t colorIndex_ = 0;
    std::vector<sf::Color> palette_;
    GuiWidgetItemSlot* dragSlot_ = nullptr;
    bool shapeOn_ = false;
    SpriteSheet* shape_ = nullptr;
    double hueStep_ = 0.1;
    std::int32_t scale_ = 100;
};

} // namespace CVAClient
