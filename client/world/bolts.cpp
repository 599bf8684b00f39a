/*
 * Creates, steps and frees shots, missiles, short effects and sparks, and builds particle systems
 * for a numbered effect kind. Shots, missiles and sparks sit in singly linked lists that own their
 * records: new ones go in at the head, and a pass that walks the links deletes the finished ones.
 * The update functions first move the shots or missiles and apply hits, marking a finished record
 * through its coordinates, and unlink afterwards. Effects take entries of a fixed table instead,
 * where kind 0 means free. Creation receives game ids and stores ship slots, except that a mining
 * beam keeps its planet's id as target.
 */
#include "client/world/bolts.h"

#include "client/asset/asset_image.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/audio/sound_effects.h"
#include "client/world/world_objects.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/world_effects.h"
#include "client/stretch/ship_drawing.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/legacyui/palette.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>

namespace {

// Null unless a test installs one. It sees each request of add_fx and spawn_particles before a
// check can drop it, so a recorded call does not prove that something was drawn.
void (*effectRecorder)(const EffectCall&) = nullptr;

constexpr const char* boltsSource = "Client\\trunk\\bolts";

// The non-throwing new turns an exhausted heap into a fatalError with the given text instead of an
// exception. Record{} leaves no field undefined, so the create functions need to set just the
// fields that differ from the defaults.
template <typename Record>
Record* allocateZeroed(const char* failure)
{
    auto* record = new (std::nothrow) Record{};
    if (record == nullptr)
        CVAClient::fatalError(failure, boltsSource, false);
    return record;
}

} // namespace

void reset_effects_for_testing()
{
    effects.fill(Effect{});
    effects_present = 0;
}

namespace {

// x + offset, held inside the 32-bit range (a point that far out is never
// near the player anyway).
std::int32_t shifted(std::int32_t x, std::int32_t offset)
{
    // The sum is formed in 64 bits because INT32_MAX + 16 would already overflow in 32; the clamp
    // then brings it back to INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{x} + offset, INT32_MIN, INT32_MAX));
}

// Effects further than this from the player on either axis are not shown.
constexpr double effectReach = 640.0;

// Slot 1 is the player's ship. Both axes must pass and the comparison is strict, so a point
// exactly 640 pixels away on one axis is refused.
bool nearPlayer(std::int32_t x, std::int32_t y)
{
    const Ship& player = ships[1];
    return std::fabs(static_cast<double>(x) - static_cast<double>(player.px)) < effectReach &&
           std::fabs(static_cast<double>(y) - static_cast<double>(player.py)) < effectReach;
}

Effect* freeEffect()
{
    // Takes the first entry of kind 0 by a linear search. The entry is not reserved: it counts as
    // free until startEffect gives it a kind other than 0. Null means the table is full.
    const auto entry = std::find_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind == 0; });
    return entry == effects.end() ? nullptr : &*entry;
}

// A fresh entry of that kind at (x, y): frame 1, everything else 0.
Effect& startEffect(Effect& entry, std::int32_t kind, std::int32_t x, std::int32_t y)
{
    // The whole entry is reset first, since a reused one still carries the velocity, life and spin
    // of its last effect.
    entry = Effect{};
    entry.kind = kind;
    entry.x = x;
    entry.y = y;
    entry.frame = 1;
    effects_present = 1;
    return entry;
}

// Declared ahead because the two functions call each other. The recursion ends after one level: an
// explosion asks for kinds 4, 5 and 6, and none of these starts another explosion.
void storeEffect(std::int32_t x, std::int32_t y, std::int32_t kind);

// An explosion: fragments, debris, a ring of small explosions and a last
// flash; it stops where the table runs full.
void storeExplosion(std::int32_t x, std::int32_t y)
{
    // These requests pass through storeEffect, so each is checked again for distance from its
    // shifted point and quietly does nothing once the table is full.
    for (int i = 0; i < 8; ++i)
        storeEffect(shifted(x, 16), shifted(y, 16), 4);
    for (int i = 0; i < 16; ++i)
        storeEffect(shifted(x, 8), shifted(y, 8), 6);
    // The ring fills its entries directly instead of through storeEffect, because it needs its own
    // velocity and life in place of the 5 steps that kind 1 gets there. Every eighth angle is
    // used.
    for (std::size_t angle = 0; angle < angleCount; angle += 8) {
        Effect* entry = freeEffect();
        if (entry == nullptr)
            return;
        startEffect(*entry, 1, shifted(x, 16), shifted(y, 16));
        // Picks one of the table rows 2 to 4, so neighbouring pieces of the ring fly at different
        // speeds.
        const auto speed = static_cast<std::size_t>(2 + game_draw15() % 3);
        // The shift halves the table value and rounds down, so 5 becomes 2 and -5 becomes -3.
        entry->vx = effect_dir_x[speed][angle] >> 1;
        entry->vy = effect_dir_y[speed][angle] >> 1;
        entry->life = 18;
    }
    storeEffect(x, y, 5);
}

void storeEffect(std::int32_t x, std::int32_t y, std::int32_t kind)
{
    // Kind 0 must be refused here: stored, it would leave an entry that still counts as free.
    if (kind == 0 || !nearPlayer(x, y))
        return;
    // An explosion takes no entry of its own; it is made up of the entries its parts take.
    if (kind == 2) {
        storeExplosion(x, y);
        return;
    }
    Effect* entry = freeEffect();
    if (entry == nullptr)
        return;
    startEffect(*entry, kind, x, y);
    switch (kind) {
    case 1: entry->life = 5; break;
    case 3: entry->life = 3; break;
    case 4:
        // A fragment flies off as a small explosion.
        entry->kind = 1;
        // The entry is stored under kind 1, so kind 4 exists just as a request. Each axis gets -10
        // to 10, and the life is 12 instead of the 5 of a resting small explosion.
        entry->vx = game_draw15() % 21 - 10;
        entry->vy = game_draw15() % 21 - 10;
        entry->life = 12;
        break;
    case 5: entry->life = 3; break;
    case 6:
        // Debris drifts at -9 to 9 on each axis, lives 20 to 49 steps, and draws a variant from 1
        // to 4 and a spin of 0 or 1.
        entry->vx = game_range_draw(-9, 9);
        entry->vy = game_range_draw(-9, 9);
        entry->life = 20 + game_draw15() % 30;
        entry->variant = 1 + game_draw15() % 4;
        entry->spin = game_draw15() % 2;
        break;
    case 11: entry->life = 16; break;
    // A kind without its own case is still stored, with a life of 1.
    default: entry->life = 1; break;
    }
}

} // namespace

