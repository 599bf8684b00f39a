// The game screen's keys that need the X server: Ctrl+V pastes the
// clipboard into the chat line, and the Print Screen key is read from the
// server's keymap.

#include "client/chat/chat_input_line.h"
#include "client/environment.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/window_backend.h"
#include "platform/print_screen.h"
#include "platform/x11_display.h"
#include "support/gui_events.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>

#if CORVESSA_HAVE_XTEST
// Last: the X headers define macros such as None.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

class GameScreenKeysPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        auto backend = std::make_unique<FakeWindowBackend>();
        backend->focus = true;
        setWindowBackend(std::move(backend));
        chatInputClear();
        chat_typing = 1;
        CVAClient::chatInputLine().inputState = 0;
    }
    void TearDown() override
    {
        setWindowBackend(nullptr);
        chatInputClear();
        chat_typing = 0;
        CVAClient::chatInputLine().inputState = 0;
    }

    // Ctrl+V with the text on the clipboard and the cursor at a place.
    static void paste(const std::string& text, int cursor)
    {
        CVAClient::setClipboardText(text);
        CVAClient::chatInputLine().cursor = cursor;
        sf::Event event = testsupport::events::keyPressed(sf::Keyboard::V, {.control = true});
        handle_window_event(event, 0.0f);
    }
    static std::string line() { return CVAClient::chatInputLine().line.data(); }
};

TEST_F(GameScreenKeysPaste, LineBreaksAreLeftOut)
{
    paste("ab\r\ncd", 0);
    EXPECT_EQ(line(), "abcd");
    EXPECT_EQ(CVAClient::chatInputLine().cursor, 4);
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 1);
}

TEST_F(GameScreenKeysPaste, PastesOverTheLineFromTheCursorAndKeepsOtherBytes)
{
    std::strcpy(CVAClient::chatInputLine().line.data(), "hello world");
    CVAClient::chatInputLine().inputState = 4;
    paste("\xE9\xFF\x80", 6);
    EXPECT_EQ(line(), "hello \xE9\xFF\x80ld");
    EXPECT_EQ(CVAClient::chatInputLine().cursor, 9);
    EXPECT_EQ(CVAClient::chatInputLine().inputState, 4);
}

TEST_F(GameScreenKeysPaste, TheLineKeepsItsTerminator)
{
    auto& input = CVAClient::chatInputLine();
    paste("xyz", 198);
    EXPECT_EQ(input.line[198], 'x');
    EXPECT_EQ(input.line[199], '\0');
    EXPECT_EQ(input.cursor, 199);

    chatInputClear();
    paste(std::string(10000, 'k'), 0);
    EXPECT_EQ(line(), std::string(199, 'k'));
    EXPECT_EQ(input.cursor, 199);

    for (int cursor : {199, 250, -7}) {
        SCOPED_TRACE(cursor);
        chatInputClear();
        paste("mn", cursor);
        EXPECT_EQ(input.line[199], '\0');
        EXPECT_EQ(line(), cursor < 0 ? "mn" : "");
    }

    chatInputClear();
    paste("\r\n\r\n", 3);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(input.cursor, 3);
}

TEST(GameScreenKeysPrintScreen, TheKeyIsReadFromTheServersKeymap)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
#if CORVESSA_HAVE_XTEST
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        GTEST_SKIP() << "no XTEST extension";
    }
    const KeyCode print = XKeysymToKeycode(display, XK_Print);
    ASSERT_NE(print, 0);
    EXPECT_FALSE(platform::isPrintScreenDown());
    XTestFakeKeyEvent(display, print, True, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(platform::isPrintScreenDown());
    XTestFakeKeyEvent(display, print, False, CurrentTime);
    XSync(display, False);
    EXPECT_FALSE(platform::isPrintScreenDown());
    XCloseDisplay(display);
#else
    GTEST_SKIP() << "built without the XTEST extension";
#endif
}

} // namespace
