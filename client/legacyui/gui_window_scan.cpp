/*
 * Shows the details of one subject at a time: an item, a ship or a planet. Each draw first lets
 * the paged container draw, then refresh picks the subject by a fixed priority, sets the page and
 * hands over to showItem, showShip or showPlanet. Those rebuild their text when the subject's id
 * or pointer changes and draw its picture directly on the canvas each time. The ship gauges are
 * the exception, as they creep towards the current values from draw to draw. The choice rests on
 * globals shared with the rest of the HUD, such as the target, the hovered item and the selected
 * planet.
 */
#include "client/legacyui/gui_window_scan.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/window/gui_window_game_tetris.h"
#include "client/world/item_levels.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/legacy_item_names.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/canvas.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_ship.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace CVClient {

namespace {

const sf::Color orange(255, 170, 0);

// Page numbers handed to setPage by refresh; pageNothing stands for having no subject.
constexpr int pageShip = 0;
constexpr int pageItem = 1;
constexpr int pagePlanet = 2;
constexpr int pageOptions = 3;
constexpr int pageNothing = 4;

constexpr int enchantmentWrapWidth = 150;
// Skill names outside the table read "Unknown".
std::string skillLabel(std::int32_t n) { return n >= 0 && n <= 55 ? skillName(n) : "Unknown"; }

// An index beyond the skill table counts as skill 0 instead of reading past its end.
std::int32_t playerSkill(std::size_t n) { return n < skills.size() ? skills[n] : 0; }

// The player's level as the level rows compare it.
std::int32_t playerLevelValue() { return 10 * playerSkill(52) + playerSkill(46); }

// damage / (delay / 10), the quotient of the delay in double then single.
// A delay of 0 (a value of the server's item) would divide by zero and draw
// "inf" or "nan" in the DPS row: such a weapon reads "-", as in the tooltip.
std::string dpsText(std::int32_t damage, std::int32_t delay)
{
    if (delay == 0)
        return "-";
    // Damage 50 with delay 20 gives 50 / 2 = 25.
    const auto tenth = static_cast<float>(static_cast<double>(delay) / 10.0);
    return formatFloat2(static_cast<float>(damage) / tenth);
}

// Looks up the item at a position of a numbered container. The quantity is set to 0 first, so it
// stays 0 for an unknown container, a position out of range, and containers 1 and 2, which keep no
// quantities. An empty slot gives null like a bad position does.
ItemStructure* itemIn(std::int32_t container, std::int32_t position, std::int32_t& quantity)
{
    quantity = 0;
    if (position < 0)
        return nullptr;
    const auto at = static_cast<std::size_t>(position);
    // The position is checked against the items alone, so a quantity array must be at least as
    // long as its item array.
    const auto pick = [&](const auto& items, const auto* quantities) -> ItemStructure* {
        if (at >= items.size())
            return nullptr;
        if (quantities != nullptr)
            quantity = (*quantities)[at];
        return items[at];
    };
    using Quantities9 = std::array<std::int32_t, 9>;
    switch (container) {
    case 1:
        // The null needs a type here, because the generic lambda can't deduce const auto* from a
        // bare nullptr.
        return pick(weapon_slots, static_cast<const decltype(weapon_damage_time)*>(nullptr));
    case 2:
        return pick(system_slots, static_cast<const decltype(system_damage_time)*>(nullptr));
    case 3:
        return pick(cargo_slots, &cargo_quantity);
    case 4:
        return pick(locker_slots, &locker_quantity);
    case 5:
        return pick(combine_items, &combine_quantities);
    case 6:
        // The cast compiles just as long as the trade quantities are an array of nine 32-bit
        // numbers, so a change of their type shows up here.
        return pick(trade_own.items, static_cast<const Quantities9*>(&trade_own.quantities));
    case 7:
        return pick(trade_partner.items, static_cast<const Quantities9*>(&trade_partner.quantities));
    default:
        return nullptr;
    }
}

// A name that finds no widget is ignored, so the window also works without those buttons.
void setShown(const char* name, bool shown)
{
    if (GuiWidget* widget = find_widget(name))
        widget->visible = shown;
}

} // namespace

