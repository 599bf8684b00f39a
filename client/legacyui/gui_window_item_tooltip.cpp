/*
 * Turns a hovered weapon or system into rows of text and shows them beside the hovered square.
 * showItem calls buildRows, which reads the item's numbered fields according to its type, finds
 * the equipped counterparts in the HUD's slot rows and lets systemEffects or weaponEffects compute
 * the differences. placeAt limits the position by the size buildRows has set, so the rows should
 * be built first. update drops the item once the mouse leaves the square that placeAt recorded.
 * The numbered fields change meaning with the type: num9 is a location for a system but a delay
 * for a weapon.
 */
#include "client/legacyui/gui_window_item_tooltip.h"

#include "client/asset/graphic_slots.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/legacy_item_names.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"

#include <algorithm>

namespace CVClient {

namespace {

constexpr int tooltipWidth = 175;
constexpr int tooltipHeight = 150;
constexpr int builtWidth = 153;
constexpr int rowX = 5;
constexpr int valueOffset = 100;
constexpr int slotValueOffset = 90;
constexpr int effectTop = 85;
constexpr int weaponHeight = 135;
constexpr int typeWeapon = 1;
constexpr int typeSystem = 20;

struct Pair {
    std::int32_t type;
    std::int32_t value;
};

// A system's eight numbers read as four (type, value) pairs; a type of 0 marks an unused pair,
// which the callers skip.
std::array<Pair, 4> pairsOf(const ItemStructure& item)
{
    return {{{item.num1, item.num2}, {item.num3, item.num4}, {item.num5, item.num6}, {item.num7, item.num8}}};
}

// Same order as pairsOf, so index i here is the value of pair i there. The pointers lead into the
// caller's item and are good only as long as it lives.
std::array<std::int32_t*, 4> valuesOf(ItemStructure& item) { return {&item.num2, &item.num4, &item.num6, &item.num8}; }

// The HUD row that shows the system slot of a location (1 .. 8).
const char* systemRowOf(std::int32_t location)
{
    switch (location) {
    case 5: case 1: case 6: return "sys_row_1";
    case 3: case 4: return "sys_row_2";
    case 7: case 2: case 8: return "sys_row_3";
    default: return nullptr;
    }
}

// Null means either that no slot has the key or that the slot is empty; callers treat both as
// nothing equipped.
const ItemStructure* itemInSlot(const GuiWidgetItemSlotCollection& row, int key)
{
    for (const GuiWidgetItemSlot* slot : row.slots)
        if (slot != nullptr && slot->slotKey == key)
            return slot->item;
    return nullptr;
}

// A loss already carries its minus from to_string, so only gains get a sign: 5 gives "+ 5", 0
// gives "+ 0", -3 gives "-3".
std::string signedGain(long long difference)
{
    return difference >= 0 ? "+ " + std::to_string(difference) : std::to_string(difference);
}

} // namespace

// A weapon with a delay of 0 counts 0 damage per second and its DPS reads
// "-": the plain division would give inf or nan, drawn as "inf" or "nan" and
// carried into every slot comparison.
float weaponDps(const ItemStructure* weapon)
{
    if (weapon == nullptr || weapon->num9 == 0)
        return 0.0f;
    // The delay counts tenths of a second: damage 30 with delay 20 gives 30 / 2.0 = 15. Casting
    // before dividing keeps the fraction of a delay such as 25.
    return static_cast<float>(weapon->num4) / (static_cast<float>(weapon->num9) / 10.0f);
}

std::string weaponDpsText(const ItemStructure* weapon)
{
    if (weapon == nullptr || weapon->num9 == 0)
        return "-";
    return formatFloat2(weaponDps(weapon));
}

std::vector<TooltipEffect> systemEffects(const ItemStructure& system, const ItemStructure* equipped)
{
    std::vector<TooltipEffect> rows;
    const auto own = pairsOf(system);
    std::array<Pair, 4> theirs{};
    if (equipped != nullptr)
        theirs = pairsOf(*equipped);
    // Marks the equipped pairs that the new system also has, so the second loop lists only
    // attributes that would be lost altogether.
    std::array<bool, 4> matched{};
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i].type == 0)
            continue;
        // Both sides are scaled before they are subtracted, each with its own item, so the row
        // compares effective values and not the raw numbers.
        const long long value = levelScaledValue(own[i].type, own[i].value, &system);
        int found = -1;
        if (equipped != nullptr)
            for (std::size_t j = 0; j < theirs.size(); ++j)
                if (theirs[j].type == own[i].type) {
                    found = static_cast<int>(j);
                    matched[j] = true;
                }
        TooltipEffect row{LegacyItemNames::attribute(own[i].type) + ":", "", tooltipGainColour,
                          effectTop + 10 * static_cast<int>(i)};
        if (found >= 0) {
            const auto& other = theirs[static_cast<std::size_t>(found)];
            // With scaled values of 12 here and 15 equipped the difference is -3, drawn in the
            // loss colour; equal values give "+ 0" in the gain colour.
            const long long difference = value - levelScaledValue(other.type, other.value, equipped);
            row.value = signedGain(difference);
            row.colour = difference >= 0 ? tooltipGainColour : tooltipLossColour;
        } else {
            // Nothing equipped has this attribute, so the whole value counts as gained and the row
            // keeps the gain colour it was made with.
            row.value = "+ " + std::to_string(value);
        }
        rows.push_back(row);
    }
    if (equipped != nullptr)
        for (std::size_t j = 0; j < theirs.size(); ++j) {
            if (theirs[j].type == 0 || matched[j])
                continue;
            const long long value = levelScaledValue(theirs[j].type, theirs[j].value, equipped);
            rows.push_back({LegacyItemNames::attribute(theirs[j].type) + ":", "-" + std::to_string(value),
                            tooltipLossColour, effectTop + 10 * static_cast<int>(rows.size())});
        }
    return rows;
}

