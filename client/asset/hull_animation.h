#pragma once
// The state of one animated hull picture: every ship record embeds one, the
// hit and state handlers write it, the hull set advances it and the ship
// drawing reads it.

#include <SFML/System/Time.hpp>

#include <cstdint>
#include <functional>

namespace CVAClient {

enum AnimationMode : std::int32_t {
    Normal = 0,
    CombatEnter = 1,
    CombatRunning = 2,
    CombatLeave = 3,
};

// "Normal", "CombatEnter", "CombatRunning", "CombatLeave"; "?" for any other value.
const char* animationModeNameForTesting(std::int32_t mode);

// The time since an animation frame began, on the steady clock. Its zero
// bytes are a clock started with the process, so a fresh animation needs no
// constructor code (the ship table holds 5,000 of them).
class HullClock {
public:
    constexpr HullClock() = default;
    sf::Time getElapsedTime() const;
    sf::Time restart();

private:
    std::int64_t startMicroseconds_ = 0; // 0: the start of the process
};

// The hull an animation runs for, read as a plain std::int32_t; -1 for none.
// Its zero bytes read as -1.
class HullKey {
public:
    constexpr HullKey() = default;
    constexpr HullKey(std::int32_t key) : stored_(key + 1) {}
    constexpr operator std::int32_t() const { return stored_ - 1; }

private:
    std::int32_t stored_ = 0; // the key + 1
};

struct HullAnimation {
    // Clears the numbers, starts the clock (with the process, for a fresh
    // record) and marks no hull (-1); every byte of it is zero.
    constexpr HullAnimation() = default;

    std::int32_t flashState = 0;  // hit flash: 2 on a hit, counted down per frame
    std::int32_t flashColour = 0; // colour kind of the hit flash
    std::int32_t flashSteps = 0;  // 15 on a hit, counted down once flashState is 0
    std::int32_t turn = 0;        // direction of a heading step, 1 or 2
    std::int32_t phase = 0;       // 0 to 3, cycled by the frame update: a crawling hull's step
    HullClock clock;              // time since the current frame began
    std::uint32_t frameCount = 0; // frames of the running animation; 0 not started
    HullKey hullKey;              // the hull the animation runs for; -1 none
    std::uint32_t frame = 0;      // current frame
    AnimationMode animationMode = Normal;
    bool locked = false; // while set the ship-state handler leaves the mode alone
};

// The seconds on an animation's clock, and its restart. Both use the clock
// itself unless a test installed its own (an empty function restores it).
float hullClockSeconds(const HullAnimation& animation);
void restartHullClock(HullAnimation& animation);
void setHullClockForTesting(std::function<float(const HullAnimation&)> seconds,
                            std::function<void(HullAnimation&)> restart);

} // namespace CVAClient