// --- Pure rules ----------------------------------------------------------------------------

float scanGaugeStep(float shown, float target)
{
    // Moves up by a twentieth of the gap plus 2 and stops at the target: from 0 towards 100 the
    // first step is 7.
    if (shown < target)
        return std::min(target, shown + std::max(1.0f, (target - shown) * 0.05f + 2.0f));
    // Falls more slowly than it rises: from 100 towards 0 the first step is 5 - 2 = 3, and for
    // gaps of 60 or less it is 1. The result never goes below 0.
    if (shown > target)
        return std::max(0.0f, shown - std::max(1.0f, (shown - target) * 0.05f - 2.0f));
    return shown;
}

float scanPercent(std::int32_t current, std::int32_t maximum)
{
    // A ship without a maximum reads 0 rather than dividing by zero.
    if (maximum == 0)
        return 0.0f;
    // Counts down from 100 by the missing share: 50 of 200 lacks 150, which is 75 percent, so 25
    // remains. The difference is taken in 64 bits so that extreme values can't overflow.
    const float share = 100.0f - static_cast<float>(static_cast<std::int64_t>(maximum) - current) * 100.0f /
                                     static_cast<float>(maximum);
    // Rounding in single precision may leave a tiny remainder when current is 0, and this makes it
    // an exact 0.
    if (share < 0.1f && current == 0)
        return 0.0f;
    return share;
}

// Hull and crew appear as percentages, the level as it is, and the PvP part is left out when it is
// 0.
std::string scanStatusText(std::int32_t hull, std::int32_t maxHull, std::int32_t level, std::int32_t pvp,
                           std::int32_t crew, std::int32_t maxCrew)
{
    std::string text = " H " + formatFloat1(scanPercent(hull, maxHull)) + " " + " L" + intToString(level);
    if (pvp != 0)
        text += " PvP " + intToString(pvp);
    return text + " C " + formatFloat1(scanPercent(crew, maxCrew));
}

std::string scanPopulationText(std::int32_t population)
{
    // The number counts tens of thousands, so the text appends four zeros: 5 reads "50,000".
    if (population < 100)
        return intToString(population) + "0,000";
    // From 100 up it is given in millions with two decimals: 250 reads "2.50Mil". The padding zero
    // keeps 205 from reading "2.5Mil" instead of "2.05Mil".
    const std::int32_t hundredths = population % 100;
    return intToString(population / 100) + "." + (hundredths < 10 ? "0" : "") + intToString(hundredths) + "Mil";
}

std::string scanPopulationClass(std::int32_t population)
{
    // The limits rise and each one is exclusive, so the order matters: 4 is still a small colony,
    // 5 a large one, and 5000 is the first to read "Unity".
    if (population == 1)
        return "Outpost";
    if (population < 5)
        return "Small Colony";
    if (population < 10)
        return "Large Colony";
    if (population < 100)
        return "Cities";
    if (population < 5000)
        return "Countries";
    return "Unity";
}

// From green for -3 and below, through white at 0, to crimson for 2 and above. showShip feeds it
// the ship's con value.
sf::Color scanLevelColour(std::int32_t band)
{
    if (band < -2)
        return colorGreen;
    if (band == -2)
        return sf::Color(170, 255, 170);
    if (band == -1)
        return sf::Color(40, 40, 255);
    if (band == 0)
        return colorWhite;
    if (band == 1)
        return colorPaleYellow;
    return colorCrimson;
}

// --- The window ----------------------------------------------------------------------------

GuiWindowScan::GuiWindowScan() : GuiWidgetContainerPaged(8, 5)
{
    type = T_WINDOW_SCAN;
    rowColors.fill(colorGreen);
    // Points at the global target rather than copying it, so each refresh sees the current one. A
    // null source counts as no target.
    targetSource = &target_id;
    // The window is the parent of the buff stack and also frees it in the destructor; pointers
    // handed out by scan_buff_stack end with it.
    buffs = new GuiWindowShipBufs(graphic_bufs_small, 84, 8, 128, 181, 100, this);
    buffs->ySpacing = 3;
}

