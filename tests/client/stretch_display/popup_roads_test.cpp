// The lost connection's popup over the player's windows, played on the
// built client against the fake game server: a click on the popup's
// Reconnect is the popup's alone, the calculator under it keeps its entry;
// the popup's Launcher keeps the player's windows as they were, over the
// launcher and into the next session, until the player puts them away. And
// the change log that an installation without a version file shows once, at
// the first entry into the world, and not at the entry after a reconnection.
// The verdicts read what the fake game server and the fake web service
// received, the lines the client logged and, for Help over the launcher and
// the change log, the screen. Screenshots "PopupRoads-*.png" stay beside the
// test's output.

#include "client_window_run.h"
#include "road_world.h"
#include "screen_shot.h"
#include "platform/x11_display.h"
#include "support/deadline.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace popuproads {

namespace wire = testsupport::wire;
using clientrun::ClientProgram;
using clientrun::Shot;
using clientrun::WindowPicture;

using roadworld::ownId;
using roadworld::receivedCount;

// What the client sent of its own while the player steers: every segment
// but chat lines.
std::size_t steeringSegments(const testsupport::FakeGameServer& game)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(),
                                                  [](const auto& segment) { return segment.type != 109; }));
}

// The value of one multipart form field; "(none)" when the body has none.
std::string formField(const std::string& body, const std::string& name)
{
    const std::size_t at = body.find("name=\"" + name + "\"");
    if (at == std::string::npos)
        return "(none)";
    const std::size_t start = body.find("\r\n\r\n", at);
    const std::size_t end = body.find("\r\n--", start);
    if (start == std::string::npos || end == std::string::npos)
        return "(none)";
    return body.substr(start + 4, end - start - 4);
}

// How often a text stands in the text.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The places on the 1024 x 768 window. The launcher's Login; the error
// popup's Reconnect and Launcher, the popup centred; the calculator's title
// (left of its buttons) and its close button where it first stands.
constexpr int loginX = 512, loginY = 503;
// The game view left of every window the roads open.
constexpr int gameViewX = 60, gameViewY = 300;
constexpr int popupReconnectX = 544, popupLauncherX = 632, popupButtonsY = 415;
constexpr int calculatorTitleX = 400, calculatorTitleY = 259;
constexpr int calculatorClearX = 639, calculatorClearY = 339;
constexpr int calculatorCloseX = 662, calculatorCloseY = 259;
const clientrun::Area calculatorArea{318, 244, 362, 264};
// Help's Close, Help centred (800 x 600 from 112, 84), and a point of its
// text pane.
constexpr int helpCloseX = 512, helpCloseY = 672;
constexpr int helpTextX = 700, helpTextY = 200;
// The launcher centred: its top edge, the tab "Client changes", its text
// pane and its Close.
const clientrun::Area launcherTopEdge{310, 233, 400, 3};
const clientrun::Area clientChangesTab{407, 254, 80, 14};
const clientrun::Area launcherText{312, 276, 390, 70};
constexpr int launcherCloseX = 666, launcherCloseY = 524;

// The pixels of the area drawn light.
int brightIn(const clientrun::Shot& shot, const clientrun::Area& area)
{
    return shot.count(area, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150; });
}

// The launcher in front at its client changes, the change log in its pane
// (the selected tab's caption is the only one drawn light).
bool showsTheChangeLog(const clientrun::Shot& shot)
{
    return brightIn(shot, launcherTopEdge) > 350 && brightIn(shot, clientChangesTab) > 100
           && brightIn(shot, launcherText) > 600;
}
bool showsNoLauncher(const clientrun::Shot& shot) { return brightIn(shot, launcherTopEdge) < 100; }

class PopupRoads : public ::testing::Test {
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

    // Polls the check every 50 ms until it holds; false once the client has
    // ended without it, or the deadline (grown with the machine) passed.
    bool waitFor(const std::function<bool()>& check, std::chrono::seconds base = std::chrono::seconds(60)) const
    {
        const auto end = std::chrono::steady_clock::now() + testsupport::scaledDeadline(base);
        while (std::chrono::steady_clock::now() < end) {
            if (check())
                return true;
            if (!clientrun::stillRunning(pid_))
                return check();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void save(const std::string& name) const
    {
        clientrun::saveShot(clientrun::grabShot(*x_, window_), "PopupRoads-" + name + ".png");
    }

    std::string log() const { return clientrun::combinedLog(client_); }
    std::size_t launcherListings() const
    {
        const std::vector<std::string> lines = client_.infoLines("launcher");
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "Found 1 server(s)!"));
    }
    // The client's lines of a lost connection.
    std::size_t losses() const { return occurrences(log(), "Exited NetError #"); }
    // The equations the calculator asked the web service for.
    std::vector<std::string> equations() const
    {
        const std::lock_guard<std::mutex> lock(equationsMutex_);
        return equations_;
    }

