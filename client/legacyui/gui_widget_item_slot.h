#pragma once
// Item slots and slot collections of the older interface.
//
// A slot is the square cell that shows one item: its picture tinted in the
// item's palette colour, its quantity, a damage countdown for weapons and
// systems, a caption while empty and a green outline while its item is the
// one the player picked up. It reports presses and releases of the left
// button to two callbacks of the HUD, gives the item's name as its tooltip
// and offers weapons and systems to the item tooltip window ("item_tp").
//
// A collection creates, owns and lays out the slots of one purpose, its kind
// (ItemSlotKind); the game code fills them by slot key. The own-ship
// collection follows the player's ship and rebuilds its weapon row whenever
// the hull's mount count changes.
//
// Main thread only.

#include "client/legacyui/gui_widget.h"

#include <optional>
#include <string>
#include <vector>

class SpriteSheet;
struct ItemStructure;
struct Ship;

namespace CVClient {

class GuiWidgetItemSlot;

// What a slot calls on a press or release of the left button over it.
using ItemSlotCallback = void (*)(GuiWidgetItemSlot* slot, GuiMouseState* mouse);

// The purpose of a group of slots. The numbers are fixed: callers pass them.
enum ItemSlotKind : int {
    SLOTS_WEAP = 0,
    SLOTS_SYS_ROW_1,
    SLOTS_SYS_ROW_2,
    SLOTS_SYS_ROW_3,
    SLOTS_SUPPLY,
    SLOTS_CARGO,
    SLOTS_LOCKER,
    SLOTS_COMBINE,
    SLOTS_SALVAGE,
    SLOTS_ENCHANT,
    SLOTS_UPGRADE,
    SLOTS_WEAP_COND,
    SLOTS_SYS_COND,
    SLOTS_TRADE_PLAYER,
    SLOTS_TRADE_TRADE,
    SLOTS_BIOEX_GRAFT,
    SLOTS_BIOEX_INSERT,
    SLOTS_BIOEX_COMBINE,
};
inline constexpr int itemSlotKindCount = SLOTS_BIOEX_COMBINE + 1;

// One row of the kind table.
struct ItemSlotKindInfo {
    const char* name;
    // The name under which the HUD registers its instance.
    const char* registeredName;
    // The selectedContainer value that marks a picked-up item of this kind.
    int selectionCode;
};
// The row of a kind; null for a kind outside 0 .. 17.
const ItemSlotKindInfo* itemSlotKindInfo(int kind);
// The background frame of a slot of the kind: 13 for cargo, locker,
// combine and trade slots, else 15 (also for unknown kinds).
int itemSlotBaseFrame(int kind);

// One slot of a collection's layout: where it stands inside the collection,
// its key and its caption.
struct ItemSlotCell {
    int x = 0;
    int y = 0;
    int key = 0;
    std::string caption;
    bool operator==(const ItemSlotCell&) const = default;
};
// The slots a fixed collection of the kind makes on a grid of columns x rows
// with cell pitch t (frame size + spacing), in creation order: the columns
// are walked outside, the rows inside. Unknown kinds make none.
std::vector<ItemSlotCell> itemSlotLayout(int kind, int columns, int rows, int pitch);

// The picture an empty slot shows: a frame of the item sheet, in dark grey
// half transparent, or in shaded white.
struct ItemSlotPlaceholder {
    int frame = 0;
    bool shadedWhite = false;
    bool operator==(const ItemSlotPlaceholder&) const = default;
};
// None for the keys and kinds without a picture.
std::optional<ItemSlotPlaceholder> itemSlotPlaceholder(int kind, int slotKey);

class GuiWidgetItemSlot : public GuiWidget {
public:
    // 32 x 32 at (x, y); label is the caption while empty. The second
    // argument is not read.
    GuiWidgetItemSlot(SpriteSheet* frameSheet, int ignored, SpriteSheet* iconSheet, int x, int y, std::string label,
                      int slotKey, int kind, GuiWidget* parent);
    // Leaves hoveredItem as it is, also when this slot published it.
    ~GuiWidgetItemSlot() override = default;

    // The frame, the item's picture (or the placeholder), the texts and the
    // picked-up outline.
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Shows the item (null: empty); the tooltip text is chosen again by the
    // next update.
    void setItem(ItemStructure* newItem);
    // Stores the quantity drawn in the corner (0 draws none); a value above
    // 255 is noted at Debug on the gui log channel.
    void set_qty(int newQuantity);
    ItemStructure* getItem() const { return item; }
    int getQuantity() const { return quantity; }
    void setOnPress(ItemSlotCallback callback) { onPress = callback; }
    void setOnRelease(ItemSlotCallback callback) { onRelease = callback; }
    void setDetailTooltip(bool value) { detailTooltip = value; }

