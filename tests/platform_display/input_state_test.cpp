// The keyboard and pointer state the game reads, asked once per batch of the
// window's events over the window's own connection, against what the window
// library answers when asked key by key. Each test runs on X servers of its
// own, so that the keys it presses reach no desktop.

#include "platform/input_state.h"
#include "support/deadline.h"
#include "support/graphics/x_control.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Last: the X headers define macros such as None and Status.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using testsupport::x::DisplayVariable;

// The X server of the binary's windows, for the life of the process: the
// window library keeps its connection to the first server it opened, and
// the keys pressed here must reach no desktop. "" when Xvfb could not start.
const std::string& windowServer()
{
    static const auto* const server = new testsupport::x::PrivateDisplay();
    return server->name();
}

// A connection that presses keys and buttons through XTest as a user would;
// done at the server when each call returns.
class User {
public:
    explicit User(const std::string& server) : display_(XOpenDisplay(server.c_str()))
    {
        int event = 0, error = 0, major = 0, minor = 0;
        ready_ = display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
    }
    ~User()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    bool ready() const { return ready_; }
    Display* display() { return display_; }
    void key(int code, bool down)
    {
        XTestFakeKeyEvent(display_, static_cast<unsigned>(code), down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    void keySymbol(KeySym symbol, bool down) { key(XKeysymToKeycode(display_, symbol), down); }
    // The X button (1 left, 2 middle, 3 right, 8 and 9 the extra ones).
    void button(unsigned number, bool down)
    {
        XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    void pointerTo(int rootX, int rootY)
    {
        XTestFakeMotionEvent(display_, 0, rootX, rootY, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
    bool ready_ = false;
};

// The binary's X server with the test's window on it (its OpenGL context
// current) and a user at its keyboard.
class Desk {
public:
    Desk()
    {
        if (windowServer().empty())
            return;
        ::setenv("DISPLAY", windowServer().c_str(), 1);
        user_ = std::make_unique<User>(windowServer());
        if (!user_->ready())
            return;
        window_ = std::make_unique<sf::Window>(sf::VideoMode(200, 100), "InputState");
        window_->setPosition({100, 50});
        ready_ = window_->setActive(true);
    }

    bool ready() const { return ready_; }
    sf::Window& window() { return *window_; }
    User& user() { return *user_; }
    // Takes the window's events, as a frame does.
    void pump()
    {
        sf::Event event{};
        while (window_->pollEvent(event)) {
        }
    }

private:
    std::unique_ptr<User> user_;
    std::unique_ptr<sf::Window> window_;
    bool ready_ = false;
};

// The key codes the server's keyboard map gives a key symbol.
std::vector<int> mappedKeyCodes(Display* display)
{
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    std::vector<int> codes;
    for (int code = first; code <= last && map != nullptr; ++code)
        for (int i = 0; i < perCode; ++i)
            if (map[(code - first) * perCode + i] != NoSymbol) {
                codes.push_back(code);
                break;
            }
    if (map != nullptr)
        XFree(map);
    return codes;
}

bool within(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::scaledDeadline(limit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// Each key code of the keyboard map held in turn: every sf::Keyboard key
// reads as the window library reads it.
TEST(InputState, EveryKeyReadsAsTheWindowLibraryReadsIt)
{
    Desk desk;
    if (!desk.ready())
        GTEST_SKIP() << "no Xvfb with the XTEST extension";
    std::set<int> seenHeld;
    for (const int code : mappedKeyCodes(desk.user().display())) {
        desk.user().key(code, true);
        platform::beginInputBatch();
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key) {
            const bool library = sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
            EXPECT_EQ(platform::isKeyHeld(key), library) << "key " << key << ", key code " << code << " held";
            if (library)
                seenHeld.insert(key);
        }
        desk.user().key(code, false);
        desk.pump();
    }
    // The keyboard map of the virtual server has nearly every key.
    EXPECT_GE(seenHeld.size(), 95u);
    platform::beginInputBatch();
    for (const int key : {-1, static_cast<int>(sf::Keyboard::KeyCount), 1000})
        EXPECT_FALSE(platform::isKeyHeld(key)) << key;
}

// The pointer at two places of the window with each button held: the
// position relative to the window and every button read as the window
// library reads them, the extra buttons never held.
TEST(InputState, PointerAndButtonsReadAsTheWindowLibraryReadsThem)
{
    Desk desk;
    if (!desk.ready())
        GTEST_SKIP() << "no Xvfb with the XTEST extension";
    const struct {
        unsigned xButton;
        int button;
    } rows[] = {{0, -1}, {1, sf::Mouse::Left}, {2, sf::Mouse::Middle}, {3, sf::Mouse::Right}, {8, -1}, {9, -1}};
    for (const auto& row : rows) {
        for (const auto& [rootX, rootY] : {std::pair{130, 70}, std::pair{275, 140}}) {
            desk.user().pointerTo(rootX, rootY);
            if (row.xButton != 0)
                desk.user().button(row.xButton, true);
            platform::beginInputBatch();
            const sf::Vector2i library = sf::Mouse::getPosition(desk.window());
            EXPECT_EQ(platform::pointerPosition(desk.window()), library) << rootX << "," << rootY;
            for (int button = 0; button < sf::Mouse::ButtonCount; ++button) {
                const bool held = sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
                EXPECT_EQ(platform::isButtonHeld(button), held) << "button " << button << ", X button " << row.xButton;
                EXPECT_EQ(platform::isButtonHeld(button, &desk.window()), held) << "button " << button;
                EXPECT_EQ(held, button == row.button) << "button " << button << ", X button " << row.xButton;
            }
            if (row.xButton != 0)
                desk.user().button(row.xButton, false);
            desk.pump();
        }
    }
    // The position follows the pointer by the same distance.
    desk.user().pointerTo(130, 70);
    platform::beginInputBatch();
    const sf::Vector2i first = platform::pointerPosition(desk.window());
    desk.user().pointerTo(275, 140);
    platform::beginInputBatch();
    EXPECT_EQ(platform::pointerPosition(desk.window()) - first, sf::Vector2i(145, 70));
    EXPECT_FALSE(platform::isButtonHeld(-1));
    EXPECT_FALSE(platform::isButtonHeld(sf::Mouse::ButtonCount));
}

// Within one batch every answer comes from one question of the keymap and
// one of the pointer: a key pressed meanwhile shows in the next batch, and
// without a new batch once the batch is old.
TEST(InputState, OneBatchAsksTheServerOnceForKeysAndOnceForThePointer)
{
    Desk desk;
    if (!desk.ready())
        GTEST_SKIP() << "no Xvfb with the XTEST extension";
    Display* own = glXGetCurrentDisplay();
    ASSERT_NE(own, nullptr);
    // The keyboard map is fetched once for the connection, before the count.
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::LShift));
    platform::beginInputBatch();

    const unsigned long before = NextRequest(own);
    for (int round = 0; round < 10; ++round) {
        for (int key = 0; key < sf::Keyboard::KeyCount; ++key)
            EXPECT_FALSE(platform::isKeyHeld(key)) << key;
        for (int button = 0; button < sf::Mouse::ButtonCount; ++button) {
            EXPECT_FALSE(platform::isButtonHeld(button, &desk.window())) << button;
            EXPECT_FALSE(platform::isButtonHeld(button)) << button;
        }
        static_cast<void>(platform::pointerPosition(desk.window()));
        EXPECT_FALSE(platform::isKeySymbolHeld(XK_Print));
    }
    EXPECT_EQ(NextRequest(own) - before, 2u) << "requests for one batch of questions";

    desk.user().keySymbol(XK_Shift_L, true);
    desk.user().keySymbol(XK_Print, true);
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::LShift)) << "the batch's keymap was taken before the press";
    platform::beginInputBatch();
    EXPECT_TRUE(platform::isKeyHeld(sf::Keyboard::LShift));
    EXPECT_TRUE(platform::isKeySymbolHeld(XK_Print));

    desk.user().keySymbol(XK_Shift_L, false);
    EXPECT_TRUE(within([] { return !platform::isKeyHeld(sf::Keyboard::LShift); }, std::chrono::seconds(10)))
        << "an old batch never asked again";
    desk.user().keySymbol(XK_Print, false);
}

// With the window on one X server and DISPLAY naming another, the keys of
// the window's server are read.
TEST(InputState, TheQuestionsGoToTheWindowsServerNotTheOneDisplayNames)
{
    Desk desk;
    if (!desk.ready())
        GTEST_SKIP() << "no Xvfb with the XTEST extension";
    testsupport::x::PrivateDisplay other;
    ASSERT_FALSE(other.name().empty());
    const DisplayVariable variable(other.name());
    User elsewhere(other.name());
    ASSERT_TRUE(elsewhere.ready());

    elsewhere.keySymbol(XK_Shift_L, true);
    platform::beginInputBatch();
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::LShift)) << "read the keys of the server DISPLAY names";
    desk.user().keySymbol(XK_Control_R, true);
    platform::beginInputBatch();
    EXPECT_TRUE(platform::isKeyHeld(sf::Keyboard::RControl));
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::LShift));
    desk.user().keySymbol(XK_Control_R, false);
    elsewhere.keySymbol(XK_Shift_L, false);
    desk.pump();
}

// Without a window on the thread each question goes to the server named by
// DISPLAY, as the window library asks it.
TEST(InputState, WithoutAWindowTheServerIsAskedDirectly)
{
    if (windowServer().empty())
        GTEST_SKIP() << "no Xvfb";
    const DisplayVariable variable(windowServer());
    User user(windowServer());
    if (!user.ready())
        GTEST_SKIP() << "no XTEST extension";
    ASSERT_EQ(glXGetCurrentDisplay(), nullptr);
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::A));
    EXPECT_FALSE(platform::isKeySymbolHeld(XK_Print));
    for (const KeySym symbol : {XK_a, XK_Print})
        user.keySymbol(symbol, true);
    EXPECT_TRUE(platform::isKeyHeld(sf::Keyboard::A));
    EXPECT_TRUE(platform::isKeySymbolHeld(XK_Print));
    for (const KeySym symbol : {XK_a, XK_Print})
        user.keySymbol(symbol, false);
    EXPECT_FALSE(platform::isKeyHeld(sf::Keyboard::A));
}
