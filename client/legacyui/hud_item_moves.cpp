/*
 * Passes slot presses, slot releases and move requests to the observer set for them; with none
 * set, a call does nothing.
 */
#include "client/legacyui/hud_item_moves.h"

void weapon_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (HudItemMoves::slotObserver)
        HudItemMoves::slotObserver("weapon_slot_pressed", slot);
}

void weapon_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (HudItemMoves::slotObserver)
        HudItemMoves::slotObserver("weapon_slot_released", slot);
}

void request_pile_move(std::int32_t fromContainer, std::int32_t fromPosition, std::int32_t fromExtra,
                       std::int32_t toContainer, std::int32_t toPosition, std::int32_t toExtra, std::int32_t amount)
{
    // The values fill PileMoveRequest by position, so their order here must stay that of its
    // fields.
    if (HudItemMoves::moveObserver)
        HudItemMoves::moveObserver(
            {fromContainer, fromPosition, fromExtra, toContainer, toPosition, toExtra, amount});
}
