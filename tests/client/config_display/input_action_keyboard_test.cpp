#include "client/config/input_actions.h"

#include "support/deadline.h"
#include "support/graphics/display.h"
#include "support/graphics/x_control.h"

#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

using namespace CVAClient;

namespace {

// Pumps the window's events until the condition holds or ten seconds
// (grown by the machine's factor) passed; the condition's last answer.
bool waitUntil(sf::Window& window, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(10));
    for (;;) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        sf::sleep(sf::milliseconds(5));
    }
}

// The X server of this binary's window, for the life of the process (the
// window library keeps its connection to the first server it opened): the
// keys pressed here reach no window of another suite on a display they
// share, nor a desktop. The display DISPLAY names when no Xvfb starts.
std::string windowServer()
{
    static const auto* const server = new testsupport::x::PrivateDisplay();
    const char* named = std::getenv("DISPLAY");
    return !server->name().empty() ? server->name() : named != nullptr ? named : "";
}

} // namespace

TEST(InputActionKeyboard, HeldShiftAndAOfTheRealKeyboardStrafeLeft)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    const std::string display = windowServer();
    ASSERT_FALSE(display.empty());
    const testsupport::x::DisplayVariable named(display);
    testsupport::x::Connection x(display);
    ASSERT_TRUE(x.isOpen());

    const std::string title = "InputActionKeyboard";
    sf::Window window(sf::VideoMode(200, 100), title);
    unsigned long id = 0;
    ASSERT_TRUE(waitUntil(window, [&] { return (id = x.findWindow(title, ::getpid())) != 0; }));
    x.focus(id);

    initInputContexts();
    defineInputActions();
    const InputAction& strafe = InputActions::shipStrafeLeft;
    EXPECT_FALSE(strafe.isActive(6, 1));

    x.pressKey(XK_Shift_L);
    x.pressKey(XK_a);
    EXPECT_TRUE(waitUntil(window, [&] { return strafe.isActive(6, 1); }));
    x.releaseKey(XK_a);
    x.releaseKey(XK_Shift_L);
    EXPECT_TRUE(waitUntil(window, [&] { return !strafe.isActive(6, 1); }));

    resetInputContexts();
    using namespace InputActions;
    for (InputAction* action : {&ultimateTestAction, &shipMoveForward, &shipMoveBackward, &shipRotateLeft,
                                &shipRotateRight, &shipStrafeLeft, &shipStrafeRight})
        *action = InputAction();
}