GuiWindowScan::~GuiWindowScan() { delete_widget(buffs); }

void GuiWindowScan::draw(float elapsed, int parentX, int parentY)
{
    if (!visible)
        return;
    // The base class draws first, so the pictures from refresh and then the buff icons lie on top
    // of it. As refresh sets the page afterwards, a new choice reaches the base class with its
    // next draw.
    GuiWidgetContainerPaged::draw(elapsed, parentX, parentY);
    const int X = parentX + x;
    const int Y = parentY + y;
    refresh(X, Y);
    if (buffs != nullptr)
        buffs->draw(elapsed, X, Y);
}

void GuiWindowScan::update(float elapsed, GuiMouseState* mouse, int parentX, int parentY)
{
    if (!visible)
        return;
    GuiWidgetContainerPaged::update(elapsed, mouse, parentX, parentY);
    // The stack takes the window's own corner as its parent position, the same as in draw, so that
    // mouse hits match what is shown.
    if (buffs != nullptr)
        buffs->update(elapsed, mouse, parentX + x, parentY + y);
}

void GuiWindowScan::refresh(int X, int Y)
{
    const std::int32_t target = targetSource != nullptr ? *targetSource : 0;
    // Runs once after the target has been dropped. The stack is bound to the ship's current slot,
    // or to nothing if the ship is gone, and the cleared id makes showShip start afresh even if
    // the same ship is targeted again.
    if (target == 0 && lastShipId != 0) {
        const std::int32_t slot = find_gid(lastShipId);
        if (buffs != nullptr)
            buffs->setBuffs(slot > 0 ? ships[static_cast<std::size_t>(slot)].buffs : nullptr);
        lastShipId = 0;
    }
    const auto showStack = [this](bool shown) {
        if (buffs != nullptr)
            buffs->setVisible(shown);
    };
    // A hovered item outranks everything else, even a targeted ship. This branch and the next two
    // also close the options menu, which belongs to the planet page.
    if (hoveredItem != nullptr) {
        showStack(false);
        options_menu = 0;
        // showItem takes the address of a pointer, so the global is copied into a local one first.
        // The quantity 0 leaves the units out of the ID line.
        ItemStructure* const hovered = hoveredItem;
        showItem(&hovered, 0, X, Y);
        setPage(pageItem);
    } else if (target != 0) {
        showStack(true);
        options_menu = 0;
        setPage(pageShip);
        showShip(X, Y);
    } else if (hovered_pile != nullptr || selectedContainer > 0) {
        showStack(false);
        options_menu = 0;
        std::int32_t quantity = 0;
        // A hovered pile wins over a selected container slot. If neither yields an item, the empty
        // page is shown.
        if (hovered_pile != nullptr) {
            itemInUse = hovered_pile->item;
            quantity = hovered_pile->quantity;
        } else {
            itemInUse = itemIn(selectedContainer, selectedPosition, quantity);
        }
        if (itemInUse != nullptr) {
            showItem(&itemInUse, quantity, X, Y);
            setPage(pageItem);
        } else {
            setPage(pageNothing);
        }
    } else if (selected_planet != nullptr) {
        showStack(false);
        // An open options menu replaces the planet page, and showPlanet isn't run in the meantime.
        if (options_menu != 0) {
            setPage(pageOptions);
        } else {
            showPlanet(X, Y);
            setPage(pagePlanet);
        }
    } else {
        showStack(false);
        setPage(pageNothing);
    }
}

