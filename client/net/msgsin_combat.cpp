// Combat and effect segments: weapon fire and hits between ships, effects at
// a place or on ships, the combat simulation report, the aggro list, and the
// two tile tables the map needs (which ids collide, which animate).
//
// Counts come from the server: each handler checks that the data holds what
// its counts announce before it changes anything.

#include "client/net/msgsin.h"

#include "client/audio/sound_effects.h"
#include "client/world/bolts.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_aggro.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/tileset_table.h"
#include "client/world/textlog.h"
#include "trellum/format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The index is not checked here, so slot must come from find_gid or be a known entry. Several
// handlers read a find_gid result of 0 as no such ship and return before they use the reference.
Ship& slotShip(std::int32_t slot) { return ships[static_cast<std::size_t>(slot)]; }

// False, with the too-short warning, when the data after the reader's
// position holds fewer than count bytes; reads nothing.
bool holds(const SegmentReader& reader, std::size_t count, const char* name)
{
    // The test runs on a copy, so the caller's reader keeps its position and its failed state
    // whatever the outcome, and the handler can go on reading from where it was.
    SegmentReader probe = reader;
    probe.skip(count);
    return !probe.reportShort(name);
}

// "a,b,c" of the items, each written by the function.
template <typename Item, typename Write>
std::string joined(const std::vector<Item>& items, Write write)
{
    std::string text;
    for (const Item& item : items) {
        // The comma depends on the text written so far, not on an index, so the function must not
        // write an empty text for an item. The callers here write numbers or number pairs.
        if (!text.empty())
            text += ',';
        text += write(item);
    }
    return text;
}

// --- Attacks --------------------------------------------------------------------

// A damage value above this stands for a negative one (value - 65536).
constexpr std::int32_t negativeDamageFrom = 60000;

bool isPulseWeapon(const std::string& name)
{
    // find gives the first place of the word, so "Light Pulse" matches, while "Pulse Cannon"
    // (found at 0) does not; the bare name "Pulse" is let in by the second test.
    const std::size_t at = name.find("Pulse");
    return (at != std::string::npos && at > 0) || name == "Pulse";
}

