#include "client/legacyui/game_window_shells.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/window_buttons.h"

namespace CVClient {

GuiWindowLocker::GuiWindowLocker(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 0, 0, 318, 230, 1, true, manager, parent), pageSource(&locker_page)
{
    type = T_WINDOW_LOCKER;
    center = true;
}

GuiWindowShop::GuiWindowShop(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 350, 150, 350, 425, 2, true, manager, parent)
{
    type = T_WINDOW_SHOP;
}

void shop_scroll_clicked(int) {}

GuiWindowTrade::GuiWindowTrade(GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 370, 200, 250, 240, 1, true, manager, parent)
{
    type = T_WINDOW_TRADE;
}

GuiWindowTrain::GuiWindowTrain(int* developmentPoints, int* statPoints, GuiWindowManager* manager,
                               GuiWidgetContainer* parent)
    : GuiWindow(graphic_frame_big, 650, 300, 2, true, manager, parent), developmentPoints(developmentPoints),
      statPoints(statPoints)
{
    type = T_WINDOW_TRAIN;
}

GuiWindowShopPaint::GuiWindowShopPaint(GuiWindowManager* manager)
    : GuiWindow(graphic_frame_big, 413, 227, 285, 200, 3, true, manager, nullptr)
{
    type = T_WINDOW_SHOPPAINT;
}

void GuiWindowShopPaint::setVisible(bool shown)
{
    GuiWindow::setVisible(shown);
    hullColor = 0;
    driveColor = 0;
}

GuiWindowFabricate::GuiWindowFabricate(int x, int y, GuiWidgetContainer* parent) : GuiWidgetContainer(x, y, parent)
{
    type = T_WINDOW_FABRICATE;
}

void GuiWindowFabricate::clear() { ++clears; }

GuiWindowEnchant::GuiWindowEnchant(GuiWidgetContainer* parent) : GuiWidgetContainer(150, 5, parent)
{
    type = T_WINDOW_ENCHANT;
}

void GuiWindowEnchant::clear() { ++clears; }


GuiWindowEditorItem::GuiWindowEditorItem()
    : GuiWindow(graphic_frame_big, 550, 524, 3, true, widgetRegistry ? widgetRegistry->windowManager : nullptr,
                widgetRegistry ? widgetRegistry->root : nullptr)
{
    type = T_WINDOW_EDITORITEM;
}

std::unique_ptr<ItemStructure> GuiWindowEditorItem::buildItem() const
{
    return std::make_unique<ItemStructure>(inputs);
}

void GuiWindowEditorItem::loadItem(const ItemStructure& item) { inputs = item; }

void GuiWindowEditorItem::reset() { inputs = ItemStructure(); }

} // namespace CVClient
