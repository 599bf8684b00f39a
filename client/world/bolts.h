#pragma once
// Projectiles and visual effects of the older game code.
//
// Shots are purely visual: the server's status segments change the ships'
// values, a shot that arrives only makes the hit effects. Bolts (and mining
// beams) home onto their target in a fixed number of steps; missiles and
// fighters steer. Both lists hold their records newest first; slots are kept
// by number, so when a ship leaves, its slot's next ship takes the shots.
//
// The effect table is the fixed pool of short effects (explosions, flashes,
// debris, floating damage numbers) that the game tick ages and the world
// drawing shows.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>

struct ItemStructure;

// One bolt or mining beam. All positions in pixels unless said otherwise.
struct Bolt {
    ItemStructure* item = nullptr; // the weapon
    std::int32_t weaponClass = 0;  // the weapon's num1; 6 a mining beam
    std::int32_t type = 0;         // the attack type
    std::int32_t tile_x = 0;       // current half-tile (x >> 5, y >> 5); both 0: dead
    std::int32_t tile_y = 0;
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t x = 0; // current point; a mining beam's end point on the planet
    std::int32_t y = 0;
    std::int32_t aim_x = 0; // half-tiles added to the target's position
    std::int32_t aim_y = 0;
    std::int32_t source = 0; // slot of the firing ship
    std::int32_t target = 0; // slot of the target ship; a mining beam's planet id
    std::int32_t damage = 0; // 0 or less: no hit effects
    std::int32_t vx = 0;     // advance of the last homing step
    std::int32_t vy = 0;
    std::int32_t delay = 0;  // frames before it moves
    std::int32_t step = 0;
    std::int32_t steps = 0;  // steps to the target, at least 1
    std::int32_t linger = 0; // frames resting at the target; a mining beam's remaining life
    std::array<std::int32_t, 8> trail_x{}; // the last eight points, newest first
    std::array<std::int32_t, 8> trail_y{};
    Bolt* next = nullptr;
};

// One missile (kind 1), fighter (5) or splitting missile and its returning
// halves (6).
struct Missile {
    std::int32_t kind = 0;
    std::int32_t type = 0;
    std::int32_t x = 0; // current point; both 0: dead
    std::int32_t y = 0;
    std::int32_t source_x = 0; // the firing ship's half-tile position at launch
    std::int32_t source_y = 0;
    std::int32_t aim_x = 0; // pixels added to the target's position
    std::int32_t aim_y = 0;
    std::int32_t heading = 0; // 0..255
    std::int32_t wanted = 0;  // the angle toward the target point
    std::int32_t source = 0;  // slots
    std::int32_t target = 0;
    std::int32_t state = 0; // 0 no damage, 1 armed, 3 target lost, 4 returning
    std::int32_t damage = 0;
    std::array<std::int32_t, 8> trail_x{};
    std::array<std::int32_t, 8> trail_y{};
    std::int32_t steps = 0; // frames flown
    std::int32_t delay = 0;
    ItemStructure* item = nullptr;
    // Where the drawing last put it on the screen, less 16 per axis; only
    // the drawing writes them (the position above keeps flying).
    std::int32_t screen_x = 0;
    std::int32_t screen_y = 0;
    Missile* next = nullptr;
};

// The bolt list; the missile list's head is `missiles` of client/world/starnet.h.
inline Bolt* bolts = nullptr;

// The shot(s) of one attack: a mining beam for type 8, a missile or fighter
// for launcher classes 4 and 5 and type 9, else a bolt. Ids are global ship
// ids (a planet id for a mining beam).
void create_bolt(std::int32_t weapon, std::int32_t source, std::int32_t target, std::int32_t damage,
                 std::int32_t delay, std::int32_t type);
void create_missile(std::int32_t kind, std::int32_t source, std::int32_t target, std::int32_t damage,
                    std::int32_t delay, std::int32_t type, ItemStructure* item);
// Frees every bolt; every bolt and missile.
void free_bolts();
void free_projectiles();

// Observers of the hit effects' calls into the ship code; each sees its call
// before the real one runs (an empty function: none).
namespace ProjectileHooks {
inline std::function<void(std::int32_t slot, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)>
    knockBack;
inline std::function<void(std::int32_t slot, std::int32_t kind)> flash;
// Sees every create_bolt call.
inline std::function<void(std::int32_t weapon, std::int32_t source, std::int32_t target, std::int32_t damage,
                          std::int32_t delay, std::int32_t type)>
    createBolt;
} // namespace ProjectileHooks

