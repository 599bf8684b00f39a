#pragma once
// Runs the world's periodic step (the request tick) until one of the drawing
// blink counters reads a wanted value, so that a drawing test reads the state
// the running client produces. Header only, for binaries that link the client
// library. Returns whether the value came within one full cycle of steps.

#include "client/world/blink_phase.h"
#include "client/world/starnet_requests.h"
#include "client/world/world.h"

#include <cstdint>

namespace testsupport {

// The blink counter advances once per step: at most eight steps.
inline bool stepWorldToBlinkPhase(std::int32_t phase)
{
    for (int step = 0; step < 8 && blinkPhase != phase; ++step)
        update_requests();
    return blinkPhase == phase;
}

// The request cycle advances once per step as well: at most eight steps.
inline bool stepWorldToRequestCycle(std::int32_t cycle)
{
    for (int step = 0; step < 8 && request_cycle != cycle; ++step)
        update_requests();
    return request_cycle == cycle;
}

} // namespace testsupport
