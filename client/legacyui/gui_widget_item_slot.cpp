/*
 * Lays out item slots in grids, draws them and passes presses and releases on them to callbacks. A
 * collection either builds its slots once from the layout table of its kind or, for the ship's
 * weapon row, rebuilds them while drawing whenever the hull's mount count changes. Update and draw
 * share each slot's highlight and damage timer, so a running timer decides which of them sets the
 * highlight. Slot keys count from 1, while container positions and list indices count from 0, and
 * the code converts between them in several places. Moving an item between containers goes through
 * move_item and leaves the slots here unchanged.
 */
#include "client/legacyui/gui_widget_item_slot.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/blink_phase.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "trellum/logger.h"
#include "client/world/world.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace CVClient {

namespace {

// Indexed directly by kind, so the row order must follow the SLOTS_ constants. The number is the
// container code that draw compares with the selected container. Kinds may share a code: the three
// system rows all use 2, and their slot keys, 1 to 8 without repeats, tell the positions apart.
constexpr std::array<ItemSlotKindInfo, itemSlotKindCount> kindTable{{
    {"SLOTS_WEAP", "weap_slots", 1},
    {"SLOTS_SYS_ROW_1", "sys_row_1", 2},
    {"SLOTS_SYS_ROW_2", "sys_row_2", 2},
    {"SLOTS_SYS_ROW_3", "sys_row_3", 2},
    {"SLOTS_SUPPLY", "supply", 3},
    {"SLOTS_CARGO", "cargo", 3},
    {"SLOTS_LOCKER", "locker_slot", 4},
    {"SLOTS_COMBINE", "combine_slot", 5},
    {"SLOTS_SALVAGE", "salvage_slot", 5},
    {"SLOTS_ENCHANT", "enchant_slot", 5},
    {"SLOTS_UPGRADE", "upgrade_slot", 5},
    {"SLOTS_WEAP_COND", "weap_cond_slot", 5},
    {"SLOTS_SYS_COND", "sys_cond_slot", 5},
    {"SLOTS_TRADE_PLAYER", "trade_player_slot", 6},
    {"SLOTS_TRADE_TRADE", "trade_trade_slot", 7},
    {"SLOTS_BIOEX_GRAFT", "bioex_graft_slot", 5},
    {"SLOTS_BIOEX_INSERT", "bioex_insert_slot", 5},
    {"SLOTS_BIOEX_COMBINE", "bioex_combine_slot", 5},
}};

// The item types that get the tooltip window instead of a text tooltip in
// the cargo and locker grids and in detail slots.
constexpr int itemTypeWeapon = 1;
constexpr int itemTypeSystem = 20;

// The item must not be null; both uses in update come after a test.
bool isWeaponOrSystem(const ItemStructure* item)
{
    return item->type == itemTypeWeapon || item->type == itemTypeSystem;
}

// Weapon-row centres by mount count (1 .. 4).
constexpr int weaponRowCentres[4][4] = {{75}, {50, 100}, {30, 75, 120}, {15, 55, 95, 135}};
// Must match the table above, where a count of 2 picks row 1, {50, 100}. Larger counts have to be
// clamped to this before indexing.
constexpr int weaponRowMaxMounts = 4;

// The damage countdown of the weapon or system a slot of the kind stands
// for, none for the kinds without one. A key past the tables (a weapon row
// built for more than four mounts) reads 0: indexing by the key would read
// past the end of the timer arrays.
std::optional<int> damageTimerFor(int kind, int slotKey)
{
    if (kind == SLOTS_WEAP)
        return slotKey >= 1 && slotKey <= static_cast<int>(weaponDamageTimers.size())
                   ? weaponDamageTimers[static_cast<std::size_t>(slotKey - 1)]
                   : 0;
    if (kind >= SLOTS_SYS_ROW_1 && kind <= SLOTS_SYS_ROW_3)
        return slotKey >= 1 && slotKey <= static_cast<int>(componentDamageTimers.size())
                   ? componentDamageTimers[static_cast<std::size_t>(slotKey - 1)]
                   : 0;
    // Differs from 0 on purpose: with no value, draw leaves the slot's damageTimer as it was
    // instead of clearing it.
    return std::nullopt;
}

} // namespace

