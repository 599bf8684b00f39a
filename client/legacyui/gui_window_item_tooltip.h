#pragma once
// The item tooltip window ("item_tp"): the hover panel of a ship weapon or
// ship system in a cargo or locker slot or on a pile. It shows the item's
// name and stats and, under "Effects if equipped:", what would change
// against what the player has equipped in the same place: attribute gains
// and losses for a system, the difference in damage per second per weapon
// slot for a weapon. It closes as soon as the mouse leaves the hovered
// square.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct ItemStructure;

namespace CVClient {

class GuiWidgetLabelVar;
class GuiWidgetText;

// The colours of a change for the better and for the worse.
inline const sf::Color tooltipGainColour(50, 220, 50);
inline const sf::Color tooltipLossColour(200, 20, 60);

// One row under "Effects if equipped:".
struct TooltipEffect {
    std::string label;
    std::string value;
    sf::Color colour;
    int y = 0;
    bool operator==(const TooltipEffect&) const = default;
};

// A weapon's damage per second: damage / (delay / 10) in single precision;
// 0 for a delay of 0 (no weapon fires without a delay).
float weaponDps(const ItemStructure* weapon);
// The same as shown: two decimals, "-" for a delay of 0.
std::string weaponDpsText(const ItemStructure* weapon);
// What equipping the system would change against the equipped one (null:
// nothing there), every value level-scaled for the player: the rows in
// order, and the window height they need.
std::vector<TooltipEffect> systemEffects(const ItemStructure& system, const ItemStructure* equipped);
// The weapon's DPS against the weapons in slots 1 .. n (null: an empty
// slot).
std::vector<TooltipEffect> weaponEffects(const ItemStructure& weapon, const std::vector<const ItemStructure*>& slots);

class GuiWindowItemTooltip : public GuiWindow {
public:
    // 175 x 150 at (0, 0), frame style 0, not draggable, not centred, on
    // "graphic_frame_big"; the effects title and the name text as children.
    explicit GuiWindowItemTooltip(GuiWindowManager* manager);
    // The same on a sheet of its own, with a parent for its position.
    GuiWindowItemTooltip(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);
    ~GuiWindowItemTooltip() override;

    // The bevelled background, the window, then every row.
    void draw(float elapsed, int parentX, int parentY) override;
    // While an item is shown: closes when the mouse leaves the anchor
    // square.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Builds the item's rows and opens the window; nothing for the item shown
    // already. Not owned.
    virtual void showItem(ItemStructure* item);
    // Remembers the hovered square at (x, y) and stands 30 pixels right of
    // it, inside the screen.
    virtual void placeAt(int x, int y, int size);
    bool isShowing(const ItemStructure* item) const { return shownItem != nullptr && shownItem == item; }
    void setName(std::string name);
    // Closes, forgets the item and its rows, and clears the anchor.
    void hide();

    ItemStructure* shownItem = nullptr;
    // The hovered square.
    int placedX = 0;
    int placedY = 0;
    int placedSize = 0;
    sf::Color gainColour = tooltipGainColour;
    sf::Color lossColour = tooltipLossColour;
    // Drawn by the window itself, at its screen position.
    std::vector<std::unique_ptr<GuiWidgetLabelVar>> statsRows;
    std::vector<std::unique_ptr<GuiWidgetLabelVar>> effectRows;
    GuiWidgetText* effectsTitle = nullptr;
    GuiWidgetText* nameText = nullptr;

private:
    void buildRows(ItemStructure& item);
    void clearRows();
};

} // namespace CVClient
