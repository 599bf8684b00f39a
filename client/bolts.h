#pragma once
// Projectiles and visual effects of the older game code.
//
// So far: the effect table, the fixed pool of short effects (explosions,
// flashes, debris, floating damage numbers) that the game tick ages and the
// world drawing shows.

#include <array>
#include <cstdint>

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

// --- Effect calls ----------------------------------------------------------------------
// Stand-in: the effect calls will put the effect into the table and spawn
// its particles; until the effects are built each only tells the recorder
// that tests install.

// Puts an effect of that kind at the pixel position into the table.
void add_fx(std::int32_t x, std::int32_t y, std::int32_t kind);
// The particle recipe of one kind at (a, b) (for kinds 14 and 16 an angle
// spread and a target slot), count particles in a colour, following a slot.
void spawn_particles(std::int32_t a, std::int32_t b, std::int32_t kind, std::int32_t count, std::int32_t colour,
                     std::int32_t slot);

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
void set_effect_recorder(void (*recorder)(const EffectCall& call));
