#pragma once
// The callbacks the HUD's builders wire into item slots, the action list and
// the ship view. A press on a filled slot picks its item up (hud_items.h) and
// selects the slot; a release names the slot the drag is dropped on. The
// fabrication screens' releases choose the combine position by the dragged
// item's type, or refuse the item. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace CVClient {
class GuiWidgetDrawShip;
class GuiWidgetItemSlot;
struct GuiMouseState;
} // namespace CVClient

using SlotEvent = void(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState* mouse);

// The weapon row's slots (the own-ship collection installs them).
SlotEvent weapon_slot_pressed, weapon_slot_released;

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

// The fabrication screens whose release chooses a combine position.
enum class CombineScreen { Graft, Insert, Gamble, WeaponConduit, SystemConduit, Combine, Upgrade, Enchant, Salvage };

// What a typed release does with the dragged item.
struct CombineChoice {
    enum Kind { Stop, Position, Refuse, RefuseSilently } kind = Stop;
    std::int32_t position = 0;
    bool operator==(const CombineChoice&) const = default;
};
// The choice for an item of the type dragged from a slot of dragKind and
// released on the screen's slot with the key, by the combine quantities of
// now.
CombineChoice combine_choice(CombineScreen screen, std::int32_t itemType, std::int32_t dragKind,
                             std::int32_t slotKey);

// A row of the action list was chosen.
void action_list_item_clicked(const std::string& actionName);

// The ship view's hull and drive.
void ship_view_hull_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState* mouse);
void ship_view_drive_pressed(CVClient::GuiWidgetDrawShip* view, CVClient::GuiMouseState* mouse);