// The shots of one attack, chosen by the weapon's class and name.
void fireWeapon(const ItemStructure& weapon, std::int32_t weaponId, std::int32_t source, std::int32_t target,
                std::int32_t damage, std::int32_t type)
{
    // The shares are handed over by the caller and the delay staggers the bolts of one attack;
    // weapon, ships and type are the same for each bolt.
    const auto shot = [&](std::int32_t part, std::int32_t delay) {
        create_bolt(weaponId, source, target, part, delay, type);
    };
    // Divides the damage, rounding down, and adds 1 plus a draw of 0 or 1. Damage 10 split by 4
    // gives 3 or 4 per bolt, so the shares need not add up to the damage sent. Zero or negative
    // damage gives 0 and makes no draw.
    const auto part = [&](std::int32_t divisor) { return damage > 0 ? damage / divisor + 1 + game_draw15() % 2 : 0; };
    // The order of the cases matters: classes 4 and 5 are taken before the empty-name test, and an
    // item without a name fires a single bolt even if its class is 50 or 1. A name holding "Pulse"
    // also wins over class 1.
    if (weapon.num1 == 4 || weapon.num1 == 5) {
        // The results are dropped, but the calls still move the draw sequence on, so removing them
        // would change the shares drawn next.
        for (int i = 0; i < 4; ++i)
            game_draw15();
        std::int32_t parts[4];
        for (std::int32_t& each : parts)
            each = part(4);
        // The shares are all drawn before the first bolt is made. The delays are 0, 3, 6 and 9.
        for (int i = 0; i < 4; ++i)
            shot(parts[i], 3 * i);
    } else if (weapon.name.empty()) {
        shot(damage, 0);
    } else if (weapon.num1 == 50) {
        // An instant hit: no projectile.
        const std::int32_t targetSlot = find_gid(target);
        Ship& victim = slotShip(targetSlot);
        Ship& shooter = slotShip(find_gid(source));
        // The number, the effect, the flash and the hit timer need positive damage; the sparks,
        // the hull animation and the knock-back below happen for a hit of 0 as well.
        if (damage > 0) {
            // Scatters the number and the effect by 0 to 23 pixels on each axis, so repeated hits
            // do not lie on one spot. Both use the same point.
            const std::int32_t rx = game_draw15() % 24;
            const std::int32_t ry = game_draw15() % 24;
            const auto x = static_cast<std::int32_t>(victim.px + static_cast<float>(rx));
            const auto y = static_cast<std::int32_t>(victim.py + static_cast<float>(ry));
            add_damage_number(x, y, damage, type);
            add_fx(x, y, 1);
            shot_flash(targetSlot, 1);
            victim.hit_timer = 32;
        }
        add_spark_fan(static_cast<std::int32_t>(shooter.px + 32.0f), static_cast<std::int32_t>(shooter.py + 32.0f),
                      shooter.angle);
        // hull_item can be null, so it is tested before num2 is read. The phase drawn is 0, 1 or
        // 2.
        if (shooter.hull_item != nullptr && shooter.hull_item->num2 == 2)
            shooter.animation.phase = game_draw15() % 3;
        // The push is applied twice per hit, from the shooter's position to the victim's.
        for (int i = 0; i < 2; ++i)
            shot_knock_back(targetSlot, shooter.x, shooter.y, victim.x, victim.y);
    } else if (isPulseWeapon(weapon.name)) {
        // Three bolts at delays 0, 2 and 4, each with its own draw: damage 10 gives 10 / 3 + 1 =
        // 4, or 5, per bolt.
        std::int32_t parts[3];
        for (std::int32_t& each : parts)
            each = part(3);
        for (int i = 0; i < 3; ++i)
            shot(parts[i], 2 * i);
    } else if (weapon.num1 == 1) {
        // One draw serves both bolts, so they show equal shares, unlike the cases above: damage 10
        // gives 6 and 6, or 7 and 7.
        const std::int32_t each = part(2);
        shot(each, 0);
        shot(each, 4);
    } else {
        shot(damage, 0);
    }
}

// A hit without a weapon: the ship named as source shows the number.
void plainHit(std::int32_t source, std::int32_t damage, std::int32_t type)
{
    const std::int32_t slot = find_gid(source);
    // Leaves before the random draws below, so a hit of 0 or an unknown ship uses up none of the
    // sequence.
    if (damage == 0 || slot == 0)
        return;
    Ship& ship = slotShip(slot);
    const std::int32_t rx = game_draw15() % 24;
    const std::int32_t ry = game_draw15() % 24;
    const auto x = static_cast<std::int32_t>(ship.px + static_cast<float>(rx));
    const auto y = static_cast<std::int32_t>(ship.py + static_cast<float>(ry));
    add_damage_number(x, y, damage, type);
    // Negative damage gets its number and the hit timer but neither effect nor flash; so do hits
    // of a type other than 4.
    if (type == 4 && damage > 0) {
        add_fx(x, y, 1);
        shot_flash(slot, 1);
    }
    ship.hit_timer = 32;
}

} // namespace

