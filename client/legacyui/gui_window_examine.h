#pragma once
// The examine window of the older interface: another player's ship as the
// server reports it when the player examines it, with the captain's
// portrait, rank and name, the ship's second text line, its four weapon
// slots and its eight system slots. Every examine notice makes a new window
// (open_examine_window, client/stretch/game_menu.h); the window manager owns
// it from its registration and deletes it when its Close button closes it.
//
// Stand-in: the tier badge, the ship picture and the slots' Alt and Shift
// presses (item details, item links in the chat line) come with the
// window's own drawing and callbacks.
//
// Main thread only.

#include "client/legacyui/gui_window.h"

#include <string>

struct ItemStructure;

namespace CVClient {

class GuiWidgetButton;
class GuiWidgetImage;
class GuiWidgetItemSlotCollection;
class GuiWidgetText;

class GuiWindowExamine : public GuiWindow {
public:
    static constexpr int width = 200;
    static constexpr int height = 360;

    // 200 x 360 at (0, 0) in the parent on "graphic_frame_big", frame style
    // 1, draggable, not yet in a manager; the children below, empty.
    explicit GuiWindowExamine(GuiWidgetContainer* parent);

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
    GuiWidgetButton* closeButton = nullptr;
    // The ship table slot shown; 0 until set.
    int shipSlot = 0;
    // The portrait picture index shown; no picture until setPortrait.
    int portraitIndex = 20;
};

// The Close button: closes the examine window of that id through the window
// manager, which then deletes it.
void examine_close_clicked(int id);

} // namespace CVClient
