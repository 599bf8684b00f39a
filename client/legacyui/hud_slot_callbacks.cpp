/*
 * Turns mouse presses and releases on item slots into selections, pick-ups and drop destinations.
 * A press reads the entry at slot key - 1 from the array behind the slot and, depending on the
 * slot and the held modifier keys, selects it, picks it up or moves its stack straight to another
 * collection. A release mostly just records where the item should land, in the shared
 * hudItems.dropKind and hudItems.dropSlot. Releases on the fabrication screens go through
 * typedRelease, which lets combine_choice pick the position from the item's type. Two further
 * handlers pass the hull or drive item of a displayed ship on to be examined.
 */
#include "client/legacyui/hud_slot_callbacks.h"

#include "client/gui/gui_keyboard.h"
#include "client/world/item_requests.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_examine.h"
#include "client/legacyui/hud_items.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/textlog.h"
#include "client/world/world.h"

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace {

const sf::Color refusalRed(255, 0, 0);

// Item types the fabrication screens take.
namespace ItemType {
constexpr std::int32_t shipWeapon = 1;
constexpr std::int32_t shipSystem = 20;
constexpr std::int32_t enchantment = 24;
// Doubles as the bound of the Combine screen, which takes types below this number, so renumbering
// it also changes what that screen accepts.
constexpr std::int32_t upgradeKit = 25;
constexpr std::int32_t conduit = 29;
constexpr std::int32_t mold = 30;
constexpr std::int32_t systemAttribute = 31;
constexpr std::int32_t weaponCore = 33;
constexpr std::int32_t classAttribute = 34;
constexpr std::int32_t salvageTool = 35;
constexpr std::int32_t quantumStone = 36;
constexpr std::int32_t salvageBooster = 37;
constexpr std::int32_t bioEx = 38;
constexpr std::int32_t bioGraft = 39;
constexpr std::int32_t bioRelic = 40;
} // namespace ItemType

// The slot's index (key - 1); -1 without a slot.
std::int32_t indexOf(const CVClient::GuiWidgetItemSlot* slot) { return slot != nullptr ? slot->slotKey - 1 : -1; }

// Reads an entry without trusting the index: outside the array it gives a value-initialised entry,
// a null pointer for items and 0 for quantities. The -1 that indexOf returns without a slot
// therefore reads as an empty slot.
template <typename Array>
auto entryAt(const Array& values, std::int32_t index) -> typename Array::value_type
{
    // The sign is tested before the cast, since -1 as std::size_t would be a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return {};
    return values[static_cast<std::size_t>(index)];
}

CVAClient::KeyboardModifiers keys() { return CVAClient::GuiKeyboard::modifiers(); }

// Records the destination and moves nothing itself. Kind and index belong together, so both are
// written in one place.
void setDrop(std::int32_t kind, std::int32_t index)
{
    hudItems.dropKind = kind;
    hudItems.dropSlot = index;
}

// The press of an equipment slot: Ctrl picks the item up, Alt asks for its
// description, Shift types its link; a plain press only selects.
void equipmentPressed(std::int32_t kind, ItemStructure* item, std::int32_t index)
{
    // The modifiers are tested in the order Ctrl, Alt, Shift and the first one held wins:
    // Ctrl+Shift picks the item up and types no link.
    const CVAClient::KeyboardModifiers held = keys();
    if (held.control) {
        // Runs before the null test, so Ctrl on an empty slot still drops the old selection.
        clear_selection();
        if (item == nullptr)
            return;
        // Equipment slots have no quantity array behind them, so 0 is passed for the pieces.
        pick_up_item(item, kind, 0, index);
        select_slot(kind, index);
    } else if (held.alt) {
        if (item != nullptr)
            requestItem(item->id);
        select_slot(kind, index);
    } else if (held.shift) {
        if (item != nullptr)
            type_item_link(item->id);
    } else {
        select_slot(kind, index);
        print_text("You must hold a CTRL key in order to remove an equipped item.");
    }
}

// A press that picks the item up with its pieces and selects the slot.
void piecesPressed(std::int32_t kind, ItemStructure* item, std::int32_t quantity, std::int32_t index)
{
    // Has to come before select_slot below, which sets the new selection. Pressing an empty slot
    // ends here with nothing selected.
    clear_selection();
    if (item == nullptr)
        return;
    pick_up_item(item, kind, quantity, index);
    select_slot(kind, index);
}

// The whole stack of the slot into the named collection; the message in red
// when it has no room.
void quickMove(std::int32_t fromContainer, CVClient::GuiWidgetItemSlot* slot, std::int32_t toContainer,
               const char* collection, const char* fullText)
{
    // Looked up by name at each use rather than kept, because reset_hud deletes the widget
    // registry and builds the widgets anew.
    auto* target = find_widget<CVClient::GuiWidgetItemSlotCollection>(collection);
    if (!CVClient::moveSlotToCollection(fromContainer, slot, toContainer, target))
        print_text_color(fullText, refusalRed);
}

// The trade window's releases: no tooltip item, pile, target or planet, and
// the slot selected with the kind.
void tradeReleased(std::int32_t kind, std::int32_t index)
{
    hoveredItem = nullptr;
    hovered_pile = nullptr;
    target_id = 0;
    selected_planet = nullptr;
    select_slot(kind, index);
}

// The first of the positions whose combine quantity is 0; -1 for none.
std::int32_t firstFree(std::initializer_list<std::int32_t> positions)
{
    // With quantities 5, 0, 0 at positions 0, 1, 2, the list {0, 1} gives 1. Positions must lie
    // inside the array: entryAt reads 0 beyond it, which would count as free.
    for (const std::int32_t p : positions)
        if (entryAt(combine_quantities, p) == 0)
            return p;
    return -1;
}

// Turns a position into a choice, with a negative one meaning refusal. This lets combine_choice
// end its type chains in -1 and pass on the -1 of firstFree unchanged.
CombineChoice at(std::int32_t position)
{
    if (position < 0)
        return {CombineChoice::Refuse, 0};
    return {CombineChoice::Position, position};
}

// Shared by the release handlers of the fabrication screens. It either records a combine position
// as the destination, leaves the release without one, or cancels the drag, with or without a
// message.
void typedRelease(CombineScreen screen, CVClient::GuiWidgetItemSlot* slot)
{
    // Cleared first, so that each path other than an accepted position leaves no destination from
    // an earlier release. dropSlot keeps its old value then and means nothing while dropKind is
    // -1.
    hudItems.dropKind = -1;
    ItemStructure* item = hudItems.dragItem;
    if (item == nullptr || slot == nullptr)
        return;
    const CombineChoice choice = combine_choice(screen, item->type, hudItems.dragKind, slot->slotKey);
    switch (choice.kind) {
    case CombineChoice::Stop:
        return;
    case CombineChoice::Position:
        hudItems.dropSlot = choice.position;
        hudItems.dropKind = SlotKind::combine;
        return;
    case CombineChoice::Refuse:
    case CombineChoice::RefuseSilently: {
        // The name goes into the text as it stands, never as a format.
        const std::string line = item->name + " cannot be used here";
        // The message was built above, before the drag is cancelled, so the item is not read after
        // this call. Both kinds of refusal cancel the drag; they differ in the text alone.
        cancel_item_drag();
        if (choice.kind == CombineChoice::Refuse)
            print_text(line.c_str());
        return;
    }
    }
}

} // namespace

