#include "client/legacyui/hud_slot_callbacks.h"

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

void ship_view_hull_pressed(CVClient::GuiWidgetDrawShip*, CVClient::GuiMouseState*) {}
void ship_view_drive_pressed(CVClient::GuiWidgetDrawShip*, CVClient::GuiMouseState*) {}