// knock_back and flash_ship as shots and hits call them, each call shown to
// its observer above first.
void shot_knock_back(std::int32_t slot, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
void shot_flash(std::int32_t slot, std::int32_t kind);

// One effect; kind 0 marks a free entry.
struct Effect {
    // 0 free; 1 small explosion; 3 and 5 short flashes; 6 debris; 7 floating
    // damage number; 11 a two-part flash; any other number a one-frame effect.
    std::int32_t kind = 0;
    std::int32_t x = 0; // position in pixels
    std::int32_t y = 0;
    std::int32_t vx = 0; // velocity
    std::int32_t vy = 0;
    std::int32_t life = 0;    // remaining life in game steps
    std::int32_t frame = 0;   // animation frame, 1 at creation
    std::int32_t variant = 0; // debris picture 1..4; the number a damage number shows
    std::int32_t spin = 0;    // debris turning direction 0 or 1
    std::int32_t extra = 0;   // the damage number's type
};

inline constexpr std::size_t effectTableSize = 240;

// --- Module state (main thread only) -----------------------------------------

// The effect table; every entry free at start.
inline std::array<Effect, effectTableSize> effects{};
// Set when an effect was added, so the drawing knows the table is in use.
inline std::int32_t effects_present = 0;

// Every entry free again and effects_present 0, as at start-up.
void reset_effects_for_testing();

// --- Effect calls ----------------------------------------------------------------------

// Puts an effect of that kind at the pixel position into the table; nothing
// when it lies 640 pixels or more from the player on either axis, or when
// the table is full. Kind 2, an explosion, is stored as its parts: eight
// fragments, sixteen pieces of debris, a ring of 32 small explosions and a
// last flash, as far as the table has room.
void add_fx(std::int32_t x, std::int32_t y, std::int32_t kind);

// Sparks: dots that fly out along an angle (0..255, 0 up) in a palette
// colour, newest first in the `sparks` list of client/world/starnet.h, which the
// game tick ages and the world drawing shows.
void add_spark(std::int32_t x, std::int32_t y, std::int32_t colour, std::int32_t angle, std::int32_t life);
// A muzzle flash: one spark along the angle, then ten of a shorter life in
// a fan round it.
void add_spark_fan(std::int32_t x, std::int32_t y, std::int32_t angle);
// 32 sparks in a ring.
void add_spark_ring(std::int32_t x, std::int32_t y, std::int32_t colour);
// Frees the whole spark list.
void free_sparks();

// The particle recipe of one kind: systems of the particle engine's
// container 0 with their emitters and affectors. For most kinds (a, b) is
// the pixel position and count the particles; colour is a palette index
// (halved while above 32, 0 counting as 1). Kinds 2, 3 and 6 fly away from
// the ship in slot toward (a, b); kind 14 is a beam of puffs from the ship
// in slot to the ship in slot b, a the spread of beams (-1 three); kind 16
// collapses the glows attached to the ship in slot toward the ship in b.
// Nothing happens without an engine.
void spawn_particles(std::int32_t a, std::int32_t b, std::int32_t kind, std::int32_t count, std::int32_t colour,
                     std::int32_t slot);

// What the recorder is told: every add_fx and spawn_particles call made from
// outside, before the effect itself is made.
struct EffectCall {
    std::int32_t what = 0; // 0 add_fx, 1 spawn_particles
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t kind = 0;
    std::int32_t count = 0;
    std::int32_t colour = 0;
    std::int32_t slot = 0;
};
// An empty function removes the recorder.
void set_effect_recorder_for_testing(void (*recorder)(const EffectCall& call));

// --- Bullets ----------------------------------------------------------------------
// The server sends no bullets today; the list and its drawing stand ready
// for them (tests fill it).

// One bullet; positions in 1/4 pixel.
struct Bullet {
    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t kind = 0; // 4 and 8 bolts, 5 heavy bolt, 6 and 7 lines
    std::int32_t age = 0;  // steps flown
    std::int32_t owner = 0; // the firing ship's global id
    std::array<std::int32_t, 8> trail_x{}; // index 7 the newest point
    std::array<std::int32_t, 8> trail_y{};
    std::int32_t hit = 0; // set once it hit a ship or a wall
    Bullet* next = nullptr;
};

inline Bullet* bullets = nullptr;
