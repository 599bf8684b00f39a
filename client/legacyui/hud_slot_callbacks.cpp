#include "client/legacyui/hud_slot_callbacks.h"

#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/starnet_ships.h"

void system_slot_press(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void system_slot_release(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void supply_slot_press(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void supply_slot_release(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void cargo_slot_press(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void cargo_slot_release(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void activate_selected_item(int) {}
void jettison_selected_item(int) {}

void locker_slot_pressed(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void locker_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void trade_offer_slot_pressed(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void trade_offer_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void trade_partner_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void combine_slot_pressed(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void graft_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void insert_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void gamble_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void weapon_conduit_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void system_conduit_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void combine_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void upgrade_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void enchant_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}
void salvage_slot_released(CVClient::GuiWidgetItemSlot*, CVClient::GuiMouseState*) {}

void action_list_item_clicked(const std::string&) {}

namespace {

// The ship a ship view shows, when its details are known.
const Ship* detailedShip(const CVClient::GuiWidgetDrawShip* view)
{
    if (view == nullptr || view->slot < 0 || static_cast<std::size_t>(view->slot) >= shipTableSize)
        return nullptr;
    const Ship& ship = ships[static_cast<std::size_t>(view->slot)];
    return ship.detail_state == 1 ? &ship : nullptr;
}

} // namespace

void ship_view_hull_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState*)
{
    if (const Ship* ship = detailedShip(view))
        CVClient::examine_item_pressed(ship->hull_item);
}

void ship_view_drive_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState*)
{
    if (const Ship* ship = detailedShip(view))
        CVClient::examine_item_pressed(ship->drive_item);
}
