#pragma once
// Widgets that show the player's actions and buffs in the HUD: a row of the
// action list (selectable with the left button, with a description
// tooltip), one buff icon of a ship-buff stack (a coloured border, a blink
// before it runs out, a live tooltip with the time left, dropped with a
// click), and the action-bar image kept for the type table.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_image.h"

#include <functional>
#include <string>

class SpriteSheet;
struct PlayerAction;
struct ShipBuf;

namespace CVClient {

class GuiWidgetContainer;
class GuiWidgetAction;

// What a row calls with its action's name when clicked.
using ActionSelectCallback = void (*)(const std::string& actionName);

// The HUD's action-row callback, which the scrolled lists hand to their rows
// (GuiWidgetContainerScrollable::setRowCallback). Null until the HUD sets it.
inline ActionSelectCallback actionRowCallback = nullptr;

class GuiWidgetAction : public GuiWidget {
public:
    // At (0, 0), 250 x 12; the scrolled list places it.
    GuiWidgetAction(std::string actionName, GuiWidgetContainer* parent);
    // Takes itself out of the bars that hold it as their chosen row, so that
    // none reads a deleted row.
    ~GuiWidgetAction() override;

    // Kind, cost, name, level and the hover or selection outline of the
    // first action of the player's list with this row's name.
    void draw(float elapsed, int parentX, int parentY) override;
    // Selection by left click, the description tooltip, the right click.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    void setOnSelect(ActionSelectCallback callback) { onSelect = callback; }
    void setRowState(const int& state) { rowState = state; }
    PlayerAction* getAction() const { return action; }
    // Stores the record and hands this row (null for a null record) to the
    // newer interface's action bars.
    void setAction(PlayerAction* record);

    // Draws of the row during which a click's selection lasts.
    int flash = 0;
    std::string description;
    ActionSelectCallback onSelect = nullptr;
    // 0 normal, 1 hovered, 2 selected.
    int rowState = 0;
    std::string actionName;
    // The record chosen by the last click; not owned.
    PlayerAction* action = nullptr;
};

// The text of an action's level column: "--" for 0, the digit for 1 .. 9,
// "0" for 10, "C" and "S" with a digit for 11 .. 20 and 21 .. 30 (level 25
// shows "S5"), "" else.
std::string actionLevelText(int level);

// The tooltip text of a buff: its name in title case, the description part
// (left out when asked and empty), then "[AURA]" or the time left.
std::string buffTooltipText(const ShipBuf& buff, const std::string& description, bool withEmptyDescription);

class GuiWidgetBuf : public GuiWidget {
public:
    // At (0, 0), no parent; size scale percent of the sheet's frame size.
    GuiWidgetBuf(SpriteSheet* sheet, int scale, ShipBuf* buff);

    // The icon, blinking for a timed buff below 10 seconds, and its border.
    // Drawn at the parent offset (its own x and y are not added).
    void draw(float elapsed, int parentX, int parentY) override;
    // Dropping by click, the live tooltip.
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Not owned: an entry of the ship's buff list.
    ShipBuf* buff = nullptr;
    int unused1 = 0;
    int unused2 = 0;
    int scale = 0;
    // Not owned.
    SpriteSheet* sheet = nullptr;
    std::string tooltipText;
    std::string description;

private:
    bool cursorHoldsTooltip() const;
};

// An image variant kept for the type table.
class GuiWidgetActionBar : public GuiWidgetImage {
public:
    GuiWidgetActionBar(int x, int y, SpriteSheet* sheet, int frame, GuiWidget* parent);

    int unused = 0;
};

} // namespace CVClient