    // The launcher's Login, clicked until the game server hears a logon;
    // then the server's entry.
    void logOnFromTheLauncher(const std::string& road)
    {
        const std::size_t connections = game_.connectionCount();
        const bool loggedOn = waitFor([&] {
            if (game_.waitForConnections(connections + 1, std::chrono::milliseconds(1000))
                && game_.waitForSegments(1, std::chrono::milliseconds(1000)))
                return true;
            x_->click(window_, loginX, loginY);
            return false;
        });
        save(road + "-logon");
        ASSERT_TRUE(loggedOn) << "the launcher's Login reached no game server (" << road << ")\n" << client_.error();
        ASSERT_NO_FATAL_FAILURE(enter(road));
    }

    // The server's entry; the client in the world says its channels, the
    // help channel last.
    void enter(const std::string& road)
    {
        const std::size_t entries = entered();
        ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
        ASSERT_TRUE(waitFor([&] { return entered() > entries; }))
            << "the client never entered the world (" << road << ")\n" << client_.error();
    }
    std::size_t entered() const
    {
        const std::vector<testsupport::ReceivedSegment> segments = game_.segments();
        return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(), [](const auto& segment) {
            return segment.type == 109 && segment.data.rfind("/CHAN HELP ", 0) == 0;
        }));
    }

    // The client from its launcher into the world, the quick reference put
    // away.
    void enterTheWorld()
    {
        pid_ = client_.start(display_.name());
        ASSERT_TRUE(waitFor([&] { return launcherListings() > 0; })) << "no launcher listed the server\n"
                                                                     << client_.error();
        ASSERT_TRUE(waitFor([&] { return (window_ = x_->findWindow("Corvessa Beta 0.5", pid_)) != 0; }))
            << "no game window came";
        ASSERT_NO_FATAL_FAILURE(logOnFromTheLauncher("entry"));
        // The quick reference greets a new pilot: Ctrl+Shift+Home puts it
        // away.
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_Home);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
    }

    // Types the text key by key (printable ASCII: the X key symbols are the
    // characters' codes; a capital letter is its small one with Shift held).
    void type(const std::string& text) const
    {
        for (const char c : text) {
            const bool capital = c >= 'A' && c <= 'Z';
            if (capital)
                x_->pressKey(XK_Shift_L);
            x_->tapKey(static_cast<unsigned long>(static_cast<unsigned char>(capital ? c - 'A' + 'a' : c)));
            if (capital)
                x_->releaseKey(XK_Shift_L);
        }
    }

    // A chat command typed as a player does: a click on the game view left
    // of the windows (the window that was active holds the keys no more),
    // Return, the text, Return.
    void command(const std::string& text) const
    {
        x_->focus(window_);
        x_->click(window_, gameViewX, gameViewY);
        x_->tapKey(XK_Return);
        type(text);
        x_->tapKey(XK_Return);
    }

    // Return, "hello", Return: "hello" reaches the server.
    void chatsHello(const std::string& road)
    {
        const std::size_t before = receivedCount(game_, 109, "hello");
        command("hello");
        const bool heard = waitFor([&] { return receivedCount(game_, 109, "hello") > before; });
        save(road + "-hello");
        EXPECT_TRUE(heard) << "\"hello\" never reached the server after " << road;
    }

    // The server goes away; the client says so in its log (the popup opens
    // in the same frame), and the server comes back for the next logon.
    void loseTheConnection(const std::string& road)
    {
        const std::size_t before = losses();
        game_.closeClient();
        game_.stop();
        ASSERT_TRUE(waitFor([&] { return losses() > before; }))
            << "the client never noticed the server going (" << road << ")\n" << client_.error();
        game_.restart();
        save(road + "-popup");
    }

    // The right button held at the point steers the ship: the server hears
    // it. A window under the point keeps the button from the ship.
    bool steersAt(int x, int y)
    {
        const std::size_t before = steeringSegments(game_);
        x_->moveTo(window_, x, y);
        x_->rightButton(true);
        const bool sent = waitFor([&] { return steeringSegments(game_) > before; }, std::chrono::seconds(15));
        x_->rightButton(false);
        return sent;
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
    mutable std::mutex equationsMutex_;
    std::vector<std::string> equations_;
    // The server list, and the calculator's service: each equation answered
    // with itself and the result 1.
    testsupport::FakeTlsServer api_{[this](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            reply.body = "Testserver\t127.0.0.1\t" + gamePort_ + "\t1\tOnline\n";
        } else if (request.target == "/?CalcRPN") {
            const std::string equation = formField(request.body, "equation");
            {
                const std::lock_guard<std::mutex> lock(equationsMutex_);
                equations_.push_back(equation);
            }
            reply.body = equation + " = 1";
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

// The calculator stands where the popup's Reconnect will be: a click there
// presses one of its buttons, and "=" asks the web service for that entry.
// The loss: the popup over the calculator, and its Reconnect logs on again.
// Return, the calculator's Equals key, asks for the entry once more: the
// same entry, the Reconnect click took nothing from the calculator; and the
// letters and Return typed next go to the calculator too, no chat line
// opens. The calculator closed, the chat line opens.
TEST_F(PopupRoads, TheClickOnThePopupsReconnectLeavesTheCalculatorUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    ASSERT_NO_FATAL_FAILURE(chatsHello("reconnect-before"));
    // The calculator's own picture, read once two shots in a row show it
    // over the world it opened on. It was read at its close, after the
    // reconnection, from two shots taken back to back against the world
    // before the loss: whatever the world behind it showed differently by
    // then, and whatever the two shots caught of one slow frame, counted as
    // the calculator's, stayed when it went, and the road judged it still
    // there (once, under a load of 27).
    const Shot world = clientrun::grabShot(*x_, window_);
    command("/calc");
    const WindowPicture calculator = clientrun::windowWhen(pid_, *x_, window_, "PopupRoads-reconnect-calculator-open.png",
                                                           world, calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "no calculator came";
    // A click where the popup's Reconnect will stand, then "=": the
    // service hears the entry the click made, once the calculator shows.
    const bool pressed = waitFor([&] {
        if (!equations().empty())
            return true;
        x_->click(window_, popupReconnectX, popupButtonsY);
        x_->tapKey(XK_equal);
        return waitFor([&] { return !equations().empty(); }, std::chrono::seconds(2));
    });
    save("reconnect-calculator");
    ASSERT_TRUE(pressed) << "no button of the calculator lies where the popup's Reconnect stands";
    const std::string entered = equations().back();
    ASSERT_FALSE(entered.empty());

    ASSERT_NO_FATAL_FAILURE(loseTheConnection("reconnect"));
    const std::size_t connections = game_.connectionCount();
    x_->click(window_, popupReconnectX, popupButtonsY);
    ASSERT_TRUE(game_.waitForConnections(connections + 1, testsupport::scaledDeadline(std::chrono::seconds(60))))
        << "the popup's Reconnect never reached the server\n" << client_.error();
    ASSERT_NO_FATAL_FAILURE(enter("reconnect-back"));
    save("reconnect-back");

    // A click on the calculator's title makes it the window that holds the
    // keys, as it was; Return is its Equals.
    const std::size_t asked = equations().size();
    x_->click(window_, calculatorTitleX, calculatorTitleY);
    x_->focus(window_);
    x_->tapKey(XK_Return);
    ASSERT_TRUE(waitFor([&] { return equations().size() > asked; }))
        << "Return over the calculator asked the service nothing";
    EXPECT_EQ(equations().back(), entered) << "the click on the popup's Reconnect reached the calculator under it";

    // "hello" and Return, typed over it: its keys (e gives euler's number),
    // and Return asks again; no chat line took them.
    const std::size_t chats = receivedCount(game_, 109, "hello");
    type("hello");
    x_->tapKey(XK_Return);
    ASSERT_TRUE(waitFor([&] { return equations().size() > asked + 1; }))
        << "the second Return over the calculator asked the service nothing";
    EXPECT_EQ(equations().back(), entered + "e");
    EXPECT_EQ(receivedCount(game_, 109, "hello"), chats) << "Return over the calculator opened the chat line";

    // Its close button; the next keys wait until its picture has gone from
    // where it stood.
    ASSERT_FALSE(calculator.goneFrom(clientrun::grabShot(*x_, window_)))
        << "no calculator stands before its close button";
    x_->click(window_, calculatorCloseX, calculatorCloseY);
    const bool closed = waitFor([&] { return calculator.goneFrom(clientrun::grabShot(*x_, window_)); });
    save("reconnect-calculator-closed");
    ASSERT_TRUE(closed) << "the calculator's close button left it";
    ASSERT_NO_FATAL_FAILURE(chatsHello("reconnect-calculator-closed"));
    quit();
}

// The calculator open and the window that holds the keys, its Clear the
// last button clicked; the loss, and the popup's Reconnect, which stands
// over the calculator's "5". The click is the popup's alone: after the new
// logon the chat line reaches the server, and the calculator's entry holds
// no "5" ("7" and Equals ask the service for it). Twenty rounds in one run.
TEST_F(PopupRoads, TheReconnectClickOverTheActiveCalculatorPressesNoButtonOfIt)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    command("/calc");
    // The calculator answers its keys once it shows.
    const bool answered = waitFor([&] {
        if (!equations().empty())
            return true;
        x_->tapKey(XK_7);
        x_->tapKey(XK_equal);
        return waitFor([&] { return !equations().empty(); }, std::chrono::seconds(2));
    });
    ASSERT_TRUE(answered) << "no calculator answered its keys";
    for (int round = 0; round < 20; ++round) {
        const std::string road = "active-" + std::to_string(round);
        x_->click(window_, calculatorClearX, calculatorClearY);
        x_->click(window_, calculatorClearX, calculatorClearY);
        save(road + "-cleared");
        ASSERT_NO_FATAL_FAILURE(loseTheConnection(road));
        const std::size_t connections = game_.connectionCount();
        x_->click(window_, popupReconnectX, popupButtonsY);
        ASSERT_TRUE(
            game_.waitForConnections(connections + 1, testsupport::scaledDeadline(std::chrono::seconds(60))))
            << "the popup's Reconnect never reached the server (" << road << ")\n" << client_.error();
        ASSERT_NO_FATAL_FAILURE(enter(road + "-back"));
        ASSERT_NO_FATAL_FAILURE(chatsHello(road + "-back"));
        // The calculator's entry: "7" typed into it after a click on its
        // title, then Equals.
        const std::size_t asked = equations().size();
        x_->click(window_, calculatorTitleX, calculatorTitleY);
        x_->focus(window_);
        x_->tapKey(XK_7);
        x_->tapKey(XK_equal);
        ASSERT_TRUE(waitFor([&] { return equations().size() > asked; }))
            << "Equals over the calculator asked the service nothing (" << road << ")";
        ASSERT_EQ(equations().back().find('5'), std::string::npos)
            << "the click on the popup's Reconnect reached the calculator: " << equations().back() << " (" << road
            << ")";
    }
    quit();
}

// An installation without a version file runs as update -1; the player has
// not seen its change log yet (no version stored). The first entry into
// the world opens the launcher at its client changes; its Close puts it
// away, and the chat line opens. After the loss the popup's Reconnect
// enters the world again, and the change log stays closed. The settings
// saved at the end keep -1 as the version seen.
TEST_F(PopupRoads, TheChangeLogOfAnInstallationWithoutAVersionOpensAtTheFirstEntryOnly)
{
    testsupport::writeBytes(client_.program / "Configuration/client.ini",
                            "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort_ + "\r\n");
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot shown =
        clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-changelog-shown.png", showsTheChangeLog);
    ASSERT_TRUE(showsTheChangeLog(shown)) << "no change log at the first entry (see PopupRoads-changelog-shown.png)";
    const Shot closed = clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-changelog-closed.png", showsNoLauncher,
                                            [&] { x_->click(window_, launcherCloseX, launcherCloseY); });
    ASSERT_TRUE(showsNoLauncher(closed)) << "the launcher's Close left it (see PopupRoads-changelog-closed.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("changelog-closed"));

    ASSERT_NO_FATAL_FAILURE(loseTheConnection("changelog"));
    const std::size_t connections = game_.connectionCount();
    x_->click(window_, popupReconnectX, popupButtonsY);
    ASSERT_TRUE(game_.waitForConnections(connections + 1, testsupport::scaledDeadline(std::chrono::seconds(60))))
        << "the popup's Reconnect never reached the server\n" << client_.error();
    ASSERT_NO_FATAL_FAILURE(enter("changelog-back"));
    // The entry has run by the time the chat line's text reaches the server.
    ASSERT_NO_FATAL_FAILURE(chatsHello("changelog-back"));
    EXPECT_TRUE(showsNoLauncher(clientrun::grabShot(*x_, window_)))
        << "the change log opened again (see PopupRoads-changelog-back-hello.png)";
    quit();
    const std::vector<std::string> settings =
        clientrun::splitLines(testsupport::readBytes(client_.program / "Configuration/client.ini"));
    EXPECT_TRUE(clientrun::hasLine(settings, "lastVersion=-1"));
}

// Rows of the area that hold a straight bright run of at least the length:
// a window's frame or title strip, which neither the stars nor the log's
// text draw.
int frameRows(const Shot& shot, const clientrun::Area& area, int length)
{
    int rows = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        int run = 0, longest = 0;
        for (int x = area.x; x < area.x + area.w; ++x) {
            run = shot.brightness(x, y) >= 90 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rows += longest >= length ? 1 : 0;
    }
    return rows;
}

// Help's title strip (Help centred, 800 x 600 from 112, 84) and the
// calculator's where it first stands.
bool showsHelp(const Shot& shot) { return frameRows(shot, {112, 80, 800, 22}, 600) > 0; }
bool showsTheCalculator(const Shot& shot) { return frameRows(shot, {326, 248, 345, 16}, 300) > 0; }

// Help and the calculator open at the loss; the popup's Launcher. The
// player's windows stay as they were: over the launcher Help and the
// calculator still stand, and Help's Close puts Help away there; in the
// world of the next session the calculator still stands until its own
// close button puts it away. The chat line opens.
TEST_F(PopupRoads, ThePopupsLauncherKeepsThePlayersWindows)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    command("/gui infoHelp show");
    ASSERT_NO_FATAL_FAILURE(chatsHello("launcher-help"));
    command("/calc");
    // The calculator answers: it stands, and holds the keys.
    const bool answered = waitFor([&] {
        if (!equations().empty())
            return true;
        x_->tapKey(XK_7);
        x_->tapKey(XK_equal);
        return waitFor([&] { return !equations().empty(); }, std::chrono::seconds(2));
    });
    const Shot windows = clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-launcher-windows.png",
                                             [](const Shot& s) { return showsHelp(s) && showsTheCalculator(s); });
    ASSERT_TRUE(answered) << "no calculator answered its keys";
    ASSERT_TRUE(showsHelp(windows) && showsTheCalculator(windows)) << "Help and the calculator do not both show";

    ASSERT_NO_FATAL_FAILURE(loseTheConnection("launcher"));
    const std::size_t listings = launcherListings();
    x_->click(window_, popupLauncherX, popupButtonsY);
    ASSERT_TRUE(waitFor([&] { return launcherListings() > listings; }))
        << "the popup's Launcher listed no servers again\n" << client_.error();

    // Over the launcher Help and the calculator stand as the player left
    // them; Help's Close puts Help away.
    const Shot atTheLauncher = clientrun::grabShot(*x_, window_);
    save("launcher-with-windows");
    EXPECT_TRUE(showsHelp(atTheLauncher)) << "Help went with the session";
    EXPECT_TRUE(showsTheCalculator(atTheLauncher)) << "the calculator went with the session";
    const Shot helpClosed =
        clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-launcher-help-closed.png",
                            [](const Shot& s) { return !showsHelp(s); },
                            [&] { x_->click(window_, helpCloseX, helpCloseY); });
    EXPECT_FALSE(showsHelp(helpClosed)) << "Help's Close did not put it away over the launcher";

    ASSERT_NO_FATAL_FAILURE(logOnFromTheLauncher("launcher-again"));
    const Shot next = clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-launcher-world.png", showsTheCalculator);
    EXPECT_TRUE(showsTheCalculator(next)) << "the calculator did not stand in the next session";
    EXPECT_FALSE(showsHelp(next)) << "Help came back with the next session";
    const Shot calculatorClosed =
        clientrun::shotWhen(pid_, *x_, window_, "PopupRoads-launcher-calculator-closed.png",
                            [](const Shot& s) { return !showsTheCalculator(s); },
                            [&] { x_->click(window_, calculatorCloseX, calculatorCloseY); });
    EXPECT_FALSE(showsTheCalculator(calculatorClosed)) << "the calculator's close button did not put it away";
    EXPECT_TRUE(steersAt(helpTextX, helpTextY)) << "a window stood where Help stood";
    ASSERT_NO_FATAL_FAILURE(chatsHello("launcher-world"));
    quit();
}

} // namespace popuproads
