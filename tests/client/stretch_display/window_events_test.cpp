// The game's event source over a real window on an X server of its own: a
// held key repeats its press with no release until it is let go, and every
// release of a key let go comes through, also when the key is down again by
// the time the events are read (a hot key that fires on the release fires
// once per tap).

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
#include <optional>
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

// The window of the test on the process's own X server, focused, found
// through the game's event source. The server lives as long as the process:
// the window library keeps its connection to the first server it opened.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        static const auto* const server = new testsupport::x::PrivateDisplay();
        ASSERT_FALSE(server->name().empty());
        named_.emplace(server->name());
        x_.emplace(server->name());
        ASSERT_TRUE(x_->isOpen());
        const std::string title = "WindowEvents";
        ASSERT_TRUE(windowBackend().create(sf::VideoMode(200, 100), title, sf::Style::Default, sf::ContextSettings()));
        ASSERT_TRUE(windowKeyEventUntil(keys_, [](const sf::Event&) { return false; },
                                        [&] { return (id_ = x_->findWindow(title, ::getpid())) != 0; }));
        x_->focus(id_);
    }

    void TearDown() override
    {
        if (windowBackend().isOpen())
            windowBackend().close();
    }

    std::optional<testsupport::x::DisplayVariable> named_;
    std::optional<testsupport::x::Connection> x_;
    unsigned long id_ = 0;
    std::vector<sf::Event> keys_;
};

} // namespace

TEST_F(WindowEvents, AHeldKeyRepeatsItsPressWithNoReleaseUntilLetGo)
{
    // W held until X repeats it: presses come, no release.
    x_->pressKey(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys_, [&](const sf::Event&) {
        return keyEventCount(keys_, sf::Event::KeyPressed, sf::Keyboard::W) >= 3;
    })) << "W held gave " << keyEventCount(keys_, sf::Event::KeyPressed, sf::Keyboard::W) << " presses";
    EXPECT_EQ(keyEventCount(keys_, sf::Event::KeyReleased, sf::Keyboard::W), 0) << "a held W was released";

    // W let go: its release comes, once.
    x_->releaseKey(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys_, [](const sf::Event& e) { return isKeyEvent(e, sf::Event::KeyReleased, sf::Keyboard::W); }))
        << "the release of W never came";
    // Once A's release is read, so is everything sent before it.
    x_->tapKey(XK_a);
    ASSERT_TRUE(windowKeyEventUntil(keys_, [](const sf::Event& e) { return isKeyEvent(e, sf::Event::KeyReleased, sf::Keyboard::A); }))
        << "the release of A never came";
    EXPECT_EQ(keyEventCount(keys_, sf::Event::KeyReleased, sf::Keyboard::W), 1);
}

TEST_F(WindowEvents, AQuickDoubleTapReadInOneGoGivesTwoReleases)
{
    // Tapped and pressed again before the window reads a thing: when the
    // events are read, the key is down, and its first release is a real one.
    x_->doubleTapAndHold(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys_, [&](const sf::Event&) {
        return keyEventCount(keys_, sf::Event::KeyPressed, sf::Keyboard::W) == 2;
    })) << "the second press of W never came";
    EXPECT_EQ(keyEventCount(keys_, sf::Event::KeyReleased, sf::Keyboard::W), 1)
        << "the release between the two presses was lost";

    x_->releaseKey(XK_w);
    ASSERT_TRUE(windowKeyEventUntil(keys_, [&](const sf::Event&) {
        return keyEventCount(keys_, sf::Event::KeyReleased, sf::Keyboard::W) == 2;
    })) << "W let go gave " << keyEventCount(keys_, sf::Event::KeyReleased, sf::Keyboard::W) << " releases in all";
}