// 5: source u16, target u32, weapon u32, damage u16, slot u8, type u8.
void in_ship_attack(SegmentReader& reader)
{
    // Each field is read in a statement of its own, which fixes the order of the reads. A short
    // segment gives zeros here, and the single check after the last read stops them from being
    // used.
    const std::int32_t source = reader.u16();
    const std::int32_t target = reader.u32();
    const std::int32_t weapon = reader.u32();
    const std::int32_t rawDamage = reader.u16();
    const std::int32_t weaponSlot = reader.u8();
    // Not const: a type 2 aimed at the player is turned into 1 further down.
    std::int32_t type = reader.u8();
    if (reader.reportShort("in_ship_attack"))
        return;
    log_msg("in_ship_attack() source=%d target=%d weapon=%d damage=%d slot=%d type=%d", source, target, weapon,
            rawDamage, weaponSlot, type);
    // 65526 becomes -10, while 60000 itself stays positive and 60001 becomes -5535.
    const std::int32_t damage = rawDamage > negativeDamageFrom ? rawDamage - 65536 : rawDamage;
    // The slot byte counts from 1; 0 and 1 both give index 0. The upper end is checked where the
    // index is used.
    const std::int32_t index = std::max(weaponSlot - 1, 0);
    // Null for an id below 1 or an item that is not found. The code below then takes the paths
    // that need no weapon, ending in plainHit.
    const ItemStructure* item = weapon >= 1 ? find_item(weapon) : nullptr;
    // Needs only the weapon id, not the item. It returns before the damage texts, the cooldown and
    // the shooter's flash, so none of them happen for this type.
    if (type == 8) {
        create_bolt(weapon, source, target, damage, 0, 8);
        return;
    }
    const std::int32_t player = ships[1].gid;
    if (source == player) {
        // True for types 2, 3, 5, 6 and 7. They print neither of the two lines below when the
        // player is the source.
        const bool support = type >= 2 && type <= 7 && type != 4;
        // When the player is the source, type 4, or a missing item with a type that is not
        // support, counts as damage to the player: plainHit likewise shows the number on the
        // source ship.
        if ((type == 4 || item == nullptr) && !support) {
            // The setting is tested here for this one line only; print_damage_dealt and
            // print_damage_taken are called without it.
            if (CVAClient::Settings::gameplay::damageText.get() && damage > 0)
                print_coded_text(Trellum::format("#4#You take %d points of damage.", damage).c_str());
        } else if (item != nullptr && !(type >= 2 && type <= 7) && type != 9) {
            print_damage_dealt(damage, item);
        }
    }
    // Not an else of the block above: when the player is both source and target, both blocks run.
    if (target == player) {
        print_damage_taken(damage, item, source);
        if (type == 2)
            type = 1;
    }
    // Only a known item with type 0 to 3 or 9 fires shots. A type 5 with an item, or a type 1
    // without one, ends here with a number on the source ship. The test sees the type after the
    // change from 2 to 1.
    if (item == nullptr || !((type >= 0 && type <= 3) || type == 9)) {
        plainHit(source, damage, type);
        return;
    }
    const std::int32_t sourceSlot = find_gid(source);
    Ship& shooter = slotShip(sourceSlot);
    // A slot byte beyond the four weapons names none: no cooldown, the shots
    // still fly. Taken as it came, a slot byte of 5 to 255 read and wrote
    // the cooldown past the end of the ship's four weapon entries.
    if (type <= 2 && index < 4 && shooter.weapons[static_cast<std::size_t>(index)] != nullptr) {
        const auto i = static_cast<std::size_t>(index);
        // The cooldown is the slot's weap_status times 16: a status of 3 gives 48. Types 3 and 9
        // fire without starting it.
        shooter.weapon_cooldown[i] = static_cast<float>(shooter.weap_status[i]) * 16.0f;
    }
    fireWeapon(*item, weapon, source, target, damage, type);
    // The flash and the attack timer are set for every attack that fired, including those that
    // started no cooldown.
    shooter.animation.flashState = 2;
    shooter.animation.flashColour = 1;
    shooter.animation.flashSteps = 15;
    shooter.attack_timer = 100;
}

