#pragma once
// What the interface's window-event rules do to the game window: re-create
// it after a resize, show its native window again, hide the system cursor,
// and read its mode and drawing size. One seam: the defaults act on the
// game window, tests install recording functions.

#include <SFML/System/Vector2.hpp>

#include <functional>

namespace CVAClient {

struct GuiWindowSystem {
    std::function<void()> recreate;
    std::function<void(bool)> setVisible;
    std::function<void(bool)> setMouseCursorVisible;
    std::function<bool()> isFullscreen;
    std::function<sf::Vector2i()> currentSize;

    // The functions in use: the installed ones, each empty one replaced by
    // the game window's.
    static const GuiWindowSystem& get();
    // Installs functions; a default-constructed set restores the game
    // window's.
    static void install(GuiWindowSystem functions);
};

} // namespace CVAClient
