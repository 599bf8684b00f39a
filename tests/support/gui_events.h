#pragma once
// Synthetic window events for the interface tests: presses, releases, moves,
// wheel turns, keys with their modifier flags, typed characters and window
// events. Header-only, so that the support library needs no graphics
// library.

#include <SFML/Window/Event.hpp>

#include <cstdint>

namespace testsupport::events {

inline sf::Event press(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

inline sf::Event release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event = press(x, y, button);
    event.type = sf::Event::MouseButtonReleased;
    return event;
}

inline sf::Event move(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

inline sf::Event wheel(int x, int y, float delta)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = delta;
    event.mouseWheelScroll.x = x;
    event.mouseWheelScroll.y = y;
    return event;
}

struct Modifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};

inline sf::Event key(sf::Event::EventType type, int code, Modifiers modifiers = {})
{
    sf::Event event{};
    event.type = type;
    event.key.code = static_cast<sf::Keyboard::Key>(code);
    event.key.control = modifiers.control;
    event.key.shift = modifiers.shift;
    event.key.alt = modifiers.alt;
    return event;
}

inline sf::Event keyPressed(int code, Modifiers modifiers = {})
{
    return key(sf::Event::KeyPressed, code, modifiers);
}

inline sf::Event keyReleased(int code, Modifiers modifiers = {})
{
    return key(sf::Event::KeyReleased, code, modifiers);
}

inline sf::Event text(std::uint32_t codePoint)
{
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = codePoint;
    return event;
}

inline sf::Event resized(unsigned width, unsigned height)
{
    sf::Event event{};
    event.type = sf::Event::Resized;
    event.size.width = width;
    event.size.height = height;
    return event;
}

// An event with only a type: Closed, LostFocus, GainedFocus, or any number.
inline sf::Event plain(int type)
{
    sf::Event event{};
    event.type = static_cast<sf::Event::EventType>(type);
    return event;
}

} // namespace testsupport::events
