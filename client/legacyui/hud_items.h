#pragma once
// Moving items on the older game screen: the one item drag of the process
// (an item picked up from a slot or a pile from the map), the selected slot,
// the drop that becomes one item-move message, the split of a pile and the
// ship page's "Activate" and "Jettison" buttons.
//
// The selected slot is selectedContainer and selectedPosition of
// client/world/world.h. Main thread only.

#include <cstdint>
#include <optional>

struct ItemStructure;
struct Pile;

// Slot kinds as the slot callbacks write them: 1 weapon, 2 system, 3 cargo
// and supply, 4 locker, 5 combine area, 6 own trade offer, 7 the partner's
// offer (selection only). 0 none; a typed release may leave -1, which every
// drop reads as 0.
namespace SlotKind {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t weapon = 1;
inline constexpr std::int32_t system = 2;
inline constexpr std::int32_t cargo = 3;
inline constexpr std::int32_t locker = 4;
inline constexpr std::int32_t combine = 5;
inline constexpr std::int32_t tradeOffer = 6;
inline constexpr std::int32_t tradePartner = 7;
} // namespace SlotKind

struct HudItemState {
    // 0 no drag, 1 picked up, 2 dragging (the button was seen held since).
    std::int32_t dragPhase = 0;
    // The map pile dragged, or null; not owned.
    Pile* dragPile = nullptr;
    // The item dragged from a slot, or null; not owned.
    ItemStructure* dragItem = nullptr;
    std::int32_t dragKind = 0;
    std::int32_t dragSlot = 0;
    // The pieces carried (0 for equipment).
    std::int32_t dragQuantity = 0;
    // The slot the left button was last released over.
    std::int32_t dropKind = 0;
    std::int32_t dropSlot = 0;
};

inline HudItemState hudItems;

// A split window is open for a pile move; set when the move opens it,
// cleared by its submit.
inline bool split_pending = false;
// The item being split (the window reads it through its source pointer).
inline ItemStructure* split_item = nullptr;

// Every field above back to its start (the game-state reset and tests).
void reset_hud_item_state_for_testing();

// Whether an item or a pile is being dragged.
inline bool item_drag_in_progress() { return hudItems.dragItem != nullptr || hudItems.dragPile != nullptr; }

// Ends a drag without dropping anything: phase 0, no pile or item, no drop,
// and the drag cursor back to the plain pointer.
void cancel_item_drag();

// A container address of the item-move message.
struct ItemAddress {
    std::int32_t t = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ItemAddress&) const = default;
};
// The address of slot index s of the kind as a drag source; none for kinds
// that are never a source.
std::optional<ItemAddress> drag_source_address(std::int32_t kind, std::int32_t slot);
// The address of slot index h of the kind as a drop target; none for kinds
// that never take a drop.
std::optional<ItemAddress> drop_target_address(std::int32_t kind, std::int32_t slot);
// The pieces a slot drop moves: 1 onto weapon and system slots and from
// them, else the pieces carried.
std::int32_t drop_quantity(std::int32_t dragKind, std::int32_t dropKind, std::int32_t carried);
// The map tile a drop at the mouse point names (the tile under it, less one
// on each axis), from the player's tile and picture position; floor division.
ItemAddress map_drop_address(std::int32_t mx, std::int32_t my);

// Picks up the item from slot index slot of the kind with the pieces given,
// only while nothing is dragged; the cursor shows its icon.
void pick_up_item(ItemStructure* item, std::int32_t kind, std::int32_t quantity, std::int32_t slot);
// The slot becomes the selected one; the targeted ship is dropped.
void select_slot(std::int32_t kind, std::int32_t slot);
// No tooltip item, no selected slot, pile, target or planet.
void clear_selection();

// Starts dragging a map pile, only while nothing is dragged; the cursor shows
// its item.
void pick_up_pile(Pile* pile);

// Asks the server to move quantity pieces from (t1, x1, y1) to (t2, x2, y2),
// ending any drag first. With Shift held and more than one piece, opens the
// split window for the move instead.
void move_item(std::int32_t t1, std::int32_t x1, std::int32_t y1, std::int32_t t2, std::int32_t x2, std::int32_t y2,
               std::int32_t quantity);

// Types "[id]" into the open chat line when no split is pending.
void type_item_link(std::int32_t itemId);

// The frame's step of a drag, with the mouse at (mx, my): a held button
// makes it a drag, the release drops it where the last slot release or the
// map says, and ends it. Nothing while no drag is in progress.
void advance_item_drag(std::int32_t mx, std::int32_t my);