// Null for a kind outside the table, so callers must test the result.
const ItemSlotKindInfo* itemSlotKindInfo(int kind)
{
    if (kind < 0 || kind >= itemSlotKindCount)
        return nullptr;
    return &kindTable[static_cast<std::size_t>(kind)];
}

// The frame after the base one is the highlighted look, as draw adds the highlight of 0 or 1: 13
// turns into 14, and 15 into 16.
int itemSlotBaseFrame(int kind)
{
    switch (kind) {
    case SLOTS_CARGO:
    case SLOTS_LOCKER:
    case SLOTS_COMBINE:
    case SLOTS_TRADE_PLAYER:
    case SLOTS_TRADE_TRADE: return 13;
    default: return 15;
    }
}

// Cells run down each column before moving to the next, and n counts every cell, including those
// left out. With 2 columns, 3 rows and a pitch of 40, n = 4 is column 1, row 1, at (40, 40) from
// the collection.
std::vector<ItemSlotCell> itemSlotLayout(int kind, int columns, int rows, int pitch)
{
    const int t = pitch;
    const int half = t >> 1;
    std::vector<ItemSlotCell> cells;
    int n = 0;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r, ++n) {
            ItemSlotCell cell{t * c, t * r, 0, {}};
            // The first cells of the rows with fixed captions.
            auto named = [&](std::initializer_list<const char*> captions, std::initializer_list<int> keys) {
                // Cells beyond the captions get no slot. Captions and keys are read with the same
                // index, so both lists must have equal length.
                if (n >= static_cast<int>(captions.size()))
                    return false;
                cell.caption = captions.begin()[n];
                cell.key = keys.begin()[n];
                return true;
            };
            bool made = true;
            switch (kind) {
            case SLOTS_WEAP:
                cell.caption = "Weap";
                cell.key = c + 1;
                break;
            case SLOTS_SYS_ROW_1: made = named({"Comp", "Fore", "Sens"}, {5, 1, 6}); break;
            case SLOTS_SYS_ROW_2: made = named({"Port", "SB"}, {3, 4}); break;
            case SLOTS_SYS_ROW_3: made = named({"Shld", "Aft", "Ew"}, {7, 2, 8}); break;
            case SLOTS_SUPPLY: made = named({"Fuel", "Ammo", "Ftrs"}, {16, 17, 18}); break;
            case SLOTS_CARGO:
            case SLOTS_COMBINE:
            case SLOTS_SALVAGE:
            case SLOTS_ENCHANT:
            case SLOTS_WEAP_COND:
            case SLOTS_TRADE_PLAYER:
            case SLOTS_TRADE_TRADE:
            case SLOTS_BIOEX_GRAFT:
            // The factor 3 assumes three rows per column: column 2, row 1 gets key 8. A fourth row
            // would repeat keys, since column 0, row 3 and column 1, row 0 both give 4, and
            // setItem would then fill both slots.
            case SLOTS_BIOEX_INSERT: cell.key = r + 3 * c + 1; break;
            // The same numbering for columns of five rows: column 1, row 0 gets key 6.
            case SLOTS_LOCKER: cell.key = r + 5 * c + 1; break;
            case SLOTS_UPGRADE:
            case SLOTS_BIOEX_COMBINE:
                // Meant for a 2 x 2 grid bent into a funnel. With a pitch of 40, keys 1 and 2 sit
                // at (0, 0) and (40, 0), key 3 between them at (20, 40) and key 4 below it at (20,
                // 80).
                made = n <= 3;
                cell.key = c + 1 + 2 * r;
                if (n == 1)
                    cell.x = half * r;
                else if (n == 3) {
                    cell.x = half * c;
                    cell.y = 2 * t * r;
                }
                break;
            case SLOTS_SYS_COND:
                // In one column of seven rows, keys 1 to 4 form a 2 x 2 block and keys 5 to 7 a
                // centred column beneath. With a pitch of 40, key 3 lands at (40, 0), key 5 at
                // (20, 80) and key 7 at (20, 160).
                made = n <= 6;
                cell.key = n + 1;
                if (n <= 3) {
                    cell.x = n >= 2 ? t : 0;
                    cell.y = t * (r % 2);
                } else {
                    cell.x = half;
                    cell.y = t * (r - 2);
                }
                break;
            default: made = false; break;
            }
            if (made)
                cells.push_back(std::move(cell));
        }
    }
    return cells;
}