// 6: x u16, y u16 (half-tiles), z u16, type u8, source u16, target u16.
void in_fx(SegmentReader& reader)
{
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t z = reader.u16();
    const std::int32_t type = reader.u8();
    const std::int32_t source = reader.u16();
    const std::int32_t target = reader.u16();
    if (reader.reportShort("in_fx"))
        return;
    // Effects that arrive before the game is entered are dropped without a trace line; the segment
    // has already been read and checked by then.
    if (game_entered != 1)
        return;
    log_msg("in_fx type=%d sourceID=%d targetID=%d x=%d y=%d z=%d", type, source, target, x, y, z);
    // Slot 0 stands for an unknown source. The reference below is taken before that is tested, so
    // each case that uses ship tests sourceSlot first.
    const std::int32_t sourceSlot = find_gid(source);
    Ship& ship = slotShip(sourceSlot);
    switch (type) {
    case 8:
    case 9:
    case 12:
    case 13:
        if (sourceSlot == 0)
            return;
        if (type == 8) {
            ship.particle_kind = 2;
            ship.particle_param = 8;
            ship.particle_count = 5;
        } else if (type == 9) {
            ship.particle_kind = 3;
            ship.particle_param = 8;
            ship.particle_count = 24;
        } else {
            add_spark_ring(static_cast<std::int32_t>(ship.px + 32.0f), static_cast<std::int32_t>(ship.py + 32.0f),
                           type == 12 ? 14 : 18);
        }
        // Shared by types 8, 9, 12 and 13, played at the source ship and not at the segment's x
        // and y, which these types leave unused.
        play_sound(19, ship.x, ship.y);
        return;
    case 10:
        if (sourceSlot != 0)
            play_sound(21, ship.x, ship.y);
        return;
    default:
        // Half-tiles become pixels: x 10 gives 320. The effect is drawn only on the player's own
        // z.
        if (z == ships[1].z)
            add_fx(x * 32, y * 32, type);
        break;
    }
    // Reached only from the default case. Types 14 to 16 therefore draw the effect above when z
    // matches, and then spawn particles between the two ships whatever z is.
    const std::int32_t targetSlot = find_gid(target);
    if (type == 14)
        spawn_particles(0, targetSlot, 14, 10, 8, sourceSlot);
    else if (type == 15)
        spawn_particles(-1, targetSlot, 14, 10, 8, sourceSlot);
    else if (type == 16)
        spawn_particles(0, targetSlot, 16, 10, 8, sourceSlot);
}

// --- The combat simulation report ---------------------------------------------------

namespace {

std::int32_t fittedWeapons(const Ship& ship)
{
    // This count decides how many values in_combat_results expects per side, so the client's
    // weapon list must agree with the one the server counted.
    return static_cast<std::int32_t>(
        std::count_if(ship.weapons.begin(), ship.weapons.end(), [](const ItemStructure* w) { return w != nullptr; }));
}

void printLine(const std::string& text) { print_text(text.c_str()); }

// The results of one side's weapons: values[category][weapon] and a rating
// per weapon. The four damage lines differ by side in their texts.
void printResults(const char* heading, const char* const damageLines[4], const char* missLine,
                  const std::vector<std::vector<std::int32_t>>& values, const std::vector<std::int32_t>& ratings)
{
    printLine(heading);
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        for (std::size_t category = 0; category < 4; ++category) {
            const std::int32_t total = values[category][i];
            // The text is used as a format with an int and then a double, so each damage line must
            // hold %d first and %.2f second. A total of 250 prints 250 and 10.00.
            printLine(Trellum::format(damageLines[category], total, static_cast<double>(total / 25)));
        }
        // The fifth category is a count of misses out of 25, printed as a percentage: 5 gives
        // 20.00.
        printLine(Trellum::format(missLine, static_cast<double>(values[4][i]) / 25.0 * 100.0));
        printLine(Trellum::format("  Weapon slot %d combat rating (%d)", static_cast<int>(i + 1), ratings[i]));
    }
}

} // namespace

