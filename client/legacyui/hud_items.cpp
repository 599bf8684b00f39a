/*
 * Turns mouse drags and two button clicks into item-move and activate requests to the server. A
 * pick-up fills hudItems, and advance_item_drag, run once per frame, waits for the left button to
 * go up and then drops the item on the slot recorded in hudItems or on the map. Drops and the
 * jettison button end in move_item, which clears the drag and either sends the move or opens the
 * split window. The two button handlers work from the selected slot instead of the drag.
 */
#include "client/legacyui/hud_items.h"

#include "client/chat/chat_input_line.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/world/item_requests.h"
#include "client/world/item_view.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_split.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <cmath>
#include <string>

namespace {

// Addresses fill an unused coordinate with 99.
constexpr std::int32_t unused = 99;
// These are the t values of an ItemAddress, a different numbering from SlotKind: cargo is
// container 2 but slot kind 3, and container 3 is equipment. The address functions below translate
// between them.
constexpr std::int32_t mapContainer = 1;
constexpr std::int32_t cargoContainer = 2;
constexpr std::int32_t equipmentContainer = 3;
constexpr std::int32_t lockerContainer = 7;
constexpr std::int32_t tradeContainer = 8;
constexpr std::int32_t combineContainer = 9;

void resetDragCursor()
{
    if (widgetRegistry != nullptr && widgetRegistry->cursor != nullptr)
        widgetRegistry->cursor->reset();
}

void showOnCursor(const ItemStructure& item)
{
    if (widgetRegistry != nullptr && widgetRegistry->cursor != nullptr)
        widgetRegistry->cursor->setItemIcon(item.image_num, paletteColor(item.image_color));
}

// The drag's fields back to no drag (the cursor is left alone).
void endDragFields()
{
    // dragKind and dragSlot keep their old values; they count only while dragItem is set, and
    // pick_up_item writes them together with it. The drop fields must be cleared, or the next drag
    // could be sent to the slot of an earlier release.
    hudItems.dragPhase = 0;
    hudItems.dragPile = nullptr;
    hudItems.dragItem = nullptr;
    hudItems.dragQuantity = 0;
    hudItems.dropKind = 0;
    hudItems.dropSlot = 0;
}

// Null stands for an index outside the array as well as for an empty entry; the callers treat both
// alike.
template <typename Array>
ItemStructure* entryOf(const Array& items, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    return items[static_cast<std::size_t>(index)];
}

// The item a pile move takes from (t, x, y); null when the address holds
// none the client knows.
ItemStructure* sourceItem(std::int32_t t, std::int32_t x, std::int32_t y)
{
    switch (t) {
    case mapContainer:
        for (Pile* pile = piles; pile != nullptr; pile = pile->next)
            if (pile->x == x && pile->y == y)
                return pile->item;
        return nullptr;
    case cargoContainer:
        return entryOf(cargo_slots, x);
    case lockerContainer:
        return entryOf(locker_slots, x);
    case tradeContainer:
        return entryOf(trade_own.items, x);
    case combineContainer:
        return entryOf(combine_items, x);
    // Equipment ends here too. dropSlotItem moves it with quantity 1, so those moves never need
    // this lookup for a split.
    default:
        return nullptr;
    }
}

// Alt asks for the item's description; Shift types its link into the open
// chat line.
void offerItem(const ItemStructure& item)
{
    // Alt wins when both keys are held.
    const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
    if (keys.alt)
        requestItem(item.id);
    else if (keys.shift)
        type_item_link(item.id);
}

bool fromEquipment(std::int32_t kind) { return kind == SlotKind::weapon || kind == SlotKind::system; }

// A recorded slot takes precedence over the map: once dropKind is above 0 the function returns
// from that branch, even if nothing could be moved.
void dropSlotItem(std::int32_t mx, std::int32_t my)
{
    const HudItemState drag = hudItems;
    const std::optional<ItemAddress> source = drag_source_address(drag.dragKind, drag.dragSlot);
    if (!source)
        return;
    if (drag.dropKind > 0) {
        // Released over the slot it came from, as after a plain click: nothing moves.
        if (drag.dropKind == drag.dragKind && drag.dropSlot == drag.dragSlot)
            return;
        const std::optional<ItemAddress> target = drop_target_address(drag.dropKind, drag.dropSlot);
        if (!target)
            return;
        move_item(source->t, source->x, source->y, target->t, target->x, target->y,
                  drop_quantity(drag.dragKind, drag.dropKind, drag.dragQuantity));
        return;
    }
    if (!mouse_in_map_view(mx, my) || mouse_over_shown_panel(mx, my))
        return;
    // Reached by map drops alone, so moves between slots still work while an exchange is open.
    if (item_exchange_mode != 0) {
        print_text("Please ensure all trade windows are closed before attempting to drop items.");
        return;
    }
    const ItemAddress target = map_drop_address(mx, my);
    // Equipment is carried with quantity 0, so the one piece is named here.
    move_item(source->t, source->x, source->y, target.t, target.x, target.y,
              fromEquipment(drag.dragKind) ? 1 : drag.dragQuantity);
}

// Whether the mouse is still over the pile's own 32-pixel cell on the screen; dropPile then moves
// nothing. With pile.x 9, player.px 320 and playerScreenX 400, left is 10 * 32 - 320 + 400 = 400,
// and mx 401 to 432 counts as inside.
bool insideOwnCell(const Pile& pile, std::int32_t mx, std::int32_t my)
{
    const Ship& player = ships[playerSlot];
    const std::int64_t left = (static_cast<std::int64_t>(pile.x) + 1) * 32 - static_cast<std::int64_t>(player.px) +
                              GameScreen::playerScreenX;
    const std::int64_t top = (static_cast<std::int64_t>(pile.y) + 1) * 32 - static_cast<std::int64_t>(player.py) +
                             GameScreen::playerScreenY;
    return left < mx && mx <= left + 32 && top < my && my <= top + 32;
}

void dropPile(const Pile& pile, std::int32_t mx, std::int32_t my)
{
    if (insideOwnCell(pile, mx, my))
        return;
    const std::int32_t dropKind = hudItems.dropKind;
    if (dropKind > 0) {
        if (const std::optional<ItemAddress> target = drop_target_address(dropKind, hudItems.dropSlot))
            move_item(mapContainer, pile.x, pile.y, target->t, target->x, target->y, pile.quantity);
        return;
    }
    if (dropKind < 0)
        return;
    const std::int32_t sx = GameScreen::playerScreenX;
    const std::int32_t sy = GameScreen::playerScreenY;
    // The 64-pixel square at the player's screen position loads the pile into cargo. It is tested
    // before the map view, since a point there may lie in both.
    if (sx < mx && mx < sx + 64 && sy < my && my < sy + 64) {
        move_item(mapContainer, pile.x, pile.y, cargoContainer, 0, unused, pile.quantity);
    } else if (mouse_in_map_view(mx, my)) {
        const ItemAddress target = map_drop_address(mx, my);
        move_item(mapContainer, pile.x, pile.y, target.t, target.x, target.y, pile.quantity);
    }
}

} // namespace

