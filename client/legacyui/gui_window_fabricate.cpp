/*
 * Turns an item record into a kind text and up to eight labelled rows, and shows them in a panel
 * with the item's picture and a coloured chance. Other code writes itemId and the chance; draw
 * compares itemId with builtItemId and, when they differ, looks the item up and copies the result
 * of fabricationText into the panel's strings. The child widgets hold the addresses of those
 * strings, so filling them changes what is shown. The children draw before the rebuild, so new
 * texts appear one draw later.
 */
#include "client/legacyui/gui_window_fabricate.h"

#include "client/asset/graphic_slots.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/legacy_item_names.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/stretch/canvas.h"

#include <algorithm>
#include <cmath>

namespace CVClient {

namespace {

const sf::Color fabricateBonusColour(220, 220, 110);
const sf::Color levelTooHigh(200, 0, 40);
constexpr int fabricateTypeDrive = 5;
constexpr int fabricateTypeHull = 14;
constexpr int lastSkill = 55;

std::string fabricateNum(long long value) { return std::to_string(value); }

} // namespace

std::string panelSkillName(std::int32_t skill)
{
    // Item fields reach this function unchecked, so the range test keeps numbers outside 0 to 55
    // away from skillName.
    return skill >= 0 && skill <= lastSkill ? skillName(skill) : "Unknown";
}

sf::Color fabricationChanceColour(std::int32_t chance)
{
    // The chance is the server's number. Above 100 or below 0 a channel comes
    // out below 0 or above 255, and converting that to the 8-bit colour is
    // undefined (a wrong colour at best), so each channel is held to 0..255.
    const auto channel = [](double level) { return static_cast<sf::Uint8>(std::clamp(level, 0.0, 255.0)); };
    // Both halves meet at yellow: 50 gives (255, 255, 0). Below it green falls, so 25 gives 25 /
    // 50 * 255 = 127.5, cut to (255, 127, 0); above it red falls, so 75 gives (127, 255, 0).
    const double c = chance;
    if (c >= 50)
        return sf::Color(channel(std::trunc((100.0 - c) / 50.0 * 255.0)), 255, 0);
    return sf::Color(255, channel(std::trunc(c / 50.0 * 255.0)), 0);
}

FabricationText fabricationText(const ItemStructure& item, std::int32_t playerLevel)
{
    FabricationText out;
    auto& rows = out.rows;
    // A row number is a fixed place, not the next free line: rows that a case leaves out stay
    // empty and show as gaps. k must be 0 to 7, as it is not checked here.
    const auto set = [&rows](int k, std::string label, std::string value, sf::Color colour = colorGreen) {
        rows[static_cast<std::size_t>(k)] = {std::move(label), std::move(value), colour};
    };
    // The number printed is the level passed in, but both the test for showing the row and the red
    // colour go by the item's complexity. With complexity 30 and a player level of 25 the row is
    // red, whatever level it prints.
    const auto levelRow = [&](long long level) {
        if (item.complexity >= 2)
            set(6, "Level:", fabricateNum(level), item.complexity > playerLevel ? levelTooHigh : colorGreen);
    };
    switch (item.type) {
    case 1:
        out.kind = "Ship Weapon";
        set(0, "Type:", LegacyItemNames::weaponClass(item.num1));
        set(1, "Damage:", fabricateNum(item.num4));
        set(2, "Delay:", fabricateNum(item.num9));
        // A bonus of 0 means no row, so the skill number is read only when there is something to
        // show.
        if (item.num8 != 0)
            set(3, panelSkillName(item.num7), "+" + fabricateNum(item.num8), fabricateBonusColour);
        if (item.num3 != 0)
            set(4, "Effect:", "Unknown", fabricateBonusColour);
        // A weapon's level is worked out from its damage and delay, the same two fields as rows 1
        // and 2.
        levelRow(calc_ratio_level(item.num4, item.num9));
        break;
    case 5:
        out.kind = "Ship Drive System";
        // In 64 bits: the server's thrust value times 10 overflows 32 bits
        // from 214748365 on (undefined behaviour, a wrong or negative text).
        set(0, "Thrust:", fabricateNum(static_cast<long long>(item.num1) * 10));
        set(1, "Power:", fabricateNum(item.num2));
        break;
    // The shift divides the cargo field by 16 and drops the rest: 1600 shows as 100 kt, 170 as 10
    // kt.
    case 14:
        out.kind = "Ship Hull Type";
        set(0, "Mass:", fabricateNum(item.num4) + " kt");
        set(1, "Max Cargo:", fabricateNum(item.num5 >> 4) + " kt");
        set(2, "Hull Str:", fabricateNum(item.num8));
        set(3, "Weapons:", fabricateNum(item.num1));
        break;
    case 16:
        // Whole-number division: 250 shows as 2, and values under 100 show as 0.
        out.kind = "Ship Fuel";
        set(0, "Pwr Regen:", fabricateNum(item.num1 / 100));
        break;
    case 18: out.kind = "Ore"; break;
    case 19:
    case 22:
        out.kind = item.type == 19 ? "Missile" : "Fighter";
        set(0, "Bonus AR:", fabricateNum(item.num1));
        set(1, "Bonus Damage:", fabricateNum(item.num2));
        break;
    case 20: {
        out.kind = item.num9 >= 1 && item.num9 <= 8 ? LegacyItemNames::slotLocation(item.num9) : "Unknown";
        const std::int32_t pairs[4][2] = {
            {item.num1, item.num2}, {item.num3, item.num4}, {item.num5, item.num6}, {item.num7, item.num8}};
        // Each attribute and value pair keeps its own row, so an item with only its first and
        // third pairs fills rows 0 and 2. An attribute number of 0 marks an unused pair.
        for (int k = 0; k < 4; ++k)
            if (pairs[k][0] != 0)
                set(k, LegacyItemNames::attribute(pairs[k][0]) + ":", fabricateNum(pairs[k][1]));
        if (item.num11 != 0)
            set(4, panelSkillName(item.num10), "+" + fabricateNum(item.num11), fabricateBonusColour);
        // 0 hides the row and 1 reads "Empty"; other values are printed as they are.
        if (item.bioex != 0)
            set(5, "Bio-Sock:", item.bioex == 1 ? "Empty" : fabricateNum(item.bioex));
        levelRow(item_level(&item));
        break;
    }
    case 21: out.kind = "Quest Item"; break;
    case 23: out.kind = "Activatable Item"; break;
    case 24:
        out.kind = "Alien Enchantment";
        set(0, LegacyItemNames::enchantment(item.num1), "");
        break;
    case 25:
        out.kind = "Upgrade Kit";
        set(0, "Level:", fabricateNum(item.num1));
        break;
    case 26: out.kind = "Undiscovered Item"; break;
    case 27: out.kind = "Alien Artifact"; break;
    case 29:
        out.kind = "Conduit";
        set(0, "Min Level:", fabricateNum(item.num1));
        set(1, "Max Level:", fabricateNum(item.num2));
        break;
    case 31:
        out.kind = "System Attribute";
        // The attribute row depends on num1, but the location row is always set: num3 up to 4
        // reads "Plate", and from 5 on the slot's own name is used.
        if (item.num1 != 0)
            set(0, LegacyItemNames::attribute(item.num1) + ":", "+" + fabricateNum(item.num2));
        set(5, "Location", item.num3 > 4 ? LegacyItemNames::slotLocation(item.num3) : "Plate");
        levelRow(item.complexity);
        break;
    case 33:
        out.kind = "Weapon Core";
        set(0, "Damage:", fabricateNum(item.num1));
        set(1, "Delay:", fabricateNum(item.num2));
        levelRow(item.complexity);
        break;
    case 34:
        out.kind = "Class Attribute";
        set(0, panelSkillName(item.num1) + ":", fabricateNum(item.num2));
        break;
    case 35:
        out.kind = "Salvage Tool";
        set(0, "Level:", fabricateNum(item.num1));
        break;
    default: break;
    }
    return out;
}

// The widgets are given pointers to this object's strings and colours, so the panel must stay at
// one address while they are in use.
GuiWindowFabricate::GuiWindowFabricate(int atX, int atY, GuiWidgetContainer* parent)
    : GuiWidgetContainer(atX, atY, parent)
{
    type = T_WINDOW_FABRICATE;
    rowColours.fill(colorWhite);
    for (std::size_t k = 0; k < classChanceWidgets.size(); ++k) {
        classChanceWidgets[k] = new GuiWidgetText(40, 180, &classChances[k].text, colorWhite, this);
        addChild(classChanceWidgets[k]);
    }
    for (std::size_t k = 0; k < rowWidgets.size(); ++k) {
        // Rows are 11 apart: row 0 sits at y 55 and row 7 at 132, above the id line at 158.
        rowWidgets[k] = new GuiWidgetLabelVar(&rowLabels[k], 10, 55 + 11 * static_cast<int>(k), 90, &rowValues[k],
                                              &rowColours[k], &rowColours[k], 0, false);
        addChild(rowWidgets[k]);
    }
    nameWidget = new GuiWidgetText(37, 20, &nameText, colorGreen, this);
    addChild(nameWidget);
    kindWidget = new GuiWidgetText(37, 30, &kindText, colorGreen, this);
    addChild(kindWidget);
    idWidget = new GuiWidgetText(10, 158, &idText, colorGreen, this);
    addChild(idWidget);
    chanceWidget = new GuiWidgetText(40, 170, &chance.text, colorWhite, this);
    addChild(chanceWidget);
}

// With both ids at 0 the next draw sees no change and builds nothing. Setting itemId again
// afterwards forces a full rebuild, even for the same item.
void GuiWindowFabricate::clear()
{
    nameText.clear();
    kindText.clear();
    idText.clear();
    for (std::size_t k = 0; k < panelRowCount; ++k) {
        rowLabels[k].clear();
        rowValues[k].clear();
        rowColours[k] = colorGreen;
    }
    chance.text.clear();
    itemId = 0;
    builtItemId = 0;
    item = nullptr;
}

void GuiWindowFabricate::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    // Text widgets follow their string through a pointer but hold their own colour, so colours
    // must be copied in before the children draw.
    for (std::size_t k = 0; k < classChanceWidgets.size(); ++k)
        classChanceWidgets[k]->color = classChances[k].color;
    chanceWidget->color = chance.color;
    GuiWidgetContainer::draw(elapsed, parentX, parentY);
    // Rows are built only when the ids differ. A change to the item's fields or to the chance
    // value alone is not picked up until builtItemId is cleared.
    if (itemId != builtItemId) {
        item = itemId != 0 ? find_item(itemId) : nullptr;
        nameText.clear();
        kindText.clear();
        idText.clear();
        for (std::size_t k = 0; k < panelRowCount; ++k) {
            rowLabels[k].clear();
            rowValues[k].clear();
            rowColours[k] = colorGreen;
        }
        // Leaving builtItemId at 0 while itemId is set keeps the two different, so the lookup runs
        // again on each visible draw until the item is found with its details loaded.
        if (item == nullptr || itemId == 0 || item->detail != 0) {
            builtItemId = 0;
            item = nullptr;
        } else {
            builtItemId = itemId;
            nameText = item->name;
            idText = "[" + std::to_string(itemId) + "]";
            // The chance colour is worked out only here, so chance.value must be set before the
            // rows are built.
            chance.color = fabricationChanceColour(chance.value);
            chanceWidget->color = chance.color;
            const FabricationText shown = fabricationText(*item, skills[46]);
            kindText = shown.kind;
            for (std::size_t k = 0; k < panelRowCount; ++k) {
                rowLabels[k] = shown.rows[k].label;
                rowValues[k] = shown.rows[k].value;
                rowColours[k] = shown.rows[k].colour;
            }
        }
    }
    // Drawn after the children and straight from the item, so the picture shows in the same draw
    // that builds the rows. Drives and hulls get no picture from this panel.
    if (item != nullptr && builtItemId != 0 && item->type != fabricateTypeDrive && item->type != fabricateTypeHull)
        Canvas::tinted(graphic_object, parentX + x, parentY + y + 17, item->image_num, paletteColor(item->image_color));
}

} // namespace CVClient
