// The player's tier on the HUD's info page, read back from the screen: the
// built client on a demo data folder logs in through the fake game server,
// whose ship detail of the player's own ship gives level 3 and rank 3. Tab
// slides the bottom panel in, a click on Info pages it, and the value beside
// "Tier" shows the same digit as the value beside "Level", one row below it.
// Another detail (level 9, rank 9) changes both alike. Afterwards the chat
// line still opens and "hello" reaches the server. Only X events reach the
// client; every wait is for what the client shows or sends. Screenshots
// "TierRoad-*.png" stay beside the test's output.

#include "client_window_run.h"
#include "road_world.h"
#include "screen_shot.h"
#include "platform/x11_display.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tierroad {

namespace wire = testsupport::wire;
using clientrun::Area;
using clientrun::ClientProgram;
using clientrun::Shot;
using clientrun::WindowPicture;
using roadworld::ownId;
using roadworld::receivedCount;

std::string u16(int value) { return wire::u16(static_cast<std::uint16_t>(value)); }
std::string u32(int value) { return wire::u32(static_cast<std::uint32_t>(value)); }

// The ship detail of the player's own ship.
std::string ownDetail(int level, int rank)
{
    std::string name = "ALBA";
    name.resize(32, '\0');
    return wire::segment(18, u16(ownId) + u32(0) + u32(0) + wire::u8(1) + wire::u8(2) + name + u16(level) + u16(0) +
                                 u16(rank) + wire::u8(0));
}

// The logon accepted and the world entered as roadworld::entry() does it,
// with the own ship at level 3 and rank 3.
std::vector<std::string> entryAtTierThree()
{
    const std::string move =
        wire::segment(22, u16(ownId) + u16(300) + u16(300) + u16(0) + u16(300) + u16(300) + wire::u8(0) + wire::u8(0));
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += u32(0);
    const std::string capacity = wire::segment(28, u16(ownId) + u32(100) + u16(10) + u16(0) + u16(0) + u32(0) +
                                                       u32(0) + u32(0) + u32(0) + u16(0) + items);
    const std::string hull = wire::segment(62, u16(ownId) + u32(100));
    return {
        wire::frame(wire::segment(2, "Version 1.0.0") + wire::segment(2, "#LO")),
        wire::frame(wire::segment(13, u16(ownId)) + ownDetail(3, 3) + move + capacity + hull),
        wire::frame(wire::segment(2, "!LOADDONE!")),
        wire::frame(wire::segment(2, "Welcome aboard, pilot!")),
    };
}