void add_fx(std::int32_t x, std::int32_t y, std::int32_t kind)
{
    // The recorder comes before storeEffect, so tests also see requests that are then dropped for
    // kind 0, for distance or for lack of a free entry.
    if (effectRecorder != nullptr)
        effectRecorder(EffectCall{0, x, y, kind, 0, 0, 0});
    storeEffect(x, y, kind);
}

// --- Sparks ------------------------------------------------------------------------

namespace {

// The tick only ages sparks and the drawing skips those at life 0 or less;
// they are dropped here, before new ones come, so a long fight does not
// grow the list for good.
void dropSpentSparks()
{
    // The walk holds the address of the pointer that leads to the current spark. Removing the head
    // and removing a later spark are therefore the same step, and the link stays put after a
    // removal so that the successor is examined next.
    for (Spark** link = &sparks; *link != nullptr;) {
        Spark* spark = *link;
        if (spark->life <= 0) {
            *link = spark->next;
            delete spark;
        } else {
            link = &spark->next;
        }
    }
}

// Adds one spark at the head of the list. It does not drop spent sparks itself; the public
// functions do that once before a whole group is added, which spares a walk of the list for each
// spark.
void pushSpark(std::int32_t x, std::int32_t y, const sf::Color& colour, std::int32_t angle, std::int32_t life)
{
    auto* spark = new (std::nothrow) Spark{};
    if (spark == nullptr)
        return; // a spark less is no loss
    // The mask wraps angles outside the circle, which the fan relies on: with 256 angles, -42
    // becomes 214 and 260 becomes 4.
    const auto a = static_cast<std::size_t>(angle) & (angleCount - 1);
    spark->x = x;
    spark->y = y;
    // The speed comes from row 5 of the effect directions, multiplied by 5.
    spark->vx = 5 * effect_dir_x[5][a];
    spark->vy = 5 * effect_dir_y[5][a];
    spark->life = life;
    spark->size = 1 + game_draw15() % 2;
    spark->colour = colour;
    spark->next = sparks;
    sparks = spark;
}

} // namespace

void add_spark(std::int32_t x, std::int32_t y, std::int32_t colour, std::int32_t angle, std::int32_t life)
{
    dropSpentSparks();
    pushSpark(x, y, paletteColor(colour), angle, life);
}

void add_spark_fan(std::int32_t x, std::int32_t y, std::int32_t angle)
{
    // The middle spark goes through add_spark, which also drops the spent ones, so the loop below
    // can push directly. It lives 30 steps against 25 for the others.
    add_spark(x, y, 18, angle, 30);
    const sf::Color colour = paletteColor(18);
    // Reducing the angle to 0..255 first keeps the sums in the loop small, whatever value the
    // caller passes.
    const std::int32_t first = static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) & 255u);
    // The ten offsets run from -42 to +30 in steps of 8, so the fan reaches further to one side of
    // the angle than to the other.
    for (std::int32_t i = 0; i < 10; ++i)
        pushSpark(x, y, colour, first - 42 + 8 * i, 25);
}

void add_spark_ring(std::int32_t x, std::int32_t y, std::int32_t colour)
{
    dropSpentSparks();
    const sf::Color shade = paletteColor(colour);
    // One spark at every eighth angle gives 32 sparks for the full circle.
    for (std::int32_t angle = 0; angle < 256; angle += 8)
        pushSpark(x, y, shade, angle, 60);
}

void free_sparks() { free_records(sparks); }

void set_effect_recorder_for_testing(void (*recorder)(const EffectCall& call)) { effectRecorder = recorder; }

// --- Projectiles -----------------------------------------------------------------