std::vector<TooltipEffect> weaponEffects(const ItemStructure& weapon, const std::vector<const ItemStructure*>& slots)
{
    std::vector<TooltipEffect> rows;
    const float own = weaponDps(&weapon);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        // An empty slot counts as 0 damage per second, so the weapon's full DPS shows as gain
        // there. A weapon of 15 against one of 20 gives -5 in the loss colour.
        const float difference = own - weaponDps(slots[s]);
        rows.push_back({"Slot " + std::to_string(s + 1) + " DPS: ", formatFloat2(difference),
                        difference >= 0.0f ? tooltipGainColour : tooltipLossColour, effectTop + 10 * static_cast<int>(s)});
    }
    return rows;
}

GuiWindowItemTooltip::GuiWindowItemTooltip(GuiWindowManager* manager)
    : GuiWindowItemTooltip(graphic_frame_big, manager, nullptr)
{
}

GuiWindowItemTooltip::GuiWindowItemTooltip(SpriteSheet* sheet, GuiWindowManager* manager, GuiWidgetContainer* parent)
    : GuiWindow(sheet, 0, 0, tooltipWidth, tooltipHeight, 0, false, manager, parent)
{
    type = T_WINDOW_ITEMTOOLTIP;
    center = false;
    effectsTitle = new GuiWidgetText(2, 70, "Effects if equipped:", colorGreen, this);
    addChild(effectsTitle);
    nameText = new GuiWidgetText(0, 5, "", colorGreen, this);
    addChild(nameText);
}

// Defined here, where the label type is complete: the header only declares it, and destroying the
// unique_ptr rows needs the full type.
GuiWindowItemTooltip::~GuiWindowItemTooltip() = default;

void GuiWindowItemTooltip::clearRows()
{
    statsRows.clear();
    effectRows.clear();
}

