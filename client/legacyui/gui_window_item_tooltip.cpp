#include "client/legacyui/gui_window_item_tooltip.h"

namespace CVClient {

GuiWindowItemTooltip::GuiWindowItemTooltip(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 0, 0, 256, 128, 1, false, manager, parent)
{
    type = T_WINDOW_ITEMTOOLTIP;
}

void GuiWindowItemTooltip::showItem(ItemStructure* item) { shownItem = item; }

void GuiWindowItemTooltip::placeAt(int atX, int atY, int size)
{
    placedX = atX;
    placedY = atY;
    placedSize = size;
}

} // namespace CVClient
