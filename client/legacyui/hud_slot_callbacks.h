#pragma once
// The callbacks the HUD's builders wire into item slots, the action list and
// the ship view, declared under their names so that the HUD and the windows
// can be built.
//
// Stand-in: each will drive the drag and drop of the HUD's slots, the window
// slots, the action list and the examine window's ship view; until those are
// built it does nothing. Main thread only.

#include <string>

namespace CVClient {
class GuiWidgetDrawShip;
class GuiWidgetItemSlot;
struct GuiMouseState;
} // namespace CVClient

using SlotEvent = void(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState* mouse);

// The ship page's slots and buttons.
SlotEvent system_slot_press, system_slot_release, supply_slot_press, supply_slot_release, cargo_slot_press,
    cargo_slot_release;
void activate_selected_item(int value);
void jettison_selected_item(int value);

// The windows' slots.
SlotEvent locker_slot_pressed, locker_slot_released, trade_offer_slot_pressed, trade_offer_slot_released,
    trade_partner_slot_released, combine_slot_pressed, graft_slot_released, insert_slot_released,
    gamble_slot_released, weapon_conduit_slot_released, system_conduit_slot_released, combine_slot_released,
    upgrade_slot_released, enchant_slot_released, salvage_slot_released;

// A row of the action list was chosen.
void action_list_item_clicked(const std::string& actionName);

// The ship view's hull and drive.
void ship_view_hull_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState* mouse);
void ship_view_drive_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState* mouse);
