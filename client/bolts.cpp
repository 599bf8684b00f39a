/*
 * Empties the effect table and passes each effect or particle request to the one installed
 * recorder; with none installed, a request does nothing.
 */
#include "client/bolts.h"

namespace {

void (*effectRecorder)(const EffectCall&) = nullptr;

} // namespace

void reset_effects()
{
    effects.fill(Effect{});
    effects_present = 0;
}

void add_fx(std::int32_t x, std::int32_t y, std::int32_t kind)
{
    if (effectRecorder != nullptr)
        effectRecorder(EffectCall{0, x, y, kind, 0, 0, 0});
}

void spawn_particles(std::int32_t a, std::int32_t b, std::int32_t kind, std::int32_t count, std::int32_t colour,
                     std::int32_t slot)
{
    // The leading 1 marks a particle call, as 0 marks add_fx.
    if (effectRecorder != nullptr)
        effectRecorder(EffectCall{1, a, b, kind, count, colour, slot});
}

void set_effect_recorder(void (*recorder)(const EffectCall& call)) { effectRecorder = recorder; }