void GuiWindowScan::showShip(int X, int Y)
{
    const std::int32_t target = targetSource != nullptr ? *targetSource : 0;
    // A new target resets the gauges to 0, so they climb to the new ship's values, and looks up
    // its slot once. Later draws reuse that slot until the target changes.
    if (target != lastShipId) {
        hull = crew = power = shields = psi = 0.0f;
        shipStatus.clear();
        scannedSlot = find_gid(target);
        if (buffs != nullptr)
            buffs->setBuffs(scannedSlot > 0 ? ships[static_cast<std::size_t>(scannedSlot)].buffs : nullptr);
        lastShipId = target;
        setShown("ship_talk", false);
        // A failed lookup may give a slot below 0, so the index is held at 0 or more; the test
        // below then refuses to take names from it.
        const Ship& ship = ships[static_cast<std::size_t>(std::max(scannedSlot, 0))];
        if (scannedSlot > 0 && ship.gid != 0) {
            shipName = ship.name;
            if (ship.hull_item != nullptr)
                shipType = ship.hull_item->name;
        } else {
            scannedSlot = 0;
        }
        if (scannedSlot > 0 && ship.talk_marker != 0)
            setShown("ship_talk", true);
    }
    // Without a usable slot nothing more is drawn, and the gauges stay at the 0 set above.
    if (scannedSlot <= 0 || static_cast<std::size_t>(scannedSlot) >= shipTableSize)
        return;
    const Ship& ship = ships[static_cast<std::size_t>(scannedSlot)];
    hull = scanGaugeStep(hull, static_cast<float>(ship.hull));
    crew = scanGaugeStep(crew, static_cast<float>(ship.crew));
    power = scanGaugeStep(power, static_cast<float>(ship.power));
    shields = scanGaugeStep(shields, static_cast<float>(ship.shield));
    psi = scanGaugeStep(psi, static_cast<float>(ship.psi));
    shipStatus = scanStatusText(ship.hull, ship.max_hull, ship.level, ship.pvp, ship.crew, ship.max_crew);

    if (ship.detail_state == 1)
        drawShipPicture(X, Y);

    // The player's own ship gets no level marker.
    if (scannedSlot != playerSlot) {
        levelColour = scanLevelColour(ship.con);
        Canvas::tinted(graphic_target, X + 149, Y + 54, 15, levelColour);
    }

    int occupied = 0;
    for (const ItemStructure* weapon : ship.weapons)
        if (weapon != nullptr)
            ++occupied;
    // Centres the weapon icons on X + 183, at 12 pixels each: three weapons start at X + 165 and
    // end at X + 201.
    int gx = X + 183 - 6 * occupied;
    for (const ItemStructure* weapon : ship.weapons) {
        if (weapon == nullptr)
            continue;
        // Classes 1 to 5 use frames 96 to 100. A weapon of another class draws nothing but still
        // takes its 12 pixels, in line with the count above.
        if (weapon->num1 >= 1 && weapon->num1 <= 5)
            Canvas::tinted(graphic_text, gx, Y + 43, weapon->num1 + 95, colorWhite);
        gx += 12;
    }
}

void GuiWindowScan::drawShipPicture(int X, int Y)
{
    Ship& ship = ships[static_cast<std::size_t>(scannedSlot)];
    const ItemStructure* hullItem = ship.hull_item;
    if (hullItem == nullptr)
        return;
    // The hull item carries the picture number in num3 and the kind of picture in num2; together
    // they select the sheet.
    const std::int32_t number = hullItem->num3;
    const std::int32_t kind = hullItem->num2;
    const sf::Color hullColour = paletteColor(ship.paint_primary);
    if (number > 128) {
        // A picture number from the server beyond the set draws nothing.
        if (kind == 2 && graphic_bigcrawl != nullptr &&
            static_cast<std::size_t>(number - 129) < graphic_bigcrawl->getCount())
            Canvas::scaledTinted(graphic_bigcrawl->getSpriteSheet(static_cast<std::uint32_t>(number - 129)), X + 148,
                                 Y + 52, 50, 50, crawl_frame(ship.heading, ship.animation.phase), hullColour);
        return;
    }
    // Kind 2 with a number up to 128 uses the smaller crawl set and is painted from the ship's
    // slot. It returns either way, so no hull or drive picture follows.
    if (kind == 2) {
        if (graphic_crawl != nullptr && number >= 0 && static_cast<std::size_t>(number) < graphic_crawl->getCount())
            paint_crawl_ship_scaled(X + 148, Y + 52, scannedSlot);
        return;
    }
    if (kind != 0 || graphic_hulls == nullptr || number < 0)
        return;
    SpriteSheet* sheet = graphic_hulls->getSpriteSheet(static_cast<std::uint32_t>(number));
    if (sheet == nullptr || sheet->frameSize <= 0)
        return;
    // A percentage that fits the frame into 64 pixels: a frame of 128 gives 50, one of 32 gives
    // 200.
    const int scale = static_cast<int>(64.0f / static_cast<float>(sheet->frameSize) * 100.0f);
    // Each heading step is 1.4 degrees, cut to whole degrees: 64 steps give 89.6 and so 89.
    const float angle = std::trunc(static_cast<float>(ship.angle) * 1.4f);
    Canvas::scaledRotatedCentre(sheet, X + 180, Y + 84, scale, scale,
                                static_cast<int>(CVAClient::AssetImageHulls::animateShipHull(&ship)), angle,
                                hullColour);
    if (ship.drive_item == nullptr || graphic_drive == nullptr)
        return;
    const std::int32_t drive = ship.drive_item->num3;
    if (drive < 0 || static_cast<std::size_t>(drive) > graphic_drive->getCount()) {
        ship.drive_item = nullptr;
        return;
    }
    // The hull's metadata tells where the drive sits and may hide it; without metadata the drive
    // is left out. Hull and drive share centre and angle, so the offset turns with the ship.
    const CVAClient::AssetImageHullsMeta* meta = graphic_hulls->getMeta(static_cast<std::uint32_t>(number));
    if (meta == nullptr || meta->isHideDrive())
        return;
    const auto [ox, oy] = meta->getDrive();
    Canvas::rotated(graphic_drive->getSpriteSheet(static_cast<std::uint32_t>(drive)), X + 180, Y + 84, 1, angle,
                    paletteColor(ship.paint_secondary), ox, oy);
}