// Fills both row lists and sets the window's size for the item. Stats of a system are bound to the
// item's own fields, while weapon stats and all effect rows are text fixed at this moment.
void GuiWindowItemTooltip::buildRows(ItemStructure& item)
{
    clearRows();
    const auto fixedRow = [](std::string label, int y, int offset, std::string value, sf::Color colour) {
        return std::make_unique<GuiWidgetLabelVar>(std::move(label), rowX, y, offset, std::move(value), colour, colour,
                                                   false, false);
    };
    // Takes the address of a value instead of its text, so the item has to outlive the row;
    // clearRows is what ends that dependence.
    const auto liveRow = [](std::string label, int y, const std::int32_t* value) {
        auto row = std::make_unique<GuiWidgetLabelVar>(std::move(label), rowX, y, value, valueOffset, colorGreen, colorGreen,
                                                       nullptr);
        row->labelColor = colorGreen;
        row->valueColor = colorGreen;
        return row;
    };
    std::vector<TooltipEffect> effects;
    int effectOffset = valueOffset;
    if (item.type == typeSystem) {
        const auto pairs = pairsOf(item);
        const auto values = valuesOf(item);
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].type != 0)
                statsRows.push_back(liveRow(LegacyItemNames::attribute(pairs[i].type) + ":",
                                            25 + 10 * static_cast<int>(i), values[i]));
        const ItemStructure* equipped = nullptr;
        // The location picks both the HUD row and the key within it: location 6 looks for key 6 in
        // "sys_row_1". An unknown location or an absent row leaves equipped null, and every
        // attribute then reads as a gain.
        if (const char* rowName = systemRowOf(item.num9))
            if (auto* row = find_widget<GuiWidgetItemSlotCollection>(rowName))
                equipped = itemInSlot(*row, item.num9);
        effects = systemEffects(item, equipped);
        h = 95 + 10 * static_cast<int>(effects.size());
    } else if (item.type == typeWeapon) {
        statsRows.push_back(fixedRow("Damage:", 25, valueOffset, std::to_string(item.num4), colorGreen));
        statsRows.push_back(fixedRow("Delay:", 35, valueOffset, std::to_string(item.num9), colorGreen));
        statsRows.push_back(fixedRow("DPS:", 45, valueOffset, weaponDpsText(&item), colorGreen));
        auto* row = find_widget<GuiWidgetItemSlotCollection>("weap_slots");
        const ItemStructure* hull = ships[playerSlot].hull_item;
        // Without the HUD row or a hull that has weapon slots there is nothing to compare, and
        // only the three stats rows are built.
        if (row != nullptr && !row->slots.empty() && hull != nullptr && hull->num1 > 0) {
            // Never more rows than the HUD shows weapon slots.
            const int count = std::min<int>(hull->num1, static_cast<int>(row->slots.size()));
            std::vector<const ItemStructure*> equipped;
            // Slot keys start at 1 while the vector starts at 0; weaponEffects adds the 1 back for
            // its "Slot n" labels.
            for (int s = 1; s <= count; ++s)
                equipped.push_back(itemInSlot(*row, s));
            effects = weaponEffects(item, equipped);
        }
        effectOffset = slotValueOffset;
        h = weaponHeight;
    }
    for (const TooltipEffect& effect : effects)
        effectRows.push_back(fixedRow(effect.label, effect.y, effectOffset, effect.value, effect.colour));
    w = builtWidth;
}

void GuiWindowItemTooltip::showItem(ItemStructure* item)
{
    // Repeated calls for the same item cost nothing, but they also don't refresh the comparison;
    // hide or a different item is needed before rows are built again.
    if (item == shownItem)
        return;
    shownItem = item;
    if (item != nullptr) {
        buildRows(*item);
        setName(item->name);
    }
    if (manager != nullptr)
        open();
}

void GuiWindowItemTooltip::placeAt(int atX, int atY, int size)
{
    placedX = atX;
    placedY = atY;
    placedSize = size;
    // Lower limits come first, upper limits last, so the right and bottom edges win. On a screen
    // 1024 wide, a square at 900 asks for 930 and a 153 wide window ends up at 871.
    x = std::max(0, atX + 30);
    y = std::max(0, atY);
    x = std::min(x, GameScreen::screenWidth - w);
    y = std::min(y, GameScreen::screenHeight - h);
}

void GuiWindowItemTooltip::setName(std::string name)
{
    if (nameText != nullptr)
        nameText->text = std::move(name);
}

void GuiWindowItemTooltip::hide()
{
    if (manager != nullptr)
        close();
    shownItem = nullptr;
    clearRows();
    placedX = 0;
    placedY = 0;
    placedSize = 0;
}

void GuiWindowItemTooltip::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    GuiWindow::update(elapsed, mouse, parentX, parentY);
    if (shownItem == nullptr || mouse == nullptr)
        return;
    // Summed in 64 bits so that a large anchor can't overflow. The far edges are exclusive: a
    // square at 10 of size 30 covers 10 to 39.
    const long long right = static_cast<long long>(placedX) + placedSize;
    const long long bottom = static_cast<long long>(placedY) + placedSize;
    const bool inside = mouse->x >= placedX && mouse->x < right && mouse->y >= placedY && mouse->y < bottom;
    if (!inside) {
        // Forgetting the item lets showItem build it afresh when the mouse returns to the same
        // square.
        shownItem = nullptr;
        clearRows();
        if (manager != nullptr)
            close();
    }
}

void GuiWindowItemTooltip::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    const int ax = parentX + x;
    const int ay = parentY + y;
    drawTooltipFrame(ax, ay, w, h);
    GuiWindow::draw(elapsed, parentX, parentY);
    // The rows are not children of the window, so its own draw doesn't reach them; they get the
    // window's screen position as their parent position.
    for (const auto& row : statsRows)
        row->draw(elapsed, ax, ay);
    for (const auto& row : effectRows)
        row->draw(elapsed, ax, ay);
}

} // namespace CVClient
