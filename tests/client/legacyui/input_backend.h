#pragma once
// A window back-end for the game screen's input tests: no window, and the
// focus, mouse position and buttons come from the test.

#include "client/stretch/window_backend.h"

#include <SFML/Window/Mouse.hpp>

#include <string>
#include <vector>

namespace probes {

// A window back-end without a window: the focus, mouse and buttons come from
// the test.
struct InputBackend final : WindowBackend {
    bool focus = true;
    sf::Vector2i mouse{0, 0};
    bool left = false;
    bool right = false;

    bool hasFocus() override { return focus; }
    sf::Vector2i mousePosition() override { return mouse; }
    bool mouseButtonDown(int button) override
    {
        return button == sf::Mouse::Left ? left : button == sf::Mouse::Right && right;
    }

    sf::VideoMode desktopMode() override { return {}; }
    std::vector<sf::VideoMode> fullscreenModes() override { return {}; }
    bool isValid(const sf::VideoMode&) override { return false; }
    bool create(const sf::VideoMode&, const std::string&, std::uint32_t, const sf::ContextSettings&) override
    {
        return false;
    }
    bool isOpen() override { return false; }
    void close() override {}
    sf::Vector2i position() override { return {}; }
    void setPosition(const sf::Vector2i&) override {}
    sf::Vector2u size() override { return {}; }
    void setIcon(const sf::Image&) override {}
    void setMouseCursorVisible(bool) override {}
    void setFramerateLimit(unsigned) override {}
    void setVerticalSyncEnabled(bool) override {}
    sf::RenderTarget* renderTarget() override { return nullptr; }
    sf::RenderWindow* window() override { return nullptr; }
    void createRenderTextures(unsigned, unsigned) override {}
    bool capture(sf::Image&) override { return false; }
};

} // namespace probes
