#pragma once
// The game window of the drawing benchmarks: 1024 x 768, windowed, without
// vertical synchronisation or a frame limit, and the end of a frame that
// brings the scene texture onto the window and shows it.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace benchsupport {

// Opens the window; false without a display or a window.
inline bool openBenchWindow()
{
    if (!testsupport::holdDisplay())
        return false;
    CVAClient::Settings::video::resolutionWidth.set(1024);
    CVAClient::Settings::video::resolutionHeight.set(768);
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

} // namespace benchsupport