// 72: attacker id u16, defender id u16, four bytes not read; then u16
// values: five categories of the attacker's N fitted weapons, five of the
// defender's M, then N ratings and M ratings.
void in_combat_results(SegmentReader& reader)
{
    const std::int32_t attackerId = reader.u16();
    const std::int32_t defenderId = reader.u16();
    reader.skip(4);
    if (reader.reportShort("in_combat_results"))
        return;
    log_msg("in_combat_results() ...");
    const std::int32_t attacker = find_gid(attackerId);
    const std::int32_t defender = find_gid(defenderId);
    // Without both ships the weapon counts, and so the layout of the rest of the segment, are not
    // known.
    if (attacker == 0 || defender == 0)
        return;
    const auto n = static_cast<std::size_t>(fittedWeapons(slotShip(attacker)));
    const auto m = static_cast<std::size_t>(fittedWeapons(slotShip(defender)));
    // Each weapon has six u16 values, five categories and a rating, which makes 12 bytes. With 2
    // and 3 weapons the data must hold 60 more bytes.
    if (!holds(reader, 12 * (n + m), "in_combat_results"))
        return;
    // Captures the reader by reference, so each call moves it on. The calls below must stay in the
    // segment's order: both sides' categories first, then both sides' ratings.
    const auto readValues = [&reader](std::size_t count) {
        std::vector<std::int32_t> values(count);
        for (std::int32_t& value : values)
            value = reader.u16();
        return values;
    };
    std::vector<std::vector<std::int32_t>> ours(5);
    std::vector<std::vector<std::int32_t>> theirs(5);
    for (auto& category : ours)
        category = readValues(n);
    for (auto& category : theirs)
        category = readValues(m);
    const std::vector<std::int32_t> ourRatings = readValues(n);
    const std::vector<std::int32_t> theirRatings = readValues(m);

    // Entry i labels category i; the fifth category goes to the separate miss line.
    static const char* const playerLines[4] = {
        "   %d total damage done to hull. An average of %.2f.",
        "   %d total damage done to shields. An average of  %.2f.",
        "   %d total damage done to crew if you are shielded. An average of %.2f.",
        "   %d total damage done to crew if you are not shielded. An average of  %.2f.",
    };
    static const char* const enemyLines[4] = {
        "   %d total damage done to hull. An average of %.2f.",
        "   %d total damage done to shields. An average of %.2f.",
        "   %d total damage done to crew if target is shielded. An average of %.2f.",
        "   %d total damage done to crew if target is not shielded. An average of %.2f.",
    };
    // The attacker is printed as the player and the defender as the enemy; neither id is compared
    // with the player's ship.
    printResults("Player's results if the attack actually hit", playerLines,
                 "  %.2f%%  chance your attack misses or is dodged.", ours, ourRatings);
    printResults("Enemy's results if the attack actually hit", enemyLines,
                 " %.2f%%  chance their attack misses or is dodged.", theirs, theirRatings);
    print_text("The above is the result of 100 simulated combat rounds, using the exact same logic as all combat.");
    print_text("A lot effects your combat rating, and that of your target");
    print_text("Combat rating is the result of your (offence - thier defence), and visa versa for thier rating");
    print_text("Effects from buffs, items, ammo, level difference, crew status and many other elements all contribute "
               "to a final rating.");
}

// --- Tile tables ------------------------------------------------------------------

// 73: count u16, then count tile ids u16.
void in_collision(SegmentReader& reader)
{
    const std::size_t count = reader.u16();
    // The first test short-circuits the second, so a segment without its count gives one warning
    // and not two.
    if (reader.reportShort("in_collision") || !holds(reader, 2 * count, "in_collision"))
        return;
    std::vector<std::int32_t> ids(count);
    for (std::int32_t& id : ids) {
        id = reader.u16();
        // Larger ids set no flag but are still read, which keeps the reader in step, and still
        // appear in the trace line.
        if (id < 4096)
            set_tile_collision_flag(id, 1);
    }
    log_msg_text(Trellum::format("in_collision() count=%d data=[", static_cast<int>(count)) +
                 joined(ids, [](std::int32_t id) { return std::to_string(id); }) + "]");
}

