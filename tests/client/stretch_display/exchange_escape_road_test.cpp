// The windows of an exchange with the server opened by the server's own
// segments and closed by one Escape, on the built client logged in through
// the fake game server: the trade and the locker open, one Escape cancels
// the trade, ends the combining and closes the locker with it, so the
// locker key asks the server for a page and a right click in space steers
// the ship. After each window opened and closed a chat line reaches the
// server. Every wait is for what the server receives from the client; a
// text "#WAIT#" from the server, which the client answers with "#GO#", tells
// that the segments before it were handled.

#include "client_window_run.h"
#include "road_world.h"
#include "screen_shot.h"
#include "support/deadline.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/wire_bytes.h"
#include "platform/x11_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace exchangeroad {

namespace wire = testsupport::wire;
using clientrun::ClientProgram;

using roadworld::ownId;
// What the client sends: its text commands and chat lines, the locker page
// request, the ship's turn.
constexpr int textCommand = 109;
constexpr int lockerPageRequest = 125;
constexpr int shipTransition = 110;
// What the server sends: a text line, the locker, the trade.
constexpr int textLine = 2;
constexpr int lockerSegment = 37;
constexpr int tradeSegment = 40;

std::string u16(int v) { return wire::u16(static_cast<std::uint16_t>(v)); }
std::string u32(int v) { return wire::u32(static_cast<std::uint32_t>(v)); }

// An empty locker page: 40 slots of (id u32, quantity u16).
std::string emptyLocker()
{
    std::string slots;
    for (int i = 0; i < 40; ++i)
        slots += u32(0) + u16(0);
    return wire::segment(lockerSegment, slots);
}

// A trade just begun with ship 9: nine empty entries and no money on each
// side, nobody agreed.
std::string tradeBegun()
{
    std::string side;
    for (int i = 0; i < 9; ++i)
        side += u32(0) + u16(0);
    side += u32(0) + u16(0);
    return wire::segment(tradeSegment, side + side + u16(9));
}

class ExchangeEscapeRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (display_.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        gamePort_ = std::to_string(game_.port());
        ASSERT_NO_FATAL_FAILURE(
            roadworld::prepareProgramFolder(client_, api_, gamePort_, "fileLogging=true\r\nlogLevel=All\r\n"));
        x_ = std::make_unique<testsupport::x::Connection>(display_.name());
        ASSERT_TRUE(x_->isOpen());
    }

    void TearDown() override
    {
        if (pid_ > 0 && clientrun::stillRunning(pid_))
            clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    }

    std::size_t received(int type, const std::string& data = std::string()) const
    {
        const std::vector<testsupport::ReceivedSegment> segments = game_.segments();
        return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(), [&](const auto& segment) {
            return segment.type == type && (data.empty() || segment.data == data);
        }));
    }

    // True once the check holds, within the step's deadline; the action runs
    // first and again every retry interval while it fails.
    bool waitFor(const std::function<bool()>& check, const std::function<void()>& action = {},
                 std::chrono::seconds base = std::chrono::seconds(30))
    {
        const auto limit = std::chrono::duration_cast<std::chrono::seconds>(testsupport::scaledDeadline(base));
        const auto retry = testsupport::scaledDeadline(std::chrono::seconds(3));
        auto next = std::chrono::steady_clock::now();
        return clientrun::waitUntil(pid_, [&] {
            if (check())
                return true;
            if (action && std::chrono::steady_clock::now() >= next) {
                action();
                next = std::chrono::steady_clock::now() + retry;
            }
            return false;
        }, limit);
    }

    // The server sends the segments and then "#WAIT#": the "#GO#" the client
    // answers comes after it has handled them all.
    void serverSends(const std::string& segments, const std::string& what)
    {
        const std::size_t before = received(textCommand, "#GO#");
        ASSERT_TRUE(game_.sendChunks({wire::frame(segments + wire::segment(textLine, "#WAIT#"))}));
        ASSERT_TRUE(waitFor([&] { return received(textCommand, "#GO#") > before; }))
            << "the client never answered after " << what << "\n" << client_.error();
    }

    // Types the text key by key (small letters, digits and spaces).
    void type(const std::string& text) const
    {
        for (const char c : text)
            x_->tapKey(static_cast<unsigned long>(static_cast<unsigned char>(c)));
    }

    // Return, the text, Return: the chat line opens, takes the text and
    // sends it to the server.
    void chatsOnce(const std::string& text)
    {
        const std::size_t before = received(textCommand, text);
        x_->focus(window_);
        x_->tapKey(XK_Return);
        type(text);
        x_->tapKey(XK_Return);
        EXPECT_TRUE(waitFor([&] { return received(textCommand, text) > before; }))
            << "\"" << text << "\" never reached the server: the chat line did not open";
    }

    // The client from its launcher (Login with the stored character) into
    // the world, the quick reference put away and the chat line working.
    void enterTheWorld()
    {
        pid_ = client_.start(display_.name());
        ASSERT_TRUE(waitFor([&] { return clientrun::hasLine(client_.infoLines("launcher"), "Found 1 server(s)!"); },
                            {}, std::chrono::seconds(180)))
            << "no launcher with the server came\n" << client_.error();
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_NE(window_, 0u) << client_.error();
        ASSERT_TRUE(waitFor([&] { return !game_.segments().empty(); }, [&] { x_->click(window_, 512, 503); },
                            std::chrono::seconds(120)))
            << "no logon reached the game server\n" << client_.error();
        ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
        ASSERT_NO_FATAL_FAILURE(serverSends(std::string(), "the game entry"));
        // Ctrl+Shift+Home puts the quick reference, shown to a new pilot at
        // the entry, away.
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_Home);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
        ASSERT_NO_FATAL_FAILURE(chatsOnce("in the world"));
    }

    // Shift+L, once: an open locker closes, a closed one asks the server for
    // its page. The client reads Shift as it handles the key, so Shift stays
    // down until the server has the request or the wait gives up.
    bool lockerKeyAsksForThePage()
    {
        const std::size_t pages = received(lockerPageRequest);
        x_->focus(window_);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_l);
        const bool asked = waitFor([&] { return received(lockerPageRequest) > pages; });
        x_->releaseKey(XK_Shift_L);
        return asked;
    }

    // The release of an Escape brings the main menu, which holds the keys
    // (the locker key and Return among them): once it shows, the next Escape
    // puts it away, and the road goes on once it has gone. The shots are
    // "ExchangeEscapeRoad-<name>.png" and "...-<name>-away.png".
    void putsAwayTheMainMenu(const std::string& name)
    {
        const clientrun::Area menuButtons{410, 320, 204, 130};
        const auto menuShows = [&](const clientrun::Shot& shot) {
            return shot.count(menuButtons, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150; }) > 1000;
        };
        ASSERT_TRUE(menuShows(clientrun::shotWhen(pid_, *x_, window_, "ExchangeEscapeRoad-" + name + ".png", menuShows)))
            << "the Escape brought no main menu (see ExchangeEscapeRoad-" << name << ".png)";
        x_->focus(window_);
        x_->tapKey(XK_Escape);
        ASSERT_FALSE(menuShows(clientrun::shotWhen(pid_, *x_, window_, "ExchangeEscapeRoad-" + name + "-away.png",
                                                   [&](const clientrun::Shot& shot) { return !menuShows(shot); })))
            << "the second Escape left the main menu (see ExchangeEscapeRoad-" << name << "-away.png)";
    }

    void quit()
    {
        const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
        pid_ = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
    }

    testsupport::x::PrivateDisplay display_;
    testsupport::FakeGameServer game_;
    std::string gamePort_;
    testsupport::FakeTlsServer api_{[this](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            reply.body = "Testserver\t127.0.0.1\t" + gamePort_ + "\t1\tOnline\n";
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
        return reply;
    }};
    ClientProgram client_;
    std::unique_ptr<testsupport::x::Connection> x_;
    unsigned long window_ = 0;
    pid_t pid_ = -1;
};