// Chooses the faint icon drawn in an empty slot. The flag selects shaded white instead of
// translucent dark grey in draw; keys without an entry show just their caption.
std::optional<ItemSlotPlaceholder> itemSlotPlaceholder(int kind, int slotKey)
{
    using P = ItemSlotPlaceholder;
    switch (kind) {
    case SLOTS_SALVAGE:
        if (slotKey == 2)
            return P{39, false};
        if (slotKey == 3)
            return P{19, false};
        if (slotKey == 4)
            return P{5, false};
        break;
    case SLOTS_ENCHANT:
        if (slotKey != 1)
            return P{19, false};
        break;
    case SLOTS_UPGRADE:
        if (slotKey == 3)
            return P{39, false};
        if (slotKey == 4)
            return P{19, false};
        break;
    case SLOTS_WEAP_COND:
        if (slotKey == 2)
            return P{4, false};
        if (slotKey == 3)
            return P{5, false};
        if (slotKey == 4)
            return P{20, false};
        if (slotKey == 5)
            return P{19, false};
        break;
    case SLOTS_SYS_COND:
        if (slotKey >= 1 && slotKey <= 4)
            return P{3, false};
        if (slotKey == 6)
            return P{4, false};
        if (slotKey == 7)
            return P{19, false};
        break;
    case SLOTS_BIOEX_GRAFT:
        if (slotKey != 1)
            return P{151, true};
        break;
    case SLOTS_BIOEX_INSERT:
        if (slotKey != 1)
            return P{153, true};
        break;
    case SLOTS_BIOEX_COMBINE:
        if (slotKey == 1 || slotKey == 2)
            return P{153, true};
        if (slotKey == 3)
            return P{19, false};
        if (slotKey == 4)
            return P{152, false};
        break;
    default: break;
    }
    return std::nullopt;
}

// --- Slot ---------------------------------------------------------------------------------

GuiWidgetItemSlot::GuiWidgetItemSlot(SpriteSheet* frameSheet, int, SpriteSheet* iconSheet, int x, int y,
                                     std::string label, int slotKey, int kind, GuiWidget* parent)
    : GuiWidget(x, y, parent),
      slotKey(slotKey),
      kind(kind),
      iconSheet(iconSheet),
      frameSheet(frameSheet),
      label(label),
      defaultLabel(std::move(label)),
      baseFrame(itemSlotBaseFrame(kind))
{
    w = 32;
    h = 32;
    type = T_WIDGET_ITEMSLOT;
}

bool GuiWidgetItemSlot::hits(int ax, int ay, int mx, int my) const
{
    // Matches the delay update sets along with the item's name.
    const int reach = (frameSheet ? frameSheet->frameSize : 0) + 2;
    // Both edges count, and the area reaches 2 pixels past the frame: a 34-pixel frame at 100
    // accepts 100 to 136. Slots spaced 2 pixels or less apart therefore overlap, and the one
    // updated first takes the press.
    return ax <= mx && mx <= ax + reach && ay <= my && my <= ay + reach;
}