// Chooses the combine position for an item of this type. In most screens the type alone names the
// position, wherever the item is released: an upgradeKit on the Upgrade screen goes to position 2
// (key 3) even when let go over key 1. Screens with several positions for one type also read
// combine_quantities through firstFree, so the answer depends on what already lies there.
CombineChoice combine_choice(CombineScreen screen, std::int32_t type, std::int32_t dragKind, std::int32_t slotKey)
{
    using namespace ItemType;
    const bool fromCombine = dragKind == SlotKind::combine;
    const bool equipment = type == shipWeapon || type == shipSystem;
    switch (screen) {
    case CombineScreen::Graft:
        return at(type == shipSystem ? 0 : type == bioGraft ? 1 : -1);
    case CombineScreen::Insert:
        return at(type == shipSystem ? 0 : type == bioEx ? 1 : -1);
    case CombineScreen::Gamble:
        // An item that already lies in a combine position gets the default choice, whatever its
        // type.
        if (fromCombine)
            return {};
        // A bioEx takes position 0, then 1; with both occupied firstFree gives -1 and the item is
        // refused.
        return at(type == enchantment ? 2 : type == bioRelic ? 3 : type == bioEx ? firstFree({0, 1}) : -1);
    case CombineScreen::WeaponConduit:
        return at(type == mold             ? 0
                  : type == conduit        ? 1
                  : type == weaponCore     ? 2
                  : type == classAttribute ? 3
                  : type == quantumStone   ? 4
                                           : -1);
    case CombineScreen::SystemConduit: {
        if (fromCombine)
            return {CombineChoice::RefuseSilently, 0};
        if (type == systemAttribute) {
            const std::int32_t free = firstFree({0, 1, 2, 3});
            // System attributes fill positions 0 to 3 and then fall back to 4, the position a mold
            // takes, without a look at its quantity. Quantities 1, 1, 0, 1 give 2; four occupied
            // positions give 4.
            return at(free >= 0 ? free : 4);
        }
        return at(type == conduit ? 5 : type == mold ? 4 : type == quantumStone ? 6 : -1);
    }
    case CombineScreen::Combine:
        // The one screen where the slot under the mouse decides: a type below 25 released on key 9
        // goes to position 8.
        return at(type < upgradeKit ? slotKey - 1 : -1);
    case CombineScreen::Upgrade:
        if (fromCombine)
            return {};
        // Weapons and systems share positions 0 and 1 and are refused once both hold something;
        // the kit and the stone have fixed positions.
        return at(type == upgradeKit ? 2 : type == quantumStone ? 3 : equipment ? firstFree({0, 1}) : -1);
    case CombineScreen::Enchant:
        return at(type == enchantment ? 1 : equipment ? 0 : -1);
    case CombineScreen::Salvage:
        return at(type == salvageTool      ? 1
                  : type == quantumStone   ? 2
                  : type == salvageBooster ? 3
                  : equipment              ? 0
                                           : -1);
    }
    // Reached just for a screen value without a case above, since each case returns.
    return {};
}

