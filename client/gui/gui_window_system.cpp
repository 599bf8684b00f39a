/*
 * Keeps one process-wide set of window functions, built on first use from lambdas that act on the
 * game window. Callers fetch the set through get, while install fills the empty slots of a new set
 * from fresh defaults and then replaces the old one whole. A caller can therefore invoke a slot
 * without testing it first.
 */
#include "client/gui/gui_window_system.h"

#include "client/stretch/game_window.h"
#include "client/stretch/window_backend.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace CVAClient {
namespace {

GuiWindowSystem gameWindowFunctions()
{
    GuiWindowSystem functions;
    functions.recreate = [] { recreate_window(); };
    functions.setVisible = [](bool visible) {
        // The backend is asked at each call, and without a window the request is dropped.
        if (sf::RenderWindow* window = windowBackend().window())
            window->setVisible(visible);
    };
    functions.setMouseCursorVisible = [](bool visible) { windowBackend().setMouseCursorVisible(visible); };
    functions.isFullscreen = [] { return GameScreen::fullscreen; };
    functions.currentSize = [] { return sf::Vector2i(GameScreen::screenWidth, GameScreen::screenHeight); };
    return functions;
}

// A later install shows through references handed out earlier, because the object stays the same.
GuiWindowSystem& installed()
{
    static GuiWindowSystem functions = gameWindowFunctions();
    return functions;
}

} // namespace

const GuiWindowSystem& GuiWindowSystem::get() { return installed(); }

void GuiWindowSystem::install(GuiWindowSystem functions)
{
    const GuiWindowSystem defaults = gameWindowFunctions();
    if (!functions.recreate)
        functions.recreate = defaults.recreate;
    if (!functions.setVisible)
        functions.setVisible = defaults.setVisible;
    if (!functions.setMouseCursorVisible)
        functions.setMouseCursorVisible = defaults.setMouseCursorVisible;
    if (!functions.isFullscreen)
        functions.isFullscreen = defaults.isFullscreen;
    if (!functions.currentSize)
        functions.currentSize = defaults.currentSize;
    installed() = std::move(functions);
}

} // namespace CVAClient