void GuiWidgetItemSlot::draw(float, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;

    Canvas::frame(frameSheet, ax, ay, baseFrame + highlight);
    if (item) {
        Canvas::tinted(iconSheet, ax, ay, item->image_num, paletteColor(item->image_color));
        // Keeps the caption from being drawn over the icon; the default label returns once the
        // slot is empty.
        label.clear();
    } else {
        if (const auto placeholder = itemSlotPlaceholder(kind, slotKey))
            Canvas::tinted(iconSheet, ax, ay, placeholder->frame,
                           placeholder->shadedWhite ? shadeColor(colorWhite, 80) : withAlpha(colorDarkGrey, 125));
        label = defaultLabel;
    }
    if (quantity != 0)
        Canvas::smallTextCentered(ax + 26, ay, colorWhite, intToString(quantity));
    // A filled slot has no label by now, so the blinking fuel caption appears only on an empty
    // slot.
    Canvas::textCentered(ax + w / 2, ay + 11, label == "Fuel" && blinkPhase > 4 ? colorCrimson : colorNearBlack,
                         false, label);

    if (item) {
        if (const auto timer = damageTimerFor(kind, slotKey))
            damageTimer = *timer;
        // A running countdown overrides the highlight from update and makes the frame blink with
        // the shared phase.
        if (damageTimer != 0) {
            Canvas::textCenteredIn(ax - 8, ay + 11, w, sf::Color::Red, true, intToString(damageTimer));
            highlight = blinkPhase > 4 ? 1 : 0;
        }
        const ItemSlotKindInfo* info = itemSlotKindInfo(kind);
        // Positions count from 0, so the slot with key 3 is marked when position 2 is selected.
        if (info && selectedContainer == info->selectionCode && selectedPosition == slotKey - 1)
            Canvas::box(ax, ay, w, h, false, colorGreen);
    } else if (!hits(ax, ay, GameScreen::mouseX, GameScreen::mouseY)) {
        // Needed besides the reset in update, which is skipped while damageTimer is not 0: an
        // emptied slot no longer refreshes its timer and could otherwise stay lit.
        highlight = 0;
    }
}

void GuiWidgetItemSlot::update(float, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible || !mouse)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    const bool detailKind = kind == SLOTS_CARGO || kind == SLOTS_LOCKER || detailTooltip;

    // The name is set in one update and the hover test starts with the next. Weapons and systems
    // in detail slots are left out, because they open the tooltip window below.
    if (tooltipSet) {
        hoverTooltip(mouse, parentX, parentY);
    } else if (item && !item->name.empty() && !(detailKind && isWeaponOrSystem(item))) {
        setTooltipText(item->name);
        setTooltipDelay(5);
        tooltipSet = true;
    }
    // Stored before the hit test because draw has no mouse argument and checks the hover against
    // these.
    GameScreen::mouseX = mouse->x;
    GameScreen::mouseY = mouse->y;

    if (!hits(ax, ay, mouse->x, mouse->y)) {
        // Only a slot that published its item clears the shared pointer, so slots the mouse never
        // touched do not wipe another slot's entry.
        if (published) {
            published = false;
            hoveredItem = nullptr;
        }
        hoverFrames = 0;
        // While a countdown runs, the highlight belongs to draw.
        if (damageTimer == 0)
            highlight = 0;
        return;
    }

    highlight = 1;
    // The callback runs while the event is still set. The event is then cleared even without a
    // callback, so widgets updated later do not react to the same click.
    if (mouse->leftEvent == 1) {
        if (onPress)
            onPress(this, mouse);
        mouse->leftEvent = 0;
    } else if (mouse->leftEvent == 2) {
        if (onRelease)
            onRelease(this, mouse);
        mouse->leftEvent = 0;
    }

    // Tested after the callbacks, since they receive the slot and could empty it.
    if (!item)
        return;
    // The counter comes last in the condition, so it advances only for items that have a tooltip
    // window. Testing for exactly 5 opens the window once, on the fifth hovered update; leaving
    // the slot starts the count again.
    if (isWeaponOrSystem(item) && detailKind && ++hoverFrames == 5) {
        if (auto* window = find_widget<GuiWindowItemTooltip>("item_tp")) {
            window->showItem(item);
            window->placeAt(ax, ay, (frameSheet ? frameSheet->frameSize : 0) + 2);
        }
    }
    if (detailTooltip) {
        hoveredItem = item;
        published = true;
    }
}

// Null empties the slot. Clearing tooltipSet makes the next update take the new item's name; the
// quantity is separate and must be set through set_qty.
void GuiWidgetItemSlot::setItem(ItemStructure* newItem)
{
    item = newItem;
    tooltipSet = false;
    setTooltipText("");
    setTooltipDelay(5);
}

// A value above 255 is logged and still stored unchanged.
void GuiWidgetItemSlot::set_qty(int newQuantity)
{
    if (newQuantity > 255)
        if (Trellum::Logger* logger = CVAClient::Log::guiLogger())
            logger->debug("GuiItemSlot::set_qty() > 255: BREAK");
    quantity = newQuantity;
}

