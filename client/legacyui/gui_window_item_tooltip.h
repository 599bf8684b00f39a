#pragma once
// The item tooltip window ("item_tp"): the detailed picture of a weapon or
// ship system that an item slot offers after the mouse rested on it.
//
// Stand-in: the window will lay out and draw the item's texts; until then it
// remembers the item it was given and where it was asked to stand, and
// draws nothing of its own.

#include "client/legacyui/gui_window.h"

struct ItemStructure;

namespace CVClient {

class GuiWindowItemTooltip : public GuiWindow {
public:
    GuiWindowItemTooltip(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent);

    // The item to describe; not owned.
    virtual void showItem(ItemStructure* item);
    // Stands beside the box of the given size at (x, y).
    virtual void placeAt(int x, int y, int size);

    ItemStructure* shownItem = nullptr;
    int placedX = 0;
    int placedY = 0;
    int placedSize = 0;
};

} // namespace CVClient