void GuiWindowScan::showItem(ItemStructure* const* source, std::int32_t quantity, int X, int Y)
{
    const ItemStructure* item = source != nullptr ? *source : nullptr;
    if (item == nullptr)
        return;
    // The text is rebuilt when the id changes; the picture below is drawn at each call. Old rows
    // are cleared first, since most item types fill a few of them and would leave the rest of the
    // previous item showing.
    if (item->id != lastItemId) {
        lastItemId = item->id;
        itemName = item->name;
        itemKind.clear();
        for (int i = 0; i < itemRows; ++i) {
            rowLabels[static_cast<std::size_t>(i)].clear();
            rowValues[static_cast<std::size_t>(i)].clear();
        }
        rowColors.fill(colorGreen);
        itemIdLine = "ID [" + intToString(item->id) + "]";
        if (quantity != 0)
            itemIdLine += "    Units [" + intToString(quantity) + "]";
        buildItemRows(*item);
    }
    const sf::Color tint = paletteColor(item->image_color);
    // Hulls (14) and drives (5) have their own picture sets, chosen by num3, instead of an icon in
    // the object sheet. If no sheet is found, nothing is drawn and there is no fallback to the
    // icon.
    if (item->type == 14 || item->type == 5) {
        SpriteSheet* sheet = nullptr;
        if (item->num3 >= 0) {
            const auto key = static_cast<std::uint32_t>(item->num3);
            if (item->type == 14 && graphic_hulls != nullptr)
                sheet = graphic_hulls->getSpriteSheet(key);
            else if (item->type == 5 && graphic_drive != nullptr && key < graphic_drive->getCount())
                sheet = graphic_drive->getSpriteSheet(key);
        }
        if (sheet != nullptr && sheet->frameSize > 0) {
            // Fits the frame into 48 pixels: a frame of 96 gives 50 percent. The picture is always
            // shown turned by 45 degrees.
            const int scale = static_cast<int>(48.0f / static_cast<float>(sheet->frameSize) * 100.0f);
            Canvas::scaledRotatedCentre(sheet, X + 110, Y + 30, scale, scale, 1, 45.0f, tint);
        }
        return;
    }
    Canvas::tinted(graphic_object, X + 93, Y + 20, item->image_num, tint);
}

