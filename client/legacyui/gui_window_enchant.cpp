/*
 * Works out what an item would become with an enchantment stone applied and shows it in a panel.
 * enchantTitle and enchantText only read the two item records and return texts, colours and row
 * flags; the item itself stays as it is. The panel's draw() notices a new itemId, looks both
 * records up, and copies that result into strings and colours its child widgets point at. stoneId
 * must be in place by the draw that first sees the new itemId, because a change of stone alone
 * rebuilds nothing.
 */
#include "client/legacyui/gui_window_enchant.h"

#include "client/asset/graphic_slots.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/legacy_item_names.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet_items.h"
#include "client/stretch/canvas.h"

#include <cmath>
#include <cstdlib>

namespace CVClient {

namespace {

const sf::Color changed(250, 64, 64);
const sf::Color bonusColour(220, 220, 110);
const sf::Color iconTint(255, 0, 255);
constexpr int typeWeapon = 1;
constexpr int typeDrive = 5;
constexpr int typeHull = 14;
constexpr int typeSystem = 20;
// Counts prefix and name together: "Shielded " takes 9, so a name of 15 characters still fits,
// while one of 16 makes enchantTitle turn to the short word.
constexpr std::size_t longestTitle = 24;
const std::string labelGap(17, ' ');

struct SystemEnchantment {
    // Ends in a space, since enchantTitle joins it straight to the name. It points at a string
    // literal, so it stays valid after the struct is gone.
    const char* prefix;
    std::int32_t attribute;
};

// Enchantments 3 .. 21 of items that are not weapons.
SystemEnchantment systemEnchantment(std::int32_t enchantment)
{
    // The attribute numbers follow no fixed offset (4 gives 3, but 9 gives 16), so a new
    // enchantment needs its own case. 17 and 18 are weapon enchantments and land in the default,
    // whose attribute 0 tells enchantText to change no row.
    switch (enchantment) {
    case 3: return {"Shielded ", 1};
    case 4: return {"Armored ", 3};
    case 5: return {"Perceptive ", 4};
    case 6: return {"Psionic ", 5};
    case 7: return {"Powered ", 6};
    case 8: return {"Recharging ", 7};
    case 9: return {"Swift ", 16};
    case 10: return {"Reliable ", 9};
    case 11: return {"Defensive ", 10};
    case 12: return {"Offensive ", 11};
    case 13: return {"Regenerating ", 12};
    case 14: return {"Healing ", 13};
    case 15: return {"Resilient ", 14};
    case 16: return {"Meditative ", 15};
    case 19: return {"Invigorating ", 18};
    case 20: return {"Compounding ", 19};
    case 21: return {"Focusing ", 17};
    default: return {"", 0};
    }
}

std::string weaponPrefix(std::int32_t enchantment, std::int32_t amount)
{
    // An amount of 0 takes the same word as a negative one, matching the a > 0 tests in
    // enchantText; 17 and 18 ignore the amount.
    switch (enchantment) {
    case 1: return amount > 0 ? "Amplified " : "Deminisehd ";
    case 2: return amount > 0 ? "Efficient " : "Eroded ";
    case 17: return "Dire ";
    case 18: return "Imbued ";
    default: return "";
    }
}

std::string shortWord(const ItemStructure& item)
{
    if (item.type == typeWeapon) {
        switch (item.num1) {
        case 1: return "Beam";
        case 2: return "Bolt";
        case 3: return "Disruptor";
        case 4: return "Launcher";
        case 5: return "Fighter Bay";
        default: return "";
        }
    }
    switch (item.num9) {
    case 1: case 2: case 3: case 4: return "Plate";
    case 5: return "Computer";
    case 6: return "Sensor";
    case 7: return "Shield";
    case 8: return "Device";
    default: return "";
    }
}

std::string num(long long value) { return std::to_string(value); }

} // namespace

std::string enchantTitle(const ItemStructure& item, const ItemStructure& stone)
{
    const std::string prefix =
        item.type == typeWeapon ? weaponPrefix(stone.num1, stone.num2) : systemEnchantment(stone.num1).prefix;
    if (prefix.size() + item.name.size() <= longestTitle)
        return prefix + item.name;
    const std::string word = shortWord(item);
    return word.empty() ? item.name : prefix + word;
}

EnchantText enchantText(const ItemStructure& item, const ItemStructure& stone)
{
    EnchantText out;
    out.title = enchantTitle(item, stone);
    const std::int32_t enchantment = stone.num1;
    const std::int32_t a = stone.num2;
    // Filling a row also marks it shown, so a row with an empty value keeps its label.
    const auto set = [&out](int k, std::string label, std::string value, sf::Color colour = colorGreen) {
        out.rows[static_cast<std::size_t>(k)] = {std::move(label), std::move(value), colour};
        out.shown[static_cast<std::size_t>(k)] = true;
    };
    if (item.type == typeWeapon) {
        out.kind = "Ship Weapon";
        set(0, "Type:", LegacyItemNames::weaponClass(item.num1));
        if (enchantment == 1) {
            if (a > 0) {
                // A positive amount is a percentage, a negative one flat points: with damage 50,
                // 10 gives 1.1001 x 50 = 55.005, cut to 55, while -5 gives 45. The extra 0.0001
                // keeps a product that float rounding leaves just under a whole number from losing
                // a point.
                const float factor = static_cast<float>(a) / 100.0f + 1.0001f;
                const float damage = std::trunc(factor * static_cast<float>(item.num4));
                set(1, "Damage:" + labelGap + "+" + num(a) + "%", num(static_cast<long long>(damage)), changed);
            } else {
                set(1, "Damage:" + labelGap + num(a), num(static_cast<long long>(item.num4) + a), changed);
            }
            set(2, "Delay:", num(item.num9));
        } else if (enchantment == 2) {
            set(1, "Damage:", num(item.num4));
            // Delay moves in plain units for either sign: 30 becomes 25 with an amount of 5, and
            // 35 with -5. The widening to long long keeps the result from overflowing 32 bits.
            if (a > 0)
                set(2, "Delay:" + labelGap + "-" + num(a), num(static_cast<long long>(item.num9) - a), changed);
            else
                set(2, "Delay:" + labelGap + "+" + num(std::llabs(a)),
                    num(static_cast<long long>(item.num9) + std::llabs(a)), changed);
        } else {
            set(1, "Damage:", "");
            set(2, "Delay:", "");
        }
        if (item.num8 != 0)
            set(3, panelSkillName(item.num7), "+" + num(item.num8), bonusColour);
        if (item.num3 != 0 || enchantment == 17 || enchantment == 18)
            set(4, "Effect:", "Unknown", enchantment == 17 || enchantment == 18 ? changed : bonusColour);
    } else if (item.type == typeSystem) {
        out.kind = "Ship System";
        const std::int32_t t = systemEnchantment(enchantment).attribute;
        const std::int32_t pairs[4][2] = {
            {item.num1, item.num2}, {item.num3, item.num4}, {item.num5, item.num6}, {item.num7, item.num8}};
        // The amount is added to the pair that already has the attribute, else it takes the first
        // empty pair. With (3, 10) first and the others empty, enchantment 4 (attribute 3) and
        // amount 5 show 15 in row 0, while enchantment 3 (attribute 1) shows 5 in row 1.
        int found = -1;
        int free = -1;
        // Empty pairs also carry attribute 0, so without this test an enchantment with no
        // attribute would match one of them.
        if (t != 0) {
            for (int k = 0; k < 4 && found < 0; ++k)
                if (pairs[k][0] == t)
                    found = k;
            if (found < 0)
                for (int k = 0; k < 4 && free < 0; ++k)
                    if (pairs[k][0] == 0)
                        free = k;
        }
        for (int k = 0; k < 4; ++k) {
            if (k == found)
                set(k, LegacyItemNames::attribute(pairs[k][0]) + ":", num(static_cast<long long>(pairs[k][1]) + a),
                    changed);
            else if (k == free)
                set(k, LegacyItemNames::attribute(t) + ":", num(a), changed);
            else if (pairs[k][0] != 0)
                set(k, LegacyItemNames::attribute(pairs[k][0]) + ":", num(pairs[k][1]));
        }
        set(5, "Location:", LegacyItemNames::slotLocation(item.num9));
        if (item.num11 >= 2)
            set(4, panelSkillName(item.num10), "+" + num(item.num11), bonusColour);
    }
    return out;
}

GuiWindowEnchant::GuiWindowEnchant(GuiWidgetContainer* parent) : GuiWidgetContainer(150, 5, parent)
{
    type = T_WINDOW_ENCHANT;
    rowColours.fill(colorWhite);
    for (std::size_t k = 0; k < rowWidgets.size(); ++k) {
        // The widgets take the addresses of the panel's own arrays, so draw() and clear() change
        // the display by rewriting these in place.
        rowWidgets[k] = new GuiWidgetLabelVar(&rowLabels[k], 10, 55 + 11 * static_cast<int>(k), 90, &rowValues[k],
                                              &rowColours[k], &rowColours[k], 0, false);
        addChild(rowWidgets[k]);
    }
    titleWidget = new GuiWidgetText(37, 20, &titleText, colorGreen, this);
    addChild(titleWidget);
    kindWidget = new GuiWidgetText(37, 30, &kindText, colorGreen, this);
    addChild(kindWidget);
}

void GuiWindowEnchant::clear()
{
    titleText.clear();
    kindText.clear();
    for (std::size_t k = 0; k < panelRowCount; ++k) {
        rowLabels[k].clear();
        rowValues[k].clear();
        rowColours[k] = colorGreen;
    }
    itemId = 0;
    // With this back at 0, setting the same item id again makes draw() rebuild the texts.
    builtItemId = 0;
    stoneId = 0;
    item = nullptr;
    stone = nullptr;
}

void GuiWindowEnchant::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWidgetContainer::draw(elapsed, parentX, parentY);
    // The children have already drawn by now, so newly built texts reach the screen with the next
    // draw.
    if (itemId != builtItemId) {
        builtItemId = itemId;
        item = itemId >= 1 ? find_item(itemId) : nullptr;
        stone = stoneId >= 1 ? find_item(stoneId) : nullptr;
        titleText.clear();
        kindText.clear();
        for (std::size_t k = 0; k < panelRowCount; ++k) {
            rowLabels[k].clear();
            rowValues[k].clear();
            rowColours[k] = colorGreen;
        }
        if (item != nullptr && stone != nullptr && itemId != 0 && stoneId != 0) {
            const EnchantText shown = enchantText(*item, *stone);
            titleText = shown.title;
            kindText = shown.kind;
            for (std::size_t k = 0; k < panelRowCount; ++k)
                if (shown.shown[k]) {
                    rowLabels[k] = shown.rows[k].label;
                    rowValues[k] = shown.rows[k].value;
                    rowColours[k] = shown.rows[k].colour;
                }
        }
    }
    // Drives and hulls get no picture here: their image number names an image of its own, not a
    // frame of the object sheet.
    if (item != nullptr && stone != nullptr && itemId != 0 && stoneId != 0 && item->type != typeDrive &&
        item->type != typeHull) {
        const int parentOffsetX = parent != nullptr ? parent->x : 0;
        const int parentOffsetY = parent != nullptr ? parent->y : 0;
        Canvas::tinted(graphic_object, x + parentOffsetX, y + parentOffsetY + 17, item->image_num, iconTint);
    }
}

} // namespace CVClient
