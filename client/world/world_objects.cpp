// The world objects outside the ship table: planets, item piles, things,
// fields and the player's actions. The segment handlers create and update
// them, the request tick ages them, the drawing and the windows read them.

#include "client/net/clientmsgs.h"

#include "client/audio/sound_effects.h"
#include "client/world/bolts.h"
#include "client/world/description_tables.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_map.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_item_tooltip.h"
#include "client/legacyui/hud_items.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/list_index.h"
#include "client/world/parsefile.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "trellum/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t planetGoneEffect = 2;
constexpr std::int32_t planetGoneSound = 16;
constexpr std::int32_t rockSize = 64;
constexpr std::int32_t fieldParticleReach = 12; // tiles beyond the radius

// Lowering the whole name first makes the result independent of the case it arrived in: "IRON
// moon" and "iron MOON" both become "Iron Moon".
std::string display_name_of(const std::string& name)
{
    return Trellum::capitalizeWords(Trellum::toLower(name), " ");
}

// The map window draws the galaxy again after a change of its systems.
void request_galaxy_redraw()
{
    if (CVAClient::Gui::Map != nullptr)
        CVAClient::GuiWindowMap::setRedraw(true);
}

// Ids below 1 stand for no item and are not looked up, so a record filled through here can hold a
// null item that its readers must test for.
ItemStructure* item_or_none(std::int32_t id) { return id >= 1 ? find_item(id) : nullptr; }

// The indexes beside the lists. Each cap lies far above what one area of a
// real server sends; see world_objects.h for how each was chosen.
ListIndex<Planet> planetIndex("planets", kMostPlanets, [](const Planet& planet) { return ListKey{planet.id}; });
// update_pile takes the last pile in list order at a position.
ListIndex<Pile> pileIndex(
    "item piles", kMostPiles, [](const Pile& pile) { return ListKey{pile.x, pile.y, pile.z}; }, ListKeyRule::Last);
// Things are found by their block of 8 x 8 tiles in thingTiles; their index
// only counts them against the cap.
ListKey thing_block(std::int32_t x, std::int32_t y, std::int32_t z) { return ListKey{x >> 3, y >> 3, z}; }
ListIndex<Thing> thingIndex("things", kMostThings, nullptr);

// Player actions by their upper-cased names.
ListIndex<PlayerAction, std::string, std::hash<std::string>> actionIndex(
    "player actions", kMostPlayerActions, [](const PlayerAction& action) { return toUpperCase(action.name); });

// Which tiles of each block hold a thing, one bit a tile: the scatter's test
// for a rock nearby reads one or two blocks instead of walking the list. Read
// again from the list when its head is not the one last seen.
//
// An open-addressing table (linear probing) whose slots carry the generation
// they were written in: a rock costs no allocation of its own, and emptying
// the table is one step whatever it held. Its slots are kept for the next
// area; they grow with the most blocks an area held, at most two slots a
// thing under the things' cap.
class ThingTiles {
public:
    // The early return also covers the table before its first mark, when slots_ is empty and
    // indexing it would be out of bounds. The probe stops at the block or at a slot of another
    // generation; mark keeps at least half the slots free, so such a slot exists and the loop
    // ends.
    std::uint64_t bits(const ListKey& block) const
    {
        if (used_ == 0)
            return 0;
        for (std::size_t at = slotOf(block);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.generation != generation_)
                return 0;
            if (slot.key == block)
                return slot.bits;
        }
    }

    // Room is made before probing, so a free slot is certain to turn up. With 256 slots, 128
    // blocks fit; the next mark finds 129 * 2 above 256 and doubles the table, even if its block
    // is already there. Marking a tile twice changes nothing, since the bits are only or-ed in.
    void mark(const ListKey& block, std::uint64_t bit)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        for (std::size_t at = slotOf(block);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.generation != generation_) {
                slot = Slot{block, bit, generation_};
                ++used_;
                return;
            }
            if (slot.key == block) {
                slot.bits |= bit;
                return;
            }
        }
    }

    void clear()
    {
        used_ = 0;
        // Raising the generation makes every slot count as free without touching it. When the
        // counter wraps to 0, the stamp of unused slots, old stamps could match again, so all
        // slots are wiped and counting restarts at 1.
        if (++generation_ == 0) {
            for (Slot& slot : slots_)
                slot.generation = 0;
            generation_ = 1;
        }
    }

