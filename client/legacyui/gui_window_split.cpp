#include "client/legacyui/gui_window_split.h"

namespace CVClient {

GuiWindowSplit::GuiWindowSplit(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 200, 100, true, manager, parent)
{
    type = T_WINDOW_SPLIT;
}

void GuiWindowSplit::submit(int amount) { submitted.push_back(amount); }

} // namespace CVClient
