// The game's event source over a real window on an X server of its own:
// X repeats a held key as a release and a press at one time, and a release
// that reaches the window alone while the key is still down is no release
// (a hot key that fires on the release would fire twice for one press).

#include "client/stretch/window_backend.h"

#include "support/deadline.h"
#include "support/graphics/display.h"
#include "support/graphics/x_control.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/WindowStyle.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Takes the window's events through the game's event source until one
// matches or ten seconds (grown by the machine's factor) passed; every key
// event taken is kept.
bool windowKeyEventUntil(std::vector<sf::Event>& keys, const std::function<bool(const sf::Event&)>& wanted,
                   const std::function<bool()>& also = {})
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(10));
    while (std::chrono::steady_clock::now() < deadline) {
        sf::Event event;
        while (windowBackend().pollEvent(event)) {
            if (event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased)
                keys.push_back(event);
            if (wanted(event))
                return true;
        }
        if (also && also())
            return true;
        windowBackend().display();
    }
    return false;
}

bool isKeyEvent(const sf::Event& event, sf::Event::EventType type, sf::Keyboard::Key key)
{
    return event.type == type && event.key.code == key;
}

int keyEventCount(const std::vector<sf::Event>& keys, sf::Event::EventType type, sf::Keyboard::Key key)
{
    int n = 0;
    for (const sf::Event& event : keys)
        n += isKeyEvent(event, type, key) ? 1 : 0;
    return n;
}

} // namespace

TEST(WindowEvents, AReleaseOfAKeyTheServerStillHoldsIsNoRelease)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    // The server lives as long as the process: the window library keeps its
    // connection to the first server it opened.
    static const auto* const server = new testsupport::x::PrivateDisplay();
    ASSERT_FALSE(server->name().empty());
    const testsupport::x::DisplayVariable named(server->name());
    testsupport::x::Connection x(server->name());
    ASSERT_TRUE(x.isOpen());

    const std::string title = "WindowEvents";
    ASSERT_TRUE(windowBackend().create(sf::VideoMode(200, 100), title, sf::Style::Default, sf::ContextSettings()));
    unsigned long id = 0;
    std::vector<sf::Event> keys;
    ASSERT_TRUE(windowKeyEventUntil(keys, [](const sf::Event&) { return false; },
                              [&] { return (id = x.findWindow(title, ::getpid())) != 0; }));
    x.focus(id);

    // W held: its press comes.
    x.pressKey(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys, [](const sf::Event& e) { return isKeyEvent(e, sf::Event::KeyPressed, sf::Keyboard::W); }))
        << "the press of W never came";
    // The release half of a repeat, alone, then A tapped: once A's release
    // is read, so is everything sent before it.
    x.sendKeyRelease(id, XK_w);
    x.tapKey(XK_a);
    ASSERT_TRUE(windowKeyEventUntil(keys, [](const sf::Event& e) { return isKeyEvent(e, sf::Event::KeyReleased, sf::Keyboard::A); }))
        << "the release of A never came";
    EXPECT_EQ(keyEventCount(keys, sf::Event::KeyReleased, sf::Keyboard::W), 0) << "a release of W while W is down came through";

    // W let go: its release comes, once.
    x.releaseKey(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys, [](const sf::Event& e) { return isKeyEvent(e, sf::Event::KeyReleased, sf::Keyboard::W); }))
        << "the release of W never came";
    EXPECT_EQ(keyEventCount(keys, sf::Event::KeyReleased, sf::Keyboard::W), 1);
    windowBackend().close();
}