void GuiWindowScan::buildItemRows(const ItemStructure& item)
{
    // Fills one row at a fixed position without a range check. The highest index used here is 7,
    // so the row arrays need at least eight entries.
    const auto row = [this](int i, std::string label, std::string value, sf::Color colour = colorGreen) {
        rowLabels[static_cast<std::size_t>(i)] = std::move(label);
        rowValues[static_cast<std::size_t>(i)] = std::move(value);
        rowColors[static_cast<std::size_t>(i)] = colour;
    };
    const std::int32_t levelValue = playerLevelValue();
    // A level above the player's is crimson, but from a player value of 180 up everything is
    // green. Skill 52 at 3 and skill 46 at 20 make 50, so level 55 shows crimson.
    const auto levelColour = [levelValue](std::int32_t level) {
        return level > levelValue && levelValue < 180 ? colorCrimson : colorGreen;
    };
    // Each pair holds an attribute and its value. The row follows the pair's position, so an
    // unused pair leaves a gap rather than moving the others up.
    const auto attributeRows = [&] {
        const std::int32_t pairs[4][2] = {
            {item.num1, item.num2}, {item.num3, item.num4}, {item.num5, item.num6}, {item.num7, item.num8}};
        for (int i = 0; i < 4; ++i)
            if (pairs[i][0] != 0)
                row(i, LegacyItemNames::attribute(pairs[i][0]) + ":", intToString(pairs[i][1]));
        if (item.num11 != 0)
            row(4, skillLabel(item.num10) + ":", "+" + intToString(item.num11), colorPaleYellow);
    };
    const auto missileRows = [&] {
        row(0, "Bonus AR:", intToString(item.num1));
        row(1, "Bonus Damage:", intToString(item.num2));
    };

    switch (item.type) {
    case 1:
        itemKind = "Ship Weapon";
        row(0, "Type:", LegacyItemNames::weaponClass(item.num1));
        row(1, "Damage:", intToString(item.num4));
        row(2, "Delay:", intToString(item.num9));
        row(3, "DPS:", dpsText(item.num4, item.num9), orange);
        if (item.num8 != 0)
            row(4, skillLabel(item.num7), "+" + intToString(item.num8), colorPaleYellow);
        if (item.num3 != 0)
            row(5, "Effect:", "Unknown", colorPaleYellow);
        // A complexity of 1 or less shows no level row. Otherwise the level is worked out from
        // damage and delay, not taken from the complexity itself.
        if (item.complexity > 1) {
            const std::int32_t level = calc_ratio_level(item.num4, item.num9);
            row(7, "Level:", intToString(level), levelColour(level));
        }
        break;
    case 5:
        itemKind = "Ship Drive System";
        // In 64 bits: the server's thrust value times 10 overflows 32 bits
        // from 214748365 on (undefined behaviour, a wrong or negative text).
        row(0, "Thrust:", std::to_string(static_cast<std::int64_t>(item.num1) * 10));
        row(1, "Power:", intToString(item.num2));
        break;
    case 13:
        itemKind = "Trade Goods";
        break;
    case 14:
        itemKind = "Ship Hull Type";
        row(0, "Mass:", intToString(item.num4) + " kt");
        // A sixteenth of num5, rounded down: 100 gives 6.
        row(1, "Max Cargo:",
            intToString(static_cast<std::int32_t>(std::floor(static_cast<double>(item.num5) / 16.0))) + " kt");
        row(2, "Hull Str:", intToString(item.num8));
        row(3, "Weapons:", intToString(item.num1));
        break;
    case 16:
        itemKind = "Ship Fuel";
        // Whole-number division: 250 shows as 2.
        row(0, "Pwr Regen:", intToString(item.num1 / 100));
        break;
    case 18:
        itemKind = "Ore";
        break;
    case 19:
        itemKind = "Missile";
        missileRows();
        break;
    case 20: {
        itemKind = LegacyItemNames::slotLocation(item.num9);
        attributeRows();
        // The value 1 marks a socket that is there but empty, 0 means no row at all, and other
        // values are shown as numbers.
        if (item.bioex != 0)
            row(5, "Bio-Sock:", item.bioex == 1 ? std::string("Empty") : intToString(item.bioex));
        if (item.complexity > 1) {
            const std::int32_t level = item_level(&item);
            row(7, "Level:", intToString(level), levelColour(level));
        }
        break;
    }
    case 21:
        itemKind = "Quest Item";
        break;
    case 22:
        itemKind = "Fighter";
        missileRows();
        break;
    case 23:
        itemKind = "Activatable Item";
        break;
    case 24: {
        itemKind = "Alien Enchantment";
        std::vector<std::string> lines = wrapText(LegacyItemNames::enchantment(item.num1), enchantmentWrapWidth);
        // Guarantees at least one line, because the sign and number are appended to lines.back()
        // below.
        if (lines.empty())
            lines.emplace_back();
        // Cut to the available rows before the number is appended, so that a long text can't lose
        // it.
        if (lines.size() > static_cast<std::size_t>(itemRows))
            lines.resize(itemRows);
        bool positive = item.num2 >= 0;
        // Enchantment 2 has its sign turned round: a stored -5 reads "+5" and a stored 5 reads
        // "-5".
        if (item.num1 == 2)
            positive = !positive;
        lines.back() += std::string(" ") + (positive ? "+" : "-") +
                        intToString(static_cast<std::int32_t>(std::llabs(static_cast<std::int64_t>(item.num2))));
        // The percent sign is for enchantment 1 with a value above 0.
        if (item.num1 == 1 && item.num2 > 0)
            lines.back() += "%";
        for (std::size_t i = 0; i < lines.size(); ++i)
            rowLabels[i] = lines[i];
        break;
    }
    case 25:
        itemKind = "Upgrade Kit";
        row(0, "Level:", intToString(item.num1));
        break;
    case 26:
        itemKind = "Undiscovered Item";
        break;
    case 27:
        itemKind = "Alien Artifact";
        break;
    case 29:
        itemKind = "Conduit";
        row(0, "Min Level:", intToString(item.num1));
        row(1, "Max Level:", intToString(item.num2));
        break;
    case 31:
        itemKind = "System Attribute";
        if (item.num1 != 0) {
            row(0, LegacyItemNames::attribute(item.num1) + ":", "+" + intToString(item.num2));
            row(5, "Location", item.num3 <= 4 ? std::string("Plate") : LegacyItemNames::slotLocation(item.num3));
            // Compared with skill 46 alone, unlike the weapon and system levels, which use the
            // combined player value.
            if (item.complexity > 1)
                row(6, "Level:", intToString(item.complexity), item.complexity > playerSkill(46) ? colorCrimson : colorGreen);
        }
        break;
    case 33:
        itemKind = "Weapon Core";
        row(0, "Damage:", intToString(item.num1));
        row(1, "Delay:", intToString(item.num2));
        row(2, "DPS:", dpsText(item.num1, item.num2), orange);
        if (item.complexity > 1)
            row(6, "Level:", intToString(item.complexity), item.complexity > playerSkill(46) ? colorCrimson : colorGreen);
        break;
    case 34:
        itemKind = "Class Attribute";
        row(0, skillLabel(item.num1) + ":", intToString(item.num2));
        break;
    case 35:
        itemKind = "Salvage Tool";
        row(0, "Level:", intToString(item.num1));
        break;
    // Sets no kind, so the line stays empty as showItem cleared it. The level is always shown, and
    // in green.
    case 38:
        attributeRows();
        row(7, "Level:", intToString(item_level(&item)));
        break;
    case 40:
        itemKind = "Bio-Ex Relic";
        row(0, skillLabel(item.num1) + ":", intToString(item.num2));
        break;
    case 41:
        itemKind = "Gimmick";
        row(0, "Gimmick type:", gimmickTypeName(item.num1));
        // Just this gimmick type has settings to show: num2 is the start level, num3 the algorithm
        // and num11 the self-destruct flag.
        if (item.num1 == 1) {
            const std::int32_t d = CVAClient::GuiWindowGameTetris::difficulty(item.num2, item.num3);
            row(1, "Start level:", intToString(item.num2));
            row(2, "Algorithm:", CVAClient::GuiWindowGameTetris::randomizerName(item.num3));
            row(3, "Selfdestructs:", item.num11 != 0 ? "yes" : "no", item.num11 != 0 ? colorCrimson : colorGreen);
            // Both ends are crimson: 0 or less and 90 or more. In between, 1 to 29 is green, 30 to
            // 59 pale yellow and 60 to 89 orange.
            const sf::Color colour = d <= 0   ? colorCrimson
                                     : d < 30 ? colorGreen
                                     : d < 60 ? colorPaleYellow
                                     : d < 90 ? sf::Color(255, 128, 0)
                                              : colorCrimson;
            row(4, "Difficulty " + intToString(d) + ":", CVAClient::GuiWindowGameTetris::levelName(d), colour);
        }
        break;
    default:
        break;
    }
}

