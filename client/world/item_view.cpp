/*
 * Turns an item record into what the player sees: titled information lines, plain text, a picture
 * on a widget, and the window of a usable gimmick. An Item works on a live record or on a copy of
 * its own. getInfo collects the lines through commonPart and then typePart, which reads the
 * record's numbered fields differently for each type; toText flattens the same lines into text.
 * The description is looked up on first use and kept until setLive or setCopy gives the Item
 * another record.
 */
#include "client/world/item_view.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_provider.h"
#include "client/config/settings_schema.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/world/item_description.h"
#include "client/world/item_levels.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "trellum/conversion.h"
#include "trellum/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace CVAClient {

namespace {

const char* const developerNotice =
    "When you notice this line, tell Merrow about that, because it means that he has to fix that!";
const char* const ratioText = "Ratio = (damage * 100) / delay.\nWhen Ratio is bigger than 32, then WeaponLevel = Ratio - "
                              "51, else WeaponLevel = 1.\nA negative result will be 0.";
const char* const complexText =
    "Calculated by a very complex formula, that takes a lot of variables into account.";

constexpr std::int32_t typeWeapon = 1;
constexpr std::int32_t typeSystem = 20;
constexpr std::int32_t typeGimmick = 41;

// Takes 64 bits so that callers can widen a field before they multiply or negate it.
std::string num(std::int64_t value) { return std::to_string(value); }

// The damage-per-second value of a weapon: 0 for a delay of 0.
float damagePerSecond(std::int32_t damage, std::int32_t delay)
{
    if (delay == 0)
        return 0.0F;
    // Damage 45 over delay 30 is 1.5, shown as 15.
    return static_cast<float>(damage) / static_cast<float>(delay) * 10.0F;
}

// Collects the lines in display order. Headings are entries with category set and no value, which
// lets toText leave them out.
class InfoList {
public:
    void header(const char* title)
    {
        ItemInfoEntry entry;
        entry.title = title;
        entry.category = true;
        entries.push_back(std::move(entry));
    }
    void line(std::string title, std::string value, std::string help)
    {
        // The braces fill the entry in field order, where help comes before value, the reverse of
        // this parameter list. Both are strings, so swapping them would still compile.
        entries.push_back(ItemInfoEntry{std::move(title), false, std::move(help), std::move(value)});
    }
    // A plain number with itself as help.
    void number(std::string title, std::int64_t value) { line(std::move(title), num(value), num(value)); }

