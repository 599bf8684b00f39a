#pragma once
// Connects the asset loader (a lower layer) with the drawing code: the
// loading screen draws the splash and the bitmap-font texts into the game
// window and presents it, at most every 50 ms, and the render images'
// painters draw into their textures through the drawing primitives. Program
// main installs it before the assets load; installing again changes nothing.

#include <chrono>
#include <optional>

void installAssetDrawing();

// The pace of the loading screen's pictures: one at most every `interval`,
// however many assets load between (each picture waits for the window's
// frame limit, which would otherwise pace the loading itself).
struct LoadingScreenPace {
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{50};
    std::optional<Clock::time_point> last;

    // Whether a picture is due at `now`; when it is, `now` becomes the last.
    bool due(Clock::time_point now);
};