namespace {

constexpr std::int32_t maxRange = 25; // half-tiles

// The aim spread of a big hull: the width of its "graphic_bigcrawl" picture
// and the frame size of the picture 129 keys below, scaled by its num4 and
// shifted. A spread below 1 counts as 1, so no draw divides by 0.
std::int32_t bigHullSpread(const ItemStructure& hull, int shift)
{
    // Both sizes stay 0 when the sheets cannot be found. A missing width skips the calculation, a
    // missing frame makes the product 0, and either way the result ends up as 1.
    double width = 0;
    double frame = 0;
    if (graphic_bigcrawl != nullptr) {
        if (const SpriteSheet* sheet = graphic_bigcrawl->getSpriteSheet(static_cast<std::uint32_t>(hull.num3)))
            width = sheet->width;
        if (const SpriteSheet* sheet = graphic_bigcrawl->getSpriteSheet(static_cast<std::uint32_t>(hull.num3 - 129)))
            frame = sheet->frameSize;
    }
    std::int64_t spread = 0;
    if (width > 0) {
        // The ratio is kept in hundredths and the later division by 100 cuts it to a whole number.
        // With num4 1250, width 400 and frame 64, scaled is 312.5, the factor is 3 and the product
        // 192; shift 6 gives 3 and shift 1 gives 96.
        const double scaled = static_cast<double>(hull.num4) * 100.0 / width;
        // Converting a double that is not finite or does not fit the integer type is undefined, so
        // such a value leaves the spread at 0.
        if (std::isfinite(scaled) && std::fabs(scaled) < 2e9)
            spread = (static_cast<std::int64_t>(scaled) / 100 * static_cast<std::int64_t>(frame)) >> shift;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(spread, 1, 1 << 30));
}

// Returns the hull when its num3 is at least 128, which marks a big hull here, and null for a
// smaller hull or a ship without one.
const ItemStructure* bigHull(std::int32_t slot)
{
    const ItemStructure* hull = ships[static_cast<std::size_t>(slot)].hull_item;
    return hull != nullptr && hull->num3 >= 128 ? hull : nullptr;
}

// Starts a beam from a ship, given by game id, to a planet, given by planet id. Weapon class 6
// keeps update_bolts from moving it: it rests at the point chosen here until its linger runs out.
void create_mining_beam(std::int32_t weapon, std::int32_t source, std::int32_t target, std::int32_t damage,
                        std::int32_t delay, std::int32_t type)
{
    if (weapon < 1)
        return;
    ItemStructure* item = find_item(weapon);
    // The record exists before the checks below, so each refusal has to delete it. It joins the
    // list after the last check, and from then on the list owns it.
    auto* beam = allocateZeroed<Bolt>("Failed to create new mine!");
    beam->item = item;
    beam->weaponClass = 6;
    const std::int32_t slot = find_gid(source);
    const Planet* planet = planets;
    while (planet != nullptr && planet->id != target)
        planet = planet->next;
    // find_gid answers 0 for an id that no ship has, so slot 0 is refused along with an unknown
    // planet.
    if (slot == 0 || planet == nullptr) {
        delete beam;
        return;
    }
    const Ship& from = ships[static_cast<std::size_t>(slot)];
    beam->aim_x = game_draw15() % 2;
    beam->aim_y = game_draw15() % 2;
    beam->start_x = static_cast<std::int32_t>(from.px - 16.0f);
    beam->start_y = static_cast<std::int32_t>(from.py - 16.0f);
    // Tiles are 32 pixels wide; the shift divides by 32 and rounds down, so pixel 100 lies in tile
    // 3.
    beam->tile_x = beam->start_x >> 5;
    beam->tile_y = beam->start_y >> 5;
    beam->type = type;
    beam->trail_x.fill(beam->start_x);
    beam->trail_y.fill(beam->start_y);
    beam->delay = delay;
    // The range is measured from the start tile less the random aim of 0 or 1. A range of 0 or
    // more than 25 creates no beam.
    const std::int32_t range =
        calc_distance(beam->tile_x - beam->aim_x, beam->tile_y - beam->aim_y, planet->x, planet->y);
    if (range == 0 || range > maxRange) {
        delete beam;
        return;
    }
    // Linger decides how long the beam lasts: update_bolts lowers it once per call, also while the
    // delay is still running.
    beam->linger = 150;
    beam->steps = 150;
    // The end point is drawn anew for each beam within a 20-pixel square: for planet x 10 it lies
    // between 374 and 393.
    beam->x = planet->x * 32 + 54 + game_draw15() % 20;
    beam->y = planet->y * 32 + 54 + game_draw15() % 20;
    // The source becomes a slot, but the target remains a planet id. It must not be used as an
    // index into ships.
    beam->source = slot;
    beam->target = target;
    beam->damage = damage;
    beam->next = bolts;
    bolts = beam;
    // The sound is placed at the player's own position, not at the ship that mines.
    if (game_sounds != 0)
        play_sound(25, ships[1].x, ships[1].y);
}

// Damage sets the number of impulses, not their strength: below 50 there is one, and 50, 100 and
// 150 each add another, so 120 gives three.
void knockBackBy(std::int32_t damage, std::int32_t target, std::int32_t source)
{
    const Ship& from = ships[static_cast<std::size_t>(source)];
    const Ship& to = ships[static_cast<std::size_t>(target)];
    const std::int32_t impulses = 1 + (damage > 49) + (damage > 99) + (damage > 149);
    for (std::int32_t i = 0; i < impulses; ++i)
        shot_knock_back(target, from.x, from.y, to.x, to.y);
}


// A ripple on the target's shield where the shot met it.
void addShieldHit(std::int32_t slot, std::int32_t x, std::int32_t y)
{
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    // A big hull uses its own animation sheet, and the frame count recorded below must come from
    // that same sheet. Without a sheet the count is 0.
    const SpriteSheet* sheet = bigHull(slot) != nullptr ? graphic_shield_anim128 : graphic_shield_anim;
    gameTick().shieldAnimations.push_back(
        ShieldAnimation{slot, 0,
                        calc_angle(static_cast<std::int32_t>(ship.px + 32.0f), static_cast<std::int32_t>(ship.py + 32.0f),
                                   x, y),
                        sheet != nullptr ? sheet->frameCount : 0});
}

// Applies a shot that arrived with damage: impulses, the damage number, the flash, and then either
// debris with an explosion or a ripple. The choice rests on the shield value held at this moment;
// nothing here lowers the shield.
void boltHit(const Bolt& bolt)
{
    const std::int32_t target = bolt.target;
    knockBackBy(bolt.damage, target, bolt.source);
    add_damage_number(bolt.x, bolt.y, bolt.damage, bolt.type);
    shot_flash(target, 1);
    Ship& ship = ships[static_cast<std::size_t>(target)];
    if (ship.shield <= 0) {
        add_fx(bolt.x, bolt.y, 6);
        add_fx(bolt.x, bolt.y, 1);
    } else {
        addShieldHit(target, bolt.x, bolt.y);
    }
    ship.shake = 3;
    ship.hit_timer = 32;
}

void shiftTrail(std::array<std::int32_t, 8>& xs, std::array<std::int32_t, 8>& ys, std::int32_t x, std::int32_t y)
{
    // The ranges overlap, so the copy has to run from the back; a forward copy could overwrite
    // positions before they were moved. Index 0 is the newest position and the oldest one drops
    // out.
    std::copy_backward(xs.begin(), xs.end() - 1, xs.end());
    std::copy_backward(ys.begin(), ys.end() - 1, ys.end());
    xs[0] = x;
    ys[0] = y;
}

} // namespace

void shot_knock_back(std::int32_t slot, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // The hook watches the call and does not replace it: the real knock-back below runs either
    // way.
    if (ProjectileHooks::knockBack)
        ProjectileHooks::knockBack(slot, x0, y0, x1, y1);
    knock_back(slot, x0, y0, x1, y1);
}

void shot_flash(std::int32_t slot, std::int32_t kind)
{
    // As with the knock-back, the hook is told first and the flash still happens.
    if (ProjectileHooks::flash)
        ProjectileHooks::flash(slot, kind);
    flash_ship(slot, kind);
}