    std::vector<ItemInfoEntry> entries;
};

// Adds an ordinary line, not a heading, so the message also reaches the text that toText builds.
void unusable(InfoList& list, const char* title) { list.line(title, "Please report this item type!", developerNotice); }

// Used for weapons and for type 33, which keep damage and delay in different fields, so the caller
// passes both. Damage 45 and delay 30 give "15" per second and weapon level 99.
void weaponFigures(InfoList& list, std::int32_t damage, std::int32_t delay)
{
    list.header("Calculated");
    const std::string perSecond = delay == 0 ? "0" : formatFloat(damagePerSecond(damage, delay), 2, true);
    list.line("Damage per second", perSecond, "Formula: (damage / delay) * 10");
    list.line("Weapon level", num(calc_ratio_level(damage, delay)), ratioText);
}

// The four attribute lines of a system or Bio-Ex record at its location.
void attributeLines(InfoList& list, const ItemStructure& record, std::int32_t location)
{
    // Each pair is an attribute number followed by its amount. Pairs without a positive amount are
    // left out, so an item may show none to four lines.
    const std::array<std::pair<std::int32_t, std::int32_t>, 4> pairs = {
        {{record.num1, record.num2}, {record.num3, record.num4}, {record.num5, record.num6}, {record.num7, record.num8}}};
    for (const auto& [attribute, amount] : pairs) {
        if (amount <= 0)
            continue;
        // The help text keeps the raw pair. Attribute 9 with amount 30 at location 1 shows "30
        // (Level 60)" and has "9:30" as help.
        list.line(attributeName(attribute),
                  num(amount) + "   (Level " + num(calc_item_level(location, attribute, amount)) + ")",
                  num(attribute) + ":" + num(amount));
    }
}

// A skill line whose level is amount times a factor.
void skillLevelLine(InfoList& list, std::int32_t skill, std::int32_t amount, std::int64_t factor)
{
    // The product is taken in 64 bits because the amount comes straight from the record; an amount
    // of 2 with factor 90 shows level 180.
    list.line(skillName(skill), num(amount) + "   (Level " + num(static_cast<std::int64_t>(amount) * factor) + ")",
              num(skill) + ":" + num(amount));
}

// The gap is the run of spaces before "(Skill)"; a weapon's line passes a wider one than the other
// types.
void skillLine(InfoList& list, std::int32_t skill, std::int32_t amount, const char* gap)
{
    list.line(skillName(skill), num(amount) + gap + "(Skill)", num(skill) + ":" + num(amount));
}

// Called for a plus above 0. Weapons and systems also show a bonus; other types show just the
// number.
void plusLine(InfoList& list, const ItemStructure& record)
{
    std::string value = num(record.plus);
    if (record.type == typeWeapon || record.type == typeSystem) {
        const bool weapon = record.type == typeWeapon;
        // A weapon is rated by its damage and delay, since item_level knows no level for type 1
        // and would return -1.
        const std::int32_t level = weapon ? calc_ratio_level(record.num4, record.num9) : item_level(&record);
        // The factor grows evenly with the level, 0.5 at level 100, and stays at 1 from level 200
        // on.
        const double factor = level >= 200 ? 1.0 : level / 100.0 * 0.5;
        // A +3 weapon of level 100 gets 3 * 4 * 10 * 0.5 = 60; a +2 system of level 50 gets 2 * 4
        // * 9 * 0.25 = 18.
        const double bonus = static_cast<double>(record.plus) * 4.0 * (weapon ? 10.0 : 9.0) * factor;
        value += std::string(weapon ? "   (Offence Bonus " : "   (Defense Bonus ")
                 + Trellum::toString(static_cast<float>(bonus)) + ")";
    }
    // Each plus doubles the count of +0 items, so +3 reads "8x +0.".
    const std::string help =
        "+" + num(record.plus) + " = " + formatFloat(std::pow(2.0, record.plus), 0, false) + "x +0.";
    list.line("Plus", value, help);
}

void commonPart(InfoList& list, const ItemStructure& record)
{
    list.header("Common");
    // toText recognizes this line by the title "Name" and writes it as the first line of its text.
    // Changing the title or putting another line ahead of it changes that layout.
    list.line("Name", record.name, "Name of this item.");
    list.line("Type", itemTypeName(record.type), itemTypeCode(record.type) + " (" + num(record.type) + ")");
    list.number("ID", record.id);
    // Plus, cost and item level are left out when they are not above 0.
    if (record.plus > 0)
        plusLine(list, record);
    if (record.cost > 0)
        list.line("Cost", formatMoney(record.cost), num(record.cost));
    if (record.complexity > 0)
        list.number("Item level", record.complexity);
}

// The attribute is a number of enchantAttributeName, not one of calc_item_level: 2 is "Weapon
// Power" here, but Cloak there. An amount of 5 shows as "5%" for attribute 1, "-5" for attribute 2
// and "5" for the others; the help keeps the stored sign.
void enchantmentAmount(InfoList& list, std::int32_t attribute, std::int32_t amount)
{
    // Widened first, so that negating the lowest 32-bit value cannot overflow.
    const std::int64_t n = amount;
    if (n < 0) {
        // A negative amount of attribute 2 gets no line.
        if (attribute != 2)
            list.line("Amount", "-" + num(-n), num(n));
    } else if (attribute == 2) {
        list.line("Amount", "-" + num(n), num(n));
    } else if (attribute == 1) {
        list.line("Amount", num(n) + "%", num(n));
    } else {
        list.number("Amount", n);
    }
}

void bioexPart(InfoList& list, const ItemStructure& record)
{
    // One field holds two meanings: 1 is an empty socket and a larger number is the id of the item
    // in it. At 0 or below nothing is shown.
    if (record.bioex > 1) {
        list.header("Bio-Ex");
        list.number("Bioex", record.bioex);
        const ItemStructure* socketed = find_item(record.bioex);
        // The levels are taken at the socketed item's own location, not at that of the system
        // holding it.
        attributeLines(list, *socketed, socketed->num9);
        if (socketed->num11 > 0)
            skillLevelLine(list, socketed->num10, socketed->num11, 90);
    } else if (record.bioex == 1) {
        list.line("Bio-Sock", "Empty", "1");
    }
}

// Adds the lines that depend on the type. The same numbered field means something else in each
// case, so a case can be changed without regard to the others, but the fields it reads must match
// those that item_level and the picture code use for that type.
void typePart(InfoList& list, const ItemStructure& r)
{
    // Numbers outside 0 to 41 are folded into 39, which shows the unknown type line.
    const std::int32_t type = r.type > 41 || r.type < 0 ? 39 : r.type;
    switch (type) {
    case 0:
        unusable(list, "!Undefined item type");
        return;
    case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 15: case 17: case 23: case 26: case 28: case 37:
        unusable(list, "!Unused item type");
        return;
    case 39:
        unusable(list, "!Unknown item type");
        return;
    // These types have nothing beyond the common lines.
    case 13: case 18: case 21: case 27:
        return;
    case 1:
        list.header("Values");
        list.line("Weapon type", weaponClassName(r.num1), num(r.num1));
        list.number("Damage", r.num4);
        // Other ammunition numbers get no line.
        if (r.num6 == 16 || r.num6 == 17)
            list.line("Ammo type", ammoTypeName(r.num6), num(r.num6));
        if (r.num8 > 0)
            skillLine(list, r.num7, r.num8, "          ");
        list.number("Delay", r.num9);
        weaponFigures(list, r.num4, r.num9);
        return;
    case 5:
        list.header("Values");
        // Widened before the multiplication; the help shows the stored number, a tenth of the
        // value shown.
        list.line("Thrust", num(static_cast<std::int64_t>(r.num1) * 10), num(r.num1));
        list.number("Power", r.num2);
        return;
    case 14:
        list.header("Values");
        list.number("Weapon slots", r.num1);
        list.line("Hull type", hullMotionName(r.num2), num(r.num2));
        list.line("Mass", num(r.num4) + " kt", num(r.num4));
        // The stored number is in sixteenths, so 800 shows as 50 kt and any remainder is dropped.
        list.line("Maximum cargo", num(r.num5 >> 4) + " kt", num(r.num5));
        list.number("Maximum strength", r.num8);
        return;
    case 16:
        list.header("Values");
        // Whole-number division: a stored 250 shows as 2, with 250 in the help.
        list.line("Power regeneration", num(r.num1 / 100), num(r.num1));
        return;
    case 19: case 22:
        list.header("Values");
        list.number("Bonus offense", r.num1);
        list.number("Bonus damage", r.num2);
        return;
    case 20:
        list.header("Values");
        // Systems keep their location in num9, the same field item_level reads for them.
        attributeLines(list, r, r.num9);
        list.line("Location", slotLocationName(r.num9), num(r.num9));
        if (r.num11 > 0)
            skillLine(list, r.num10, r.num11, "   ");
        bioexPart(list, r);
        list.header("Calculated");
        list.line("System level", num(item_level(&r)), complexText);
        return;
    case 24:
        list.header("Values");
        list.line("Effected Attribute", enchantAttributeName(r.num1), num(r.num1));
        enchantmentAmount(list, r.num1, r.num2);
        return;
    case 25: case 35:
        list.header("Values");
        list.number("Level", r.num1);
        return;
    case 29:
        list.header("Values");
        list.number("Minimum level", r.num1);
        list.number("Maximum level", r.num2);
        return;
    case 30:
        list.header("Values");
        list.line("Location", slotLocationName(r.num1), num(r.num1));
        return;
    case 31:
        list.header("Values");
        // This pair is shown without a level of its own, because the "System level" line below
        // rates the same pair.
        if (r.num2 > 0)
            list.line(attributeName(r.num1), num(r.num2) + "   (Attribute)", num(r.num1) + ":" + num(r.num2));
        list.line("Location", slotLocationName(r.num3), num(r.num3));
        list.header("Calculated");
        list.line("System level", num(calc_item_level(r.num3, r.num1, r.num2)), complexText);
        return;
    case 32:
        list.header("Values");
        list.number("Psion", r.num1);
        return;
    case 33:
        list.header("Values");
        list.number("Damage", r.num1);
        list.number("Delay", r.num2);
        weaponFigures(list, r.num1, r.num2);
        return;
    case 34: case 40:
        list.header("Values");
        if (r.num2 > 0)
            skillLine(list, r.num1, r.num2, "   ");
        return;
    case 36:
        list.header("Values");
        // The stored number is the part that remains: 80 shows as a decrease of 20%.
        list.line("Difficulty decreased by", num(100 - static_cast<std::int64_t>(r.num1)) + "%",
                  num(100 - static_cast<std::int64_t>(r.num1)));
        return;
    case 38:
        list.header("Values");
        attributeLines(list, r, r.num9);
        // A skill number above 46 counts 20 levels per point and the others 90, so an amount of 3
        // shows level 60 for skill 47 and level 270 for skill 14.
        if (r.num11 > 0)
            skillLevelLine(list, r.num10, r.num11, r.num10 > 46 ? 20 : 90);
        list.header("Calculated");
        list.line("Level", num(item_level(&r)), complexText);
        return;
    case 41:
        list.header("Values");
        list.line("Gimmick type", gimmickTypeName(r.num1), num(r.num1));
        // Gimmick 1 is the one useGimmick can open; num2 is its start level and num3 picks the
        // algorithm that deals its pieces.
        if (r.num1 == 1) {
            const std::int32_t difficulty = GuiWindowGameTetris::difficulty(r.num2, r.num3);
            list.number("Start level", r.num2);
            list.line("Algorithm", GuiWindowGameTetris::randomizerName(r.num3), num(r.num3));
            list.line("Difficulty", GuiWindowGameTetris::levelName(difficulty), num(difficulty));
        }
        list.line("Selfdestructs", r.num11 != 0 ? "yes" : "no", r.num11 != 0 ? "1" : "0");
        return;
    default:
        unusable(list, "!Unknown item type");
        return;
    }
}

// Trims white space at both ends.
std::string trimmedView(const std::string& text)
{
    const char* const space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    // Text of white space alone has no first character to start from and becomes empty.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

void showImageTooltip(GuiWidget* widget, const std::string& text)
{
    if (GuiFeatureTooltip* tooltip = widget->getTooltip())
        tooltip->setText(text);
}

} // namespace

// --- View ----------------------------------------------------------------------------

Item::Item(ItemStructure* live) : live_(live) {}

Item::Item(const ItemStructure& record) : copy_(record) {}

// The kept description belongs to the old record, so it is dropped here; otherwise getDescription
// would go on returning the old item's text. The copy is emptied so that no stale record remains
// beside the live one.
void Item::setLive(ItemStructure* live)
{
    description_.clear();
    describedOnce_ = false;
    live_ = live;
    copy_ = ItemStructure();
}

void Item::setCopy(const ItemStructure& record)
{
    description_.clear();
    describedOnce_ = false;
    live_ = nullptr;
    copy_ = record;
}

const std::string& Item::getDescription()
{
    // A separate flag marks the lookup as done, because an empty text is a possible result and
    // would otherwise be looked up again on each call.
    if (!describedOnce_) {
        // References to other items are followed and escapes expanded, so the text is ready to
        // display.
        description_ = ItemDescription::Get(getId(), true, true);
        describedOnce_ = true;
    }
    return description_;
}

std::vector<ItemInfoEntry> Item::getInfo() const
{
    InfoList list;
    commonPart(list, record());
    typePart(list, record());
    // The move is needed: entries is a member of the local list, so returning it plainly would
    // copy it.
    return std::move(list.entries);
}

// A quantity of 3 gives "3x " and the name, a blank line, and then one "title: value" line per
// entry. Id 0 stands for no item and gives an empty text.
std::string Item::toText(std::int32_t quantity) const
{
    if (getId() == 0)
        return "";
    std::string text;
    if (quantity > 1)
        text = std::to_string(quantity) + "x ";
    const std::vector<ItemInfoEntry> entries = getInfo();
    if (entries.empty()) {
        text += getName().empty() ? std::string("(unknown)") : getName();
        return trimmedView(text);
    }
    for (const ItemInfoEntry& entry : entries) {
        // Headings carry no value, so they would show up as a bare title and colon.
        if (entry.category)
            continue;
        if (entry.title == "Name") {
            text += entry.value;
            text += "\n\n";
        } else {
            text += entry.title;
            text += ": ";
            text += entry.value;
            text += '\n';
        }
    }
    // Cuts the line break left after the last entry.
    return trimmedView(text);
}

// Sizes the widget and picks its picture by type: drives use the frame in num3, hulls a sheet
// chosen by motion and size, and other types the object strip. The tooltip names the sheet and
// frame, and is set even when the image set is not found.
void Item::applyImage(GuiWidget* widget, bool colourFlag, const sf::Color& colour) const
{
    if (widget == nullptr)
        return;
    const ItemStructure& r = record();
    GuiFeatureTexturable* texturable = widget->getTexturable();
    // Every branch clears the picture before it looks its image set up. The
    // feature's setters change nothing for a set that is not found ("graphic_big"
    // is never defined), so a widget given another item kept the picture of
    // the item it showed before: a big hull showed some other item's picture.
    if (r.type == 5) {
        widget->setSize(64, 64);
        if (texturable != nullptr) {
            texturable->reset();
            if (auto* sheet = AssetProvider::get<AssetImageCollection>("graphic_drive"))
                texturable->setCollection(sheet, static_cast<std::uint32_t>(r.num3), false);
            if (colourFlag)
                texturable->setColor(colour);
        }
        showImageTooltip(widget, "graphic_drive:" + num(r.num3));
        return;
    }
    if (r.type == 14) {
        const std::int32_t motion = r.num2;
        // Without a sheet for the motion, the widget keeps its size, picture and tooltip.
        if (motion != 0 && motion != 2)
            return;
        const bool big = r.num3 > 128;
        // Numbers above 128 belong to the big sheets, which count from 0 again: 129 is big frame 0
        // and 200 is big frame 71.
        const std::int32_t frame = big ? r.num3 - 129 : r.num3;
        const char* sheetName = motion == 0 ? (big ? "graphic_big" : "graphic_hulls")
                                            : (big ? "graphic_bigcrawl" : "graphic_crawl");
        const std::int32_t side = big ? 128 : 64;
        widget->setSize(side, side);
        if (texturable != nullptr) {
            texturable->reset();
            // The small hulls come as their own asset type and need setHulls; the other three
            // sheets are plain collections.
            if (motion == 0 && !big) {
                if (auto* hulls = AssetProvider::get<AssetImageHulls>(sheetName))
                    texturable->setHulls(hulls, static_cast<std::uint32_t>(frame), false);
            } else if (auto* sheet = AssetProvider::get<AssetImageCollection>(sheetName)) {
                texturable->setCollection(sheet, static_cast<std::uint32_t>(frame), false);
            }
            if (colourFlag)
                texturable->setColor(colour);
        }
        showImageTooltip(widget, std::string(sheetName) + ":" + num(motion) + ":" + num(frame));
        return;
    }
    widget->setSize(32, 32);
    if (texturable != nullptr) {
        texturable->reset();
        if (auto* sheet = AssetProvider::get<AssetImageStrip>("graphic_object"))
            texturable->setImageStrip(sheet, static_cast<std::uint32_t>(r.image_num), false);
        // Here the flag only switches colouring on: the colour comes from the record's palette
        // number, and the colour argument is not used.
        if (colourFlag)
            texturable->setColor(paletteColor(r.image_color));
    }
    showImageTooltip(widget, "graphic_object:" + num(r.image_num) + ":" + num(r.image_color));
}

// Opens the game window for gimmick 1 and shows an error dialog for any other number. The item's
// details have to be known first, which useItem checks.
void Item::useGimmick() const
{
    const ItemStructure& r = record();
    if (r.num1 != 1) {
        Gui::showDialog("Nice gimmick you have, but it is unknown to the game client!", "Error", DialogType::Error,
                        DialogButtons::Default, nullptr, 0.0F, false);
        return;
    }
    const std::int32_t startLevel = r.num2;
    // Numbers from 7 up fall back to randomizer 1; a negative start level is raised to 0 in the
    // call below.
    const std::int32_t randomizer = r.num3 < 7 ? r.num3 : 1;
    GuiWindowGameTetris* window = GuiWindowGameTetris::open(std::max(startLevel, 0), randomizer);
    if (window != nullptr)
        Gui::reshade(window, Settings::gui::reshade.get(),
                     static_cast<unsigned char>(Settings::gui::reshadeAlpha.get() & 0xFFu));
}

// Takes ownership: the view is deleted whether or not it was used, so it must come from new and
// the caller must not touch it afterwards.
void useItem(Item* view)
{
    if (view == nullptr)
        return;
    // A detail of 0 means the item's data is known. Before that, using the item does nothing.
    if (view->getDetail() == 0 && view->getType() == typeGimmick)
        view->useGimmick();
    delete view;
}

// --- Tables and numbers -------------------------------------------------------------------

std::string enchantAttributeName(std::int32_t n)
{
    static const std::array<const char*, 23> names = {"Nothing",
                                                      "Weapon Damage",
                                                      "Weapon Power",
                                                      "System Shields",
                                                      "System Armor",
                                                      "System Sensors",
                                                      "System Psionics",
                                                      "System Power",
                                                      "System Recharge",
                                                      "System Haste",
                                                      "System Hull",
                                                      "System Defense",
                                                      "System Offense",
                                                      "System Hull Regen",
                                                      "System Crew Regen",
                                                      "System Resilience",
                                                      "System Psi Regen",
                                                      "Offensive Weapon Effect",
                                                      "Defensive Weapon Effect",
                                                      "System Regeneration Speed",
                                                      "System Regeneration Percentile",
                                                      "System Cast Speed",
                                                      ""};
    // Number 22 is in the table with an empty name, so it gives an empty string, while numbers
    // outside the table give "Unknown".
    if (n < 0 || n >= static_cast<std::int32_t>(names.size()))
        return "Unknown";
    return names[static_cast<std::size_t>(n)];
}

// Writes the number with a fixed count of decimals. With trim, decimals that are all zero are cut
// together with the point: 15.00 becomes "15", but 2.50 stays "2.50".
std::string formatFloat(double value, std::int32_t decimals, bool trim)
{
    // Held to two digits so that the format built below fits its buffer.
    decimals = std::clamp(decimals, 0, 99);
    char format[24];
    // The doubled percent sign yields a single one, so 2 decimals build the format "%1.2f".
    std::snprintf(format, sizeof format, "%%1.%df", decimals);
    // 2 to the power 255 alone has 77 digits: measure first.
    const int needed = std::snprintf(nullptr, 0, format, value);
    if (needed <= 0)
        return "";
    std::string text(static_cast<std::size_t>(needed), '\0');
    // The extra byte is for the terminator, which lands on the string's own closing null.
    std::snprintf(text.data(), text.size() + 1, format, value);
    if (trim) {
        // Counts the decimals and the point from the end. With 0 decimals this is the last digit,
        // which is not a point, so 100 keeps its zeros.
        const std::size_t cut = static_cast<std::size_t>(decimals) + 1;
        if (text.size() >= cut && text[text.size() - cut] == '.'
            && text.find_first_not_of('0', text.size() - cut + 1) == std::string::npos)
            text.erase(text.size() - cut);
    }
    return text;
}

} // namespace CVAClient