// --- Collection ---------------------------------------------------------------------------

GuiWidgetItemSlotCollection::GuiWidgetItemSlotCollection(SpriteSheet* frameSheet, SpriteSheet* iconSheet, int x,
                                                         int y, int columns, int rows, int kind, int spacing, int)
    : GuiWidget(x, y, nullptr),
      kind(kind),
      iconSheet(iconSheet),
      frameSheet(frameSheet),
      columns(columns),
      rows(rows),
      spacing(spacing)
{
    type = T_WIDGET_ITEMSLOTCOLLECTION;
    // The pitch comes from the frame sheet, so without one the collection stays empty.
    if (!frameSheet)
        return;
    const std::vector<ItemSlotCell> cells = itemSlotLayout(kind, columns, rows, frameSheet->frameSize + spacing);
    slots.reserve(cells.size());
    for (const ItemSlotCell& cell : cells)
        slots.push_back(
            new GuiWidgetItemSlot(frameSheet, 0, iconSheet, cell.x, cell.y, cell.caption, cell.key, kind, this));
    if (!slots.empty()) {
        // Size counts the slots' own 32 pixels: 3 columns with a spacing of 6 give 96 + 12 = 108.
        w = slots.front()->w * columns + (columns - 1) * spacing;
        h = slots.front()->h * rows + (rows - 1) * spacing;
    }
}

// Creates no slots yet. Setting fixed to 0 makes draw build them once the ship has a hull, and the
// callbacks are kept here to be copied to each new slot.
GuiWidgetItemSlotCollection::GuiWidgetItemSlotCollection(Ship* ownShip)
    : GuiWidget(15, 7, nullptr),
      onPress(weapon_slot_pressed),
      onRelease(weapon_slot_released),
      ship(ownShip),
      fixed(0),
      kind(SLOTS_WEAP),
      iconSheet(graphic_object),
      frameSheet(graphic_slot),
      spacing(8)
{
    type = T_WIDGET_ITEMSLOTCOLLECTION;
}

GuiWidgetItemSlotCollection::~GuiWidgetItemSlotCollection() { clear(); }

// Deletes the current slots, so pointers to them must not be kept across a change of mount count.
void GuiWidgetItemSlotCollection::rebuildWeaponRow(int mountCount)
{
    clear();
    // The ship carries four weapons at most: a larger count shows those four.
    const int built = std::clamp(mountCount, 0, weaponRowMaxMounts);
    // With no mounts the loop does not run, so built - 1 never indexes the table as -1.
    for (int i = 0; i < built; ++i) {
        // Subtracting 17 turns a centre into a left edge: a single mount centred at 75 is placed
        // at 58.
        auto* slot = new GuiWidgetItemSlot(frameSheet, 0, iconSheet, weaponRowCentres[built - 1][i] - 17, 0, "Weap",
                                           i + 1, SLOTS_WEAP, this);
        slots.push_back(slot);
        // Looks the slot up by key in the list, so it has to come after the push.
        setItem(i + 1, ship->weapons[static_cast<std::size_t>(i)]);
    }
    for (GuiWidgetItemSlot* slot : slots) {
        slot->detailTooltip = detailTooltips;
        slot->onPress = onPress;
        slot->onRelease = onRelease;
    }
    // Keeps the count as given, not the clamped one. For a hull with 6 mounts, storing 4 would
    // never equal the hull's number, and every draw would rebuild the row.
    builtCount = mountCount;
}

void GuiWidgetItemSlotCollection::draw(float elapsed, int parentX, int parentY)
{
    // Nothing is drawn without a ship, its id or its hull. The ship's weapons are read only during
    // a rebuild, so a change under the same mount count needs setItem.
    if (fixed == 0) {
        if (!ship || ship->gid == 0 || !ship->hull_item)
            return;
        if (ship->hull_item->num1 != builtCount)
            rebuildWeaponRow(ship->hull_item->num1);
    }
    LayeredDraws layers;
    for (GuiWidgetItemSlot* slot : slots) {
        layers.beginItem();
        slot->draw(elapsed, parentX + x, parentY + y);
    }
}