void create_bolt(std::int32_t weapon, std::int32_t source, std::int32_t target, std::int32_t damage,
                 std::int32_t delay, std::int32_t type)
{
    if (ProjectileHooks::createBolt)
        ProjectileHooks::createBolt(weapon, source, target, damage, delay, type);
    // This has to come before the ship lookups, because for type 8 the target is a planet id that
    // find_gid would search for among the ships.
    if (type == 8) {
        create_mining_beam(weapon, source, target, damage, delay, type);
        return;
    }
    if (weapon < 1)
        return;
    ItemStructure* item = find_item(weapon);
    // Missiles leave here before a Bolt is allocated. The item's num1 is tested ahead of the type,
    // so a type 9 shot whose num1 is 4 still becomes kind 1; kind 6 results when num1 is neither 4
    // nor 5.
    if (item->num1 == 4 || item->num1 == 5 || type == 9) {
        create_missile(item->num1 == 4 ? 1 : item->num1 == 5 ? 5 : 6, source, target, damage, delay, type, item);
        return;
    }
    const std::int32_t from = find_gid(source);
    const std::int32_t to = find_gid(target);
    if (from == 0 || to == 0)
        return;
    auto* bolt = allocateZeroed<Bolt>("Failed to create new bolt!");
    bolt->item = item;
    bolt->weaponClass = item->num1;
    if (const ItemStructure* hull = bigHull(to)) {
        // Shift 6 gives the spread in tiles, since update_bolts multiplies the aim by 32. A spread
        // of 3 draws -1, 0 or 1, which is up to 32 pixels to either side.
        const std::int32_t spread = bigHullSpread(*hull, 6);
        bolt->aim_x = game_draw15() % spread - spread / 2;
        bolt->aim_y = game_draw15() % spread - spread / 2;
    } else {
        // A smaller hull is aimed at with an offset of 0 or 1 tile on each axis.
        bolt->aim_x = game_draw15() % 2;
        bolt->aim_y = game_draw15() % 2;
    }
    const Ship& shooter = ships[static_cast<std::size_t>(from)];
    const Ship& victim = ships[static_cast<std::size_t>(to)];
    bolt->start_x = static_cast<std::int32_t>(shooter.px);
    bolt->start_y = static_cast<std::int32_t>(shooter.py);
    bolt->tile_x = bolt->start_x >> 5;
    bolt->tile_y = bolt->start_y >> 5;
    bolt->type = type;
    // Filling the trail with the start point keeps it from being drawn as a streak from (0, 0)
    // before the shot has moved eight times.
    bolt->trail_x.fill(bolt->start_x);
    bolt->trail_y.fill(bolt->start_y);
    bolt->delay = delay;
    // The distance is taken to the aimed tile and not to the ship's own, so the random aim can
    // decide whether a shot at the limit is made.
    const std::int32_t range = calc_distance(bolt->tile_x, bolt->tile_y, victim.x + bolt->aim_x, victim.y + bolt->aim_y);
    if (range == 0 || range > maxRange) {
        delete bolt;
        return;
    }
    // The class sets the flight time through the number of steps. At range 10, classes 1 and 3
    // take 5 steps, classes 2 and 20 to 22 take 20, and the others take 10. Linger is the number
    // of further updates the shot rests at its end before it hits.
    switch (bolt->weaponClass) {
    case 1:
    case 3:
        bolt->steps = range / 2;
        bolt->linger = 3;
        break;
    case 2:
    case 20:
    case 21:
    case 22:
        bolt->steps = 2 * range;
        bolt->linger = 1;
        break;
    default:
        bolt->steps = range;
        bolt->linger = 0;
        break;
    }
    // Range 1 halves to 0 steps for classes 1 and 3, and update_bolts divides by this number.
    bolt->steps = std::max(bolt->steps, 1);
    bolt->source = from;
    bolt->target = to;
    bolt->x = bolt->start_x;
    bolt->y = bolt->start_y;
    bolt->damage = damage;
    // All refusals lie above this point; from here on the list owns the shot.
    bolt->next = bolts;
    bolts = bolt;
    if (game_sounds != 0) {
        const std::int32_t sound = bolt->weaponClass == 1 ? 2 : bolt->weaponClass == 3 ? 5 : 6;
        play_sound(sound, shooter.x, shooter.y);
        // A shot at the player's ship, slot 1, plays a second sound besides that of the shooter.
        if (to == 1)
            play_sound(12, 0, 0);
    }
}

void create_missile(std::int32_t kind, std::int32_t source, std::int32_t target, std::int32_t damage,
                    std::int32_t delay, std::int32_t type, ItemStructure* item)
{
    // Kinds above 8 are ignored before anything is allocated.
    if (kind > 8)
        return;
    const std::int32_t from = find_gid(source);
    const std::int32_t to = find_gid(target);
    if (from == 0 || to == 0)
        return;
    auto* missile = allocateZeroed<Missile>("Failed to create new missile!");
    // The missile can join the list at once because no check after this point refuses it.
    missile->next = missiles;
    missiles = missile;
    const Ship& shooter = ships[static_cast<std::size_t>(from)];
    const Ship& victim = ships[static_cast<std::size_t>(to)];
    missile->kind = kind;
    missile->type = type;
    missile->delay = delay;
    missile->x = static_cast<std::int32_t>(shooter.px + 24.0f);
    missile->y = static_cast<std::int32_t>(shooter.py + 24.0f);
    // These are the shooter's map coordinates, while x and y above are in pixels.
    missile->source_x = shooter.x;
    missile->source_y = shooter.y;
    if (const ItemStructure* hull = bigHull(to)) {
        // Shift 1 gives the spread in pixels, because update_missiles adds the aim to the target's
        // position without scaling it. A spread of 96 draws -48 to 47.
        const std::int32_t spread = bigHullSpread(*hull, 1);
        missile->aim_x = game_draw15() % spread - spread / 2;
        missile->aim_y = game_draw15() % spread - spread / 2;
    } else {
        missile->aim_x = game_draw15() % 32;
        missile->aim_y = game_draw15() % 32;
    }
    const std::int32_t angle = calc_angle(missile->x, missile->y, static_cast<std::int32_t>(victim.px + 24.0f),
                                          static_cast<std::int32_t>(victim.py + 24.0f));
    missile->wanted = angle;
    if (kind == 6) {
        missile->heading = angle;
    } else {
        // Other kinds leave up to 32 steps to either side of the direct line and curve in later.
        // For angle 10 and an offset of -32 the sum is -22, which wraps to 234.
        std::int32_t heading = angle + game_draw15() % 64 - 32;
        if (heading < 0)
            heading += 256;
        else if (heading > 255)
            heading -= 256;
        missile->heading = heading;
    }
    missile->source = from;
    missile->target = to;
    // State 1 means the damage is still to be dealt on contact. State 0 marks a missile without
    // damage, which missileHit lets fly on.
    missile->state = damage > 0 ? 1 : 0;
    missile->damage = damage;
    missile->trail_x.fill(missile->x);
    missile->trail_y.fill(missile->y);
    missile->steps = 0;
    missile->item = item;
    if (kind == 1)
        play_sound(4, shooter.x, shooter.y);
}