// 74: count u16 (values that follow), then count / 2 pairs of tile id u16
// and frame count u16.
void in_animation(SegmentReader& reader)
{
    const std::size_t count = reader.u16();
    if (reader.reportShort("in_animation"))
        return;
    // Tested before any pair is read, so an odd count changes no tile.
    if (count % 2 != 0) {
        log_msg_warning("in_animation() We got an animation that isn't even number, shit's dead yo!");
        return;
    }
    // count is in values, not pairs: a count of 6 needs 12 bytes and gives 3 pairs.
    if (!holds(reader, 2 * count, "in_animation"))
        return;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs(count / 2);
    // The names refer into the vector, so the reads fill it for the trace line, which lists tiles
    // that kept their old entry too.
    for (auto& [tile, frames] : pairs) {
        tile = reader.u16();
        frames = reader.u16();
        // A tile already animating keeps its entry.
        if (!is_animated_tile(tile))
            add_tile_animation(tile, frames);
    }
    log_msg_text(Trellum::format("in_animation() count=%d data=[", static_cast<int>(count)) +
                 joined(pairs,
                        [](const std::pair<std::int32_t, std::int32_t>& pair) {
                            return std::to_string(pair.first) + ":" + std::to_string(pair.second);
                        }) +
                 "]");
}

// --- The aggro list -------------------------------------------------------------------

// 66: tracked ship id u16, entry count u8, then entries of ship id u16 and
// aggro value s32.
void in_aggro(SegmentReader& reader)
{
    const std::int32_t tracked = reader.u16();
    const std::size_t count = reader.u8();
    if (reader.reportShort("in_aggro") || !holds(reader, 6 * count, "in_aggro"))
        return;
    std::vector<std::pair<std::int32_t, std::int32_t>> entries(count);
    // The whole list is read before the window is looked up, so the trace line can show it even
    // when there is no window.
    for (auto& [shipId, value] : entries) {
        shipId = reader.u16();
        value = reader.u32();
    }

    auto* window = find_widget<CVClient::GuiWindowAggro>("aggro_window");
    if (window != nullptr) {
        // The window is opened only once welcome_shown is set and only if its manager does not
        // have it open already; its contents are updated either way.
        if (welcome_shown != 0 && window->manager != nullptr && !window->manager->isOpen(window->getWindowId()))
            window->open();
        // A tracked id of 0 gives an empty title.
        window->setTitle(tracked != 0 ? slotShip(find_gid(tracked)).name.str() : std::string());
        window->setShip(tracked);
        // Clears every row first, so a list shorter than the last one leaves no old names or bars
        // behind.
        for (CVClient::GuiWindowAggro::Row& row : window->rows) {
            row.name.clear();
            row.barVisible = false;
        }
    }
    log_msg_text(Trellum::format("in_aggro() target=%d size=%d data=[", tracked, static_cast<int>(count)) +
                 joined(entries,
                        [](const std::pair<std::int32_t, std::int32_t>& entry) {
                            return std::to_string(entry.first) + ":" + std::to_string(entry.second);
                        }) +
                 "]");
    if (window == nullptr)
        return;
    // Counts filled rows, not entries: an entry with ship id 0 is skipped and leaves no gap.
    std::size_t row = 0;
    std::int32_t first = 0;
    for (const auto& [shipId, value] : entries) {
        if (shipId == 0)
            continue;
        // Entries beyond the window's rows are not shown, though the trace line above lists them.
        if (row == CVClient::GuiWindowAggro::rowLimit)
            break;
        // The first entry shown sets the scale for every bar, so the result depends on the order
        // in which the entries arrive; nothing here sorts them.
        if (row == 0) {
            first = value;
            for (CVClient::GuiWindowAggro::Row& each : window->rows)
                each.barMaximum = first;
        }
        const std::int32_t slot = find_gid(shipId);
        const Ship& ship = slotShip(slot);
        CVClient::GuiWindowAggro::Row& entry = window->rows[row];
        entry.name = ship.name;
        entry.value = value;
        entry.barVisible = true;
        entry.slot = slot;
        // The row's own colour follows the ship's hull, while barColour below follows its aggro.
        entry.colour = gauge_color(ship.hull, ship.max_hull);
        // Worked out in 64 bits because the difference of two s32 values can overflow: 2000000000
        // minus -2000000000 is 4000000000, which the clamp brings down to 2147483647. The first
        // row has a gap of 0; with first 100, a value of 40 gives a gap of 60 out of 100.
        const std::int64_t gap = std::int64_t{first} - value;
        entry.barColour = gauge_color(static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, INT32_MIN, INT32_MAX)),
                                      first);
        ++row;
    }
}
