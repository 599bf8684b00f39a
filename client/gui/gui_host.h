#pragma once
// The window the interface lives in, as the root asks for it: its size and
// the mouse position relative to it. The game window is one host; tests use
// a headless one.

#include <SFML/System/Vector2.hpp>

namespace sf {
class RenderWindow;
}

namespace CVAClient {

class GuiHost {
public:
    virtual ~GuiHost() = default;
    virtual sf::Vector2u getSize() const = 0;
    virtual sf::Vector2i getMousePosition() const = 0;
    // Whether the left mouse button is held now, read from the mouse rather
    // than from events; false for a host without a mouse.
    virtual bool isLeftButtonDown() const { return false; }
    // The same for the right button.
    virtual bool isRightButtonDown() const { return false; }
    // The window drawn on; null for a host without one.
    virtual sf::RenderWindow* getRenderWindow() const { return nullptr; }
};

} // namespace CVAClient
