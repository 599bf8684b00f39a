#pragma once
// The HUD's item handling as the item slots reach it: the weapon row's press
// and release handlers and the item-move request.
//
// Stand-in: the handlers will pick up, drop and move items through the HUD's
// drag and drop; until it is built each hands what it gets to an observer
// (tests) and does nothing else. Main thread only.

#include <cstdint>
#include <functional>

namespace CVClient {
class GuiWidgetItemSlot;
struct GuiMouseState;
} // namespace CVClient

// The weapon row's slot callbacks (the own-ship collection installs them).
void weapon_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState* mouse);
void weapon_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState* mouse);

// A request to move an amount of the item at (fromContainer, fromPosition)
// to (toContainer, toPosition); the two extra values are passed through.
struct PileMoveRequest {
    std::int32_t fromContainer = 0;
    std::int32_t fromPosition = 0;
    std::int32_t fromExtra = 0;
    std::int32_t toContainer = 0;
    std::int32_t toPosition = 0;
    std::int32_t toExtra = 0;
    std::int32_t amount = 0;
    bool operator==(const PileMoveRequest&) const = default;
};
void request_pile_move(std::int32_t fromContainer, std::int32_t fromPosition, std::int32_t fromExtra,
                       std::int32_t toContainer, std::int32_t toPosition, std::int32_t toExtra, std::int32_t amount);

namespace HudItemMoves {
// Told of every call above while set: the handler's name with its slot, and
// each move request.
inline std::function<void(const char* handler, CVClient::GuiWidgetItemSlot* slot)> slotObserver;
inline std::function<void(const PileMoveRequest&)> moveObserver;
} // namespace HudItemMoves
