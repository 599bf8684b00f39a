/*
 * Constructs the trade and item editor windows as framed GuiWindow shells tagged with their type
 * id, and lets the editor take in, hand out and blank its whole item.
 */
#include "client/legacyui/game_window_shells.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/window_buttons.h"

namespace CVClient {

GuiWindowTrade::GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 370, 200, 250, 240, 1, true, manager, parent)
{
    type = T_WINDOW_TRADE;
}

// The registry is tested before each read, so without one both manager and parent are null.
GuiWindowEditorItem::GuiWindowEditorItem()
    : GuiWindow(graphic_frame_big, 550, 524, 3, true, widgetRegistry ? widgetRegistry->windowManager : nullptr,
                widgetRegistry ? widgetRegistry->root : nullptr)
{
    type = T_WINDOW_EDITORITEM;
}

std::unique_ptr<ItemStructure> GuiWindowEditorItem::buildItem() const
{
    // The caller owns this copy; inputs keeps its values.
    return std::make_unique<ItemStructure>(inputs);
}

void GuiWindowEditorItem::loadItem(const ItemStructure& item) { inputs = item; }

void GuiWindowEditorItem::reset() { inputs = ItemStructure(); }

} // namespace CVClient
