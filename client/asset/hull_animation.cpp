/*
 * Measures how long an animation frame has been running and restarts that count, on the steady
 * clock or through functions a test installed. HullClock stores only a start in microseconds,
 * where 0 stands for the start of the process. hullClockSeconds() and restartHullClock() test
 * their hooks separately, so one can be replaced without the other.
 */
#include "client/asset/hull_animation.h"

#include <chrono>

namespace CVAClient {

namespace {

std::int64_t steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where a clock that was never restarted counts from.
const std::int64_t processStartMicroseconds = steadyMicroseconds();

} // namespace

sf::Time HullClock::getElapsedTime() const
{
    const std::int64_t start = startMicroseconds_ != 0 ? startMicroseconds_ : processStartMicroseconds;
    // With a start at 1,000,000 and a reading of 3,500,000 this is 2.5 seconds.
    return sf::microseconds(steadyMicroseconds() - start);
}

sf::Time HullClock::restart()
{
    // One reading ends the old span and begins the new one, so no time is lost between them.
    const std::int64_t now = steadyMicroseconds();
    const sf::Time elapsed = sf::microseconds(now - (startMicroseconds_ != 0 ? startMicroseconds_ : processStartMicroseconds));
    startMicroseconds_ = now;
    return elapsed;
}

const char* animationModeNameForTesting(std::int32_t mode)
{
    switch (mode) {
    case Normal: return "Normal";
    case CombatEnter: return "CombatEnter";
    case CombatRunning: return "CombatRunning";
    case CombatLeave: return "CombatLeave";
    default: return "?";
    }
}

namespace {

std::function<float(const HullAnimation&)> clockSeconds;
std::function<void(HullAnimation&)> clockRestart;

} // namespace

float hullClockSeconds(const HullAnimation& animation)
{
    return clockSeconds ? clockSeconds(animation) : animation.clock.getElapsedTime().asSeconds();
}

void restartHullClock(HullAnimation& animation)
{
    if (clockRestart)
        clockRestart(animation);
    else
        animation.clock.restart();
}

void setHullClockForTesting(std::function<float(const HullAnimation&)> seconds,
                            std::function<void(HullAnimation&)> restart)
{
    clockSeconds = std::move(seconds);
    clockRestart = std::move(restart);
}

} // namespace CVAClient