void GuiWidgetItemSlotCollection::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    // Slot callbacks run inside this loop, so they must not add or remove slots of this
    // collection.
    for (GuiWidgetItemSlot* slot : slots)
        slot->update(elapsed, mouse, parentX + x, parentY + y);
}

// Takes a key, not an index, and fills every slot that has it. An unknown key changes nothing.
void GuiWidgetItemSlotCollection::setItem(int slotKey, ItemStructure* item)
{
    for (GuiWidgetItemSlot* slot : slots)
        if (slot->slotKey == slotKey)
            slot->setItem(item);
}

void GuiWidgetItemSlotCollection::setQuantity(int slotKey, int quantity)
{
    for (GuiWidgetItemSlot* slot : slots)
        if (slot->slotKey == slotKey)
            slot->set_qty(quantity);
}

// Reaches the slots that exist at the time of the call.
void GuiWidgetItemSlotCollection::setOnPress(ItemSlotCallback callback)
{
    for (GuiWidgetItemSlot* slot : slots)
        if (slot)
            slot->onPress = callback;
}

void GuiWidgetItemSlotCollection::setOnRelease(ItemSlotCallback callback)
{
    for (GuiWidgetItemSlot* slot : slots)
        if (slot)
            slot->onRelease = callback;
}

void GuiWidgetItemSlotCollection::setDetailTooltips(bool value)
{
    // Remembered as well as applied, because rebuildWeaponRow copies it to the slots it creates
    // later.
    detailTooltips = value;
    for (GuiWidgetItemSlot* slot : slots)
        slot->detailTooltip = value;
}

void GuiWidgetItemSlotCollection::clear()
{
    // The list is emptied before any slot is deleted, so code running during the deletion finds no
    // pointers to slots already gone.
    std::vector<GuiWidgetItemSlot*> old;
    old.swap(slots);
    for (GuiWidgetItemSlot* slot : old)
        delete_widget(slot);
}

// Returns the index in the slot list, not the key, of the first slot holding the same item id with
// room left, or -1. The source itself can match when it belongs to this collection.
int GuiWidgetItemSlotCollection::findStackSlot(GuiWidgetItemSlot* source) const
{
    if (!source || !source->item)
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const GuiWidgetItemSlot* slot = slots[i];
        if (slot->item && slot->item->id == source->item->id && slot->quantity < fullItemStack)
            return static_cast<int>(i);
    }
    return -1;
}

// First in building order, which means down the first column before the second.
int GuiWidgetItemSlotCollection::findEmptySlot() const
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]->item)
            return static_cast<int>(i);
    return -1;
}

// Calls move_item at most once: to top up a matching stack if there is one, else to put the whole
// quantity into the first empty slot. False means that nothing was requested. The target's list
// index is passed as its position, which fits grids whose keys follow building order, such as
// cargo with three rows.
bool moveSlotToCollection(int fromContainer, GuiWidgetItemSlot* source, int toContainer,
                          GuiWidgetItemSlotCollection* target)
{
    if (!source || !target)
        return false;
    const int fromPosition = source->slotKey - 1;
    int amount = source->quantity;

    int index = target->findStackSlot(source);
    if (index >= 0) {
        const int onStack = target->slots[static_cast<std::size_t>(index)]->quantity;
        if (onStack < fullItemStack) {
            // Moves only what fits: if the stack lacks 10 and the source holds 25, 10 are moved
            // and 15 stay. The sum is widened first so that large quantities cannot overflow an
            // int.
            if (static_cast<long long>(onStack) + amount > fullItemStack)
                amount = fullItemStack - onStack;
            // A source with quantity 0 has nothing to add to a stack and goes on to the search for
            // an empty slot.
            if (amount > 0) {
                move_item(fromContainer, fromPosition, 99, toContainer, index, 0, amount);
                return true;
            }
        }
    }
    index = target->findEmptySlot();
    if (index < 0)
        return false;
    move_item(fromContainer, fromPosition, 99, toContainer, index, 0, source->quantity);
    return true;
}

} // namespace CVClient