private:
    // Blocks are not removed one by one, only all together by clear, so a probe run has no gaps
    // and the first free slot proves that a block is absent.
    struct Slot {
        ListKey key;
        std::uint64_t bits = 0;
        std::uint32_t generation = 0; // free unless it is the table's
    };

    // Masking replaces a modulo, which works because the slot count starts at 256 and only
    // doubles, so it stays a power of two.
    std::size_t slotOf(const ListKey& block) const { return ListKeyHash{}(block) & mask_; }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        // The old generation has to be saved before the reset, as it tells the live slots from
        // leftovers of earlier clears. The live ones are marked again because their positions
        // depend on the new mask; the doubled table has room for them, so these marks do not grow
        // it again.
        const std::uint32_t live = generation_;
        generation_ = 1;
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.generation == live)
                mark(slot.key, slot.bits);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 1;
};

ThingTiles thingTiles;
// The list head that thingTiles was last matched to; null together with an empty table stands for
// an empty list.
const Thing* thingTilesHead = nullptr;

// Rows of eight bits: tile (10, 19) lies in block (1, 2) at bit 3 * 8 + 2 = 26. Negative tiles fit
// too, since -1 >> 3 is -1 and -1 & 7 is 7, the last column of the block before. The 64-bit one is
// needed because the shift reaches 63.
std::uint64_t tile_bit(std::int32_t x, std::int32_t y) { return std::uint64_t{1} << ((y & 7) * 8 + (x & 7)); }

void sync_thing_tiles()
{
    // Comparing heads costs one test per call; the list is walked only after a head change that
    // add_thing did not record itself.
    if (thingTilesHead == things)
        return;
    thingTiles.clear();
    for (const Thing* thing = things; thing != nullptr; thing = thing->next)
        thingTiles.mark(thing_block(thing->x, thing->y, thing->z), tile_bit(thing->x, thing->y));
    thingTilesHead = things;
}
ListIndex<Field> fieldIndex("fields", kMostFields,
                            [](const Field& field) { return ListKey{field.x, field.y, field.radius}; });

// Whether a thing on layer z already lies within one tile of (x, y) in both
// axes: the nine tiles around it in the blocks of thingTiles.
bool rock_near(std::int32_t x, std::int32_t y, std::int32_t z)
{
    sync_thing_tiles();
    // The last block read is kept, so the table is asked again only when the walk crosses a block
    // edge. Around x = 8 the columns 7, 8 and 9 lie in blocks 0, 1 and 1, while around x = 4 one
    // block holds all three.
    ListKey block{x >> 3, y >> 3, z};
    std::uint64_t found = thingTiles.bits(block);
    for (std::int32_t ty = y - 1; ty <= y + 1; ++ty)
        for (std::int32_t tx = x - 1; tx <= x + 1; ++tx) {
            const ListKey here = thing_block(tx, ty, z);
            if (!(here == block)) {
                block = here;
                found = thingTiles.bits(block);
            }
            if ((found & tile_bit(tx, ty)) != 0)
                return true;
        }
    return false;
}

// Limits the warning about a cut scatter to one until free_world_objects clears the flag.
bool scatterCutLogged = false;

} // namespace

// --- Planets ---------------------------------------------------------------------------

Planet* create_new_planet()
{
    // A full list and a failed allocation both give null, so callers must test the result. The
    // record is already linked when it is returned, and the list owns it.
    if (planetIndex.full(planets))
        return nullptr;
    auto* planet = new (std::nothrow) Planet();
    if (planet == nullptr) {
        CVAClient::fatalError("Failed to create new planet!", kClientmsgsSource, false);
        return nullptr;
    }
    planetIndex.pushFront(planets, planet);
    return planet;
}

Planet* find_planet(std::int32_t id) { return planetIndex.find(planets, ListKey{id}); }

Planet* find_or_create_planet(std::int32_t id)
{
    Planet* planet = find_planet(id);
    if (planet == nullptr) {
        planet = create_new_planet();
        if (planet != nullptr) {
            // The planet was linked under its default id, so the change of key is bracketed by the
            // two rekey calls; setting the id alone would leave planetIndex unaware of it, and
            // find_planet relies on that index.
            planetIndex.beforeRekey(planets, planet);
            planet->id = id;
            planetIndex.afterRekey(planets, planet);
        }
    }
    return planet;
}