// Unlike cancel_item_drag, this also clears dragKind, dragSlot and the split state, but leaves the
// cursor's icon as it is.
void reset_hud_item_state_for_testing()
{
    hudItems = {};
    split_pending = false;
    split_item = nullptr;
}

void cancel_item_drag()
{
    endDragFields();
    resetDragCursor();
}

std::optional<ItemAddress> drag_source_address(std::int32_t kind, std::int32_t slot)
{
    switch (kind) {
    // Weapons and systems share one container and differ by the coordinate that holds the slot:
    // weapon 4 gives (3, 4, 99), system 4 gives (3, 99, 4).
    case SlotKind::weapon:
        return ItemAddress{equipmentContainer, slot, unused};
    case SlotKind::system:
        return ItemAddress{equipmentContainer, unused, slot};
    case SlotKind::cargo:
        return ItemAddress{cargoContainer, slot, unused};
    case SlotKind::locker:
        return ItemAddress{lockerContainer, slot, unused};
    case SlotKind::combine:
        return ItemAddress{combineContainer, slot, unused};
    case SlotKind::tradeOffer:
        return ItemAddress{tradeContainer, slot, unused};
    default:
        return std::nullopt;
    }
}

std::optional<ItemAddress> drop_target_address(std::int32_t kind, std::int32_t slot)
{
    switch (kind) {
    case SlotKind::weapon:
        return ItemAddress{equipmentContainer, slot, unused};
    case SlotKind::system:
        return ItemAddress{equipmentContainer, unused, slot};
    case SlotKind::cargo:
        // From here on y is 0, where drag_source_address gives 99 for the same slot, so the two
        // functions are not interchangeable.
        return ItemAddress{cargoContainer, slot, 0};
    case SlotKind::locker:
        return ItemAddress{lockerContainer, slot, 0};
    case SlotKind::combine:
        return ItemAddress{combineContainer, slot, 0};
    case SlotKind::tradeOffer:
        return ItemAddress{tradeContainer, slot, 0};
    default:
        return std::nullopt;
    }
}