void GuiWindowScan::showPlanet(int X, int Y)
{
    const Planet* planet = selected_planet;
    if (planet == nullptr)
        return;
    // Text, colour, frame and button state are set once for each newly selected planet; the
    // picture is drawn at each call.
    if (planet != lastPlanet) {
        lastPlanet = planet;
        for (int i = 0; i < planetRows; ++i) {
            planetLabels[static_cast<std::size_t>(i)].clear();
            planetValues[static_cast<std::size_t>(i)].clear();
        }
        planetName = planet->name;
        // Kinds from 10 up are asteroids, numbered from 1: kind 12 without a name reads "Asteroid
        // type 3".
        if (planet->kind >= 10 && planetName.empty()) {
            planetName = "Asteroid type " + intToString(planet->kind - 9);
            planetLabels[0] = "Mining level:";
            planetValues[0] = "     " + intToString(static_cast<std::int32_t>(planet->level));
        }
        planetColour = colorWhite;
        // Hidden first and shown again for kinds 1 and 3 to 9, so the button doesn't linger from
        // the previous planet.
        setShown("buy_sell", false);
        if (planet->kind == 1 && planet->colour > 0)
            planetColour = paletteColor(planet->colour);
        else if (planet->kind == 2)
            planetColour = colorPaleYellow;
        if (planet->kind == 1) {
            // The palette index is the server's number: a negative one would
            // give frame 2 or 3, outside the three planet pictures 4 to 6, so
            // the remainder is taken as 0..2.
            planetFrame = ((planet->colour % 3) + 3) % 3 + 4;
            setShown("buy_sell", true);
        } else if (planet->kind >= 3 && planet->kind <= 9) {
            // Kinds 3 to 9 map to frames 6 to 12.
            planetFrame = planet->kind + 3;
            setShown("buy_sell", true);
        } else {
            planetFrame = 1;
        }
        const std::int32_t population = planet->life_population;
        // Kind 1 always has a life row, reading "None" when the population is 0. Kind 3 gets its
        // rows just when it is populated, and without the type.
        if (planet->kind == 1) {
            planetLabels[0] = "Life:";
            if (population != 0) {
                planetValues[0] = planet->life_name;
                planetLabels[1] = "Pop:";
                planetValues[1] = scanPopulationText(population);
                planetLabels[2] = "Type:";
                planetValues[2] = scanPopulationClass(population);
            } else {
                planetValues[0] = "None";
            }
        } else if (planet->kind == 3 && population != 0) {
            planetLabels[0] = "Life:";
            planetValues[0] = planet->life_name;
            planetLabels[1] = "Pop:";
            planetValues[1] = scanPopulationText(population);
        }
    }
    // Asteroids have their own sheet, whose frame comes from the kind (12 gives 3), so planetFrame
    // isn't used for them.
    SpriteSheet* sheet = planet->kind < 10 ? graphic_planet : graphic_asteroid;
    const int frame = planet->kind < 10 ? planetFrame : planet->kind - 9;
    // Colour 0 means the picture is drawn without a tint, even if planetColour has been set.
    if (planet->colour != 0)
        Canvas::scaledTinted(sheet, X + 93, Y + 10, 32, 32, frame, planetColour);
    else
        Canvas::sized(sheet, X + 93, Y + 10, 32, 32, frame);
}

// Gives null when no scan window is registered, so callers have to check. The stack still belongs
// to the window.
GuiWindowShipBufs* scan_buff_stack()
{
    auto* scan = find_widget<GuiWindowScan>("scan_gui");
    return scan ? scan->buffs : nullptr;
}

} // namespace CVClient