// Creates the planet if the id is new, otherwise overwrites the details in place, so pointers to
// it stay valid. Position and commerce item are left as they were.
void update_planet_detail(const PlanetDetail& detail)
{
    Planet* planet = find_or_create_planet(detail.id);
    if (planet == nullptr)
        return;
    planet->name = detail.name;
    planet->display_name = display_name_of(detail.name);
    planet->kind = detail.kind;
    planet->level = static_cast<std::uint32_t>(detail.level);
    planet->colour = detail.colour;
    planet->life_population = detail.life_population;
    planet->life_name = detail.life_name;
    // Sale id 0 marks an empty slot and becomes null without a lookup. The planet's own array sets
    // the bound, so detail.sale_ids must be at least as long.
    for (std::size_t slot = 0; slot < planet->sale_items.size(); ++slot)
        planet->sale_items[slot] = detail.sale_ids[slot] == 0 ? nullptr : find_item(detail.sale_ids[slot]);
    CVAClient::GuiWindowMap::registerSystem(planet);
    request_galaxy_redraw();
}

// Unlike update_planet_detail this does not create a planet: news about an unknown id is dropped.
// Item id 0 takes the commerce item away.
void update_planet_commerce(std::int32_t planet_id, std::int32_t item_id)
{
    Planet* planet = find_planet(planet_id);
    if (planet == nullptr)
        return;
    planet->commerce_item = item_id == 0 ? nullptr : find_item(item_id);
}

// Everything that reads the planet or may point to it is dealt with before the unlink and delete
// at the end. An unknown id does nothing, without effect or sound.
void remove_planet(std::int32_t id)
{
    Planet* planet = find_planet(id);
    if (planet == nullptr)
        return;
    if (selected_planet == planet)
        selected_planet = nullptr;
    // The effect takes pixels and the sound takes tiles: a planet at tile x = 10 puts the effect
    // at 10 * 32 + 12 = 332.
    add_fx(planet->x * 32 + 12, planet->y * 32 + 12, planetGoneEffect);
    play_sound(planetGoneSound, planet->x, planet->y);
    // No cell of the galaxy map may keep a planet that is about to be freed.
    CVAClient::GuiWindowMap::unregisterSystem(planet);
    request_galaxy_redraw();
    planetIndex.unlink(planets, planet);
    delete planet;
}

// --- Piles -----------------------------------------------------------------------------

void update_pile(std::int32_t item_id, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t quantity)
{
    Pile* target = pileIndex.find(piles, ListKey{x, y, z});
    if (target == nullptr) {
        // Only a positive quantity makes a new pile, so an update to 0 for an unknown position
        // leaves no empty record behind.
        if (quantity <= 0 || pileIndex.full(piles))
            return;
        target = new Pile();
        // The position is the index key and has to be set before pushFront files the pile.
        target->x = x;
        target->y = y;
        target->z = z;
        pileIndex.pushFront(piles, target);
    }
    target->item = item_or_none(item_id);
    target->quantity = quantity;
    // An emptied pile is not freed here: it stays in the list with age 301, while any other
    // quantity restarts its age at 0.
    target->age = quantity == 0 ? 301 : 0;
}

// Clears the drag, the tooltip and the hover that refer to the pile before it is freed. The
// pointer must not be used afterwards.
void remove_pile(Pile* pile)
{
    if (pile == nullptr)
        return;
    // Items are compared by address, so a drag of the same item from elsewhere is cancelled too.
    // The null test keeps a pile without an item from matching an idle drag whose dragItem is
    // null.
    if (hudItems.dragPile == pile || (pile->item != nullptr && hudItems.dragItem == pile->item))
        cancel_item_drag();
    if (auto* tooltip = find_widget<CVClient::GuiWindowItemTooltip>("item_tp");
        tooltip != nullptr && pile->item != nullptr && tooltip->isShowing(pile->item))
        tooltip->hide();
    if (hovered_pile == pile)
        hovered_pile = nullptr;
    pileIndex.unlink(piles, pile);
    delete pile;
}

// --- Things and fields -------------------------------------------------------------------

void add_thing(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t size, std::int32_t barrier,
               std::int32_t image, std::int32_t animation_delay)
{
    if (thingIndex.full(things))
        return;
    auto* thing = new Thing();
    thing->x = x;
    thing->y = y;
    thing->z = z;
    thing->size = size;
    thing->barrier = barrier;
    thing->image = image;
    thing->animation_delay = animation_delay;
    // The table must match the old list before the new head goes in. After that one mark covers
    // the new thing, and recording the new head spares the next rock_near a walk over the whole
    // list.
    sync_thing_tiles();
    thingIndex.pushFront(things, thing);
    thingTiles.mark(thing_block(x, y, z), tile_bit(x, y));
    thingTilesHead = things;
}