// The trade opened first, the locker over it: one Escape closes both. It
// cancels the trade and ends the combining; the locker key then finds no
// locker open and asks the server for the page; a right click in space
// turns the ship, which the server hears.
TEST_F(ExchangeEscapeRoad, OneEscapeClosesTheTradeAndTheLockerTheServerOpened)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());

    ASSERT_NO_FATAL_FAILURE(serverSends(tradeBegun() + emptyLocker(), "the trade and the locker"));
    ASSERT_NO_FATAL_FAILURE(chatsOnce("trading at the locker"));

    const std::size_t cancels = received(textCommand, "/CANCEL");
    const std::size_t combines = received(textCommand, "#CLOSECOMBINE");
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    // The two windows go in one Escape, but their requests reach the server
    // one after the other: the road waits for both.
    waitFor([&] {
        return received(textCommand, "#CLOSECOMBINE") > combines && received(textCommand, "/CANCEL") > cancels;
    });
    ASSERT_EQ(received(textCommand, "#CLOSECOMBINE"), combines + 1) << "Escape ended no combining\n" << client_.error();
    EXPECT_EQ(received(textCommand, "/CANCEL"), cancels + 1) << "Escape did not cancel the trade";
    ASSERT_NO_FATAL_FAILURE(putsAwayTheMainMenu("menu"));

    EXPECT_TRUE(lockerKeyAsksForThePage()) << "the locker key found the locker still open after the Escape";

    // Space at the upper left or right, away from the ship in the middle:
    // held there, the right button turns the ship toward the pointer.
    const std::size_t turns = received(shipTransition);
    int tries = 0;
    EXPECT_TRUE(waitFor([&] { return received(shipTransition) > turns; }, [&] {
        x_->rightButton(false);
        x_->moveTo(window_, tries++ % 2 == 0 ? 120 : 900, 110);
        x_->rightButton(true);
    })) << "a right click in space did not move the ship";
    x_->rightButton(false);
    ASSERT_NO_FATAL_FAILURE(chatsOnce("after the escape"));

    // The locker again, alone, by its segment: one Escape closes it too.
    ASSERT_NO_FATAL_FAILURE(serverSends(emptyLocker(), "the locker"));
    ASSERT_NO_FATAL_FAILURE(chatsOnce("at the locker"));
    const std::size_t again = received(textCommand, "#CLOSECOMBINE");
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return received(textCommand, "#CLOSECOMBINE") > again; }));
    ASSERT_NO_FATAL_FAILURE(putsAwayTheMainMenu("locker-menu"));
    EXPECT_TRUE(lockerKeyAsksForThePage()) << "the locker stayed open after the Escape";
    ASSERT_NO_FATAL_FAILURE(chatsOnce("locker closed"));
    quit();
}

} // namespace exchangeroad
