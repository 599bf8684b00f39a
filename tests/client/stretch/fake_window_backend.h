#pragma once
// A window back-end without a display: it records what the window code asks
// for and answers from a scripted desktop and list of modes, and gives the
// input state the test sets (no focus, no button or key held unless set).

#include "client/stretch/window_backend.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FakeWindowBackend final : WindowBackend {
    struct Creation {
        sf::VideoMode mode;
        std::string title;
        std::uint32_t style = 0;
        sf::ContextSettings settings;
    };

    // The script.
    sf::VideoMode desktop{1280, 1024, 24};
    std::vector<sf::VideoMode> modes;
    std::set<std::pair<unsigned, unsigned>> invalidSizes;
    // Full-screen creations at these sizes do not open; all fail when set.
    std::set<std::pair<unsigned, unsigned>> failingSizes;
    bool everyCreationFails = false;
    // A display that cannot switch its mode: a full-screen window opens at
    // the desktop's size, whatever mode was asked for.
    bool fullscreenOpensAtDesktop = false;
    sf::Color pictureColour = sf::Color(10, 200, 30);

    // What happened.
    std::vector<Creation> creations;
    std::vector<sf::Vector2u> renderTextureSizes;
    bool open = false;
    sf::Vector2i windowPosition;
    sf::Vector2u windowSize;
    bool cursorVisible = true;
    unsigned framerateLimit = 0;
    bool verticalSync = false;
    int icons = 0;
    int closes = 0;

    sf::VideoMode desktopMode() override { return desktop; }
    std::vector<sf::VideoMode> fullscreenModes() override { return modes; }
    bool isValid(const sf::VideoMode& mode) override { return !invalidSizes.count({mode.width, mode.height}); }
    bool create(const sf::VideoMode& mode, const std::string& title, std::uint32_t style,
                const sf::ContextSettings& settings) override
    {
        creations.push_back({mode, title, style, settings});
        const bool fails = everyCreationFails ||
                           (style == sf::Style::Fullscreen && failingSizes.count({mode.width, mode.height}));
        open = !fails;
        windowSize = open ? sf::Vector2u(mode.width, mode.height) : sf::Vector2u();
        if (open && style == sf::Style::Fullscreen && fullscreenOpensAtDesktop)
            windowSize = {desktop.width, desktop.height};
        return open;
    }
    bool isOpen() override { return open; }
    void close() override
    {
        open = false;
        ++closes;
    }
    sf::Vector2i position() override { return windowPosition; }
    void setPosition(const sf::Vector2i& position) override { windowPosition = position; }
    sf::Vector2u size() override { return windowSize; }
    // Every size asked for, open or not; only an open window takes it.
    std::vector<sf::Vector2u> sizeRequests;
    void setSize(unsigned width, unsigned height) override
    {
        sizeRequests.push_back({width, height});
        if (open)
            windowSize = {width, height};
    }
    void setIcon(const sf::Image& icon) override
    {
        if (icon.getSize() == sf::Vector2u(32, 32))
            ++icons;
    }
    void setMouseCursorVisible(bool visible) override { cursorVisible = visible; }
    void setFramerateLimit(unsigned limit) override { framerateLimit = limit; }
    void setVerticalSyncEnabled(bool enabled) override { verticalSync = enabled; }
    sf::RenderTarget* renderTarget() override { return nullptr; }
    sf::RenderWindow* window() override { return nullptr; }
    void createRenderTextures(unsigned width, unsigned height) override { renderTextureSizes.push_back({width, height}); }
    bool capture(sf::Image& picture) override
    {
        if (!open)
            return false;
        picture.create(8, 8, pictureColour);
        return true;
    }

    // The window's events: each pass takes the events of the next batch (an
    // empty batch when the script has run out). A frame ends at display().
    std::deque<std::vector<sf::Event>> eventBatches;
    std::vector<sf::Event> pending;
    bool batchTaken = false;
    bool pollEvent(sf::Event& event) override
    {
        if (!open)
            return false;
        if (!batchTaken) {
            batchTaken = true;
            if (!eventBatches.empty()) {
                pending = eventBatches.front();
                eventBatches.pop_front();
            }
        }
        if (pending.empty()) {
            batchTaken = false;
            return false;
        }
        event = pending.front();
        pending.erase(pending.begin());
        return true;
    }
    // The input state.
    bool focus = false;
    sf::Vector2i mouse{0, 0};
    bool leftButton = false;
    bool rightButton = false;
    std::set<int> heldKeys;
    bool hasFocus() override { return focus; }
    sf::Vector2i mousePosition() override { return mouse; }
    bool mouseButtonDown(int button) override
    {
        return button == sf::Mouse::Left ? leftButton : button == sf::Mouse::Right && rightButton;
    }
    bool keyDown(int key) override { return heldKeys.count(key) != 0; }

    // What the shown frames said: the loading screen's text of each.
    std::function<void()> onDisplay;
    int displays = 0;
    void display() override
    {
        ++displays;
        if (onDisplay)
            onDisplay();
    }
};

// A fake back-end with the input focus, installed as the client's window
// back-end (which owns it); the pointer stays valid until the next install.
inline FakeWindowBackend* installFocusedFakeWindowBackend()
{
    auto owned = std::make_unique<FakeWindowBackend>();
    owned->focus = true;
    FakeWindowBackend* backend = owned.get();
    setWindowBackend(std::move(owned));
    return backend;
}