    // Whether (mx, my) lies in the hit box of the slot at (ax, ay): the frame
    // sheet's frame size plus 2, all ends included.
    bool hits(int ax, int ay, int mx, int my) const;

    // Consecutive updates with the mouse inside.
    int hoverFrames = 0;
    int slotKey = 0;
    // Not owned.
    ItemStructure* item = nullptr;
    int kind = 0;
    int quantity = 0;
    ItemSlotCallback onPress = nullptr;
    ItemSlotCallback onRelease = nullptr;
    // Item pictures; not owned.
    SpriteSheet* iconSheet = nullptr;
    int unused = 0;
    // Slot frames; not owned. Its frame size sizes the hit box.
    SpriteSheet* frameSheet = nullptr;
    // The caption drawn: empty while an item shows, defaultLabel otherwise.
    std::string label;
    std::string defaultLabel;
    int baseFrame = 15;
    // Added to baseFrame: 1 while hovered or while a damage countdown blinks.
    int highlight = 0;
    int damageTimer = 0;
    bool tooltipSet = false;
    // Offers the tooltip window and publishes the item as hoveredItem.
    bool detailTooltip = false;
    // This slot's item is the published hoveredItem.
    bool published = false;
};

class GuiWidgetItemSlotCollection : public GuiWidget {
public:
    // A fixed collection at (x, y): the layout of the kind is built at once.
    // A null frame sheet makes no slot. The last argument is not read.
    GuiWidgetItemSlotCollection(SpriteSheet* frameSheet, SpriteSheet* iconSheet, int x, int y, int columns, int rows,
                                int kind, int spacing, int ignored);
    // The own-ship collection at (15, 7): the weapon row of the ship, built
    // by the first draw with the "graphic_object" and "graphic_slot" sheets
    // of now and the HUD's weapon-slot handlers.
    explicit GuiWidgetItemSlotCollection(Ship* ownShip);
    // Deletes every slot.
    ~GuiWidgetItemSlotCollection() override;

    // Own-ship collection: stops while the ship is absent or has no hull
    // item, rebuilds the row when the mount count changed. Then every slot,
    // slot after slot (each slot is one item of a LayeredDraws, so the
    // frames of slots that do not meet still join into one run).
    void draw(float elapsed, int parentX, int parentY) override;
    void update(float elapsed, GuiMouseState* mouse, int parentX, int parentY) override;

    // Every slot with the key; none: nothing happens.
    void setItem(int slotKey, ItemStructure* item);
    void setQuantity(int slotKey, int quantity);
    // The callback of every slot present now.
    void setOnPress(ItemSlotCallback callback);
    void setOnRelease(ItemSlotCallback callback);
    void setDetailTooltips(bool value);
    // Deletes every slot.
    void clear();
    // The first slot holding the source's item (same id) below a full stack
    // of 10000; -1 without one, or for a null source or item.
    int findStackSlot(GuiWidgetItemSlot* source) const;
    // The first slot without an item; -1 without one.
    int findEmptySlot() const;

    ItemSlotCallback onPress = nullptr;
    ItemSlotCallback onRelease = nullptr;
    // The mount count the own-ship row was last built for.
    int builtCount = 0;
    // The own ship; null for fixed collections. Not owned.
    Ship* ship = nullptr;
    int unused = 0;
    // Owned, in creation order.
    std::vector<GuiWidgetItemSlot*> slots;
    int fixed = 1;
    int kind = 0;
    SpriteSheet* iconSheet = nullptr;
    SpriteSheet* frameSheet = nullptr;
    int columns = 0;
    int rows = 0;
    int spacing = 0;
    bool detailTooltips = false;

private:
    void rebuildWeaponRow(int mountCount);
};

// The largest stack a slot takes when items are moved into a collection.
inline constexpr int fullItemStack = 10000;

// Asks for the source slot's item to be moved into the target collection:
// onto the first stack of the same item below 10000 (only what fits), else
// into the first empty slot. False for a null source or target and when
// neither exists.
bool moveSlotToCollection(int fromContainer, GuiWidgetItemSlot* source, int toContainer,
                          GuiWidgetItemSlotCollection* target);

} // namespace CVClient