// --- The ship page --------------------------------------------------------------------------

void weapon_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    // Leaves before anything is touched; indexOf would turn the missing slot into -1 and the press
    // would still act on the selection.
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    equipmentPressed(SlotKind::weapon, entryAt(ships[playerSlot].weapons, index), index);
}

void weapon_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot != nullptr)
        setDrop(SlotKind::weapon, indexOf(slot));
}

void system_slot_press(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    equipmentPressed(SlotKind::system, entryAt(system_slots, index), index);
}

void system_slot_release(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot != nullptr)
        setDrop(SlotKind::system, indexOf(slot));
}

void supply_slot_press(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    // Supplies live at the end of the cargo arrays: their keys 16 to 18 are indices 15 to 17,
    // hence the cargo kind.
    piecesPressed(SlotKind::cargo, entryAt(cargo_slots, index), entryAt(cargo_quantity, index), index);
}

void supply_slot_release(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot != nullptr)
        setDrop(SlotKind::cargo, indexOf(slot));
}

void cargo_slot_press(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    ItemStructure* item = entryAt(cargo_slots, index);
    // Ctrl sends the stack to the locker at once instead of picking it up. The container numbers 2
    // and 7 stand the other way round in locker_slot_pressed, which moves stacks back.
    if (keys().control) {
        clear_selection();
        if (item != nullptr)
            quickMove(2, slot, 7, "locker_slot", "Locker is full.");
        return;
    }
    piecesPressed(SlotKind::cargo, item, entryAt(cargo_quantity, index), index);
}

void cargo_slot_release(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    // The release after a Ctrl quick move must not record a destination, as nothing was picked up.
    // A drag already under way still gets one, even with Ctrl held.
    if (!keys().control || item_drag_in_progress())
        setDrop(SlotKind::cargo, indexOf(slot));
}

// --- The windows ----------------------------------------------------------------------------

void locker_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    ItemStructure* item = entryAt(locker_slots, index);
    if (keys().control) {
        clear_selection();
        if (item != nullptr)
            quickMove(7, slot, 2, "cargo", "Cargo is full.");
        return;
    }
    piecesPressed(SlotKind::locker, item, entryAt(locker_quantity, index), index);
}

void locker_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot != nullptr && !keys().control)
        setDrop(SlotKind::locker, indexOf(slot));
}

void trade_offer_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    piecesPressed(SlotKind::tradeOffer, entryAt(trade_own.items, index), entryAt(trade_own.quantities, index),
                  index);
}

void trade_offer_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    setDrop(SlotKind::tradeOffer, indexOf(slot));
    tradeReleased(SlotKind::tradeOffer, indexOf(slot));
}

void trade_partner_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    // Selects without setting a drop destination, unlike a release on the player's own offer.
    if (slot != nullptr)
        tradeReleased(SlotKind::tradePartner, indexOf(slot));
}

void combine_slot_pressed(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    if (slot == nullptr)
        return;
    const std::int32_t index = indexOf(slot);
    // Passes on the combine kind, the one combine_choice compares dragKind with to recognise items
    // taken from these positions.
    piecesPressed(SlotKind::combine, entryAt(combine_items, index), entryAt(combine_quantities, index), index);
}

void graft_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Graft, slot);
}
void insert_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Insert, slot);
}
void gamble_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Gamble, slot);
}
void weapon_conduit_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::WeaponConduit, slot);
}
void system_conduit_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::SystemConduit, slot);
}
void combine_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Combine, slot);
}
void upgrade_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Upgrade, slot);
}
void enchant_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Enchant, slot);
}
void salvage_slot_released(CVClient::GuiWidgetItemSlot* slot, CVClient::GuiMouseState*)
{
    typedRelease(CombineScreen::Salvage, slot);
}

namespace {

// The ship a ship view shows, when its details are known.
const Ship* detailedShip(const CVClient::GuiWidgetDrawShip* view)
{
    // The slot is checked against both ends of the ship table, the negative side first because of
    // the unsigned cast that follows.
    if (view == nullptr || view->slot < 0 || static_cast<std::size_t>(view->slot) >= shipTableSize)
        return nullptr;
    const Ship& ship = ships[static_cast<std::size_t>(view->slot)];
    // Any detail_state other than 1 counts as unknown, and the press handlers below then do
    // nothing.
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