void update_field(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t radius, std::int32_t kind,
                  std::int32_t age, std::int32_t value1, std::int32_t value2)
{
    // A field is known by x, y and radius; z is not part of the key, so the same circle on another
    // layer overwrites this record. A match whose kind has dropped to 0 is revived in place.
    Field* target = fieldIndex.find(fields, ListKey{x, y, radius});
    const bool known = target != nullptr;
    // A free record (kind 0) anywhere in the list: the walk is bounded by
    // the cap, as the game tick's walks over the fields are.
    if (target == nullptr)
        for (Field* field = fields; field != nullptr && target == nullptr; field = field->next)
            if (field->kind == 0)
                target = field;
    if (target == nullptr) {
        if (fieldIndex.full(fields))
            return;
        target = new Field();
        target->x = x;
        target->y = y;
        target->radius = radius;
        fieldIndex.pushFront(fields, target);
        // Rocks are scattered only when a record is allocated, so refreshing a known field does
        // not add more of them.
        if (kind == 4 || kind == 20)
            scatter_field_things(x, y, radius, z);
    }
    // A reused free record still sits in the index under its old place and radius, so its key
    // changes below and needs the rekey pair. A known field matched on all three values and keeps
    // its key.
    if (!known)
        fieldIndex.beforeRekey(fields, target);
    target->radius = radius;
    target->y = y;
    target->z = z;
    target->value1 = value1;
    target->value2 = value2;
    target->kind = kind;
    target->x = x;
    // The lifetime is stored in sixteenths of the age passed in: an age of 5 becomes 80.
    target->age = age * 16;
    if (!known)
        fieldIndex.afterRekey(fields, target);
}

void scatter_field_things(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t z)
{
    if (radius <= 0)
        return;
    const std::int64_t r = radius;
    // The number of tries grows with the area: radius 12 gives 144 / 12 + 1 = 13, and a
    // systemSpeed of 1 halves that to 6. The 64-bit type keeps the square of a large radius from
    // overflowing.
    std::int64_t rounds = r * r / 12 + 1;
    if (GameScreen::systemSpeed > 0)
        rounds /= GameScreen::systemSpeed + 1;
    if (rounds > kMostScatterRounds) {
        if (!scatterCutLogged) {
            scatterCutLogged = true;
            CVAClient::Log::write("A field of radius " + std::to_string(radius) + " scatters only "
                                      + std::to_string(kMostScatterRounds) + " rocks; larger scatters are cut.",
                                  CVAClient::Log::ChannelMessage, CVAClient::Log::LevelWarning);
        }
        rounds = kMostScatterRounds;
    }
    const std::int64_t span = 2 * r;
    for (std::int64_t round = 0; round < rounds; ++round) {
        // Offsets run from -r to r - 1 on both axes, so the rocks fill a square, not a circle.
        const auto rx = static_cast<std::int32_t>(x - r + game_draw15() % span);
        const auto ry = static_cast<std::int32_t>(y - r + game_draw15() % span);
        // A rejected spot uses up its round, so crowded fields get fewer rocks than rounds. Rocks
        // placed earlier in this loop count as well, because add_thing marks each one at once.
        if (rock_near(rx, ry, z))
            continue;
        if (thingIndex.full(things))
            return;
        // Three times in four the image is 11, 14, 17 or 20; otherwise it is drawn from those four
        // and 8, which makes 8 a one in twenty case. Its delay is 130 to 429 instead of 30 to 329.
        std::int32_t image = 11 + 3 * (game_draw15() % 4);
        if (game_draw15() % 4 == 0)
            image = 8 + 3 * (game_draw15() % 5);
        std::int32_t delay = 30 + game_draw15() % 300;
        if (image == 8)
            delay += 100;
        add_thing(rx, ry, z, rockSize, 0, image, delay);
    }
}

