#pragma once
// The world objects the server's world segments fill: planets, item piles,
// things and fields, and the player's actions, with the heads of their lists
// (newest first; fields' in client/world/starnet.h). Field is in
// client/world/world.h, PlayerAction in client/config/action_slots.h.
// Look-ups go through a hash index beside each list
// (client/world/list_index.h) and give the record a walk from the head
// would. Built in world_objects.cpp.
//
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct ItemStructure;
struct PlayerAction;

// One planet, station or asteroid the server has named.
struct Planet {
    std::int32_t id = 0;
    std::int32_t kind = 0; // 0 no detail yet; 2 a star-system marker; below 0 detail requested
    std::uint32_t level = 0;
    std::int32_t visible = 0; // 1 when on the player's layer (and in view for kinds above 2)
    std::int32_t x = 0;       // tile position and layer
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::string name;
    std::string display_name;
    std::int32_t colour = 1;
    std::int32_t life_population = 0;
    std::string life_name;
    ItemStructure* commerce_item = nullptr;
    std::int32_t reserved = 0;
    std::array<ItemStructure*, 8> sale_items{};
    Planet* next = nullptr;
};

// An item pile lying on the map.
struct Pile {
    std::int32_t x = 0; // tile position and layer
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t quantity = 0;
    std::int32_t age = 0;     // request passes since the last update; 301 marks an emptied pile
    std::int32_t visible = 0; // in sight on the player's layer, else 0
    ItemStructure* item = nullptr;
    Pile* next = nullptr;
};

// A decoration or rock placed on the map.
struct Thing {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t size = 0;    // 64, 128 or 256: the sprite sheet of that pixel size
    std::int32_t barrier = 0; // as the server sent it
    std::int32_t image = 0;   // first frame in the sheet
    std::int32_t frame = 0;   // 0..2, added to the image
    std::int32_t animation_delay = 0; // frames per animation step; 0 still
    std::int32_t animation_countdown = 0;
    Thing* next = nullptr;
};

// A planet's detail as its segment brings it.
struct PlanetDetail {
    std::int32_t id = 0;
    std::string name; // at most 16 bytes each
    std::string life_name;
    std::int32_t kind = 0;
    std::int32_t level = 0;
    std::int32_t colour = 0;
    std::int32_t life_population = 0;
    std::array<std::int32_t, 8> sale_ids{}; // 0 an empty slot
};

// The most rocks one new field scatters (the rounds of the scatter): a
// radius of 155 tiles, far wider than any field a real area sends. Uncut, a
// field of radius 65,535 asked for some 357 million rounds in one segment:
// the client froze inside the handler and its thing list grew without end.
inline constexpr std::int64_t kMostScatterRounds = 2000;

// The most records each list keeps; a record past its cap is dropped, and
// the first drop of a kind logs a Warning. Each lies far above what a real
// session meets, so that only a hostile server reaches it. Without the caps
// a server that kept naming new records grew the lists until the client ran
// out of memory, each tick's walks over them slowing every frame on the way:
// - things: 65,536, 32 of the largest scatters; a real area sends a few
//   hundred things and its fields scatter a few hundred rocks each.
inline constexpr std::size_t kMostThings = 65536;
// - planets: 16,384, sixteen for each of the 32 x 32 quadrants of the
//   galaxy, where a real quadrant has a few.
inline constexpr std::size_t kMostPlanets = 16384;
// - piles: 16,384, one for every ninth tile of a quadrant (128 x 128 tiles);
//   a real area shows tens.
inline constexpr std::size_t kMostPiles = 16384;
// - fields: 1,024, one for each quadrant of the 32 x 32 galaxy; a real area
//   has a handful. A new field's search for a free record walks them all,
//   as the game tick does every tick.
inline constexpr std::size_t kMostFields = 1024;

// The lists' heads, newest first.
inline Planet* planets = nullptr;
inline Pile* piles = nullptr;
inline Thing* things = nullptr;
// The planet the player picked, and the pile under the mouse.
inline Planet* selected_planet = nullptr;
inline Pile* hovered_pile = nullptr;

// Set once the first action arrives whose name starts "DECOY", "DROID" or
// "SUMMON"; the pet menu shows only while it is set. Main thread.
inline std::int32_t pet_actions_flag = 0;

// A new planet first in the list: colour 1, everything else empty.
Planet* create_new_planet();
// The first planet with that id; null when none.
Planet* find_planet(std::int32_t id);
// The planet with that id, a new one taking it when none has; null only when
// the new one could not be made.
Planet* find_or_create_planet(std::int32_t id);
// The detail: found or created by id, names (display name lower-cased and
// each word capitalised), numbers and sale items; offered to the galaxy map.
void update_planet_detail(const PlanetDetail& detail);
// The planet's commerce item (none for item 0); nothing for an unknown planet.
void update_planet_commerce(std::int32_t planet_id, std::int32_t item_id);
// Clears the selection when it is this planet, shows the explosion, plays its
// sound, withdraws it from the galaxy map and frees it. Unknown ids: nothing.
void remove_planet(std::int32_t id);
// The last pile at (x, y, z) takes the item and quantity (age 301 for
// quantity 0); a new one first in the list when none matches and the
// quantity is above 0.
void update_pile(std::int32_t item_id, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t quantity);
// Unlinks and frees a pile, cancelling a drag of its item, hiding the item
// tooltip while it shows the pile's item, and forgetting it as the hovered
// pile.
void remove_pile(Pile* pile);
// A new thing first in the list, frame and countdown 0.
void add_thing(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t size, std::int32_t barrier,
               std::int32_t image, std::int32_t animation_delay);
// The field with this x, y and radius, else the first free record, else a
// new one first (which alone scatters rocks, for kinds 4 and 20). The age is
// stored times 16.
void update_field(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t radius, std::int32_t kind,
                  std::int32_t age, std::int32_t value1, std::int32_t value2);
// Rocks around a new field: r * r / 12 + 1 rounds (divided by the speed
// class + 1, at most kMostScatterRounds; none for radius 0 or below), each
// skipped when a thing on the layer lies within one tile.
void scatter_field_things(std::int32_t x, std::int32_t y, std::int32_t radius, std::int32_t z);
// Once per game tick: particles inside the fields near the player.
void emit_field_particles();
// Finds the action by its upper-cased name (its name rewritten in title
// case) or makes a new one first; then stores the numbers and clears the
// cooldown. The hotkey is never touched. Null, and nothing stored, when a new
// one would pass kMostPlayerActions (the first time logs a Warning).
PlayerAction* add_player_action(const std::string& name, std::int32_t type, std::int32_t image_id,
                                std::int32_t cost, std::int32_t id, std::int32_t skill, std::int32_t level,
                                std::int32_t delay);
// The first action whose upper-cased name equals the upper-cased name, its
// name rewritten in title case (the names of the actions made here are in
// title case already); null when none.
PlayerAction* find_player_action(const std::string& name);
// The same look-up without the rewrite.
PlayerAction* player_action_named(const std::string& name);
// Puts a new action (its name set) first in the list; false, with the action
// left to the caller, when the list holds kMostPlayerActions already (the
// first time logs a Warning).
bool add_new_player_action(PlayerAction* action);
// Frees every action; the list is empty.
void free_player_actions();
// The most actions the list keeps (the game's skills give a few hundred).
inline constexpr std::size_t kMostPlayerActions = 4096;
// The tooltip text of an action, looked up by its capitalised name.
std::string action_description(const std::string& name);
// Frees every planet, pile, thing, field and action (start-up, exit, tests).
void free_world_objects();
