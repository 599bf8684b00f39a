#pragma once
// The game window of the drawing benchmarks: 1280 x 1024, windowed, without
// vertical synchronisation or a frame limit, the end of a frame that brings
// the scene texture onto the window and shows it, and the loops that draw a
// benchmark's frames (into the scene texture, as the frame driver draws the
// world, or straight onto the window, as it draws the interface and the
// overlays) and count their draw calls.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <benchmark/benchmark.h>

namespace benchsupport {

// Opens the window; false without a display or a window.
inline bool openBenchWindow()
{
    if (!testsupport::holdDisplay())
        return false;
    CVAClient::Settings::video::resolutionWidth.set(1280);
    CVAClient::Settings::video::resolutionHeight.set(1024);
    CVAClient::Configurator::setFullscreen(false);
    CVAClient::Settings::video::verticalSynchronization.set(false);
    if (!create_game_window())
        return false;
    windowBackend().window()->setFramerateLimit(0);
    return true;
}

// Brings the scene onto the window and shows it.
inline void presentScene()
{
    sceneTexture->display();
    sf::Sprite scene(sceneTexture->getTexture());
    drawToWindow = true;
    drawToCurrentTarget(scene);
    windowBackend().window()->display();
}

// One iteration a frame into the cleared scene texture: drawFrame, then the
// scene shown on the window (present) or only finished. The draw calls of
// drawFrame, per frame, go to the counter of that name.
template <typename DrawFrame>
void runSceneFrames(benchmark::State& state, const char* counter, bool present, DrawFrame drawFrame)
{
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        sceneTexture->clear();
        drawFrame();
        calls += drawCalls;
        if (present)
            presentScene();
        else
            sceneTexture->display();
    }
    drawToWindow = true;
    state.counters[counter] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}

// One iteration a frame straight onto the window, as the frame driver draws
// the interface and the overlays: drawFrame on the cleared back buffer, then
// the window shown. The draw calls of drawFrame, per frame, go to the
// counter of that name.
template <typename DrawFrame>
void runWindowFrames(benchmark::State& state, const char* counter, DrawFrame drawFrame)
{
    sf::RenderWindow* window = windowBackend().window();
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = true;
        window->clear(sf::Color::Black);
        drawFrame();
        calls += drawCalls;
        window->display();
    }
    state.counters[counter] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}

} // namespace benchsupport
