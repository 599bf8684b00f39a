// The game screen's keys that need the X server: Ctrl+V pastes the
// clipboard into the chat line, and the Print Screen key is read from the
// server's keymap.

#include "client/chat/chat_factory.h"
#include "client/chat/chat_input_line.h"
#include "client/environment.h"
#include "client/legacyui/hud_state.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/window_backend.h"
#include "client/world/game_core.h"
#include "client/world/game_entry.h"
#include "platform/print_screen.h"
#include "platform/x11_display.h"
#include "support/gui_events.h"
#include "support/outgoing_messages.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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
    // The line up to its first zero byte, or all its bytes when it has none.
    static std::string line()
    {
        const auto& bytes = CVAClient::chatInputLine().line;
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
    }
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

// A paste may fill the line's 200 bytes; it writes no terminator.
TEST_F(GameScreenKeysPaste, APasteFillsTheLineToItsLastByte)
{
    auto& input = CVAClient::chatInputLine();
    paste("xyz", 198);
    EXPECT_EQ(input.line[198], 'x');
    EXPECT_EQ(input.line[199], 'y');
    EXPECT_EQ(input.cursor, 200);

    chatInputClear();
    paste(std::string(10000, 'k'), 0);
    EXPECT_EQ(line(), std::string(200, 'k'));
    EXPECT_EQ(input.cursor, 200);

    for (int cursor : {200, 250, -7}) {
        SCOPED_TRACE(cursor);
        chatInputClear();
        paste("mn", cursor);
        EXPECT_EQ(line(), cursor < 0 ? "mn" : "");
    }

    chatInputClear();
    paste("\r\n\r\n", 3);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(input.cursor, 3);
}

// A line typed or pasted to its full length, through the window's events,
// reaches the server whole; one more character is refused.
class GameScreenKeysFullLine : public GameScreenKeysPaste {
protected:
    void SetUp() override
    {
        GameScreenKeysPaste::SetUp();
        if (IsSkipped())
            return;
        init_fields(); // the chat's road to the server
        take_outgoing_packages_for_testing();
        game_running = 1;
        dialogMode = 0;
    }
    void TearDown() override
    {
        game_running = 0;
        CVAClient::ChatFactory::destroy(0, 0);
        GameScreenKeysPaste::TearDown();
    }
    static void text(char c)
    {
        sf::Event event = testsupport::events::text(static_cast<std::uint32_t>(static_cast<unsigned char>(c)));
        handle_window_event(event, 0.0f);
    }
    static void key(sf::Keyboard::Key code, testsupport::events::Modifiers modifiers = {})
    {
        sf::Event event = testsupport::events::keyPressed(code, modifiers);
        handle_window_event(event, 0.0f);
    }

    testsupport::SentLog sent;
};

TEST_F(GameScreenKeysFullLine, AFullLineIsKeptAndSentWhole)
{
    // Every byte differs from its neighbours, so a lost or moved one shows.
    std::string full;
    for (int i = 0; i < 200; ++i)
        full += static_cast<char>('a' + i % 26);
    struct Row {
        const char* how;
        std::size_t kept;
    };
    for (const Row& row : {Row{"typed", 199}, Row{"pasted", 200}}) {
        SCOPED_TRACE(row.how);
        sent.clear();
        chatInputClear();
        chat_typing = 1;
        const std::string whole = full.substr(0, row.kept);
        if (row.kept == 199) {
            for (char c : whole)
                text(c);
        } else {
            paste(whole, 0);
        }
        EXPECT_EQ(line(), whole);
        EXPECT_EQ(CVAClient::chatInputLine().cursor, static_cast<int>(row.kept));

        // One more typed character is refused, and on a full line a paste
        // too (a paste may fill the typed line's last byte).
        text('Z');
        if (row.kept == 200)
            paste("Q", CVAClient::chatInputLine().cursor);
        EXPECT_EQ(line(), whole);

        text('\r');
        EXPECT_EQ(sent, std::vector<std::string>{"input " + whole});
        EXPECT_EQ(line(), "");

        // The history gives the whole line back, and it goes out whole again.
        sent.clear();
        chat_typing = 1;
        key(sf::Keyboard::PageUp, {.shift = true});
        EXPECT_EQ(line(), whole);
        EXPECT_EQ(CVAClient::chatInputLine().cursor, static_cast<int>(row.kept));
        text('\r');
        EXPECT_EQ(sent, std::vector<std::string>{"input " + whole});
    }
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
