#pragma once
// What the game window code asks of the windowing system: one seam, so that
// the creation rules run without a display in the tests. The real back-end
// opens nothing (the graphics library ends the process when it needs a
// display and finds none) before a display has been found.

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf {
class Color;
class Event;
class RenderTarget;
class RenderWindow;
} // namespace sf

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // The desktop's mode, and the full-screen modes the display reports.
    virtual sf::VideoMode desktopMode() = 0;
    virtual std::vector<sf::VideoMode> fullscreenModes() = 0;
    virtual bool isValid(const sf::VideoMode& mode) = 0;

    // (Re-)creates the window; true when it is open afterwards.
    virtual bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                        const sf::ContextSettings& settings) = 0;
    virtual bool isOpen() = 0;
    virtual void close() = 0;
    virtual sf::Vector2i position() = 0;
    virtual void setPosition(const sf::Vector2i& position) = 0;
    virtual sf::Vector2u size() = 0;
    // Gives the open window a new size (nothing without one); a following
    // re-creation opens at that size, since it reads size().
    virtual void setSize(unsigned width, unsigned height) = 0;
    virtual void setIcon(const sf::Image& icon) = 0;
    virtual void setMouseCursorVisible(bool visible) = 0;
    virtual void setFramerateLimit(unsigned limit) = 0;
    virtual void setVerticalSyncEnabled(bool enabled) = 0;
    // The window as a render target; null while it is not open.
    virtual sf::RenderTarget* renderTarget() = 0;
    // The window itself, for the event loop; null while there is none.
    virtual sf::RenderWindow* window() = 0;

    // Makes the screen-size render textures (scene and effect) at w x h.
    virtual void createRenderTextures(unsigned width, unsigned height) = 0;
    // The window's current picture; false without one.
    virtual bool capture(sf::Image& picture) = 0;

    // The window's next pending event; false when none is left or no window
    // exists. A key's release that comes while the key is still down (half
    // of X's repeat of a held key) is left out. Tests replace it with a
    // scripted source.
    virtual bool pollEvent(sf::Event& event);
    // Clears the window to a colour, and shows what was drawn (waiting for
    // the frame limit); nothing without a window.
    virtual void clear(const sf::Color& colour);
    virtual void display();
    // Whether the window has the input focus; false without one.
    virtual bool hasFocus();
    // The mouse position relative to the window, and whether the mouse
    // button (an sf::Mouse::Button) is held; (0, 0) and false without a
    // window.
    virtual sf::Vector2i mousePosition();
    virtual bool mouseButtonDown(int button);
    // Whether the key (an sf::Keyboard::Key) is held; false without a window.
    virtual bool keyDown(int key);
};

// The back-end in use: the real one unless a test installed another.
WindowBackend& windowBackend();
// Installs a back-end (null restores the real one, made on first use).
void setWindowBackend(std::unique_ptr<WindowBackend> backend);
