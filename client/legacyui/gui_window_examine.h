#pragma once
// The examine window of the older interface: another player's ship as the
// server reports it when the player examines it, with the captain's
// portrait, rank and name, the ship's second text line, its four weapon
// slots and its eight system slots. Every examine notice makes a new window
// (open_examine_window, client/stretch/game_menu.h); the window manager owns
// it from its registration and deletes it when its Close button closes it.
// It draws the ship's tier badge and picture; its slots and the picture
// answer Alt (the item's details) and Shift (the item's link typed into the
// open chat line).
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

struct ItemStructure;

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetDrawShip;
class GuiWidgetImage;
class GuiWidgetItemSlot;
struct GuiMouseState;
class GuiWidgetItemSlotCollection;
class GuiWidgetText;

class GuiWindowExamine : public GuiWindow {
public:
    static constexpr int width = 200;
    static constexpr int height = 360;

    // 200 x 360 at (0, 0) in the parent on "graphic_frame_big", frame style
    // 1, draggable, not yet in a manager; the children below, empty.
    explicit GuiWindowExamine(GuiWidgetContainer* parent);

    // The window, then the tier badge of the ship shown.
    void draw(float elapsed, int parentX, int parentY) override;

    // The id from the manager, also the Close button's value.
    void setId(int id);
    // The ship slot the window shows; the weapon collection reads its ship.
    void setShip(int slot);
    // Picture n - 1 of "graphic_portrait" for n in 1 .. 20, else picture 20,
    // drawn at 128 x 128.
    void setPortrait(int n);
    // rank + " " + name, centred in the window by its glyph widths.
    void setTitle(const std::string& rank, const std::string& name);
    // The second heading line, centred the same way.
    void setSubtitle(const std::string& text);
    // Weapon slot key 1 .. 4.
    void setWeapon(int slotKey, ItemStructure* item);
    // System location 1 .. 8 into the row that holds its key (1, 5, 6 the
    // first row; 3, 4 the second; 2, 7, 8 the third); others are ignored.
    void setSystem(int location, ItemStructure* item);

    // Children, owned through the container.
    GuiWidgetItemSlotCollection* weapons = nullptr;
    GuiWidgetItemSlotCollection* systemRow1 = nullptr;
    GuiWidgetItemSlotCollection* systemRow2 = nullptr;
    GuiWidgetItemSlotCollection* systemRow3 = nullptr;
    GuiWidgetImage* portrait = nullptr;
    GuiWidgetText* title = nullptr;
    GuiWidgetText* subtitle = nullptr;
    GuiWidgetDrawShip* shipView = nullptr;
    GuiWidgetButton* closeButton = nullptr;
    // The ship table slot shown; 0 until set.
    int shipSlot = 0;
    // The portrait picture index shown; no picture until setPortrait.
    int portraitIndex = 20;
};

// The tier badge of a tier: frame 7, 8, 9 by (tier - 1) mod 3 for tiers 1
// to 9 (white, then (255, 235, 100), then (200, 0, 40) by threes) and frame
// 0 in (200, 0, 40) from 10; frame -1 for none (0 and below).
struct ExamineBadge {
    int frame = -1;
    sf::Color tint;
};
ExamineBadge examineBadge(int tier);

// The Close button: prints "Trying to close window <id>" on standard output,
// closes the examine window of that id through the window manager, which
// then deletes it, and forgets the hovered item.
void examine_close_clicked(int id);
// A press on an examined slot: with Alt the item's details are asked for;
// with Shift, while the chat line is open, "[id]" is typed into it.
void examine_slot_pressed(GuiWidgetItemSlot* slot, GuiMouseState* mouse);
// The same for an item shown elsewhere (the ship views' hull and drive).
void examine_item_pressed(const ItemStructure* item);

} // namespace CVClient