void emit_field_particles()
{
    if (WorldTrace::call)
        WorldTrace::call("emit_field_particles");
    const Ship& player = ships[playerSlot];
    for (const Field* field = fields; field != nullptr; field = field->next) {
        if (field->kind <= 0 || field->z != player.z)
            continue;
        // The limit itself is excluded: with radius 5 the reach is 17, so a field 16 tiles away on
        // an axis emits and one 17 away does not. Working in 64 bits keeps the differences from
        // overflowing.
        const std::int64_t reach = static_cast<std::int64_t>(field->radius) + fieldParticleReach;
        if (std::llabs(static_cast<std::int64_t>(field->x) - player.x) >= reach
            || std::llabs(static_cast<std::int64_t>(field->y) - player.y) >= reach)
            continue;
        std::int32_t effect = 0;
        std::int32_t amount = 0;
        std::int32_t colour = 0;
        switch (field->kind) {
        case 2: effect = 4, amount = 150, colour = 17; break;
        case 7:
        case 15:
        case 16: effect = 1, amount = 8, colour = 14; break;
        case 11: effect = 5, amount = 150, colour = 17; break;
        case 13: effect = 4, amount = 8, colour = field->value2 != 0 ? 29 : 9; break;
        // Inside the switch, continue belongs to the surrounding loop, so fields of other kinds
        // are skipped before anything is drawn at random.
        default: continue;
        }
        // Radius 0 counts as 1, since a span of 0 would divide by zero in the remainder. For a
        // field at x = 100 with radius 5, px lies between 95 * 32 = 3040 and 3040 + 319 = 3359.
        const std::int64_t big = std::max(field->radius, 1);
        const std::int64_t span = 64 * big;
        const auto px = static_cast<std::int32_t>((field->x - big) * 32 + game_draw15() % span);
        const auto py = static_cast<std::int32_t>((field->y - big) * 32 + game_draw15() % span);
        spawn_particles(px, py, effect, amount, colour, 0);
    }
}

// --- Player actions ----------------------------------------------------------------------

PlayerAction* player_action_named(const std::string& name)
{
    return actionIndex.find(playerActions, toUpperCase(name));
}

// Finding an action also rewrites its stored name in title case; player_action_named looks it up
// the same way but leaves the name alone.
PlayerAction* find_player_action(const std::string& name)
{
    PlayerAction* action = player_action_named(name);
    // Only the letters' case changes, so the action keeps its key.
    if (action != nullptr)
        action->name = toTitleCase(action->name);
    return action;
}

// On success the list takes over the action, to be freed by free_player_actions. On false the cap
// is reached and the caller still owns it. The name must be set beforehand, as it is the key.
bool add_new_player_action(PlayerAction* action)
{
    if (actionIndex.full(playerActions))
        return false;
    actionIndex.pushFront(playerActions, action);
    return true;
}

void free_player_actions()
{
    free_records(playerActions);
    // The index must be emptied with the list, or later lookups could return freed actions.
    actionIndex.cleared();
}

PlayerAction* add_player_action(const std::string& name, std::int32_t type, std::int32_t image_id,
                                std::int32_t cost, std::int32_t id, std::int32_t skill, std::int32_t level,
                                std::int32_t delay)
{
    // A name already in the list, whatever its case, is updated in place, so its hotkey survives
    // while its cooldown restarts at 0. Null comes back only when a new action could not be made
    // or added.
    PlayerAction* action = find_player_action(name);
    if (action == nullptr) {
        action = new (std::nothrow) PlayerAction();
        if (action == nullptr) {
            CVAClient::fatalError("Failed to create new player action!", kClientmsgsSource, false);
            return nullptr;
        }
        action->name = toTitleCase(name);
        action->hotkey = 0;
        if (!add_new_player_action(action)) {
            delete action;
            return nullptr;
        }
        // Tests the name as passed in, not the title-case form stored above. Only a newly added
        // action can raise the flag, and nothing here lowers it.
        if (pet_actions_flag == 0
            && (Trellum::startsWith(name, "DECOY") || Trellum::startsWith(name, "DROID") || Trellum::startsWith(name, "SUMMON")))
            pet_actions_flag = 1;
    }
    action->id = id;
    action->image_id = image_id;
    action->cost = cost;
    action->skill = skill;
    action->level = level;
    action->type = type;
    action->delay = delay;
    action->cooldown = 0;
    return action;
}

std::string action_description(const std::string& name) { return getActionDescription(display_name_of(name)); }

// --- Lists -----------------------------------------------------------------------------------

void free_world_objects()
{
    // The map cells, the selection, the hover and the action slots hold plain pointers into the
    // lists, so they are emptied before the records are freed.
    for (auto& column : CVAClient::GuiWindowMap::galaxySystems)
        column.fill(nullptr);
    selected_planet = nullptr;
    hovered_pile = nullptr;
    actionSlotBindings.fill(nullptr);
    free_records(planets);
    free_records(piles);
    free_records(things);
    free_records(fields);
    free_player_actions();
    planetIndex.cleared();
    pileIndex.cleared();
    thingIndex.cleared();
    // The tile table and its head are reset together: an empty table with a null head matches an
    // empty list, so the next area starts without a rebuild.
    thingTiles.clear();
    thingTilesHead = nullptr;
    fieldIndex.cleared();
    scatterCutLogged = false;
}