std::int32_t drop_quantity(std::int32_t dragKind, std::int32_t dropKind, std::int32_t carried)
{
    return fromEquipment(dropKind) || fromEquipment(dragKind) ? 1 : carried;
}

ItemAddress map_drop_address(std::int32_t mx, std::int32_t my)
{
    const Ship& player = ships[playerSlot];
    // Floor keeps points left of or above the origin in their own tile: -1 pixel gives tile -1,
    // where integer division would give 0.
    const auto tiles = [](std::int64_t pixels) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(pixels) / 32.0));
    };
    // With player.x 50 and playerScreenX 400, mx 376 to 407 gives j = 50 and so map x 49; mx 375
    // gives 48.
    const std::int64_t j = player.x + tiles(static_cast<std::int64_t>(mx) - GameScreen::playerScreenX + 24);
    const std::int64_t k = player.y + tiles(static_cast<std::int64_t>(my) - GameScreen::playerScreenY + 16);
    return {mapContainer, static_cast<std::int32_t>(j - 1), static_cast<std::int32_t>(k - 1)};
}

void pick_up_item(ItemStructure* item, std::int32_t kind, std::int32_t quantity, std::int32_t slot)
{
    if (item == nullptr || item_drag_in_progress())
        return;
    // Only the pointer is kept, so the item has to outlive the drag or the drag must be cancelled
    // first.
    hudItems.dragItem = item;
    hudItems.dragKind = kind;
    hudItems.dragPhase = 1;
    hudItems.dragQuantity = quantity;
    hudItems.dragSlot = slot;
    showOnCursor(*item);
}

// Leaves dragKind and dragSlot alone: a pile is addressed by its own tile when it is dropped.
void pick_up_pile(Pile* pile)
{
    if (pile == nullptr || item_drag_in_progress())
        return;
    hudItems.dragPile = pile;
    hudItems.dragPhase = 1;
    if (pile->item != nullptr)
        showOnCursor(*pile->item);
}

void select_slot(std::int32_t kind, std::int32_t slot)
{
    selectedContainer = kind;
    target_id = 0;
    selectedPosition = slot;
}

void clear_selection()
{
    hoveredItem = nullptr;
    // 0 is SlotKind::none, so the activate and jettison handlers do nothing until a slot is
    // selected again.
    selectedContainer = 0;
    selectedPosition = 0;
    hovered_pile = nullptr;
    target_id = 0;
    selected_planet = nullptr;
}

