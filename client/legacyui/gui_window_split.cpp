#include "client/legacyui/gui_window_split.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"

namespace CVClient {

GuiWindowSplit::GuiWindowSplit(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 200, 100, true, manager, parent)
{
    type = T_WINDOW_SPLIT;
}

GuiWindowSplit::GuiWindowSplit()
    : GuiWindowSplit(graphic_frame_big, widgetRegistry ? widgetRegistry->windowManager : nullptr, nullptr)
{
}

void GuiWindowSplit::submit(int amount) { submitted.push_back(amount); }

} // namespace CVClient

CVClient::GuiWindowSplit* splitPrompt() { return find_widget<CVClient::GuiWindowSplit>("split_pile"); }

bool isSplitPromptOpen()
{
    const CVClient::GuiWindowSplit* split = splitPrompt();
    return split != nullptr && split->manager != nullptr && split->manager->isOpen(split->windowId);
}