bool near(sf::Color a, sf::Color b, int slack)
{
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

int hullBarIn(const Shot& shot)
{
    return shot.count({940, 0, 84, 120}, [](sf::Color c) { return near(c, sf::Color(107, 0, 16), 10); });
}

int chatLineIn(const Shot& shot)
{
    return shot.count({29, shot.height / 2, 300, shot.height / 2},
                      [](sf::Color c) { return near(c, sf::Color(100, 245, 100), 12); });
}

// The green of the values beside the captions.
bool valueGreen(sf::Color c) { return c.g >= 150 && c.r < 100 && c.b < 100; }

class TierRoad : public ::testing::Test {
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

    Shot grab() const { return clientrun::grabShot(*x_, window_); }

    Shot shotWhen(const std::string& name, const std::function<bool(const Shot&)>& check,
                  const std::function<void()>& action = {}, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return clientrun::shotWhen(pid_, *x_, window_, "TierRoad-" + name + ".png", check, action, limit);
    }

    // From the launcher (Login with the stored character) into the world,
    // the quick reference put away with Ctrl+Shift+Home.
    void enterTheWorld()
    {
        pid_ = client_.start(display_.name());
        const bool listed = clientrun::waitUntil(
            pid_, [&] { return clientrun::hasLine(client_.infoLines("launcher"), "Found 1 server(s)!"); });
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_TRUE(listed && window_ != 0) << "no launcher with the server came\n" << client_.error();
        const bool loggedOn = clientrun::waitUntil(pid_, [&] {
            if (game_.waitForSegments(1, std::chrono::milliseconds(1000)))
                return true;
            x_->click(window_, 512, 503);
            return false;
        });
        ASSERT_TRUE(loggedOn) << "no logon reached the game server\n" << client_.error();
        ASSERT_TRUE(game_.sendChunks(entryAtTierThree(), std::chrono::milliseconds(50)));
        const Shot world = shotWhen("world", [](const Shot& s) { return hullBarIn(s) > 100; });
        ASSERT_GT(hullBarIn(world), 100) << "no hull gauge in the world";

        const Area centre{200, 160, 620, 460};
        const WindowPicture reference = clientrun::windowWhen(pid_, *x_, window_, "TierRoad-quick-reference.png",
                                                              Shot{}, centre);
        ASSERT_TRUE(reference.isAWindow()) << "no quick reference over the world";
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_Home);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
        const Shot away = shotWhen("quick-reference-away", [&](const Shot& s) { return reference.goneFrom(s); });
        ASSERT_TRUE(reference.goneFrom(away)) << "the quick reference stayed";
        x_->moveTo(window_, 300, 80);
    }

    void type(const std::string& text) const
    {
        for (const char c : text)
            x_->tapKey(static_cast<unsigned long>(static_cast<unsigned char>(c)));
    }

    // Return, "hello", Return: the open line shows the text while it is
    // typed and "hello" reaches the server.
    void chatsHello(const std::string& road)
    {
        const std::size_t before = receivedCount(game_, 109, "hello");
        x_->focus(window_);
        x_->tapKey(XK_Return);
        type("hello");
        const Shot typing = shotWhen(road + "-typing", [](const Shot& s) { return chatLineIn(s) > 20; }, {},
                                     std::chrono::seconds(20));
        EXPECT_GT(chatLineIn(typing), 20) << "no chat line shows after " << road;
        x_->tapKey(XK_Return);
        EXPECT_TRUE(clientrun::waitUntil(
            pid_, [&] { return receivedCount(game_, 109, "hello") > before; }, std::chrono::seconds(20)))
            << "\"hello\" never reached the server after " << road;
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

TEST_F(TierRoad, TheInfoPageShowsTheTierOfThePlayersShipDetail)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot world = grab();
    // The panel, 1024 x 160 at the bottom of the window, centred; its left
    // page and, on the info page, the values beside "Level" and "Tier"
    // (40 pixels right of the captions at x 12, rows 11 pixels apart).
    const int panelX = (world.width - 1024) / 2, panelY = world.height - 160;
    const Area panel{panelX, panelY, 1024, 160};
    const Area leftPage{panelX, panelY, 392, 135};
    const Area levelValue{panelX + 50, panelY + 38, 24, 11};
    const Area tierValue{panelX + 50, panelY + 49, 24, 11};
    const auto valueOf = [](const Shot& s, const Area& area) {
        std::vector<bool> lit;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                lit.push_back(valueGreen(s.at(x, y)));
        return lit;
    };
    const auto greenIn = [](const Shot& s, const Area& area) { return s.count(area, valueGreen); };

    // Tab slides the panel in; it has come once two shots alike show it.
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    Shot last = world;
    const Shot in = shotWhen("panel-in", [&](const Shot& s) {
        const bool settled = s.changed(world, panel) > 100000 && s.changed(last, panel) == 0;
        last = s;
        return settled;
    });
    ASSERT_GT(in.changed(world, panel), 100000) << "Tab brought no bottom panel";

    // Info pages the panel: the level's value shows, and the tier's beside
    // it is the same digit.
    const auto showsTheValues = [&](const Shot& s) {
        return greenIn(s, levelValue) > 5 && greenIn(s, tierValue) > 5;
    };
    const Shot info = shotWhen("info-page", showsTheValues,
                               [&] { x_->click(window_, panelX + 397 + 40, panelY + 41 + 7); });
    ASSERT_GT(info.changed(in, leftPage), 500) << "a click on Info did not page the panel";
    ASSERT_GT(greenIn(info, levelValue), 5) << "no level shows (see TierRoad-info-page.png)";
    EXPECT_EQ(valueOf(info, tierValue), valueOf(info, levelValue))
        << "the tier does not read 3 as the level does (see TierRoad-info-page.png)";

    // Level 9 and rank 9: both values change, alike again.
    ASSERT_TRUE(game_.sendChunks({wire::frame(ownDetail(9, 9))}));
    const Shot nine = shotWhen("tier-nine", [&](const Shot& s) {
        return valueOf(s, levelValue) != valueOf(info, levelValue) && valueOf(s, tierValue) == valueOf(s, levelValue);
    });
    EXPECT_NE(valueOf(nine, levelValue), valueOf(info, levelValue)) << "the level did not change to 9";
    EXPECT_EQ(valueOf(nine, tierValue), valueOf(nine, levelValue))
        << "the tier does not read 9 as the level does (see TierRoad-tier-nine.png)";

    ASSERT_NO_FATAL_FAILURE(chatsHello("info-page"));
    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
}

} // namespace tierroad