void update_bolts(float factor)
{
    if (WorldTrace::call)
        WorldTrace::call("update_bolts");
    for (Bolt* bolt = bolts; bolt != nullptr; bolt = bolt->next) {
        // Moves shots whose delay has run out. A tile coordinate of 0 serves as the mark for a
        // finished shot, and class 6 is left out because a beam rests in place.
        if (bolt->tile_x != 0 && bolt->tile_y != 0 && bolt->delay == 0 && bolt->weaponClass != 6) {
            const std::int32_t i = bolt->step;
            const std::int32_t n = bolt->steps;
            // The step counts from 0 to n inclusive: step 0 places the shot at its start and step
            // n at the target.
            if (i <= n) {
                const Ship& target = ships[static_cast<std::size_t>(bolt->target)];
                // The target is read afresh on each call, so the path bends after a moving ship
                // and still ends there at step n. The sum is formed in 64 bits.
                const std::int64_t tx = static_cast<std::int64_t>(target.px) + std::int64_t{bolt->aim_x} * 32;
                const std::int64_t ty = static_cast<std::int64_t>(target.py) + std::int64_t{bolt->aim_y} * 32;
                // The velocity is the whole way divided by the steps, and the position is worked
                // out from the start each time. With start 100, target 340 and n 10, vx is 24 and
                // step 5 lies at 100 + 120 + 8 = 228.
                bolt->vx = static_cast<std::int32_t>((tx - bolt->start_x) / n);
                bolt->vy = static_cast<std::int32_t>((ty - bolt->start_y) / n);
                bolt->x = bolt->start_x + bolt->vx * i + 8;
                bolt->y = bolt->start_y + bolt->vy * i + 8;
                bolt->tile_x = bolt->x >> 5;
                bolt->tile_y = bolt->y >> 5;
                ++bolt->step;
            } else if (i < 2 * n && bolt->damage == 0 && bolt->weaponClass == 2) {
                // A class 2 shot without damage flies on past the target for up to n - 1 more
                // steps with its last velocity. Here the position builds on the previous one, and
                // factor times 33 scales it to the frame time.
                bolt->x += static_cast<std::int32_t>(static_cast<float>(bolt->vx) * factor * 33.0f);
                bolt->y += static_cast<std::int32_t>(static_cast<float>(bolt->vy) * factor * 33.0f);
                bolt->tile_x = bolt->x >> 5;
                bolt->tile_y = bolt->y >> 5;
                ++bolt->step;
            } else if (bolt->tile_x < 0 || bolt->tile_y < 0) {
                // Off the map's edge: it could never be hit nor removed.
                // Left resting there, it stayed in the list, walked and drawn
                // every frame, for the rest of the session.
                bolt->tile_x = 0;
                // With both tiles at 0 the removal pass below deletes the shot in this same call.
                bolt->tile_y = 0;
            } else if (bolt->linger > 0) {
                // The shot waits at its end point; the hit follows in the first call after linger
                // has reached 0.
                --bolt->linger;
            } else {
                // A shot without damage disappears here without a flash, a number or an impulse.
                if (bolt->damage > 0)
                    boltHit(*bolt);
                bolt->tile_x = 0;
                bolt->tile_y = 0;
            }
            // The trail is shifted during linger too, so it draws together at the resting point.
            shiftTrail(bolt->trail_x, bolt->trail_y, bolt->x, bolt->y);
        }
        // The delay is lowered after the movement test, so a delay of 1 holds the shot for exactly
        // one call.
        if (bolt->delay > 0)
            --bolt->delay;
        if (bolt->weaponClass == 6) {
            // A beam's linger runs down outside the movement branch, independent of its delay, and
            // at 0 both tiles are cleared for the removal pass.
            if (bolt->linger > 0)
                --bolt->linger;
            if (bolt->linger == 0) {
                bolt->tile_x = 0;
                bolt->tile_y = 0;
            }
        }
    }
    // Unlinking is a pass of its own, so the loop above can follow next without meeting a deleted
    // record.
    for (Bolt** link = &bolts; *link != nullptr;) {
        Bolt* bolt = *link;
        if (bolt->tile_x <= 0 && bolt->tile_y <= 0) {
            *link = bolt->next;
            delete bolt;
        } else {
            link = &bolt->next;
        }
    }
}

namespace {

// Corrects by one turn at most. That is enough here, as callers change an angle of 0..255 by no
// more than 64.
std::int32_t wrapOnce(std::int32_t angle)
{
    if (angle < 0)
        return angle + 256;
    if (angle > 255)
        return angle - 256;
    return angle;
}

// The angle 0..255 from (x, y) toward (tx, ty) by the arc tangent.
std::int32_t missileWanted(std::int64_t x, std::int64_t y, std::int64_t tx, std::int64_t ty)
{
    // The full circle is measured in 512 parts and halved at the end. A target straight to the
    // right gives u 0, c 512 and v -384, which becomes 128 and then 64. Straight up gives u -128,
    // c 128 and v 0, so the heading is 0.
    const auto u = static_cast<std::int32_t>(std::atan2(static_cast<double>(ty - y), static_cast<double>(tx - x)) *
                                             256.0 / std::numbers::pi);
    const std::int32_t c = u < 0 ? -u : 512 - u;
    std::int32_t v = 128 - c;
    if (v < 0)
        v += 512;
    return std::clamp(v >> 1, 0, 255);
}

// A returning half that reached its ship stays with it as a glow circling
// the ship until the glows collapse.
void leaveOrbitGlow(const Missile& missile)
{
    // For a half made by a split, target is the ship that fired the missile and source the ship
    // that was hit, so the glow circles the shooter in the paint colour of the ship hit.
    Ship& ship = ships[static_cast<std::size_t>(missile.target)];
    auto glow = CVClient::acquireParticleSystem(1, false, 0, 1000, ship.px, ship.py);
    if (!glow)
        return;
    // The heading of 256 steps is turned into degrees with the factor 1.4 and moved on by 90:
    // heading 100 gives 230.
    const double startAngle = 90 + static_cast<std::int32_t>(static_cast<double>(missile.heading) * 1.4);
    // The emitter receives the addresses of the ship's position, so the glow follows the ship as
    // it moves. Those addresses must stay valid for as long as the emitter runs.
    auto& emitter = *glow->addEmitter(
        std::make_unique<CVClient::ObjectOrbitingEmitter>(&ship.px, &ship.py, 300.0f, 32.0f, 32.0f, startAngle, 50.0f));
    emitter.maxParticles = 3;
    emitter.size = 3;
    emitter.addAffector(
        CVClient::makeColorAffector(paletteColor(ships[static_cast<std::size_t>(missile.source)].paint_primary)));
    emitter.addAffector(CVClient::makeRandomShapeAffector());
    // The ship keeps the glow in its list until collapseGlows ends it and clears the list.
    ship.attached_effects.push_back(std::move(glow));
}

// Decides what contact with the target means by the missile's state: 1 deals damage, 0 flies past
// and becomes 3, 3 ignores contact, and 4 is a return flight that ends here. Setting x and y to 0
// marks the missile for removal.
void missileHit(Missile& missile)
{
    const std::int32_t target = missile.target;
    Ship& ship = ships[static_cast<std::size_t>(target)];
    // The state is copied because the kind 5 branch changes the field; the tests below mean the
    // state at the moment of contact.
    const std::int32_t state = missile.state;
    if (state == 1) {
        knockBackBy(missile.damage, target, missile.source);
        add_damage_number(missile.x - 8, missile.y - 8, missile.damage, missile.type);
        // Kinds 5 and 6 show neither an explosion nor a ripple on the shield, as they go on to a
        // return flight.
        if (missile.kind < 5) {
            if (ship.shield <= 0)
                add_fx(missile.x - 8, missile.y - 8, 1);
            else
                addShieldHit(target, missile.x, missile.y);
        }
        ship.shake = 3;
        ship.hit_timer = 32;
        ship.animation.flashState = 2;
        ship.animation.flashColour = 1;
        ship.animation.flashSteps = 15;
    }
    if (missile.kind == 5) {
        if (state == 4) {
            missile.x = 0;
            missile.y = 0;
        } else {
            // On its first contact a kind 5 missile turns back: the same record now aims at its
            // shooter in state 4, and contact there ends it. No damage is dealt on the way back.
            missile.state = 4;
            missile.target = missile.source;
        }
        return;
    }
    if ((missile.kind < 5 || missile.kind == 6) && state == 1) {
        if (missile.kind == 6) {
            const Ship& from = ships[static_cast<std::size_t>(missile.source)];
            const auto startX = static_cast<std::int32_t>(ship.px + 24.0f);
            const auto startY = static_cast<std::int32_t>(ship.py + 24.0f);
            // The angle points from the ship hit back to the shooter, which is where the two
            // halves are to fly.
            const std::int32_t angle = calc_angle(startX, startY, static_cast<std::int32_t>(from.px + 24.0f),
                                                  static_cast<std::int32_t>(from.py + 24.0f));
            missile.wanted = angle;
            // The halves leave a quarter turn to either side of the way back. For angle 30 the
            // headings are -34, wrapped to 222, and 94.
            for (const std::int32_t turn : {-64, 64}) {
                auto* half = allocateZeroed<Missile>("Failed to create new missile!");
                half->kind = 6;
                half->state = 4;
                half->type = missile.type;
                half->item = missile.item;
                half->x = startX;
                half->y = startY;
                half->source_x = ship.x;
                half->source_y = ship.y;
                half->heading = wrapOnce(angle + turn);
                // Source and target change places, so the normal steering brings the half home.
                // Its damage stays 0 from the allocation, and state 4 skips the damage branch.
                half->source = missile.target;
                half->target = missile.source;
                // The halves are pushed in front of the missile now being handled, which stays
                // linked and is removed later by the caller's pass.
                half->next = missiles;
                missiles = half;
            }
        }
        missile.x = 0;
        missile.y = 0;
        return;
    }
    if (state == 0) {
        // Counting 128 steps ahead shortens the rest of the flight, since update_missiles ends a
        // missile once it has more than 256 steps.
        missile.steps += 128;
        missile.state = 3;
        return;
    }
    if (state == 3)
        return;
    if (state == 4) {
        if (missile.kind == 6)
            leaveOrbitGlow(missile);
        missile.x = 0;
        missile.y = 0;
        missile.source_x = 0;
        missile.source_y = 0;
    }
}

} // namespace