void move_item(std::int32_t t1, std::int32_t x1, std::int32_t y1, std::int32_t t2, std::int32_t x2, std::int32_t y2,
               std::int32_t quantity)
{
    // The addresses and quantity came in by value, so clearing the drag first loses nothing, and
    // no path below leaves a drag behind.
    cancel_item_drag();
    if (quantity > 1 && CVAClient::GuiKeyboard::modifiers().shift) {
        ItemStructure* item = sourceItem(t1, x1, y1);
        CVClient::GuiWindowSplit* split = splitPrompt();
        // With no known item at the source or no split window, the Shift move is dropped without a
        // message to the server.
        if (item != nullptr && split != nullptr) {
            split_item = item;
            split->show(t1, x1, y1, t2, x2, y2, quantity);
            // Keeps type_item_link from typing into the chat line while the split is open.
            split_pending = true;
        }
        return;
    }
    out_move_pile(t1, x1, y1, t2, x2, y2, quantity);
}

void type_item_link(std::int32_t itemId)
{
    if (!isChatLineOpen() || split_pending)
        return;
    // The link goes in one character at a time, as if typed: item 1207 becomes the six characters
    // [1207].
    for (const char c : "[" + std::to_string(itemId) + "]")
        handle_input_char(static_cast<unsigned char>(c));
}

void advance_item_drag(std::int32_t mx, std::int32_t my)
{
    if (hudItems.dragPhase <= 0)
        return;
    // The drop needs phase 2, so a button that was never seen held in a frame since the pick-up
    // moves nothing when it is up.
    if (Hud::leftHeld != 0) {
        if (item_drag_in_progress())
            hudItems.dragPhase = 2;
        return;
    }
    if (!item_drag_in_progress())
        return;
    if (Pile* pile = hudItems.dragPile) {
        // A pile is offered even in phase 1, while a slot item is offered only after phase 2.
        if (pile->item != nullptr)
            offerItem(*pile->item);
        if (hudItems.dragPhase == 2)
            dropPile(*pile, mx, my);
    } else if (hudItems.dragPhase == 2) {
        // The offer must come before the drop. move_item clears dragItem, and a Shift drop that
        // opens the split sets split_pending, after which type_item_link types nothing.
        offerItem(*hudItems.dragItem);
        dropSlotItem(mx, my);
    }
    // Ends the drags that never got as far as move_item, such as a release over the panel; after a
    // move it merely repeats the reset.
    cancel_item_drag();
}

void activate_selected_item(int)
{
    if (selectedContainer != SlotKind::cargo)
        return;
    // The selection is just an index and can outlast the item, so the slot is looked up again at
    // each click.
    ItemStructure* item = entryOf(cargo_slots, selectedPosition);
    if (item == nullptr)
        return;
    out_inputf("#ACTIVATE %d", selectedPosition);
    // The server does what the item does; a gimmick plays here as well.
    CVAClient::useItem(new CVAClient::Item(item));
}

void jettison_selected_item(int)
{
    if (selectedContainer != SlotKind::cargo)
        return;
    const ItemStructure* item = entryOf(cargo_slots, selectedPosition);
    if (item == nullptr || item->name.empty())
        return;
    const std::string name = item->name;
    // entryOf has checked the index against cargo_slots only; cargo_quantity must be at least as
    // long.
    const std::int32_t quantity = cargo_quantity[static_cast<std::size_t>(selectedPosition)];
    // The target is the fixed map address (1, 0, 0), not a tile worked out from the mouse.
    move_item(cargoContainer, selectedPosition, unused, mapContainer, 0, 0, quantity);
    const std::string line = "Jettisoning " + std::to_string(quantity) + " " + name + ".";
    print_text(line.c_str());
    // Without a selected container, a second click does nothing until a slot is chosen again.
    selectedContainer = 0;
    hovered_pile = nullptr;
}