void update_missiles(float factor)
{
    if (WorldTrace::call)
        WorldTrace::call("update_missiles");
    // Halves made by a split go to the head: this walk does not visit them.
    for (Missile* missile = missiles; missile != nullptr; missile = missile->next) {
        if (missile->delay > 0) {
            --missile->delay;
            continue;
        }
        // A gid of 0 means the slot no longer holds a ship. Leaving state 1 keeps the missile from
        // dealing its damage to an empty slot.
        if (ships[static_cast<std::size_t>(missile->target)].gid == 0)
            missile->state = missile->kind >= 5 ? 4 : 3;
        const Ship& target = ships[static_cast<std::size_t>(missile->target)];
        const std::int32_t tx = static_cast<std::int32_t>(target.px) + missile->aim_x;
        const std::int32_t ty = static_cast<std::int32_t>(target.py) + missile->aim_y;
        // The wanted heading follows the target's present position plus the fixed aim offset, so
        // the missile homes for its whole flight.
        missile->wanted = missileWanted(missile->x, missile->y, tx, ty);
        const std::int64_t dx = std::llabs(std::int64_t{missile->x} - tx);
        const std::int64_t dy = std::llabs(std::int64_t{missile->y} - ty);
        // The turn per call grows as the target gets closer: 4 steps, 6 within 128 pixels and 8
        // within 64 on both axes. Kind 6 doubles it, and once more when target and source are the
        // same ship, so at most 32.
        std::int32_t turn = dx < 64 && dy < 64 ? 8 : dx < 128 && dy < 128 ? 6 : 4;
        if (missile->kind == 6) {
            turn *= 2;
            if (missile->target == missile->source)
                turn *= 2;
        }
        const bool flying = missile->x > 0 && missile->y > 0;
        if (flying && missile->heading != missile->wanted) {
            const std::int32_t old = missile->heading;
            const std::int32_t d = std::abs(old - missile->wanted);
            std::int32_t heading = old;
            // A remaining difference smaller than one turn is taken in full; otherwise the heading
            // would swing back and forth across the wanted one.
            if (d < turn)
                heading = missile->wanted;
            else if (old > missile->wanted)
                heading = d <= 128 ? old - turn : old + turn;
            else
                heading = d <= 128 ? old + turn : old - turn;
            // About one call in five mirrors the turn, so the missile wobbles: old 100 and new 104
            // become 96. Kind 6 is steered without this.
            if (missile->kind != 6 && game_draw15() % 5 == 0)
                heading = 2 * old - heading;
            missile->heading = wrapOnce(heading);
        }
        // The position before the move goes into the trail, so the trail starts one step behind
        // the missile.
        const std::int32_t beforeX = missile->x;
        const std::int32_t beforeY = missile->y;
        if (flying) {
            // The row of the direction tables sets the speed for the kind; kinds 5 and 6 have rows
            // of their own.
            const std::size_t row = missile->kind == 6 ? 20 : missile->kind == 5 ? 6 : 10;
            // The heading indexes the direction tables below, so a value outside 0..255 has to be
            // caught first. The break ends the walk for this call, and the removal pass still
            // runs.
            if (missile->heading < 0 || missile->heading > 255) {
                print_text("ERROR,/BUG THIS PLEASE! misl angle exceeded MAX_ANGLES");
                break;
            }
            ++missile->steps;
            const auto h = static_cast<std::size_t>(missile->heading);
            missile->x += static_cast<std::int32_t>(static_cast<float>(dir_x[row][h]) * factor * 33.0f);
            missile->y += static_cast<std::int32_t>(static_cast<float>(dir_y[row][h]) * factor * 33.0f);
            // The limit also ends missiles that cannot reach their target. Missiles that flew past
            // have 128 steps added and get here sooner.
            if (missile->steps > 256) {
                add_fx(missile->x - 8, missile->y - 8, 1);
                missile->x = 0;
                missile->y = 0;
            }
        }
        shiftTrail(missile->trail_x, missile->trail_y, beforeX, beforeY);
        // Tested again, because the step limit just above may have ended the missile.
        if (missile->x > 0 && missile->y > 0) {
            // Contact is a square around the aimed point, not around the ship's centre: under 32
            // pixels on both axes, or under 12 for kind 6.
            const std::int32_t radius = missile->kind == 6 ? 12 : 32;
            if (std::llabs(std::int64_t{missile->x} - tx) < radius && std::llabs(std::int64_t{missile->y} - ty) < radius)
                missileHit(*missile);
        }
    }
    // Removal waits until the walk is over, because missileHit works on the current record and may
    // push new ones while the walk still needs its next pointer.
    for (Missile** link = &missiles; *link != nullptr;) {
        Missile* missile = *link;
        if (missile->x <= 0 && missile->y >= 0) {
            *link = missile->next;
            delete missile;
        } else {
            link = &missile->next;
        }
    }
}

void free_bolts()
{
    while (bolts != nullptr) {
        // The successor has to be read before the record that holds it is deleted.
        Bolt* next = bolts->next;
        delete bolts;
        bolts = next;
    }
}

void free_projectiles()
{
    free_bolts();
    while (missiles != nullptr) {
        Missile* next = missiles->next;
        delete missiles;
        missiles = next;
    }
}

// --- Particle recipes ---------------------------------------------------------------

namespace {

using CVClient::DirectionalEmitter;
using CVClient::IEmitter;
using CVClient::ParticleSystem;
using CVClient::RandomEmitter;

// Checks the table bounds and nothing more: slot 0 passes, and the slot may hold no ship.
bool validSlot(std::int32_t slot) { return slot >= 0 && static_cast<std::size_t>(slot) < shipTableSize; }

// A product of counts held inside the 32-bit range.
std::int32_t times(std::int32_t count, std::int32_t factor)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{count} * factor, INT32_MIN, INT32_MAX));
}

// A system of container 0 that runs once; null when the engine has none.
std::shared_ptr<ParticleSystem> system(std::int32_t count, std::int32_t steps, float x, float y)
{
    return CVClient::acquireParticleSystem(count, false, 0, steps, x, y);
}

IEmitter& addRandomEmitter(ParticleSystem& owner, std::int32_t spread, std::int32_t lifeBase)
{
    return *owner.addEmitter(std::make_unique<RandomEmitter>(spread, lifeBase, 0.0f, 0.0f));
}

// The unit vector of D, or nothing for D = (0, 0).
bool unit(double dx, double dy, double& ux, double& uy)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negated comparison so that a length that is not a number is refused along with
    // 0.
    if (!(length > 0.0))
        return false;
    ux = dx / length;
    uy = dy / length;
    return true;
}

// The direction from a ship's centre toward (a, b), at a random length.
bool shipDirection(std::int32_t slot, std::int32_t a, std::int32_t b, double& ux, double& uy)
{
    const Ship& ship = ships[static_cast<std::size_t>(slot)];
    const auto h = static_cast<std::size_t>(calc_heading(static_cast<std::int32_t>(ship.px + 32.0f),
                                                         static_cast<std::int32_t>(ship.py + 32.0f), a, b)) &
                   (angleCount - 1);
    // Picks one of the rows 1 to 6. The length itself cancels out in unit, and what remains is the
    // rounding of the table entries, which varies the direction slightly.
    const auto r = static_cast<std::size_t>(1 + game_draw15() % 6);
    return unit(3.0 * effect_dir_x[r][h], 3.0 * effect_dir_y[r][h], ux, uy);
}

// A burst flying one way: kinds 2, 3, 4, 5 and 6.
void directedBurst(std::int32_t a, std::int32_t b, std::int32_t kind, std::int32_t n, sf::Color colour, double ux,
                   double uy)
{
    const double speed = kind == 2 ? 1500.0 * 0.031 : 700.0 * 0.031;
    // The direction passed for kind 3 points from the ship to (a, b), so the negative sign sends
    // its particle back toward the ship.
    const double sign = kind == 3 ? -1.0 : 1.0;
    // For a count of 10, kind 2 runs 160 steps and the others 20.
    const std::int32_t steps = times(n, kind == 2 ? 16 : 2);
    auto owner = system(kind == 3 ? 1 : n, steps, static_cast<float>(a), static_cast<float>(b));
    if (!owner)
        return;
    auto& emitter = *owner->addEmitter(std::make_unique<DirectionalEmitter>(
        times(n, 2), 0.0f, 0.0f, static_cast<float>(sign * ux * speed), static_cast<float>(sign * uy * speed)));
    emitter.rate = 128;
    emitter.addAffector(CVClient::makeColorAffector(colour));
    switch (kind) {
    case 2:
        emitter.maxParticles = n;
        emitter.shape = 4;
        emitter.size = 4;
        emitter.addAffector(CVClient::makeFadeAffector(3));
        break;
    case 6:
        emitter.maxParticles = n;
        emitter.addAffector(CVClient::makeFadeAffector(3));
        break;
    case 3:
        emitter.maxParticles = 1;
        emitter.size = 1;
        emitter.addAffector(CVClient::makeFadeAffector(3));
        emitter.addAffector(CVClient::makeRandomShapeAffector());
        emitter.addAffector(CVClient::makeCycleSizeAffector());
        break;
    default: // 4 and 5
        emitter.maxParticles = 2;
        emitter.size = 4;
        emitter.addAffector(CVClient::makeFadeAffector(9));
        emitter.addAffector(CVClient::makeRandomShapeAffector());
        break;
    }
}

// A beam of puffs from the ship in slot to the ship in target, k steps of
// the heading aside. False when the ships are too far apart for any beam.
bool puffBeam(std::int32_t slot, std::int32_t target, std::int32_t k, std::int32_t n, sf::Color colour)
{
    const Ship& from = ships[static_cast<std::size_t>(slot)];
    const Ship& to = ships[static_cast<std::size_t>(target)];
    // There are two puffs for each unit of distance, so a distance above 50 refuses the beam.
    const std::int32_t steps = 2 * calc_distance(from.x, from.y, to.x, to.y);
    if (steps > 100)
        return false;
    // Headings near 0 or 255 would step outside the table: wrapped.
    const auto h = static_cast<std::size_t>(calc_heading(from.x, from.y, to.x, to.y) + 2 * k) & (angleCount - 1);
    const float stepX = dir_fx[16][h] - 1.0f;
    const float stepY = dir_fy[16][h] + 1.0f;
    float x = from.px + 32.0f;
    float y = from.py + 32.0f;
    // Each puff is a particle system of its own, placed one step further along the heading than
    // the one before.
    for (std::int32_t j = 0; j < steps; ++j) {
        // The shield ripple is added once per beam, with the first puff, and faces the ship that
        // the beam comes from.
        if (j == 0 && to.hull_item != nullptr)
            addShieldHit(target, static_cast<std::int32_t>(from.px + 32.0f), static_cast<std::int32_t>(from.py + 32.0f));
        x += stepX;
        y += stepY;
        auto owner = system(n, times(n, 2), x, y);
        // The position has already moved on, so a puff without a system leaves a gap and the
        // following ones keep their places.
        if (!owner)
            continue;
        IEmitter& emitter = addRandomEmitter(*owner, 10, 0);
        emitter.maxParticles = 1;
        emitter.shape = 1;
        emitter.size = 5;
        emitter.addAffector(CVClient::makeColorAffector(colour));
        emitter.addAffector(CVClient::makeFadeAffector(10));
    }
    return true;
}

// The glows attached to the ship in slot collapse and stream toward the
// ship in target; the ship lets go of them.
void collapseGlows(std::int32_t slot, std::int32_t target)
{
    Ship& ship = ships[static_cast<std::size_t>(slot)];
    Ship& toward = ships[static_cast<std::size_t>(target)];
    for (const std::shared_ptr<ParticleSystem>& glow : ship.attached_effects) {
        // A glow at 1 step or less is already ending; skipping it keeps it from sending out a
        // second stream.
        if (!glow || glow->steps <= 1)
            continue;
        // Cutting the remaining steps to 1 lets the glow run out by itself while the stream starts
        // from its place.
        glow->steps = 1;
        auto owner = system(100, 50, glow->x + 32.0f, glow->y + 32.0f);
        if (!owner)
            continue;
        IEmitter& emitter = addRandomEmitter(*owner, 4, 50);
        emitter.maxParticles = 100;
        emitter.size = 6;
        emitter.shape = 4;
        // The engine's default colouring (the world's particle colours), the
        // pull toward the other ship and a fixed speed for that pull.
        emitter.addAffector(CVClient::makeRandomColorAffector());
        // The affector is given the addresses of the other ship's position, so the stream follows
        // that ship while it moves.
        emitter.addAffector(CVClient::makeHomingAffector(&toward.px, &toward.py));
        emitter.addAffector(CVClient::makeSpeedAffector(800.0f));
    }
    // Cleared after the loop, since the loop still reads the glows through this list.
    ship.attached_effects.clear();
}

} // namespace

// The meaning of the arguments depends on the kind. For kinds 1 to 7, a and b are the position;
// for 14, a is the spread and b the slot of the target; for 16, b is the slot the glows stream to.
// Other kinds draw nothing.
void spawn_particles(std::int32_t a, std::int32_t b, std::int32_t kind, std::int32_t count, std::int32_t colour,
                     std::int32_t slot)
{
    if (effectRecorder != nullptr)
        effectRecorder(EffectCall{1, a, b, kind, count, colour, slot});
    if (kind == 0)
        return;
    std::int32_t index = colour;
    // Large colour numbers are halved until they are at most 32: 100 becomes 50 and then 25.
    while (index > 32)
        index /= 2;
    if (index == 0)
        index = 1;
    const sf::Color entry = paletteColor(index);
    sf::Color shade = entry;
    // The random draw is skipped for kinds 1, 4 and 5, which keep the plain colour. For the others
    // about half of the calls get the changed shade, which kinds 2, 3 and 6 use.
    if (kind != 1 && kind != 4 && kind != 5 && game_draw15() % 2 == 0)
        shade = shadeColor(entry, 40);
    const std::int32_t n = count;
    switch (kind) {
    case 1:
    case 7: {
        auto owner = system(n, times(n, 2), static_cast<float>(a), static_cast<float>(b));
        if (!owner)
            return;
        sf::Color tint = entry;
        if (kind == 7) {
            // Kind 7 replaces the requested colour with red, yellow or palette entry 53, drawn
            // once for the whole burst.
            const std::int32_t pick = game_draw15() % 3;
            tint = pick == 0 ? sf::Color::Red : pick == 1 ? sf::Color::Yellow : paletteColor(53);
        }
        IEmitter& emitter = addRandomEmitter(*owner, 50, 0);
        emitter.maxParticles = 3;
        emitter.shape = 4;
        emitter.size = 4;
        emitter.addAffector(CVClient::makeColorAffector(tint));
        emitter.addAffector(CVClient::makeAccelerateAffector(1.0f, 1.0f)); // growth
        emitter.addAffector(CVClient::makeFadeAffector(4));
        return;
    }
    case 2:
    case 3:
    case 6: {
        // A slot outside the table names no ship.
        if (slot <= 0 || !validSlot(slot))
            return;
        double ux = 0.0;
        double uy = 0.0;
        if (shipDirection(slot, a, b, ux, uy))
            directedBurst(a, b, kind, n, shade, ux, uy);
        return;
    }
    case 4:
    case 5: {
        // Each axis is drawn from -50 to 50 and then reduced to a unit vector, so the speed does
        // not depend on the draw. If both are 0 there is no direction and no burst.
        const std::int32_t dx = game_draw15() % 101 - 50;
        const std::int32_t dy = game_draw15() % 101 - 50;
        double ux = 0.0;
        double uy = 0.0;
        if (unit(dx, dy, ux, uy))
            directedBurst(a, b, kind, n, shade, ux, uy);
        return;
    }
    case 14: {
        // Both numbers index the ship table in puffBeam, so both are checked here.
        if (!validSlot(slot) || !validSlot(b))
            return;
        const sf::Color beam = a != 0 ? paletteColor(26) : entry;
        // The spread comes from the server. Unbounded, a spread near the
        // 32-bit limit overflowed |a|, and a large one ran billions of beams
        // of up to 100 systems each, freezing the frame; every heading is
        // already reached within 127 steps aside, so a wider spread would
        // only repeat beams.
        const std::int32_t first = std::clamp(a, -127, 127);
        // The sign of the spread matters. A spread of -2 runs k from -2 to 2 and gives five beams,
        // while +2 starts and ends at 2 and gives a single beam set aside.
        const std::int32_t last = std::abs(first);
        // Masking a negative k keeps its direction, since puffBeam doubles it and masks again: -2
        // becomes 254, and adding 508 to a heading equals going back 4. The first refusal ends the
        // loop, as the distance is the same for each beam.
        for (std::int32_t k = first; k <= last; ++k)
            if (!puffBeam(slot, b, static_cast<std::int32_t>(k & 255), n, beam))
                return;
        return;
    }
    case 16:
        if (validSlot(slot) && validSlot(b))
            collapseGlows(slot, b);
        return;
    default: return;
    }
}
