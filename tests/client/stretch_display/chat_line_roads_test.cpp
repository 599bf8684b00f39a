// The chat line after the windows a player opens and closes, read back from
// the screen: the built client on a demo data folder logs in through the
// fake game server, and after each road (the galaxy map toggled twice with
// "/map", the wizard's galaxy map with the player's blinking point, an item
// asked for that the server never describes, an item whose name holds a tab
// refused by the editor's Export, the group loot
// window shown and hidden, About, Help, the item locker and the calculator
// opened and closed, the psion list the server sends put away by its Close,
// every window the quick menu reaches, the move cursor
// over the play area and the pointer over a window) Return, "hello"
// and Return show the typed line on the screen and bring "hello" to the
// server. Two windows shown by different roads stack in the order shown,
// and a link in Help's page keeps Help open on the linked page. Only X
// events reach the client; every wait is for what the client shows
// or sends. Screenshots "ChatLineRoads-*.png" stay beside the test's output.

#include "client_window_run.h"
#include "road_world.h"
#include "screen_shot.h"
#include "platform/x11_display.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/wire_bytes.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace chatroads {

namespace wire = testsupport::wire;
using clientrun::Area;
using clientrun::ClientProgram;
using clientrun::Shot;
using clientrun::WindowPicture;

// --- The server's side ------------------------------------------------------------------------

using roadworld::ownId;
using roadworld::receivedCount;

// --- The screen -------------------------------------------------------------------------------

bool near(sf::Color a, sf::Color b, int slack)
{
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

// The open chat line: the typed text in soft green at the view's lower left.
int chatLineIn(const Shot& shot)
{
    return shot.count({29, shot.height / 2, 300, shot.height / 2},
                      [](sf::Color c) { return near(c, sf::Color(100, 245, 100), 12); });
}

// The move cursor over the play area: its green pictures stand 10 pixels
// up and left of the mouse.
int moveCursorAt(const Shot& shot, int x, int y)
{
    return shot.count({x - 10, y - 10, 32, 32}, [](sf::Color c) { return c.g > c.r + 60 && c.g > c.b + 60; });
}

// The pointer's arrow over a window: it starts at the mouse and runs down
// and right.
int pointerAt(const Shot& shot, int x, int y)
{
    return shot.count({x, y, 14, 22}, [](sf::Color c) { return c.r >= 235 && c.g >= 235 && c.b >= 235; });
}

// The HUD's hull gauge at the top right: in the world.
int hullBarIn(const Shot& shot)
{
    return shot.count({940, 0, 84, 120}, [](sf::Color c) { return near(c, sf::Color(107, 0, 16), 10); });
}

// The galaxy map's blue in the middle of the screen.
const Area middle{312, 184, 400, 400};
int bluishIn(const Shot& shot)
{
    return shot.count(middle, [](sf::Color c) { return c.b > c.r + 30 && c.b > c.g + 30; });
}

// The wizard's galaxy map in the middle of the 1024-wide view: its title,
// its OK button, and the pixel of the point of a ship at tile (300, 300).
const Area galaxyMapTitle{505, 323, 80, 12};
constexpr int galaxyMapOkX = 540, galaxyMapOkY = 507;
constexpr int playerPointX = 395, playerPointY = 342;

// The dialogs made for one use ("dialog_" and 16 characters) that the
// interface destroyed, as its log at level Debug tells.
int destroyedDialogs(const std::string& log)
{
    int found = 0;
    for (std::size_t at = log.find("Gui::destroy(\"dialog_"); at != std::string::npos;
         at = log.find("Gui::destroy(\"dialog_", at + 1))
        ++found;
    return found;
}

int brightIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150; });
}

// A window's frames and texts in its active or its inactive colours: a
// window shown without becoming active is drawn in grey.
int drawnIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 80; });
}

// The quick menu's "QM" near the bottom-right corner and its pop-up above:
// rows of 32-pixel buttons 35 pixels apart from (808, 472).
constexpr int quickMenuX = 1003, quickMenuY = 661;
struct QuickButton {
    const char* name;
    int row;
    int column;
};
int quickButtonX(const QuickButton& b) { return 808 + 35 * b.column + 16; }
int quickButtonY(const QuickButton& b) { return 472 + 35 * b.row + 16; }
const Area quickMenuPopup{806, 470, 211, 176};

// Group loot (1000 x 600, 12 pixels from the left of the interface, which
// starts 32 pixels below the window's top) has its title's close button 14
// pixels in from its right edge; the calculator's at its remembered
// default place.
constexpr int lootCloseX = 12 + 1000 - 14 + 6, lootCloseY = 32 + (704 - 600) / 2 + 2 + 6;
constexpr int calculatorCloseX = 662, calculatorCloseY = 259;
// About's Close button, where About stands in the middle of the 1024 x 768 view.
constexpr int aboutCloseX = 665, aboutCloseY = 490;
// The item editor's name field and its Close button, the editor in the
// middle of the view.
constexpr int editorNameX = 558, editorNameY = 214;
constexpr int editorCloseX = 741, editorCloseY = 634;

// The psion list at its default place, 310 wide: where it comes, its
// title, the tails of the names of its first two rows (past a short name's
// end), and its Close under the table.
const Area psionListArea{0, 32, 600, 672};
const Area psionListTitle{150, 93, 70, 12};
const Area psionFirstNameTail{70, 126, 60, 12};
const Area psionSecondNameTail{70, 142, 60, 12};
constexpr int psionCloseX = 193, psionCloseY = 613;

int saturatedIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 200;
    });
}

class ChatLineRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (display_.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        gamePort_ = std::to_string(game_.port());
        ASSERT_NO_FATAL_FAILURE(
            roadworld::prepareProgramFolder(client_, api_, gamePort_,
                                            "fileLogging=true\r\nlogLevel=All\r\nguiLevel=Debug\r\n"));
        x_ = std::make_unique<testsupport::x::Connection>(display_.name());
        ASSERT_TRUE(x_->isOpen());
    }

    void TearDown() override
    {
        if (pid_ > 0 && clientrun::stillRunning(pid_))
            clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    }

    Shot grab() const { return clientrun::grabShot(*x_, window_); }

    static void save(const Shot& shot, const std::string& name) { clientrun::saveShot(shot, "ChatLineRoads-" + name + ".png"); }

    // The screen once the check holds for it (the last one read otherwise),
    // saved under that name. The action runs first and again every two
    // seconds while the check fails.
    Shot shotWhen(const std::string& name, const std::function<bool(const Shot&)>& check,
                  const std::function<void()>& action = {}, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return clientrun::shotWhen(pid_, *x_, window_, "ChatLineRoads-" + name + ".png", check, action, limit);
    }

    // The window that came into the area since the shot before, once two
    // shots in a row show it (see clientrun::windowWhen).
    WindowPicture windowWhen(const std::string& name, const Shot& before, const Area& area,
                             const std::function<void()>& action = {},
                             std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return clientrun::windowWhen(pid_, *x_, window_, "ChatLineRoads-" + name + ".png", before, area, action,
                                     limit);
    }

    // The screen once the window's picture has gone from it.
    Shot goneWhen(const std::string& name, const WindowPicture& picture, const std::function<void()>& action = {},
                  std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return shotWhen(name, [&](const Shot& s) { return picture.goneFrom(s); }, action, limit);
    }

    // The client started, at its launcher, which lists the fake server.
    void startAtTheLauncher()
    {
        pid_ = client_.start(display_.name());
        const bool listed = clientrun::waitUntil(
            pid_, [&] { return clientrun::hasLine(client_.infoLines("launcher"), "Found 1 server(s)!"); });
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_TRUE(listed && window_ != 0) << "no launcher with the server came\n" << client_.error();
    }

    // The client from its launcher (Login with the stored character) into
    // the world the server's entry describes, where the quick reference
    // stands over it as for a new pilot; started first unless it runs.
    void enterTheWorldWithTheQuickReference(const std::vector<std::string>& entry = roadworld::entry())
    {
        if (pid_ <= 0) {
            ASSERT_NO_FATAL_FAILURE(startAtTheLauncher());
        }
        const bool loggedOn = clientrun::waitUntil(pid_, [&] {
            if (game_.waitForSegments(1, std::chrono::milliseconds(1000)))
                return true;
            x_->click(window_, 512, 503);
            return false;
        });
        ASSERT_TRUE(loggedOn) << "no logon reached the game server\n" << client_.error();
        ASSERT_TRUE(game_.sendChunks(entry, std::chrono::milliseconds(50)));
        const Shot world = shotWhen("world", [](const Shot& s) { return hullBarIn(s) > 100; });
        ASSERT_GT(hullBarIn(world), 100) << "no hull gauge in the world";
    }

    // The client from its launcher (Login with the stored character) into
    // the world, the quick reference put away.
    void enterTheWorld(const std::vector<std::string>& entry = roadworld::entry())
    {
        ASSERT_NO_FATAL_FAILURE(enterTheWorldWithTheQuickReference(entry));
        // Ctrl+Shift+Home puts the quick reference away.
        // Its picture: what two shots in a row show alike in the middle of
        // the screen, where the quick reference stands over space.
        const Area centre{200, 160, 620, 460};
        const WindowPicture reference = windowWhen("quick-reference", Shot{}, centre);
        ASSERT_TRUE(reference.isAWindow()) << "no quick reference over the world";
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_Home);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
        const Shot away = goneWhen("quick-reference-away", reference);
        ASSERT_TRUE(reference.goneFrom(away)) << "the quick reference stayed: " << reference.shareIn(away)
                                              << " of its picture still shows";
        // The pointer rests on the empty space at the top left, over no
        // window; then the screen settles (the picture gone for good).
        x_->moveTo(window_, 300, 80);
        int last = -1;
        shotWhen("settled", [&](const Shot& s) {
            const int now = brightIn(s, centre);
            const bool same = now == last;
            last = now;
            return same;
        }, {}, std::chrono::seconds(10));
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

    // The main menu in the middle of the view, its buttons drawn light.
    static bool showsTheMainMenu(const Shot& shot)
    {
        const Area buttons{shot.width / 2 - 102, shot.height / 2 - 64, 204, 130};
        return brightIn(shot, buttons) > 1000;
    }

    // The release of an Escape brings the main menu, which holds the keys,
    // whatever the Escape closed or dropped on its press: once it shows, the
    // next Escape puts it away.
    void putAwayTheMainMenu(const std::string& road)
    {
        const Shot menu = shotWhen(road + "-menu", showsTheMainMenu);
        ASSERT_TRUE(showsTheMainMenu(menu)) << "the Escape brought no main menu (see ChatLineRoads-" << road
                                            << "-menu.png)";
        x_->focus(window_);
        x_->tapKey(XK_Escape);
        const Shot away = shotWhen(road + "-menu-away", [](const Shot& s) { return !showsTheMainMenu(s); });
        ASSERT_FALSE(showsTheMainMenu(away)) << "the second Escape left the main menu (see ChatLineRoads-" << road
                                             << "-menu-away.png)";
    }

    // A click on the game view left of the windows, as a player gives it
    // before typing: the window that was active holds the keys no more.
    void clickTheGameView() const { x_->click(window_, gameViewX_, gameViewY_); }
    // Where that click goes: left of the windows, or where a road's window
    // leaves the game view free.
    int gameViewX_ = 60;
    int gameViewY_ = 300;

    // A chat command typed as a player does: a click on the game view,
    // Return, the text, Return.
    void command(const std::string& text) const
    {
        x_->focus(window_);
        clickTheGameView();
        x_->tapKey(XK_Return);
        type(text);
        x_->tapKey(XK_Return);
    }

    // A line typed as a new player types it, with no click before: Return,
    // the text, Return.
    void typeLine(const std::string& text) const
    {
        x_->focus(window_);
        x_->tapKey(XK_Return);
        type(text);
        x_->tapKey(XK_Return);
    }

    // Return, "hello", Return: the open line shows the text while it is
    // typed and "hello" reaches the server. A click on the game view comes
    // first unless the road is played without one.
    void chatsHello(const std::string& road, bool clickFirst = true)
    {
        const std::size_t before = receivedCount(game_, 109, "hello");
        // A window the client re-created after a resize may be placed by it
        // past the screen's edge, where it cannot be read whole: back into
        // the corner then.
        const auto readable = [&] {
            if (!grab().complete())
                x_->move(window_, 0, 0);
        };
        // No line shows before Return: what the typing wait reads next is
        // this line, not one that a command before it left on the screen
        // for a frame or two.
        const Shot closed = shotWhen(road + "-before", [](const Shot& s) { return chatLineIn(s) < 20; }, readable,
                                     std::chrono::seconds(20));
        EXPECT_LT(chatLineIn(closed), 20) << "a chat line stood open before " << road << " (see ChatLineRoads-"
                                          << road << "-before.png)";
        x_->focus(window_);
        if (clickFirst)
            clickTheGameView();
        x_->tapKey(XK_Return);
        type("hello");
        const Shot typing = shotWhen(road + "-typing", [](const Shot& s) { return chatLineIn(s) > 20; }, readable,
                                     std::chrono::seconds(20));
        EXPECT_GT(chatLineIn(typing), 20) << "no chat line shows after " << road << " (see ChatLineRoads-" << road
                                          << "-typing.png)";
        x_->tapKey(XK_Return);
        EXPECT_TRUE(clientrun::waitUntil(
            pid_, [&] { return receivedCount(game_, 109, "hello") > before; }, std::chrono::seconds(20)))
            << "\"hello\" never reached the server after " << road;
        const Shot sent = shotWhen(road + "-sent", [](const Shot& s) { return chatLineIn(s) < 20; }, readable,
                                   std::chrono::seconds(20));
        EXPECT_LT(chatLineIn(sent), 20) << "the chat line stayed open after Return";
    }

    // The client makes its window again at a new size. The test takes the
    // new one (not the one before, at the size asked), moves it to the top
    // left corner, where the whole of it is on the private screen (the
    // client places it after making it: moved until a whole picture can be
    // read), and gives it the keys as a desktop would: the client reads the
    // mouse and the keys only while its window holds them.
    bool adoptNewWindow(unsigned long old, int w, int h)
    {
        return clientrun::waitUntil(pid_, [&] {
            const unsigned long found = x_->findWindow("Corvessa Beta 0.5", pid_);
            if (found == 0 || found == old || x_->size(found) != std::pair<int, int>(w, h))
                return false;
            window_ = found;
            x_->move(window_, 0, 0);
            x_->focus(window_);
            return grab().complete();
        });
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

TEST_F(ChatLineRoads, TheMapToggledTwiceBySlashMapLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    ASSERT_NO_FATAL_FAILURE(chatsHello("before-map"));
    const int blueBefore = bluishIn(grab());

    command("/map");
    const Shot map = shotWhen("map-shown", [](const Shot& s) { return bluishIn(s) > middle.w * middle.h / 2; });
    ASSERT_GT(bluishIn(map), middle.w * middle.h / 2) << "/map showed no galaxy map";
    command("/map");
    const Shot gone = shotWhen("map-hidden", [&](const Shot& s) { return bluishIn(s) <= blueBefore + 2000; });
    ASSERT_LE(bluishIn(gone), blueBefore + 2000) << "the second /map left the map";

    ASSERT_NO_FATAL_FAILURE(chatsHello("map-twice"));
    quit();
}

// The server's psion list shows the psion list window, ordered by skill as
// its sort switch starts ticked: the short "Zu" of skill "Beam" stands
// before the long "Alphabetical" of skill "Bolt". Its Close puts it away,
// and the chat line opens after it.
TEST_F(ChatLineRoads, ThePsionListComesOrderedBySkillAndItsCloseLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    std::string texts;
    for (const char* line : {"Psion List:", "Psion: Alphabetical [Bolt 1] 1 Psi", "Psion: Zu [Beam 1] 2 Psi",
                             "-End Transmission-"})
        texts += wire::segment(3, std::string(line) + '\0');
    ASSERT_TRUE(game_.sendChunks({wire::frame(texts)}));
    const WindowPicture list = windowWhen("psion-list", before, psionListArea);
    ASSERT_TRUE(list.isAWindow()) << "the psion list showed no window (see ChatLineRoads-psion-list.png)";
    const Shot shown = list.shown();
    ASSERT_GT(drawnIn(shown, psionListTitle), 30) << "no psion list at its place (see ChatLineRoads-psion-list.png)";
    EXPECT_LT(drawnIn(shown, psionFirstNameTail), 5) << "the first row is not the short name of the first skill";
    EXPECT_GT(drawnIn(shown, psionSecondNameTail), 30) << "the second row is not the long name of the second skill";

    // The list stands in the background: a first click on its Close makes
    // it the active window, and one more closes it, as a player clicks
    // until it goes.
    const Shot gone = shotWhen("psion-list-closed", [](const Shot& s) { return drawnIn(s, psionListTitle) < 5; },
                               [&] { x_->click(window_, psionCloseX, psionCloseY); });
    ASSERT_LT(drawnIn(gone, psionListTitle), 5) << "the psion list's Close left it (see ChatLineRoads-psion-list-closed.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("psion-list"));
    quit();
}

// Played as a new player plays, with no click on the game view anywhere: a
// window shown by a chat command or a hot key that does not activate itself
// leaves the keys with the game. Shown, then put away by the same road, and
// after each Return, "hello", Return opens the chat line and "hello"
// reaches the server whole.
TEST_F(ChatLineRoads, WindowsShownByACommandOrAHotKeyLeaveTheChatLineWithoutAClick)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto chord = [&](unsigned long key) {
        return [this, key] {
            x_->focus(window_);
            x_->pressKey(XK_Control_L);
            x_->pressKey(XK_Shift_L);
            x_->tapKey(key);
            x_->releaseKey(XK_Shift_L);
            x_->releaseKey(XK_Control_L);
        };
    };
    const auto typed = [this](const char* line) { return [this, line] { typeLine(line); }; };
    struct Road {
        std::string name;
        std::function<void()> show;
        std::function<void()> hide;
    };
    // Left of the quick menu's button, whose colour runs.
    const Area windows{100, 100, quickMenuX - 140, 500};
    const std::vector<Road> roads = {
        {"typed-about", typed("/about"), typed("/about")},
        {"typed-locker", typed("/gui itemLocker show"), typed("/gui itemLocker hide")},
        {"typed-quickref", typed("/qr"), typed("/qr")},
        {"chord-watcher", chord(XK_w), chord(XK_w)},
        {"chord-quickref", chord(XK_Home), chord(XK_Home)},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const Shot before = grab();
        road.show();
        const WindowPicture window = windowWhen(road.name + "-shown", before, windows);
        ASSERT_TRUE(window.isAWindow()) << "no window showed (see ChatLineRoads-" << road.name << "-shown.png)";
        ASSERT_NO_FATAL_FAILURE(chatsHello(road.name + "-shown", false));
        road.hide();
        const Shot gone = goneWhen(road.name + "-hidden", window);
        ASSERT_TRUE(window.goneFrom(gone)) << "the window stayed (see ChatLineRoads-" << road.name << "-hidden.png)";
        ASSERT_NO_FATAL_FAILURE(chatsHello(road.name + "-hidden", false));
    }
    quit();
}

// The roads of windows whose state outlives a showing, each in a client run
// of its own: the older sector map shown again by /map after its Close,
// the paint shop starting from the ship's own colours at every showing,
// and the quit window at the launcher, where nothing is connected.
class WindowStateRoads : public ChatLineRoads {
protected:
    // An Error dialog's red in the middle of the screen.
    static int errorRedIn(const Shot& shot)
    {
        const Area dialogs{262, 234, 500, 300};
        return shot.count(dialogs, [](sf::Color c) { return c.r >= 150 && c.g < 100 && c.b < 100; });
    }
    // The paint lines the server received, in order.
    std::vector<std::string> linesReceived() const
    {
        std::vector<std::string> lines;
        for (const testsupport::ReceivedSegment& segment : game_.segments())
            if (segment.type == 109 && segment.data.rfind("#COLOR", 0) == 0)
                lines.push_back(segment.data);
        return lines;
    }
    bool received(const std::string& line) const
    {
        const std::vector<std::string> lines = linesReceived();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Indoors, /map shows the sector map; its Close hides it, and /map shows it
// again, round after round; leaving the local map closes it, and /map back
// indoors shows it again.
TEST_F(WindowStateRoads, TheSectorMapComesBackAfterItsClose)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
    const auto moveTo = [&](int z) {
        return game_.sendChunks({wire::frame(wire::segment(
                                    22, u16(ownId) + u16(300) + u16(300) + u16(z) + u16(300) + u16(300) + wire::u8(0)
                                            + wire::u8(0)))},
                                std::chrono::milliseconds(50));
    };
    ASSERT_TRUE(moveTo(1));
    // The 730 x 730 window centred on the 1024 x 768 view, its Close button
    // at (335, 710) inside it.
    const Area mapArea{147, 19, 730, 700};
    constexpr int closeX = 147 + 335 + 20, closeY = 19 + 710 + 7;
    // The action bars are drawn over the map's Close: Ctrl+Shift+H puts the
    // newer interface away first, as a player may to see what lies under
    // it, and brings it back at the end (SectorMapRoads click the Close
    // with the bars shown).
    const auto toggleNewerInterface = [&] {
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_h);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
    };
    toggleNewerInterface();
    for (int round = 0; round < 3; ++round) {
        const std::string name = "sector-map-" + std::to_string(round);
        const Shot before = grab();
        const WindowPicture shown = windowWhen(name, before, mapArea, [&] { command("/map"); });
        ASSERT_TRUE(shown.isAWindow()) << "/map showed no sector map in round " << round << " (see ChatLineRoads-"
                                       << name << ".png)";
        const Shot closed = goneWhen(name + "-closed", shown, [&] { x_->click(window_, closeX, closeY); });
        ASSERT_TRUE(shown.goneFrom(closed)) << "Close left the sector map in round " << round;
    }
    // Out of the local map the map's own drawing closes it; back indoors
    // /map shows it again.
    {
        const Shot before = grab();
        const WindowPicture shown = windowWhen("sector-map-before-leaving", before, mapArea, [&] { command("/map"); });
        ASSERT_TRUE(shown.isAWindow());
        ASSERT_TRUE(moveTo(0));
        const Shot left = goneWhen("sector-map-left", shown);
        ASSERT_TRUE(shown.goneFrom(left)) << "the sector map stayed in open space";
        ASSERT_TRUE(moveTo(1));
        const Shot back = grab();
        const WindowPicture again = windowWhen("sector-map-back-indoors", back, mapArea, [&] { command("/map"); });
        ASSERT_TRUE(again.isAWindow()) << "/map showed no sector map after leaving the local map";
        const Shot closed = goneWhen("sector-map-back-closed", again, [&] { x_->click(window_, closeX, closeY); });
        ASSERT_TRUE(again.goneFrom(closed));
    }
    // The newer interface back: the quick menu's button shows again.
    const auto quickMenuButtonIn = [](const Shot& shot) {
        return shot.count(Area{984, 644, 38, 38}, [](sf::Color c) { return c.g >= 150 && c.b < 120; });
    };
    x_->moveTo(window_, 300, 90);
    toggleNewerInterface();
    const Shot back = shotWhen("sector-map-interface-back", [&](const Shot& s) { return quickMenuButtonIn(s) > 20; });
    ASSERT_GT(quickMenuButtonIn(back), 20) << "Ctrl+Shift+H did not bring the newer interface back";
    ASSERT_NO_FATAL_FAILURE(chatsHello("sector-map"));
    quit();
}

// The paint shop at a selected paint shop (a station of kind 7): a colour
// held down and accepted reaches the server with the ship's own drive
// colour; a colour picked and left with Cancel is gone at the next /shop
// paint, whose Accept sends the ship's own colours (1 and 2, sent as 11 and
// 12).
TEST_F(WindowStateRoads, ThePaintShopStartsFromTheShipsOwnColoursEachTime)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
    const auto u32 = [](int v) { return wire::u32(static_cast<std::uint32_t>(v)); };
    const auto fixedName = [](const std::string& text) {
        std::string name = text;
        name.resize(16, '\0');
        return name;
    };
    std::string sale;
    for (int i = 0; i < 8; ++i)
        sale += u32(0);
    constexpr int station = 20;
    ASSERT_TRUE(game_.sendChunks(
        {wire::frame(wire::segment(30, u32(station) + u16(300) + u16(300) + u16(0))
                     + wire::segment(29, u32(station) + fixedName("Easel") + wire::u8(7) + wire::u8(1) + u16(3)
                                             + u16(0) + fixedName("") + sale)
                     + wire::segment(36, wire::u8(16) + u16(station) + u16(2) + u16(0) + u16(0) + u16(0)))},
        std::chrono::milliseconds(50)));

    // The window (285 x 200, centred on the view); its hull swatch 18
    // (colour 20), Accept and Cancel.
    constexpr int left = 1024 / 2 - 285 / 2, top = 768 / 2 - 200 / 2;
    constexpr int swatchX = left + 58 + 8, swatchY = top + 150 + 8;
    constexpr int acceptX = left + 75 + 20, acceptY = top + 180 + 7;
    constexpr int cancelX = left + 155 + 20, cancelY = top + 180 + 7;

    // The window's swatch grids, in saturated colours nothing else there
    // has (the station's picture below the window is grey).
    const Area grids{left + 15, top + 55, 255, 110};
    const auto gridsIn = [&](const Shot& s) { return saturatedIn(s, grids); };
    // /shop paint until the grids show (the station's selection may still
    // be on its way at first).
    const auto open = [&](const std::string& name) {
        const Shot shown = shotWhen(name, [&](const Shot& s) { return gridsIn(s) > 300; },
                                    [&] { command("/shop paint"); });
        EXPECT_GT(gridsIn(shown), 300) << "/shop paint showed no paint shop (see ChatLineRoads-" << name << ".png)";
        return shown;
    };
    const auto closeBy = [&](const std::string& name, int x, int y) {
        const Shot closed = shotWhen(name, [&](const Shot& s) { return gridsIn(s) < 30; },
                                     [&] { x_->click(window_, x, y); });
        EXPECT_LT(gridsIn(closed), 30) << "the paint shop stayed (see ChatLineRoads-" << name << ".png)";
    };
    // Held on the swatch across two looks at the screen, frames apart; the
    // first Accept below shows that such a hold picks the colour.
    const auto pick = [&](const std::string& name) {
        x_->moveTo(window_, swatchX, swatchY);
        x_->leftButton(true);
        grab();
        save(grab(), name);
        x_->leftButton(false);
    };

    // Picked and accepted.
    ASSERT_GT(gridsIn(open("paint-first")), 300);
    pick("paint-first-picked");
    closeBy("paint-first-accepted", acceptX, acceptY);
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return received("#COLOR 30 12 1"); }, std::chrono::seconds(20)))
        << "Accept after a pick did not send it with the ship's own drive colour; sent: "
        << ::testing::PrintToString(linesReceived());

    // Picked and left with Cancel, twice over; then opened and accepted.
    for (int round = 0; round < 2; ++round) {
        const std::string name = "paint-cancelled-" + std::to_string(round);
        ASSERT_GT(gridsIn(open(name)), 300);
        pick(name + "-picked");
        closeBy(name + "-closed", cancelX, cancelY);
    }
    const Shot again = open("paint-again");
    ASSERT_GT(gridsIn(again), 300);
    closeBy("paint-again-accepted", acceptX, acceptY);
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return received("#COLOR 11 12 1"); }, std::chrono::seconds(20)))
        << "Accept without a pick did not send the ship's own colours; sent: "
        << ::testing::PrintToString(linesReceived());
    ASSERT_NO_FATAL_FAILURE(chatsHello("paint"));
    quit();
}

// The quit window at the launcher: the close request opens it; D and S,
// each held a while, hide it and say "You are not connected!" in an Error
// dialog, which C puts away. The launcher then logs on as ever.
TEST_F(WindowStateRoads, TheQuitWindowAtTheLauncherSaysThereIsNoConnection)
{
    ASSERT_NO_FATAL_FAILURE(startAtTheLauncher());
    // The quit window's own rectangle (516 x 37, centred), where its frame
    // and captions add white to the launcher's few white lines.
    const Area quitArea{254, 366, 516, 38};
    const auto whiteIn = [&](const Shot& s) {
        return s.count(quitArea, [](sf::Color c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; });
    };
    x_->moveTo(window_, 1000, 100);
    for (const unsigned long key : {XK_d, XK_s}) {
        const std::string name = std::string("launcher-quit-") + (key == XK_d ? "d" : "s");
        const Shot before = shotWhen(name + "-before", [&](const Shot& s) { return errorRedIn(s) < 50; }, {},
                                     std::chrono::seconds(20));
        const int whiteBefore = whiteIn(before);
        const Shot shown = shotWhen(name, [&](const Shot& s) { return whiteIn(s) > whiteBefore + 400; },
                                    [&] { x_->requestClose(window_); });
        ASSERT_GT(whiteIn(shown), whiteBefore + 400) << "the close request showed no quit window (see ChatLineRoads-"
                                                     << name << ".png)";
        x_->focus(window_);
        x_->pressKey(key);
        // Held across two looks at the screen.
        grab();
        grab();
        x_->releaseKey(key);
        const Shot told = shotWhen(name + "-told",
                                   [&](const Shot& s) { return whiteIn(s) < whiteBefore + 100 && errorRedIn(s) > 300; });
        EXPECT_LT(whiteIn(told), whiteBefore + 100) << "the quit window stayed (see ChatLineRoads-" << name << "-told.png)";
        EXPECT_GT(errorRedIn(told), 300) << "no Error dialog (see ChatLineRoads-" << name << "-told.png)";
        const Shot away = shotWhen(name + "-dialog-closed", [](const Shot& s) { return errorRedIn(s) < 50; },
                                   [&] {
                                       x_->focus(window_);
                                       x_->tapKey(XK_c);
                                   });
        ASSERT_LT(errorRedIn(away), 50) << "C left the Error dialog";
    }
    EXPECT_EQ(game_.connectionCount(), 0u) << "the launcher's quit window connected";
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    ASSERT_NO_FATAL_FAILURE(chatsHello("launcher-quit"));
    quit();
}

// The wizard's galaxy map ("/wizmap", for a ship the server marks privileged)
// draws the player's own point on every other step of the world's blink: one
// run of shots sees it lit, then dark, then lit again at the same pixel.
// The map's OK closes it and the chat line still opens.
TEST_F(ChatLineRoads, TheWizardGalaxyMapBlinksThePlayersPointAndLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
    ASSERT_TRUE(game_.sendChunks({wire::frame(wire::segment(21, u16(ownId) + u16(0x80)))},
                                 std::chrono::milliseconds(50)));
    const Shot before = grab();
    // The client may read "/wizmap" before the server's mark: it refuses
    // then, in a red line of the chat log, and the command goes again. Each
    // is typed into an open chat line that shows it before its Return: keys
    // of a second command given while the map opens would put it away.
    const Area chatLog{29, 540, 500, 190};
    const auto refusalRed = [&](const Shot& s) {
        return s.count(chatLog, [](sf::Color c) { return c.r >= 150 && c.g < 80 && c.b < 80; });
    };
    const auto mapShows = [&](const Shot& s) { return s.changed(before, galaxyMapTitle) > 40; };
    Shot map;
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        const std::string road = "wizmap-command-" + std::to_string(attempt);
        shotWhen(road + "-before", [](const Shot& s) { return chatLineIn(s) < 20; }, {}, std::chrono::seconds(20));
        const int red = refusalRed(grab());
        x_->focus(window_);
        clickTheGameView();
        x_->tapKey(XK_Return);
        type("/wizmap");
        const Shot typed = shotWhen(road + "-typed", [](const Shot& s) { return chatLineIn(s) > 20; }, {},
                                    std::chrono::seconds(20));
        ASSERT_GT(chatLineIn(typed), 20) << "no chat line took \"/wizmap\" (see ChatLineRoads-" << road
                                         << "-typed.png)";
        x_->tapKey(XK_Return);
        map = shotWhen("wizmap-shown", [&](const Shot& s) { return mapShows(s) || refusalRed(s) > red + 40; });
        shown = map.complete() && mapShows(map);
    }
    ASSERT_TRUE(shown) << "/wizmap showed no galaxy map";

    // The player's ship stands at tile (300, 300): its point lies 11 pixels
    // right of the map's first column and 5 rows below its first row.
    std::vector<bool> lit;
    int shots = 0;
    const bool blinked = clientrun::waitUntil(pid_, [&] {
        const Shot shot = grab();
        ++shots;
        const bool on = shot.brightness(playerPointX, playerPointY) >= 200;
        if (lit.empty() || lit.back() != on) {
            lit.push_back(on);
            save(shot, on ? "wizmap-point-lit" : "wizmap-point-dark");
        }
        return lit.size() >= 4;
    }, std::chrono::seconds(60));
    EXPECT_TRUE(blinked) << "the player's point did not blink on the galaxy map over " << shots
                         << " shots (see ChatLineRoads-wizmap-point-*.png); changes seen: " << lit.size();

    const WindowPicture title(before, map, grab(), galaxyMapTitle);
    const Shot closed = goneWhen("wizmap-closed", title, [&] { x_->click(window_, galaxyMapOkX, galaxyMapOkY); });
    ASSERT_TRUE(title.goneFrom(closed)) << "the map's OK left the galaxy map (" << title.shareIn(closed)
                                        << " of its title still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("wizmap"));
    quit();
}

TEST_F(ChatLineRoads, AnItemTheServerNeverDescribesLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    const Area dialogs{262, 234, 500, 300};

    // The server never answers the request: while the client waits it says
    // so in a note without buttons, then gives up and says that in an error
    // dialog, which C (its key for Close) puts away.
    command("/item 12");
    const auto errorRed = [&](const Shot& s) {
        return s.count(dialogs, [](sf::Color c) { return c.r >= 150 && c.g < 100 && c.b < 100; });
    };
    const Shot failed = shotWhen("item-failed", [&](const Shot& s) { return errorRed(s) > 300; });
    ASSERT_GT(errorRed(failed), 300) << "no error dialog after /item 12";
    // Both dialogs are made for this request and destroyed when closed,
    // which the interface's log tells: the note went when the error dialog
    // came, and the error dialog goes with C.
    const auto dialogsDestroyed = [&] { return destroyedDialogs(clientrun::combinedLog(client_)); };
    const WindowPicture dialog(before, failed, grab(), dialogs);
    x_->tapKey(XK_c);
    EXPECT_TRUE(clientrun::waitUntil(pid_, [&] { return dialogsDestroyed() >= 2; }, std::chrono::seconds(60)))
        << "the failure dialog stayed: the interface's log tells of " << dialogsDestroyed()
        << " destroyed dialogs of the two the request made";
    // Then nothing of it shows where it stood.
    const Shot away = goneWhen("item-failed-away", dialog);
    ASSERT_TRUE(dialog.goneFrom(away)) << "the failure dialog still shows (" << dialog.shareIn(away)
                                       << " of its picture)";

    ASSERT_NO_FATAL_FAILURE(chatsHello("item-never-answered"));
    quit();
}

// An item whose name, as the server gives it, holds a tab: the item editor
// opens on it, and its Export writes no file, whose columns the tab would
// shift, but says why in a red line of the chat log. Close puts the editor
// away and the chat line still opens.
TEST_F(ChatLineRoads, AnItemWhoseNameHoldsATabIsNotExportedAndTheLogSaysWhy)
{
    // The item comes with the entry, long before the command asks for it.
    std::string name = "Bad\tName";
    name.resize(40, '\0');
    std::string numbers;
    for (int i = 0; i < 11; ++i)
        numbers += wire::u16(0);
    std::vector<std::string> entry = roadworld::entry();
    entry.push_back(wire::frame(wire::segment(27, wire::u32(12) + wire::u8(1) + name + wire::u8(1) + wire::u8(2)
                                                      + wire::u8(0) + numbers + wire::u32(100) + wire::u16(0)
                                                      + wire::u8(0) + wire::u32(0))));
    ASSERT_NO_FATAL_FAILURE(enterTheWorld(entry));

    const Shot before = grab();
    command("/editor item 12");
    const WindowPicture editor = windowWhen("tab-name-editor", before, {100, 100, 824, 560});
    ASSERT_TRUE(editor.isAWindow()) << "/editor item 12 opened no item editor";
    const Area chatLog{29, 540, 500, 190};
    const auto red = [&](const Shot& s) {
        return s.count(chatLog, [](sf::Color c) { return c.r >= 150 && c.g < 80 && c.b < 80; });
    };
    const int redBefore = red(editor.shown());
    // Export, left of Reset and Close on the editor's bottom row.
    x_->click(window_, editorCloseX - 136, editorCloseY);
    const Shot refused = shotWhen("tab-name-export", [&](const Shot& s) { return red(s) > redBefore + 100; });
    EXPECT_GT(red(refused), redBefore + 100) << "no red line in the chat log after Export (see "
                                                "ChatLineRoads-tab-name-export.png)";
    EXPECT_FALSE(std::filesystem::exists(client_.program / "Editor/item.12.txt"));

    const Shot closed = goneWhen("tab-name-closed", editor, [&] { x_->click(window_, editorCloseX, editorCloseY); });
    ASSERT_TRUE(editor.goneFrom(closed)) << "Close left the item editor";
    ASSERT_NO_FATAL_FAILURE(chatsHello("tab-name"));
    quit();
}

TEST_F(ChatLineRoads, GroupLootShownThenHiddenLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    // The window's white frames, in the part of the screen it covers above
    // the chat panel (the star field behind may move, the frames count).
    const Area loot{100, 120, 824, 470};
    const int lit = brightIn(grab(), loot);
    const auto shows = [&](const Shot& s) { return brightIn(s, loot) > lit + 1500; };
    const auto showsNothing = [&](const Shot& s) { return brightIn(s, loot) < lit + 300; };

    // "/loot" shows the group loot window and asks the server; "/loot" again
    // hides it.
    // The group loot window spans the screen's width: the game view above
    // it takes the click that gives the keys back.
    gameViewX_ = 200;
    gameViewY_ = 50;
    command("/loot");
    ASSERT_TRUE(shows(shotWhen("loot-shown", shows))) << "/loot showed no group loot window";
    EXPECT_TRUE(clientrun::waitUntil(pid_, [&] { return receivedCount(game_, 109, "/LOOT") == 1; }));
    ASSERT_NO_FATAL_FAILURE(chatsHello("loot-shown"));
    command("/loot");
    ASSERT_TRUE(showsNothing(shotWhen("loot-hidden", showsNothing))) << "the second /loot left the window";
    ASSERT_NO_FATAL_FAILURE(chatsHello("loot-hidden"));

    // Shown again, it closes by its title bar's close button.
    command("/loot");
    ASSERT_TRUE(shows(shotWhen("loot-again", shows)));
    const Shot closed =
        shotWhen("loot-closed-by-title", showsNothing, [&] { x_->click(window_, lootCloseX, lootCloseY); });
    ASSERT_TRUE(showsNothing(closed)) << "the title's close button left the group loot window";
    ASSERT_NO_FATAL_FAILURE(chatsHello("loot-closed-by-title"));
    quit();
}

TEST_F(ChatLineRoads, AboutHelpLockerAndCalculatorOpenedAndClosedLeaveTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    // A window's white frames and texts where it stands, against the screen
    // just before it was asked for.
    const Area windows{100, 100, 824, 500};
    int lit = 0;
    const auto shows = [&](const Shot& s) { return drawnIn(s, windows) > lit + 1500; };
    const auto showsNothing = [&](const Shot& s) { return drawnIn(s, windows) < lit + 300; };
    struct Road {
        const char* name;
        const char* show;
        const char* hide;
    };
    // Each shown and hidden by a chat command; the chat line opens after
    // each.
    for (const Road& road : {Road{"about", "/about", "/about"}, Road{"help", "/gui infoHelp show", "/gui infoHelp hide"},
                             Road{"locker", "/gui itemLocker show", "/gui itemLocker hide"}}) {
        lit = drawnIn(grab(), windows);
        command(road.show);
        const Shot shown = shotWhen(std::string(road.name) + "-shown", shows);
        ASSERT_TRUE(shows(shown)) << road.show << " showed nothing";
        command(road.hide);
        const Shot hidden = shotWhen(std::string(road.name) + "-hidden", showsNothing);
        ASSERT_TRUE(showsNothing(hidden)) << road.hide << " left the window";
        ASSERT_NO_FATAL_FAILURE(chatsHello(road.name));
    }

    // The calculator takes the keys while it is the active window; its
    // title bar's close button closes it.
    lit = drawnIn(grab(), windows);
    command("/calc");
    const Shot calculator = shotWhen("calculator-shown", shows);
    ASSERT_TRUE(shows(calculator)) << "/calc showed no calculator";
    const Shot closed = shotWhen("calculator-closed", showsNothing,
                                 [&] { x_->click(window_, calculatorCloseX, calculatorCloseY); });
    ASSERT_TRUE(showsNothing(closed)) << "the title's close button left the calculator";
    ASSERT_NO_FATAL_FAILURE(chatsHello("calculator"));
    quit();
}

// At the launcher, Escape and the main menu's About: About comes up in
// front of the launcher, its texts bright over the launcher's lists, as the
// launcher's own About button shows it. Closed, the launcher logs in; in the
// world the chat line opens. There the main menu's About stays a window the
// keys pass by: Return, with no click before, opens the chat line over it.
TEST_F(ChatLineRoads, AboutFromTheMainMenuAtTheLauncherStandsInFrontAndTheChatLineStillOpens)
{
    ASSERT_NO_FATAL_FAILURE(startAtTheLauncher());
    // The launcher (413 x 300, centred) and, inside it away from its
    // buttons, its lists, left and right of where the main menu stands
    // (204 wide, centred); the main menu's About button.
    const Area launcherTitle{450, 236, 125, 13};
    const Area launcherLists{316, 274, 393, 200};
    const Area besideTheMenu[] = {{316, 274, 90, 200}, {620, 274, 89, 200}};
    constexpr int menuAboutX = 511, menuAboutY = 403;
    const Shot launcher = shotWhen("menu-about-launcher", [&](const Shot& s) { return brightIn(s, launcherTitle) > 20; });
    ASSERT_GT(brightIn(launcher, launcherTitle), 20) << "the launcher never showed";
    // Pixels bright now that were dark with the launcher alone: the
    // launcher's background is translucent, a window behind it shows dimmed.
    const auto newlyBrightIn = [&](const Shot& s, const Area& area) {
        int count = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                count += launcher.brightness(x, y) < 200 && s.brightness(x, y) >= 200 ? 1 : 0;
        return count;
    };
    const auto newlyBright = [&](const Shot& s) { return newlyBrightIn(s, launcherLists); };
    // About's texts beside the menu: the menu itself never lights them.
    const auto aboutBright = [&](const Shot& s) {
        return newlyBrightIn(s, besideTheMenu[0]) + newlyBrightIn(s, besideTheMenu[1]);
    };
    const auto brightAbout = [&](const Shot& s) { return aboutBright(s) > 200; };

    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot menu = shotWhen("menu-about-menu", showsTheMainMenu);
    ASSERT_TRUE(showsTheMainMenu(menu)) << "Escape at the launcher showed no main menu";
    x_->click(window_, menuAboutX, menuAboutY);
    const Shot about = shotWhen("menu-about-in-front", brightAbout);
    EXPECT_TRUE(brightAbout(about)) << "About stood behind the launcher: " << aboutBright(about)
                                    << " pixels of it in front (see ChatLineRoads-menu-about-in-front.png)";

    const Shot closed = shotWhen("menu-about-closed", [&](const Shot& s) { return newlyBright(s) < 100; },
                                 [&] { x_->click(window_, aboutCloseX, aboutCloseY); });
    ASSERT_LT(newlyBright(closed), 100) << "About's Close left it (see ChatLineRoads-menu-about-closed.png)";

    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    ASSERT_NO_FATAL_FAILURE(chatsHello("after-launcher-about"));

    // In the world: the main menu's About, then Return with no click.
    const Area windows{100, 100, 824, 500};
    const int lit = drawnIn(grab(), windows);
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot worldMenu = shotWhen("world-menu", showsTheMainMenu);
    ASSERT_TRUE(showsTheMainMenu(worldMenu)) << "Escape in the world showed no main menu";
    x_->click(window_, menuAboutX, menuAboutY);
    const Shot worldAbout = shotWhen("world-about", [&](const Shot& s) { return drawnIn(s, windows) > lit + 1500; });
    ASSERT_GT(drawnIn(worldAbout, windows), lit + 1500) << "the main menu's About showed nothing in the world";
    ASSERT_NO_FATAL_FAILURE(chatsHello("over-world-about", false));
    quit();
}

// The calculator at its default place (327, 251), 343 x 246, and its two
// displays below its title: letters pressed as its keys write their tokens
// there in white.
const Area calculatorArea{327, 251, 343, 246};
const Area calculatorDisplays{331, 271, 336, 36};

// The ship's moves to a new tile, as the server receives them.
std::size_t shipMoves(const testsupport::FakeGameServer& game)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(),
                                                  [](const auto& segment) { return segment.type == 110; }));
}

// The keys go to the window that holds them. The calculator takes typed
// keys while it is active; Return is its Equals key, no chat line opens over
// it, and the 7 typed next reaches its display. Closed, "/gui itemLocker
// show" reaches the chat line. Ctrl+Shift+W, the watcher's hot key, held a
// while, moves the ship by no tile, where W alone does.
TEST_F(ChatLineRoads, KeysGoToTheWindowThatHoldsThem)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot world = grab();
    command("/calc");
    const WindowPicture calculator = windowWhen("keys-calculator-shown", world, calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator";
    const Shot& shown = calculator.shown();

    // Return is the calculator's Equals: no chat line opens, the calculator
    // stands and takes the 7 typed next; its title's close button puts it
    // away.
    x_->focus(window_);
    x_->tapKey(XK_Return);
    type("7");
    const Area input{calculatorDisplays.x, calculatorDisplays.y, calculatorDisplays.w, 16};
    const Shot typing = shotWhen("keys-calculator-return", [&](const Shot& s) { return s.changed(shown, input) > 10; });
    EXPECT_GT(typing.changed(shown, input), 10)
        << "the 7 typed after Return did not reach the calculator (see ChatLineRoads-keys-calculator-return.png)";
    EXPECT_LT(chatLineIn(typing), 20) << "Return over the active calculator opened the chat line";
    EXPECT_TRUE(calculator.standsIn(typing)) << "Return put the calculator away";
    const Shot closed = goneWhen("keys-calculator-closed", calculator,
                                 [&] { x_->click(window_, calculatorCloseX, calculatorCloseY); });
    ASSERT_TRUE(calculator.goneFrom(closed)) << "the title's close button left the calculator";
    command("/gui itemLocker show");
    const Area windows{100, 100, 824, 500};
    const Shot locker = shotWhen("keys-locker-shown", [&](const Shot& s) {
        return drawnIn(s, windows) > drawnIn(closed, windows) + 1500 && chatLineIn(s) < 20;
    });
    EXPECT_GT(drawnIn(locker, windows), drawnIn(closed, windows) + 1500) << "the command showed no item locker";
    command("/gui itemLocker hide");
    ASSERT_NO_FATAL_FAILURE(chatsHello("keys-calculator"));

    // W alone flies: the ship reaches new tiles and the server hears of it.
    const auto holdFor = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        clientrun::waitUntil(pid_, [&] { return std::chrono::steady_clock::now() >= until; });
    };
    // Ctrl+Shift+W held shows the watcher on its release, and held again
    // hides it; neither moves the ship.
    const auto chordW = [&] {
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->pressKey(XK_w);
        holdFor(std::chrono::milliseconds(2500));
        x_->releaseKey(XK_w);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
    };
    const int litBefore = brightIn(grab(), windows);
    const std::size_t before = shipMoves(game_);
    chordW();
    const Shot watcher = shotWhen("keys-watcher-shown", [&](const Shot& s) {
        return brightIn(s, windows) > litBefore + 1500;
    });
    EXPECT_GT(brightIn(watcher, windows), litBefore + 1500) << "Ctrl+Shift+W showed no watcher";
    chordW();
    const Shot noWatcher = shotWhen("keys-watcher-hidden", [&](const Shot& s) {
        return brightIn(s, windows) < litBefore + 300;
    });
    EXPECT_LT(brightIn(noWatcher, windows), litBefore + 300) << "the second Ctrl+Shift+W left the watcher";
    const std::size_t during = shipMoves(game_);
    EXPECT_EQ(during, before) << "Ctrl+Shift+W moved the ship";
    x_->focus(window_);
    x_->pressKey(XK_w);
    // A slow machine draws few frames a second, and the ship needs some to
    // reach the next tile.
    const bool flew =
        clientrun::waitUntil(pid_, [&] { return shipMoves(game_) > during; }, std::chrono::seconds(60));
    x_->releaseKey(XK_w);
    EXPECT_TRUE(flew) << "W alone moved the ship by no tile within "
                      << testsupport::scaledDeadline(std::chrono::seconds(60)).count()
                      << " ms: the server received no new position";
    ASSERT_NO_FATAL_FAILURE(chatsHello("keys-after-flight"));
    quit();
}

// Ctrl+Shift+W shows the watcher, and again hides it; the chat line opens
// after. The watcher draws what every window draws: its picture holds its
// frame and title bar, and none of it is left once it is hidden.
TEST_F(ChatLineRoads, TheWatcherShownAndHiddenByItsHotKeyLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto chordW = [&] {
        x_->focus(window_);
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKey(XK_w);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
    };
    // Left of the quick menu's button, whose colour runs.
    const Area windows{100, 100, quickMenuX - 140, 500};
    const Shot before = grab();
    chordW();
    const WindowPicture watcher = windowWhen("watcher-shown", before, windows);
    ASSERT_TRUE(watcher.isAWindow()) << "Ctrl+Shift+W showed no watcher (see ChatLineRoads-watcher-shown.png)";

    chordW();
    const Shot hidden = goneWhen("watcher-hidden", watcher);
    EXPECT_TRUE(watcher.goneFrom(hidden)) << "the second Ctrl+Shift+W left the watcher (" << watcher.shareIn(hidden)
                                          << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("watcher"));
    quit();
}

// The pointer's road: over the open play area the older interface draws
// the green move cursor around the mouse and no white pointer; over a
// window (About) the white pointer shows at the mouse and the move cursor
// is gone; back over the play area the move cursor returns. About closes
// by its command and the chat line still opens.
TEST_F(ChatLineRoads, TheMoveCursorOverThePlayAreaThePointerOverAWindowAndTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    constexpr int spaceX = 300, spaceY = 80;
    x_->moveTo(window_, spaceX, spaceY);
    const Shot space = shotWhen("cursor-play-area", [&](const Shot& s) { return moveCursorAt(s, spaceX, spaceY) > 40; },
                                [&] { x_->moveTo(window_, spaceX, spaceY); });
    EXPECT_GT(moveCursorAt(space, spaceX, spaceY), 40) << "no move cursor over the play area";
    EXPECT_LT(pointerAt(space, spaceX, spaceY), 10) << "the pointer stayed over the play area";

    const Area windows{100, 100, 824, 500};
    const int lit = drawnIn(grab(), windows);
    command("/about");
    const Shot about = shotWhen("cursor-about-shown", [&](const Shot& s) { return drawnIn(s, windows) > lit + 1500; });
    ASSERT_GT(drawnIn(about, windows), lit + 1500) << "/about showed nothing";
    // A dark place of the About window, below its version box.
    constexpr int windowX = 275, windowY = 462;
    x_->moveTo(window_, windowX, windowY);
    const Shot over = shotWhen("cursor-over-window", [&](const Shot& s) { return pointerAt(s, windowX, windowY) > 40; },
                               [&] { x_->moveTo(window_, windowX, windowY); });
    EXPECT_GT(pointerAt(over, windowX, windowY), 40) << "no pointer over the About window";
    EXPECT_LT(moveCursorAt(over, windowX, windowY), 10) << "the move cursor stayed over the About window";

    x_->moveTo(window_, spaceX, spaceY);
    const Shot back = shotWhen("cursor-play-area-again",
                               [&](const Shot& s) { return moveCursorAt(s, spaceX, spaceY) > 40; },
                               [&] { x_->moveTo(window_, spaceX, spaceY); });
    EXPECT_GT(moveCursorAt(back, spaceX, spaceY), 40) << "no move cursor back over the play area";
    command("/about");
    const Shot hidden = shotWhen("cursor-about-hidden", [&](const Shot& s) { return brightIn(s, windows) < lit + 300; });
    ASSERT_LT(brightIn(hidden, windows), lit + 300) << "the second /about left the window";
    ASSERT_NO_FATAL_FAILURE(chatsHello("cursor"));
    quit();
}

// The quick menu's pop-up: "QM" opens it, a button runs its entry and puts
// the pop-up away.
class QuickMenuRoads : public ChatLineRoads {
protected:
    // The pop-up's saturated greens.
    static int popupGreensIn(const Shot& shot)
    {
        return shot.count(quickMenuPopup, [](sf::Color c) {
            return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 200;
        });
    }

    void runQuickButton(const QuickButton& button, const std::string& shotName)
    {
        // One click each, read by what it did: a click the client dropped
        // fails the road rather than being given again.
        const int before = popupGreensIn(grab());
        x_->click(window_, quickMenuX, quickMenuY);
        const Shot popup =
            shotWhen(shotName + "-popup", [&](const Shot& s) { return popupGreensIn(s) > before + 1500; });
        ASSERT_GT(popupGreensIn(popup), before + 1500) << "one click on QM opened no pop-up";
        x_->click(window_, quickButtonX(button), quickButtonY(button));
        const Shot gone = shotWhen(shotName, [&](const Shot& s) { return popupGreensIn(s) < before + 300; });
        ASSERT_LT(popupGreensIn(gone), before + 300) << "one click on " << button.name << " left the pop-up open";
    }

    // The main menu the release of an Escape brought, which holds the keys
    // (its letters are its shortcuts: the "o" of a "hello" typed over it
    // opens Options): once it shows, the next Escape puts it away, and the
    // road goes on once it has gone. Lit: the menu's place before, as
    // brightIn counts it.
    void putAwayTheMainMenu(const std::string& name, int lit)
    {
        const Area menuButtons{410, 320, 204, 130};
        const Shot menu = shotWhen(name + "-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > lit + 400; });
        ASSERT_GT(brightIn(menu, menuButtons), lit + 400)
            << "the Escape brought no main menu (see ChatLineRoads-" << name << "-menu.png)";
        x_->focus(window_);
        x_->tapKey(XK_Escape);
        const Shot away =
            shotWhen(name + "-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < lit + 100; });
        ASSERT_LT(brightIn(away, menuButtons), lit + 100)
            << "the second Escape left the main menu (see ChatLineRoads-" << name << "-menu-away.png)";
    }
};

// Every entry of the quick menu opens its window (or runs its command) and
// the same entry again, or Escape for the modal menus and the older
// interface's windows, closes it: the chat line opens after each.
TEST_F(QuickMenuRoads, EveryWindowTheQuickMenuReachesOpensAndClosesAndTheChatLineStillOpens)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    // How a window the entry opened closes: the same entry again (a
    // toggle), Escape for a modal window, Escape for an older window of the
    // Escape chain (that Escape closes the window and brings no main menu),
    // or the older window's own Close button.
    enum class Close { Again, Escape, EscapeChain, FabricateClose };
    struct Road {
        QuickButton button;
        Close close;
    };
    const std::vector<Road> roads = {
        {{"FPS", 0, 1}, Close::Again},    {{"Perf", 0, 2}, Close::Again},        {{"Wtch", 0, 3}, Close::Again},
        {{"Fab", 1, 0}, Close::FabricateClose}, {{"Cmb", 1, 1}, Close::EscapeChain}, {{"Slvg", 1, 4}, Close::EscapeChain},
        {{"Lckr", 2, 0}, Close::Again},   {{"Map", 2, 1}, Close::Again},         {{"Pet", 2, 2}, Close::Again},
        {{"Psi", 2, 3}, Close::Again},    {{"Sts", 2, 4}, Close::Again},         {{"Trn", 2, 5}, Close::EscapeChain},
        {{"Calc", 3, 0}, Close::Again},   {{"Help", 4, 0}, Close::Again},        {{"Lchr", 4, 1}, Close::Again},
        {{"Mnu", 4, 2}, Close::Escape},   {{"Opts", 4, 3}, Close::Again},        {{"QRef", 4, 4}, Close::Again},
        {{"Quit", 4, 5}, Close::Escape},
    };
    const Area menuButtons{410, 320, 204, 130};
    for (const Road& road : roads) {
        const std::string name = std::string("qm-") + road.button.name;
        const Shot before = grab();
        ASSERT_NO_FATAL_FAILURE(runQuickButton(road.button, name + "-open"));
        // What the entry opened, when it is a window (FPS shows a line of
        // text, Launcher's window may stand elsewhere).
        const WindowPicture opened = windowWhen(name + "-opened", before, {100, 100, 824, 560}, {},
                                                std::chrono::seconds(5));
        switch (road.close) {
        case Close::Again: ASSERT_NO_FATAL_FAILURE(runQuickButton(road.button, name + "-close")); break;
        case Close::Escape:
            x_->focus(window_);
            x_->tapKey(XK_Escape);
            break;
        case Close::EscapeChain:
            x_->focus(window_);
            x_->tapKey(XK_Escape);
            break;
        case Close::FabricateClose: x_->click(window_, 511, 594); break;
        }
        const Shot closed = goneWhen(name + "-closed", opened, {}, std::chrono::seconds(10));
        if (road.close == Close::EscapeChain) {
            // The Escape that closed the window also brought the main menu,
            // which keeps the keys: the next Escape puts it away.
            const int lit = brightIn(before, menuButtons);
            const Shot menu =
                shotWhen(name + "-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > lit + 400; });
            EXPECT_GT(brightIn(menu, menuButtons), lit + 400)
                << "the Escape that closed " << road.button.name << " brought no main menu";
            x_->tapKey(XK_Escape);
            const Shot away =
                shotWhen(name + "-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < lit + 100; });
            EXPECT_LT(brightIn(away, menuButtons), lit + 100) << "the second Escape left the main menu";
        }
        ASSERT_NO_FATAL_FAILURE(chatsHello(name));
    }

    // Return held down (the key repeats, the chat line opens and closes)
    // while the map opens and closes. Whether the line is open then, "ping"
    // and Return tell: the server gets "ping" from an open line, and a
    // closed one opens, so "pong" and Return reach the server next.
    x_->focus(window_);
    x_->pressKey(XK_Return);
    const QuickButton map{"Map", 2, 1};
    ASSERT_NO_FATAL_FAILURE(runQuickButton(map, "return-held-map-open"));
    ASSERT_NO_FATAL_FAILURE(runQuickButton(map, "return-held-map-close"));
    x_->releaseKey(XK_Return);
    const std::size_t pings = receivedCount(game_, 109, "ping"), pongs = receivedCount(game_, 109, "pong");
    type("ping");
    x_->tapKey(XK_Return);
    type("pong");
    x_->tapKey(XK_Return);
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] {
        return receivedCount(game_, 109, "ping") > pings || receivedCount(game_, 109, "pong") > pongs;
    })) << "neither ping nor pong reached the server after Return was held";
    // From an open line ("ping" sent, then the line opened again) Escape's
    // press empties the line, and its release brings the main menu, which
    // the next Escape puts away.
    if (receivedCount(game_, 109, "ping") > pings) {
        type("bye");
        const Shot typed = shotWhen("return-held-line", [](const Shot& s) { return chatLineIn(s) > 20; });
        ASSERT_GT(chatLineIn(typed), 20) << "the line did not open after ping";
        const int menuLit = brightIn(typed, Area{410, 320, 204, 130});
        x_->tapKey(XK_Escape);
        const Shot emptied = shotWhen("return-held-line-escaped", [](const Shot& s) { return chatLineIn(s) < 20; });
        ASSERT_LT(chatLineIn(emptied), 20) << "Escape left the chat line";
        ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("return-held-line-escaped", menuLit));
        ASSERT_NO_FATAL_FAILURE(chatsHello("return-held-line-escaped"));
    }
    // Then Escape brings the main menu and Escape puts it away. The chat
    // line opens as before.
    const int lit = brightIn(grab(), menuButtons);
    x_->tapKey(XK_Escape);
    const Shot menu =
        shotWhen("return-held-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > lit + 400; });
    ASSERT_GT(brightIn(menu, menuButtons), lit + 400) << "Escape showed no main menu";
    x_->tapKey(XK_Escape);
    const Shot menuAway =
        shotWhen("return-held-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < lit + 100; });
    ASSERT_LT(brightIn(menuAway, menuButtons), lit + 100) << "Escape left the main menu";
    ASSERT_NO_FATAL_FAILURE(chatsHello("return-held"));
    quit();
}

// Train, read back from the screen: the server gives the player Offense at
// 1.5 of 10 and three development points; Offense's row shows its maximum
// and current values in green, centred at 180 and 245 pixels in from the
// window's left. Its plus makes one point pending, and both values turn
// red with the current one at 1.6. The server then takes the points away,
// and the next plus gives back the point spent beyond them: the row is
// green again. Escape closes Train, and the chat line opens after it.
TEST_F(QuickMenuRoads, TrainShowsASkillsValuesAndAPlusAfterThePointsWereTakenGivesItsPointBack)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto skill = [](int kind, int value, int potential) {
        return wire::segment(75, wire::u8(kind) + wire::u16(value) + wire::u16(value) + wire::u16(potential));
    };
    ASSERT_TRUE(game_.sendChunks({wire::frame(skill(0, 15, 10) + skill(44, 3, 0))}));

    // Train stands in the middle of the 1024 x 768 view: 650 x 300 from
    // (187, 234). Offense is the first row, 40 pixels down.
    constexpr int trainX = 187, trainY = 234;
    const Area maximum{trainX + 180 - 20, trainY + 38, 40, 13};
    const Area current{trainX + 245 - 20, trainY + 38, 40, 13};
    const Area remaining{trainX + 595 - 20, trainY + 228, 40, 13};
    const auto green = [](sf::Color c) { return c.g >= 150 && c.r <= 120 && c.b <= 120; };
    const auto red = [](sf::Color c) { return c.r >= 150 && c.g <= 60 && c.b <= 90; };
    const auto rowIn = [&](const Shot& s, const std::function<bool(sf::Color)>& colour) {
        return s.count(maximum, colour) > 15 && s.count(current, colour) > 15;
    };
    // Train lets space show through: the shots are compared by their
    // letters alone, whatever their colour.
    const auto lettered = [&](sf::Color c) { return green(c) || red(c); };
    const auto remainingDigit = [](sf::Color c) { return c.b >= 200 && c.r >= 90 && c.r <= 170 && c.g >= 90 && c.g <= 170; };
    const auto differ = [](const Shot& a, const Shot& b, const Area& area, const std::function<bool(sf::Color)>& test) {
        int found = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                found += test(a.at(x, y)) != test(b.at(x, y)) ? 1 : 0;
        return found;
    };
    const Shot before = grab();
    ASSERT_NO_FATAL_FAILURE(runQuickButton({"Trn", 2, 5}, "train-open"));
    const WindowPicture train = windowWhen("train", before, {100, 100, 824, 560});
    ASSERT_TRUE(train.isAWindow()) << "Trn opened no Train";
    const Shot shown = shotWhen("train-values", [&](const Shot& s) { return rowIn(s, green); });
    ASSERT_TRUE(rowIn(shown, green)) << "Offense's maximum and current values show no green (see "
                                        "ChatLineRoads-train-values.png)";

    // Its plus, 270 pixels in.
    x_->click(window_, trainX + 270 + 6, trainY + 38 + 6);
    const Shot raised = shotWhen("train-raised", [&](const Shot& s) { return rowIn(s, red); });
    ASSERT_TRUE(rowIn(raised, red)) << "the plus left Offense's values green (see ChatLineRoads-train-raised.png)";
    EXPECT_GT(differ(raised, shown, current, lettered), 4) << "the current value stayed 1.5";
    EXPECT_LE(differ(raised, shown, maximum, lettered), 2) << "the maximum changed with the plus";

    // The points taken away: the remaining count changes from 2 to -1.
    ASSERT_TRUE(game_.sendChunks({wire::frame(skill(44, 0, 0))}));
    const auto changedCount = [&](const Shot& s) { return differ(s, raised, remaining, remainingDigit) > 4; };
    const Shot taken = shotWhen("train-taken", changedCount);
    ASSERT_TRUE(changedCount(taken)) << "the remaining points never changed (see ChatLineRoads-train-taken.png)";
    x_->click(window_, trainX + 270 + 6, trainY + 38 + 6);
    const Shot back = shotWhen("train-given-back", [&](const Shot& s) { return rowIn(s, green); });
    ASSERT_TRUE(rowIn(back, green)) << "the plus after the points were taken left Offense pending (see "
                                       "ChatLineRoads-train-given-back.png)";
    EXPECT_LE(differ(back, shown, current, lettered), 2) << "the current value is not 1.5 again";

    x_->focus(window_);
    const Area menuButtons{410, 320, 204, 130};
    const int lit = brightIn(before, menuButtons);
    x_->tapKey(XK_Escape);
    const Shot closed = goneWhen("train-closed", train, {}, std::chrono::seconds(20));
    ASSERT_TRUE(train.goneFrom(closed)) << "Escape left Train";
    ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("train-closed", lit));
    ASSERT_NO_FATAL_FAILURE(chatsHello("train-closed"));
    quit();
}

// Escape is not Fabricate's to close: over it Escape closes none of its
// windows, so its release brings the main menu, and Fabricate stays under
// it. Escape puts the menu away, Fabricate's Close puts Fabricate away, and
// the chat line opens after each.
TEST_F(QuickMenuRoads, EscapeOverFabricateBringsTheMainMenuAndFabricateStays)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    const Area middleArea{100, 100, 824, 560};
    const QuickButton fabricate{"Fab", 1, 0};
    const Shot before = grab();
    const int menuLit = brightIn(before, menuButtons);

    ASSERT_NO_FATAL_FAILURE(runQuickButton(fabricate, "escape-fab-open"));
    const WindowPicture opened = windowWhen("escape-fab-opened", before, middleArea);
    ASSERT_TRUE(opened.isAWindow()) << "Fab opened no window";
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot menu =
        shotWhen("escape-fab-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > menuLit + 400; });
    ASSERT_GT(brightIn(menu, menuButtons), menuLit + 400) << "Escape over Fabricate brought no main menu";
    x_->tapKey(XK_Escape);
    const Shot menuAway =
        shotWhen("escape-fab-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < menuLit + 100; });
    ASSERT_LT(brightIn(menuAway, menuButtons), menuLit + 100) << "Escape left the main menu";
    EXPECT_TRUE(opened.standsIn(menuAway)) << "Escape closed Fabricate (only " << opened.shareIn(menuAway)
                                           << " of its picture still shows)";
    x_->click(window_, 511, 594);
    const Shot away = goneWhen("escape-fab-closed", opened);
    EXPECT_TRUE(opened.goneFrom(away)) << "Fabricate's Close left it open (" << opened.shareIn(away)
                                       << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("escape-fab"));
    quit();
}

// Return over a window that takes no text opens the chat line in sight or
// does nothing; it never leaves a state that swallows the next line. The
// main menu's "a" opens About; Return over it, About's Close, then a line:
// the line reaches the server and "a" opens nothing. Return held down over
// About leaves the same: once let go, a line still reaches the server.
TEST_F(QuickMenuRoads, ReturnOverAboutLeavesTheChatLineForTheNextLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    const Area windows{100, 100, 824, 500};
    const int menuLit = brightIn(grab(), menuButtons);
    // About through the main menu's "a", its Close clicked until it goes.
    const auto aboutFromTheMenu = [&](const std::string& name) {
        x_->focus(window_);
        x_->tapKey(XK_Escape);
        const Shot menu =
            shotWhen(name + "-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > menuLit + 400; });
        ASSERT_GT(brightIn(menu, menuButtons), menuLit + 400) << "Escape showed no main menu";
        x_->tapKey(XK_a);
        // About's white notice left of the menu's buttons.
        const Area notice{258, 325, 150, 50};
        const Shot about = shotWhen(name + "-about", [&](const Shot& s) { return drawnIn(s, notice) > 200; });
        ASSERT_GT(drawnIn(about, notice), 200) << "\"a\" over the main menu showed no About";
    };
    const int lit = brightIn(grab(), windows);
    const auto closeAbout = [&](const std::string& name) {
        x_->click(window_, aboutCloseX, aboutCloseY);
        const Shot closed =
            shotWhen(name + "-about-closed", [&](const Shot& s) { return brightIn(s, windows) < lit + 300; });
        ASSERT_LT(brightIn(closed, windows), lit + 300) << "one click on About's Close left About open";
    };
    // "a" typed where no chat line is open and no menu shows brings no
    // About: letters are no menu shortcuts.
    const auto aIsNoShortcut = [&](const std::string& name) {
        x_->focus(window_);
        x_->tapKey(XK_a);
        const Shot after = shotWhen(name + "-a", [&](const Shot& s) { return brightIn(s, windows) > lit + 1500; }, {},
                                    std::chrono::seconds(3));
        EXPECT_LT(brightIn(after, windows), lit + 1500) << "\"a\" after " << name << " opened a window";
    };

    ASSERT_NO_FATAL_FAILURE(aboutFromTheMenu("return-about"));
    x_->tapKey(XK_Return);
    ASSERT_NO_FATAL_FAILURE(closeAbout("return-about"));
    // Whatever the Return opened shows; an open line is put away by Return.
    if (chatLineIn(grab()) > 20)
        x_->tapKey(XK_Return);
    ASSERT_NO_FATAL_FAILURE(chatsHello("return-about"));
    ASSERT_NO_FATAL_FAILURE(aIsNoShortcut("return-about"));

    // Return held down over About, then let go.
    ASSERT_NO_FATAL_FAILURE(aboutFromTheMenu("return-held-about"));
    x_->pressKey(XK_Return);
    shotWhen("return-held-about-down", [](const Shot&) { return false; }, {}, std::chrono::seconds(2));
    x_->releaseKey(XK_Return);
    ASSERT_NO_FATAL_FAILURE(closeAbout("return-held-about"));
    if (chatLineIn(grab()) > 20)
        x_->tapKey(XK_Return);
    ASSERT_NO_FATAL_FAILURE(chatsHello("return-held-about"));
    quit();
}

// The longer road: the quick menu's Mnu, Return over the main menu, which
// holds it: the menu stays. Escape puts the menu away, and a line reaches
// the server. Then Options, the quick reference and Help, each opened from
// the quick menu, Return over it, closed from the quick menu again: the
// chat line opens after each.
TEST_F(QuickMenuRoads, ReturnOverTheMainMenuAndTheQuickMenusWindowsLeavesTheChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    const Area middleArea{100, 100, 824, 560};
    const int menuLit = brightIn(grab(), menuButtons);
    const QuickButton mainMenu{"Mnu", 4, 2};
    ASSERT_NO_FATAL_FAILURE(runQuickButton(mainMenu, "return-mnu-open"));
    const Shot menu =
        shotWhen("return-mnu-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > menuLit + 400; });
    ASSERT_GT(brightIn(menu, menuButtons), menuLit + 400) << "Mnu showed no main menu";
    x_->focus(window_);
    x_->tapKey(XK_Return);
    const Shot held = shotWhen("return-mnu-held", [](const Shot& s) { return chatLineIn(s) > 20; }, {},
                               std::chrono::seconds(3));
    EXPECT_LE(chatLineIn(held), 20) << "Return over the main menu opened the chat line";
    EXPECT_GT(brightIn(held, menuButtons), menuLit + 400) << "Return put the main menu away";
    x_->tapKey(XK_Escape);
    const Shot after =
        shotWhen("return-mnu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < menuLit + 100; });
    EXPECT_LT(brightIn(after, menuButtons), menuLit + 100) << "Escape left the main menu";
    ASSERT_NO_FATAL_FAILURE(chatsHello("return-mnu"));

    for (const QuickButton& button : {QuickButton{"Opts", 4, 3}, QuickButton{"QRef", 4, 4}, QuickButton{"Help", 4, 0}}) {
        const std::string name = std::string("return-qm-") + button.name;
        const Shot before = grab();
        ASSERT_NO_FATAL_FAILURE(runQuickButton(button, name + "-open"));
        const WindowPicture opened = windowWhen(name + "-opened", before, middleArea);
        ASSERT_TRUE(opened.isAWindow()) << button.name << " opened no window";
        x_->focus(window_);
        x_->tapKey(XK_Return);
        ASSERT_NO_FATAL_FAILURE(runQuickButton(button, name + "-close"));
        const Shot closed = goneWhen(name + "-closed", opened);
        ASSERT_TRUE(opened.goneFrom(closed)) << "the second " << button.name << " left its window ("
                                             << opened.shareIn(closed) << " of its picture still shows)";
        ASSERT_NO_FATAL_FAILURE(chatsHello(name));
    }
    quit();
}

// One Escape closes Train and Combine together, and the item editor opened
// over them stays (Escape is not its to close). The editor, active, holds
// the keys: a click on the game view gives them back first. The Escape's
// release brings the main menu, which the next Escape puts away; once the
// editor's own Close puts it away the screen is as before. The chat line
// opens after it.
TEST_F(QuickMenuRoads, OneEscapeClosesTrainAndCombineTogetherAndLeavesTheItemEditor)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    // Above the log, where the editor's opening is told.
    const Area middleArea{100, 100, 824, 480};
    const QuickButton itemEditor{"ItEd", 0, 0};
    const Shot before = grab();
    const int menuLit = brightIn(before, menuButtons);
    Shot last = before;
    for (const QuickButton& button : {QuickButton{"Trn", 2, 5}, QuickButton{"Cmb", 1, 1}}) {
        const std::string name = std::string("one-escape-") + button.name;
        ASSERT_NO_FATAL_FAILURE(runQuickButton(button, name + "-open"));
        const WindowPicture opened = windowWhen(name, last, middleArea);
        ASSERT_TRUE(opened.isAWindow()) << button.name << " opened no window";
        last = opened.shown();
    }
    ASSERT_NO_FATAL_FAILURE(runQuickButton(itemEditor, "one-escape-ItEd-open"));
    const WindowPicture editor = windowWhen("one-escape-ItEd", last, middleArea);
    ASSERT_TRUE(editor.isAWindow()) << "ItEd opened no item editor";
    // Train and Combine stand out left and right of the editor over them:
    // judged there, where no other window draws (the three share one frame
    // style, so under the editor one could pass for the other).
    const Area besideTheEditor[] = {{180, 230, 55, 310}, {790, 230, 55, 310}};
    std::vector<WindowPicture> olders;
    for (const Area& side : besideTheEditor)
        olders.emplace_back(before, editor.shown(), grab(), side);
    ASSERT_GT(olders[0].size() + olders[1].size(), 2000u)
        << "Train and Combine show nothing beside the item editor (see ChatLineRoads-one-escape-ItEd.png)";
    x_->focus(window_);
    clickTheGameView();
    x_->tapKey(XK_Escape);
    const auto bothGone = [&](const Shot& s) {
        return olders[0].goneFrom(s) && olders[1].goneFrom(s) && brightIn(s, menuButtons) > menuLit + 400;
    };
    const Shot escaped = shotWhen("one-escape-escaped", bothGone, {}, std::chrono::seconds(20));
    EXPECT_TRUE(bothGone(escaped)) << "Escape left Train or Combine (" << olders[0].shareIn(escaped) << " and "
                                   << olders[1].shareIn(escaped)
                                   << " of their pictures beside the editor still show)";
    EXPECT_GT(brightIn(escaped, menuButtons), menuLit + 400)
        << "the Escape that closed two windows brought no main menu";
    x_->tapKey(XK_Escape);
    // The menu dims the screen around it: the editor is judged once it has gone.
    const Shot menuAway = shotWhen("one-escape-menu-away", [&](const Shot& s) {
        return brightIn(s, menuButtons) < menuLit + 100 && editor.standsIn(s);
    });
    EXPECT_LT(brightIn(menuAway, menuButtons), menuLit + 100) << "the second Escape left the main menu";
    EXPECT_TRUE(editor.standsIn(menuAway)) << "Escape closed the item editor (only " << editor.shareIn(menuAway)
                                           << " of its picture still shows)";
    x_->click(window_, editorCloseX, editorCloseY);
    const Shot clear = goneWhen("one-escape-editor-closed", editor);
    EXPECT_TRUE(editor.goneFrom(clear)) << "the editor's Close left it (" << editor.shareIn(clear)
                                        << " of its picture still shows; see ChatLineRoads-one-escape-editor-closed.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("one-escape"));
    quit();
}

// The item editor opens on an empty form every time: a name typed in it is
// gone once the editor's Close put it away and it opens again. Escape held
// down over Train and three newer windows closes Train, and the chat line
// opens after it.
TEST_F(QuickMenuRoads, TheItemEditorOpensOnAnEmptyFormAndEscapeHeldDownClosesTrain)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    // Above the log, where the editor's opening is told.
    const Area middleArea{100, 100, 824, 480};
    const QuickButton itemEditor{"ItEd", 0, 0};
    const Shot before = grab();
    const int menuLit = brightIn(before, menuButtons);
    ASSERT_NO_FATAL_FAILURE(runQuickButton(itemEditor, "editor-form-open"));
    const WindowPicture editor = windowWhen("editor-form-empty", before, middleArea);
    ASSERT_TRUE(editor.isAWindow()) << "ItEd opened no item editor";
    const Shot& empty = editor.shown();
    // The name field: a click gives it the keys, "Zed"; the click on Close,
    // outside the field, takes them back.
    x_->click(window_, editorNameX, editorNameY);
    type("Zed");
    const Area nameField{editorNameX - 150, editorNameY - 7, 300, 14};
    const Shot typed = shotWhen("editor-form-typed", [&](const Shot& s) { return s.changed(empty, nameField) > 30; });
    ASSERT_GT(typed.changed(empty, nameField), 30) << "the typed name does not show";
    x_->click(window_, editorCloseX, editorCloseY);
    const Shot closed = goneWhen("editor-form-closed", editor);
    ASSERT_TRUE(editor.goneFrom(closed)) << "the editor's Close left the item editor (" << editor.shareIn(closed)
                                         << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("editor-form-closed"));
    ASSERT_NO_FATAL_FAILURE(runQuickButton(itemEditor, "editor-form-again"));
    const WindowPicture editorAgain = windowWhen("editor-form-again", before, middleArea);
    ASSERT_TRUE(editorAgain.isAWindow()) << "ItEd opened no item editor the second time";
    const Shot& again = editorAgain.shown();
    // The empty form's "?" shows again (the text box's caret aside), not
    // the typed name.
    EXPECT_GT(again.changed(typed, nameField), 30)
        << "the editor opened again kept the typed name (see ChatLineRoads-editor-form-again.png)";
    EXPECT_LT(again.changed(empty, nameField), 60) << "the editor opened again shows another name";
    x_->click(window_, editorCloseX, editorCloseY);
    const Shot closedAgain = goneWhen("editor-form-closed-again", editorAgain);
    ASSERT_TRUE(editorAgain.goneFrom(closedAgain)) << "the editor's Close left the item editor ("
                                                   << editorAgain.shareIn(closedAgain) << " of its picture still shows)";

    // Train, Help, the calculator, the item locker; then Escape held down.
    // A newer window, active, holds the keys: a click on the game view
    // gives them back to the game first. The press and each of its repeats
    // run the game's Escape chain, which closes Train and ends the
    // combining (the server hears "#CLOSECOMBINE" each time); the newer
    // windows stay, and the release brings the main menu, which the next
    // Escape puts away.
    for (const QuickButton& button : {QuickButton{"Trn", 2, 5}, QuickButton{"Help", 4, 0}, QuickButton{"Calc", 3, 0},
                                      QuickButton{"Lckr", 2, 0}})
        ASSERT_NO_FATAL_FAILURE(runQuickButton(button, std::string("escape-five-") + button.name));
    const WindowPicture five = windowWhen("escape-five", before, middleArea);
    ASSERT_TRUE(five.isAWindow()) << "no windows stand before Escape is held down";
    // Help's title bar, over the top of the screen, and the calculator,
    // drawn in the middle in front of Train, on their own.
    const Shot standing = grab();
    const WindowPicture helpTitle(before, five.shown(), standing, {100, 84, 824, 20});
    const WindowPicture calculator(before, five.shown(), standing, {330, 255, 336, 238});
    ASSERT_TRUE(helpTitle.isAWindow() && calculator.isAWindow())
        << "Help or the calculator does not stand before Escape is held down (see ChatLineRoads-escape-five.png)";
    const std::size_t combines = receivedCount(game_, 109, "#CLOSECOMBINE");
    x_->focus(window_);
    clickTheGameView();
    x_->pressKey(XK_Escape);
    // Held until the key has repeated: the server has heard the chain twice.
    const bool repeated = clientrun::waitUntil(
        pid_, [&] { return receivedCount(game_, 109, "#CLOSECOMBINE") >= combines + 2; }, std::chrono::seconds(30));
    x_->releaseKey(XK_Escape);
    ASSERT_TRUE(clientrun::stillRunning(pid_)) << "the client ended under the held Escape\n" << client_.error();
    EXPECT_TRUE(repeated) << "Escape held down ran the Escape chain "
                          << receivedCount(game_, 109, "#CLOSECOMBINE") - combines << " time(s), not again and again";
    ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("escape-five", menuLit));
    // The newer windows put away by their commands.
    command("/gui infoHelp hide");
    command("/gui calculator hide");
    command("/gui itemLocker hide");
    // Train's translucent picture, the greater part of the five, goes with
    // the Escape; Help's title bar above it and the calculator in front of
    // it go with their commands.
    const Shot clear = shotWhen("escape-five-clear", [&](const Shot& s) {
        return five.goneFrom(s) && helpTitle.goneFrom(s) && calculator.goneFrom(s)
               && brightIn(s, menuButtons) < menuLit + 100;
    });
    EXPECT_TRUE(five.goneFrom(clear)) << "windows stayed after Escape held down (" << five.shareIn(clear)
                                      << " of their picture still shows; see ChatLineRoads-escape-five-clear.png)";
    EXPECT_TRUE(helpTitle.goneFrom(clear)) << "Help stayed after its command (" << helpTitle.shareIn(clear)
                                           << " of its title bar still shows)";
    EXPECT_TRUE(calculator.goneFrom(clear)) << "the calculator stayed after its command ("
                                            << calculator.shareIn(clear) << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("escape-five"));
    quit();
}

// The chat lines the server received that hold the text.
std::size_t chatHolding(const testsupport::FakeGameServer& game, const std::string& text)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(), [&](const auto& segment) {
        return segment.type == 109 && segment.data.find(text) != std::string::npos;
    }));
}

// The item editor's name field: "Blaster" and Return end its input, and that
// Return is the field's alone: "edq" and Return typed next reach the server
// as no chat. That later Return opens the chat line, and "hello" typed into
// it reaches the server. The editor's Close puts it away and the chat line
// still opens.
TEST_F(QuickMenuRoads, TheReturnThatEndsTheItemEditorsNameOpensNoChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area middleArea{100, 100, 824, 480};
    const QuickButton itemEditor{"ItEd", 0, 0};
    const Shot before = grab();
    ASSERT_NO_FATAL_FAILURE(runQuickButton(itemEditor, "editor-return-open"));
    const WindowPicture editor = windowWhen("editor-return", before, middleArea);
    ASSERT_TRUE(editor.isAWindow()) << "ItEd opened no item editor";
    // One click gives the name field the keys; the name typed shows.
    const Area nameField{editorNameX - 150, editorNameY - 7, 300, 14};
    x_->click(window_, editorNameX, editorNameY);
    type("Blaster");
    const Shot named = shotWhen("editor-return-named",
                                [&](const Shot& s) { return s.changed(editor.shown(), nameField) > 30; });
    ASSERT_GT(named.changed(editor.shown(), nameField), 30) << "the typed name does not show";

    const std::size_t hellos = receivedCount(game_, 109, "hello");
    x_->tapKey(XK_Return);
    type("edq");
    x_->tapKey(XK_Return);
    type("hello");
    const Shot opened = shotWhen("editor-return-line", [](const Shot& s) { return chatLineIn(s) > 20; }, {},
                                 std::chrono::seconds(20));
    EXPECT_GT(chatLineIn(opened), 20) << "the Return after \"edq\" opened no chat line for \"hello\" (see "
                                         "ChatLineRoads-editor-return-line.png)";
    x_->tapKey(XK_Return);
    EXPECT_TRUE(clientrun::waitUntil(
        pid_, [&] { return receivedCount(game_, 109, "hello") > hellos; }, std::chrono::seconds(20)))
        << "\"hello\" typed after the later Return never reached the server";
    // The server reads in order what the client sends in order: "edq" came
    // before "hello" or not at all.
    EXPECT_EQ(chatHolding(game_, "edq"), 0u) << "\"edq\", typed after the name's Return, reached the server as chat";
    EXPECT_TRUE(editor.standsIn(grab())) << "Return closed the item editor";

    x_->click(window_, editorCloseX, editorCloseY);
    const Shot closed = goneWhen("editor-return-closed", editor);
    ASSERT_TRUE(editor.goneFrom(closed)) << "the editor's Close left the item editor (" << editor.shareIn(closed)
                                         << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("editor-return-closed"));
    quit();
}

// The item locker shown with "/gui", then About with "/about", then the
// other way round. Neither activates itself when shown: each is drawn in
// the inactive colours, and where both lie the same one is in front
// whichever came last (the windows keep their places in the windows layer;
// only the active window is moved to the front).
TEST_F(ChatLineRoads, TwoWindowsShownByCommandsKeepTheirPlacesInTheWindowsLayer)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot world = grab();
    const Area windows{100, 100, 824, 500};
    // The windows' frames and texts, drawn in the inactive grey, against the
    // screen before them.
    const auto litIn = [&](const Shot& s) {
        return s.count(windows, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 80; });
    };
    const int lit = litIn(world);
    const auto shows = [&](const Shot& s) { return litIn(s) > lit + 1500; };
    const auto showsNothing = [&](const Shot& s) { return litIn(s) < lit + 300; };

    command("/gui itemLocker show");
    const Shot locker = shotWhen("order-locker-alone", shows);
    ASSERT_TRUE(shows(locker)) << "no item locker";
    command("/gui itemLocker hide");
    ASSERT_TRUE(showsNothing(shotWhen("order-locker-hidden", showsNothing)));
    command("/about");
    const Shot about = shotWhen("order-about-alone", shows);
    ASSERT_TRUE(shows(about)) << "no About";
    command("/about");
    ASSERT_TRUE(showsNothing(shotWhen("order-about-hidden", showsNothing)));

    // Where both windows draw: the pixels nearer to About alone, and those
    // nearer to the locker alone.
    const auto nearerTo = [&](const Shot& both) {
        int aboutWins = 0, lockerWins = 0;
        for (int y = windows.y; y < windows.y + windows.h; ++y)
            for (int x = windows.x; x < windows.x + windows.w; ++x) {
                const sf::Color w = world.at(x, y), a = about.at(x, y), l = locker.at(x, y), c = both.at(x, y);
                if (a == w || l == w || near(a, l, 24))
                    continue;
                const auto distance = [](sf::Color p, sf::Color q) {
                    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                };
                (distance(c, a) < distance(c, l) ? aboutWins : lockerWins) += 1;
            }
        return std::make_pair(aboutWins, lockerWins);
    };
    // One window clearly in front of the other.
    const auto settled = [&](const Shot& s) {
        const auto [a, l] = nearerTo(s);
        return (a > 1000 && a > 4 * l) || (l > 1000 && l > 4 * a);
    };

    command("/gui itemLocker show");
    command("/about");
    const Shot aboutLast = shotWhen("order-about-shown-last", settled);
    ASSERT_TRUE(settled(aboutLast)) << "neither window is in front (see ChatLineRoads-order-about-shown-last.png)";
    const bool aboutInFront = nearerTo(aboutLast).first > nearerTo(aboutLast).second;
    command("/about");
    command("/gui itemLocker hide");
    ASSERT_TRUE(showsNothing(shotWhen("order-both-hidden", showsNothing)));

    command("/about");
    command("/gui itemLocker show");
    const Shot lockerLast = shotWhen("order-locker-shown-last", settled);
    ASSERT_TRUE(settled(lockerLast)) << "neither window is in front (see ChatLineRoads-order-locker-shown-last.png)";
    EXPECT_EQ(nearerTo(lockerLast).first > nearerTo(lockerLast).second, aboutInFront)
        << "the window shown last came to the front without becoming active (see "
           "ChatLineRoads-order-about-shown-last.png and ChatLineRoads-order-locker-shown-last.png)";
    command("/gui itemLocker hide");
    command("/about");
    ASSERT_NO_FATAL_FAILURE(chatsHello("order"));
    quit();
}

// The older HUD's bottom panel slid in with Tab: the three action bars sit
// above it, so its Activate and Jettison buttons and its page buttons show
// the panel's own pixels whether the bars are shown or hidden, and a click
// on a page button pages the panel.
TEST_F(ChatLineRoads, TheActionBarsLeaveTheBottomPanelsButtonsFree)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot world = grab();
    // The panel, 1024 x 160 at the bottom of the window, centred.
    const int panelX = (world.width - 1024) / 2, panelY = world.height - 160;
    const Area panel{panelX, panelY, 1024, 160};
    struct Button {
        const char* name;
        Area area;
    };
    const Button buttons[] = {
        {"Activate", {panelX + 217, panelY + 140, 80, 15}}, {"Jettison", {panelX + 302, panelY + 140, 80, 15}},
        {"Ship", {panelX + 397, panelY + 23, 80, 15}},      {"Info", {panelX + 397, panelY + 41, 80, 15}},
        {"Actions", {panelX + 397, panelY + 59, 80, 15}},   {"Options", {panelX + 397, panelY + 77, 80, 15}},
        {"Quit", {panelX + 397, panelY + 95, 80, 15}},
    };
    // Where the bars may draw: their row above the panel, or the panel
    // (without the quick menu's button at its right, whose colour runs).
    const Area barsArea{panelX, panelY - 40, 980, 200};
    const auto barsChanged = [&](const Shot& a, const Shot& b) { return a.changed(b, barsArea); };

    // Tab slides the panel in; it has come when its top rows stand at their
    // place (the panel's own colours, not space; a slide that is still a few
    // rows short shows the bars' bottom frame or space in one of them) and it
    // stops moving. Two shots alike alone may fall between two frames of a
    // slow slide, and the bars slide with the panel.
    const auto lit = [](sf::Color c) { return c.r + c.g + c.b >= 60; };
    const auto topInPlace = [&](const Shot& s) {
        for (int y = panelY; y < panelY + 30; ++y) {
            int dark = 0;
            for (int x = panelX; x < panelX + 1024; ++x)
                dark += lit(s.at(x, y)) ? 0 : 1;
            if (dark >= 100)
                return false;
        }
        return true;
    };
    // The bars' frames in their row above the panel: rows with a straight
    // run of a bar's width, which neither the stars nor the log's text draw.
    const auto barFrameRows = [&](const Shot& s) {
        int rows = 0;
        for (int y = panelY - 40; y < panelY; ++y) {
            int run = 0, longest = 0;
            for (int x = panelX; x < panelX + 1024; ++x) {
                run = lit(s.at(x, y)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            rows += longest >= 300 ? 1 : 0;
        }
        return rows;
    };
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    Shot last = world;
    const Shot in = shotWhen("panel-in", [&](const Shot& s) {
        const bool settled = topInPlace(s) && s.changed(world, panel) > 100000 && s.changed(last, panel) == 0;
        last = s;
        return settled;
    });
    ASSERT_TRUE(topInPlace(in)) << "the bottom panel did not reach its place (see ChatLineRoads-panel-in.png)";
    ASSERT_GT(in.changed(world, panel), 100000) << "Tab brought no bottom panel";
    ASSERT_GE(barFrameRows(in), 2) << "no action bars above the panel (see ChatLineRoads-panel-in.png)";

    // The bars hidden, then shown again: only their row changes.
    command("/gui actionBar0 hide");
    command("/gui actionBar1 hide");
    command("/gui actionBar2 hide");
    const Shot bare = shotWhen("panel-without-bars", [&](const Shot& s) { return barFrameRows(s) == 0; });
    ASSERT_EQ(barFrameRows(bare), 0) << "the hidden bars still show (see ChatLineRoads-panel-without-bars.png)";
    ASSERT_GT(barsChanged(bare, in), 3000) << "hiding the bars changed nothing: no bars were shown";
    command("/gui actionBar0 show");
    command("/gui actionBar1 show");
    command("/gui actionBar2 show");
    // The bars' own picture, what hiding them took away, shows again (the
    // log's lines behind them and the blinking buttons beside them aside).
    const WindowPicture bars(bare, in, in, barsArea);
    const Shot withBars = shotWhen("panel-with-bars", [&](const Shot& s) { return bars.standsIn(s); });
    ASSERT_TRUE(bars.standsIn(withBars)) << "the bars did not come back (" << bars.shareIn(withBars)
                                         << " of their picture shows)";
    for (const Button& button : buttons)
        EXPECT_EQ(withBars.changed(bare, button.area), 0) << "a bar covers the panel's " << button.name << " button";

    // Info pages the panel: the click reaches its button.
    const Area leftPage{panelX, panelY, 392, 135};
    const Shot info = shotWhen("panel-info-page", [&](const Shot& s) { return s.changed(withBars, leftPage) > 2000; },
                               [&] { x_->click(window_, panelX + 397 + 40, panelY + 41 + 7); });
    EXPECT_GT(info.changed(withBars, leftPage), 2000) << "a click on Info did not reach the panel";

    ASSERT_NO_FATAL_FAILURE(chatsHello("bottom-panel"));
    quit();
}

// The error popup of a lost connection, centred, in the dark teal of the
// demo data's plain window frames, its message and its buttons.
const Area lostPopup{322, 338, 400, 90};
const Area lostPopupMessage{330, 360, 380, 30};
constexpr int lostPopupQuitX = 376, lostPopupReconnectX = 544, lostPopupLauncherX = 632, lostPopupButtonsY = 415;
// The launcher window's Login button.
const Area launcherLogin{472, 493, 80, 20};

int popupTealIn(const Shot& shot)
{
    return shot.count(lostPopup, [](sf::Color c) { return near(c, sf::Color(22, 38, 40), 8); });
}

// The message in the popup's green.
int popupMessageIn(const Shot& shot)
{
    return shot.count(lostPopupMessage, [](sf::Color c) { return c.g >= 120 && c.r < 100 && c.b < 100; });
}

bool showsThePopup(const Shot& shot) { return popupTealIn(shot) > 3000 && popupMessageIn(shot) > 40; }

// Reconnect on the lost connection's popup until the server sees a
// connection more than it had. Only on the popup: once it has gone, a click
// would reach what lies under it. A slow client answers a click frames later
// than the screen shows, so a click is given again only when the popup still
// shows well after it.
bool reconnectFromThePopup(pid_t pid, const testsupport::x::Connection& x, unsigned long window,
                           testsupport::FakeGameServer& game, std::size_t connections)
{
    std::chrono::steady_clock::time_point nextClick{};
    return clientrun::waitUntil(pid, [&] {
        if (game.waitForConnections(connections + 1, std::chrono::milliseconds(200)))
            return true;
        if (std::chrono::steady_clock::now() >= nextClick && showsThePopup(clientrun::grabShot(x, window))) {
            x.click(window, lostPopupReconnectX, lostPopupButtonsY);
            nextClick = std::chrono::steady_clock::now() + testsupport::scaledDeadline(std::chrono::seconds(5));
        }
        return false;
    });
}

// The server goes away in the world while the main menu is open (modal): the
// popup says so and stays; its Reconnect against the stopped server fails
// and says so again, and against the restarted server leads back into the
// world, where the chat line opens. A reset connection later, and the
// popup's Quit: the client ends with a code that is no success and the
// reason on standard error.
TEST_F(ChatLineRoads, ALostConnectionIsSaidAloudAndReconnectLeadsBack)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Area menuButtons{410, 320, 204, 130};
    const Shot menu = shotWhen("lost-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > 400; });
    ASSERT_GT(brightIn(menu, menuButtons), 400) << "Escape showed no main menu";

    const auto lostCount = [&] {
        const std::string log = clientrun::combinedLog(client_);
        std::size_t count = 0;
        for (std::size_t at = log.find("Exited NetError #"); at != std::string::npos;
             at = log.find("Exited NetError #", at + 1))
            ++count;
        return count;
    };
    const std::size_t before = lostCount();
    game_.closeClient();
    game_.stop();
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return lostCount() > before; }))
        << "the client never noticed the server going\n" << client_.error();
    const Shot lost = shotWhen("lost-popup", showsThePopup);
    ASSERT_TRUE(showsThePopup(lost)) << "nothing on the screen tells of the lost connection (see "
                                        "ChatLineRoads-lost-popup.png)";
    // Two seconds on, the client is still there and the popup still says it.
    const auto shownAt = std::chrono::steady_clock::now();
    clientrun::waitUntil(pid_, [&] { return std::chrono::steady_clock::now() - shownAt >= std::chrono::seconds(2); });
    ASSERT_TRUE(clientrun::stillRunning(pid_)) << "the client ended on a lost connection\n" << client_.error();
    const Shot later = shotWhen("lost-popup-later", showsThePopup, {}, std::chrono::seconds(5));
    EXPECT_TRUE(showsThePopup(later)) << "the popup went (see ChatLineRoads-lost-popup-later.png)";
    EXPECT_NE(clientrun::combinedLog(client_).find("ERROR: Lost connection with server"), std::string::npos);

    // Reconnect while nothing listens: the failed connection is said too.
    const std::size_t connections = game_.connectionCount();
    x_->click(window_, lostPopupReconnectX, lostPopupButtonsY);
    // (The ship's own box, in a teal close to the popup's, may stand in the
    // popup's place: the popup is its teal and its message together.)
    shotWhen("lost-reconnecting", [](const Shot& s) { return !showsThePopup(s); }, {}, std::chrono::seconds(20));
    const Shot refused = shotWhen("lost-refused", showsThePopup);
    ASSERT_TRUE(showsThePopup(refused)) << "a refused reconnect says nothing (see ChatLineRoads-lost-refused.png)";

    // The server back: Reconnect logs on again and the world comes back.
    game_.restart();
    const bool loggedOn = clientrun::waitUntil(pid_, [&] {
        if (game_.waitForConnections(connections + 1, std::chrono::milliseconds(1000)))
            return true;
        x_->click(window_, lostPopupReconnectX, lostPopupButtonsY);
        return false;
    });
    ASSERT_TRUE(loggedOn) << "Reconnect never reached the restarted server\n" << client_.error();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    const Shot back = shotWhen("lost-back", [](const Shot& s) { return hullBarIn(s) > 100 && !showsThePopup(s); });
    ASSERT_GT(hullBarIn(back), 100) << "the world did not come back (see ChatLineRoads-lost-back.png)";
    ASSERT_FALSE(showsThePopup(back)) << "the popup stayed in the world (see ChatLineRoads-lost-back.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("lost-back"));

    // A reset this time, and Quit.
    const std::size_t resetBefore = lostCount();
    game_.resetClient();
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return lostCount() > resetBefore; }));
    const Shot reset = shotWhen("lost-reset", showsThePopup);
    ASSERT_TRUE(showsThePopup(reset)) << "a reset connection says nothing (see ChatLineRoads-lost-reset.png)";
    // Clicked until the client ends (a click into a frame still drawing is
    // given again).
    clientrun::waitUntil(pid_, [&] {
        x_->click(window_, lostPopupQuitX, lostPopupButtonsY);
        return false;
    }, std::chrono::seconds(60));
    const int status = ClientProgram::wait(pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << "\n" << client_.error();
    EXPECT_NE(client_.error().find("ended after the connection to the game server was lost: ERROR: Lost connection "
                                   "with server"),
              std::string::npos)
        << client_.error();
}

// How often the client has said in its log that the game server went.
std::size_t lostConnectionsIn(const ClientProgram& client)
{
    const std::string log = clientrun::combinedLog(client);
    std::size_t count = 0;
    for (std::size_t at = log.find("Exited NetError #"); at != std::string::npos;
         at = log.find("Exited NetError #", at + 1))
        ++count;
    return count;
}

// The popup of a lost connection stands over every window open at the
// loss, of either interface: the quick reference that greets a new pilot,
// then Help, the calculator and the galaxy map. Two seconds after the loss
// the popup reads on the screen; its Reconnect, where the windows lie under
// it, logs on again and leads back into the world, and the chat line opens.
TEST_F(ChatLineRoads, TheLostConnectionsPopupStandsOverTheWindowsOpenAtTheLoss)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorldWithTheQuickReference());
    const Area centre{200, 160, 620, 460};
    const Shot greeted = shotWhen("over-quick-reference", [&](const Shot& s) { return brightIn(s, centre) > 3000; });
    ASSERT_GT(brightIn(greeted, centre), 3000) << "no quick reference at the entry";

    const auto losesAndComesBack = [&](const std::string& road) {
        const std::size_t before = lostConnectionsIn(client_);
        game_.closeClient();
        game_.stop();
        ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return lostConnectionsIn(client_) > before; }))
            << "the client never noticed the server going\n" << client_.error();
        const auto lostAt = std::chrono::steady_clock::now();
        clientrun::waitUntil(pid_, [&] { return std::chrono::steady_clock::now() - lostAt >= std::chrono::seconds(2); });
        const Shot lost = shotWhen(road + "-popup", showsThePopup, {}, std::chrono::seconds(10));
        ASSERT_TRUE(showsThePopup(lost)) << "the popup does not read over the windows (see ChatLineRoads-" << road
                                         << "-popup.png)";
        const std::size_t connections = game_.connectionCount();
        game_.restart();
        const bool loggedOn = reconnectFromThePopup(pid_, *x_, window_, game_, connections);
        ASSERT_TRUE(loggedOn) << "Reconnect over the windows never reached the server (see ChatLineRoads-" << road
                              << "-popup.png)\n" << client_.error();
        ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
        const Shot back = shotWhen(road + "-back", [](const Shot& s) { return hullBarIn(s) > 100 && !showsThePopup(s); });
        ASSERT_GT(hullBarIn(back), 100) << "the world did not come back (see ChatLineRoads-" << road << "-back.png)";
        ASSERT_NO_FATAL_FAILURE(chatsHello(road + "-back"));
    };
    ASSERT_NO_FATAL_FAILURE(losesAndComesBack("over-quick-reference"));

    const Area windows{100, 100, 824, 500};
    struct Window {
        const char* name;
        const char* show;
    };
    for (const Window& window : {Window{"help", "/gui infoHelp show"}, Window{"calculator", "/calc"},
                                 Window{"map", "/map"}}) {
        // A click on the game view left of Help first: the calculator, which
        // takes Return as its Equals, then holds the keys no more.
        x_->click(window_, 60, 300);
        const Shot before = grab();
        command(window.show);
        const WindowPicture shown = windowWhen(std::string("over-windows-") + window.name, before, windows);
        ASSERT_TRUE(shown.isAWindow()) << window.show << " showed nothing";
    }
    ASSERT_NO_FATAL_FAILURE(losesAndComesBack("over-windows"));
    quit();
}

// A loss while the quit window (a modal dialog, reached through the main
// menu) stands over Help, the calculator and the item locker: the popup
// reads over them all, and also over the main menu that Escape opens after
// the loss; its Reconnect, where the menu's buttons lie under it, logs on
// again, and once the menu is put away the chat line opens.
TEST_F(ChatLineRoads, ALossUnderAModalDialogTheMainMenuAndThreeWindowsIsSurvived)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot entered = grab();
    const Area windows{100, 100, 824, 500};
    for (const char* show : {"/gui itemLocker show", "/gui infoHelp show", "/calc"}) {
        const Shot before = grab();
        command(show);
        const WindowPicture shown = windowWhen("survive-windows", before, windows);
        ASSERT_TRUE(shown.isAWindow()) << show << " showed nothing";
    }
    const Shot three = grab();
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const WindowPicture mainMenu = windowWhen("survive-menu", three, windows);
    ASSERT_TRUE(mainMenu.isAWindow()) << "Escape showed no main menu";
    x_->tapKey(XK_q);
    const WindowPicture quitWindow = windowWhen("survive-quit-window", mainMenu.shown(), windows);
    ASSERT_TRUE(quitWindow.isAWindow()) << "the menu's Q showed no quit window";

    const std::size_t before = lostConnectionsIn(client_);
    game_.closeClient();
    game_.stop();
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return lostConnectionsIn(client_) > before; }))
        << "the client never noticed the server going\n" << client_.error();
    const auto lostAt = std::chrono::steady_clock::now();
    clientrun::waitUntil(pid_, [&] { return std::chrono::steady_clock::now() - lostAt >= std::chrono::seconds(2); });
    const Shot lost = shotWhen("survive-popup", showsThePopup, {}, std::chrono::seconds(10));
    ASSERT_TRUE(showsThePopup(lost)) << "the popup does not read over the windows (see ChatLineRoads-survive-popup.png)";

    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const WindowPicture menuAfterLoss = windowWhen("survive-menu-after-loss", lost, windows);
    ASSERT_TRUE(menuAfterLoss.isAWindow()) << "Escape after the loss showed no main menu";
    const Shot menuOver = shotWhen("survive-popup-over-menu", showsThePopup);
    ASSERT_TRUE(showsThePopup(menuOver)) << "the main menu covers the popup (see "
                                            "ChatLineRoads-survive-popup-over-menu.png)";

    const std::size_t connections = game_.connectionCount();
    game_.restart();
    const bool loggedOn = reconnectFromThePopup(pid_, *x_, window_, game_, connections);
    ASSERT_TRUE(loggedOn) << "Reconnect over the main menu never reached the server\n" << client_.error();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    // The main menu stays, dimming the world, until its Escape puts it
    // away; the three windows stay open.
    const Shot logon = shotWhen("survive-logon", [](const Shot& s) { return !showsThePopup(s); });
    ASSERT_FALSE(showsThePopup(logon)) << "the popup stayed after Reconnect";
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot back = shotWhen("survive-back", [](const Shot& s) { return hullBarIn(s) > 100 && !showsThePopup(s); });
    ASSERT_GT(hullBarIn(back), 100) << "the world did not come back (see ChatLineRoads-survive-back.png)";
    EXPECT_GT(back.changed(logon, windows), 2000) << "Escape left the main menu";
    // Help, whose window and whose button on the main menu lay under the
    // popup's Reconnect, is still open (its title's frame and text stand
    // where space was): the clicks went to the popup only.
    const Area helpTitle{112, 84, 800, 16};
    EXPECT_GT(back.changed(entered, helpTitle), 800)
        << "Help went: a click on the popup reached what lay under it (see ChatLineRoads-survive-back.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("survive-back"));
    quit();
}

// The popup's Launcher brings the launcher's window back also for a player
// who skips it at the start (client.skipLauncher): the servers are listed
// again and the window waits for the player, with no logon of its own; its
// Login leads back into the world, where the chat line opens.
TEST_F(ChatLineRoads, ThePopupsLauncherShowsTheLauncherAlsoWhenItIsSkipped)
{
    testsupport::writeBytes(client_.program / "Configuration/client.ini",
                            "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort_
                                + "\r\nskipLauncher=true\r\n" + clientrun::changelogSeen);
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto listings = [&] {
        const std::vector<std::string> lines = client_.infoLines("launcher");
        return std::count(lines.begin(), lines.end(), "Found 1 server(s)!");
    };
    const auto listedBefore = listings();
    const std::size_t before = lostConnectionsIn(client_);
    game_.closeClient();
    game_.stop();
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return lostConnectionsIn(client_) > before; }))
        << "the client never noticed the server going\n" << client_.error();
    const Shot lost = shotWhen("launcher-popup", showsThePopup);
    ASSERT_TRUE(showsThePopup(lost)) << "no popup tells of the lost connection";

    const std::size_t connections = game_.connectionCount();
    game_.restart();
    x_->click(window_, lostPopupLauncherX, lostPopupButtonsY);
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return listings() > listedBefore; }))
        << "the popup's Launcher listed no servers again\n" << client_.error();
    const Shot launcher = shotWhen("launcher-again", [&](const Shot& s) {
        return game_.connectionCount() > connections || brightIn(s, launcherLogin) > 200;
    });
    ASSERT_EQ(game_.connectionCount(), connections) << "the client logged on by itself instead of showing the launcher";
    ASSERT_GT(brightIn(launcher, launcherLogin), 200) << "no launcher window (see ChatLineRoads-launcher-again.png)";

    const bool loggedOn = clientrun::waitUntil(pid_, [&] {
        if (game_.waitForConnections(connections + 1, std::chrono::milliseconds(1000)))
            return true;
        x_->click(window_, 512, 503);
        return false;
    });
    ASSERT_TRUE(loggedOn) << "the launcher's Login never reached the server\n" << client_.error();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    const Shot back = shotWhen("launcher-back", [](const Shot& s) { return hullBarIn(s) > 100; });
    ASSERT_GT(hullBarIn(back), 100) << "the world did not come back (see ChatLineRoads-launcher-back.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("launcher-back"));
    quit();
}

// The older HUD's pieces where a window of w x h puts them: the action
// bars' grey slot frames in their row (94.79 % down), the experience bar's
// brown right of the top centre, the quick menu's button at the right edge
// 85.5 % down.
struct HudPlaces {
    Area bars, experience, quickMenu;
};
HudPlaces hudPlaces(int w, int h)
{
    const int barsTop = h * 9479 / 10000, quickMenuMiddle = h * 855 / 1000;
    return {{0, barsTop, w, h - barsTop}, {w / 2 + 128, 8, 256, 10}, {w - 45, quickMenuMiddle - 25, 45, 50}};
}

int slotFramesIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return near(c, sf::Color(127, 127, 127), 10); });
}

bool bottomPanelIn(const Shot& s);

// The bars' row of the shot: at the bottom, or above the older HUD's bottom
// panel while that stands in its place (a new size slides a shown panel in).
Area barsRow(const Shot& shot)
{
    if (bottomPanelIn(shot))
        return {0, shot.height - 160 - 40, shot.width, 40};
    return hudPlaces(shot.width, shot.height).bars;
}

int experienceIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return c.r >= 140 && c.r > c.g && c.g > c.b && c.r - c.b >= 60; });
}

// The HUD stands where a window of the shot's size puts it: a frame drawn
// at that size.
bool hudDrawn(const Shot& shot)
{
    const HudPlaces here = hudPlaces(shot.width, shot.height);
    return slotFramesIn(shot, barsRow(shot)) > 1000 && experienceIn(shot, here.experience) > 1000 &&
           saturatedIn(shot, here.quickMenu) > 100;
}

// The HUD stands where a window of the shot's size puts it, and nothing of
// it where a window of the other size put it.
::testing::AssertionResult hudFollows(const Shot& shot, int otherW, int otherH)
{
    const HudPlaces here = hudPlaces(shot.width, shot.height);
    const HudPlaces there = hudPlaces(otherW, otherH);
    const int bars = slotFramesIn(shot, barsRow(shot)), barsThere = slotFramesIn(shot, there.bars);
    const int experience = experienceIn(shot, here.experience);
    // Where the other size's experience bar lay and this size's does not.
    const int onlyLeft = there.experience.x < here.experience.x ? there.experience.x
                                                                 : here.experience.x + here.experience.w;
    const int onlyRight = there.experience.x < here.experience.x ? here.experience.x
                                                                  : there.experience.x + there.experience.w;
    const Area experienceOnlyThere{onlyLeft, there.experience.y, std::min(onlyRight, shot.width) - onlyLeft,
                                   there.experience.h};
    const int experienceThere = experienceIn(shot, experienceOnlyThere);
    const int quick = saturatedIn(shot, here.quickMenu), quickThere = saturatedIn(shot, there.quickMenu);
    if (bars > 1000 && barsThere < 100 && experience > 1000 && experienceThere < 20 && quick > 100 && quickThere < 20)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot.width << "x" << shot.height << ": bar frames " << bars << " (" << barsThere
                                         << " at the old row), experience " << experience << " (" << experienceThere
                                         << " at the old place), quick menu " << quick << " (" << quickThere
                                         << " at the old place)";
}

// Options, Video, 1280x1024, Apply: the window takes the new size and the
// older HUD is laid out for it (the bars, the experience bar, the quick
// menu, the bottom panel that the world shows sliding in at the new bottom
// and Tab puts away). With the galaxy map open, the window dragged to
// 1024x768 and back: the HUD follows each time and the chat line still
// opens.
TEST_F(ChatLineRoads, TheHudFollowsANewWindowSizeFromTheOptions)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot world = shotWhen("size-world", [](const Shot& s) { return hudFollows(s, 1280, 1024); });
    EXPECT_TRUE(hudFollows(world, 1280, 1024)) << "see ChatLineRoads-size-world.png";
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Area menuButtons{410, 320, 204, 130};
    const Shot menu = shotWhen("size-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > 400; });
    ASSERT_GT(brightIn(menu, menuButtons), 400) << "Escape showed no main menu";
    const Area optionsPage{350, 250, 400, 260};
    const Shot options = shotWhen("size-options", [&](const Shot& s) { return s.changed(menu, optionsPage) > 8000; },
                                  [&] { x_->click(window_, 511, 384); });
    ASSERT_GT(options.changed(menu, optionsPage), 8000) << "the menu's Options opened nothing";
    const Shot video = shotWhen("size-video", [&](const Shot& s) { return s.changed(options, optionsPage) > 2000; },
                                [&] { x_->click(window_, 309, 507); });
    ASSERT_GT(video.changed(options, optionsPage), 2000) << "the Video tab did not show";
    // The list's second row, "1280x1024", selected; then Apply.
    const Area secondRow{433, 373, 118, 11};
    const Shot picked = shotWhen("size-picked", [&](const Shot& s) { return s.changed(video, secondRow) > 100; },
                                 [&] { x_->click(window_, 464, 378); });
    ASSERT_GT(picked.changed(video, secondRow), 100) << "the resolution list took no click";
    x_->click(window_, 510, 526);
    // The window is made again at the new size.
    ASSERT_TRUE(adoptNewWindow(window_, 1280, 1024)) << "Apply left the window at its size\n" << client_.error();
    // The client may place its window again after the first look: it is
    // brought back to the corner while the test waits.
    const auto keepInView = [&] { x_->move(window_, 0, 0); };
    // The panel that the world shows (out of sight below the screen) slides
    // in at the new bottom; the experience bar and the quick menu stand at
    // their new places.
    const int panelX = (1280 - 1024) / 2, panelY = 1024 - 160;
    const auto panelIn = [&](const Shot& s) {
        int dark = 0;
        for (int x = panelX; x < panelX + 1024; ++x) {
            const sf::Color c = s.at(x, panelY);
            dark += c.r + c.g + c.b < 60 ? 1 : 0;
        }
        return dark < 100;
    };
    const HudPlaces big = hudPlaces(1280, 1024);
    const auto newPlaces = [&](const Shot& s) {
        return experienceIn(s, big.experience) > 1000 && saturatedIn(s, big.quickMenu) > 100;
    };
    const Shot bigger = shotWhen("size-1280", [&](const Shot& s) { return newPlaces(s) && panelIn(s); }, keepInView);
    EXPECT_TRUE(panelIn(bigger)) << "the shown bottom panel did not come in (see ChatLineRoads-size-1280.png)";
    EXPECT_GT(experienceIn(bigger, big.experience), 1000) << "the experience bar is not at its new place";
    EXPECT_GT(saturatedIn(bigger, big.quickMenu), 100) << "the quick menu is not at its new place";

    // The options closed (their Close, where the window centres them now);
    // Tab slides the panel away: the bars come down to their row.
    const Area optionsThere{380, 360, 460, 260};
    const Shot closed = shotWhen("size-options-closed", [&](const Shot& s) { return brightIn(s, optionsThere) < 300; },
                                 [&] {
                                     keepInView();
                                     x_->click(window_, 742, 654);
                                 });
    ASSERT_LT(brightIn(closed, optionsThere), 300) << "the options did not close";
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    const Shot out = shotWhen("size-panel-out", [&](const Shot& s) { return hudFollows(s, 1024, 768); }, keepInView);
    EXPECT_TRUE(hudFollows(out, 1024, 768)) << "see ChatLineRoads-size-panel-out.png";

    // The galaxy map open, the window dragged to 1024 x 768 and back.
    command("/map");
    const Area mapMiddle{440, 312, 400, 400};
    const auto bluish = [](const Shot& s, const Area& a) {
        return s.count(a, [](sf::Color c) { return c.b > c.r + 30 && c.b > c.g + 30; });
    };
    const Shot map = shotWhen("size-map", [&](const Shot& s) { return bluish(s, mapMiddle) > 20000; }, keepInView);
    ASSERT_GT(bluish(map, mapMiddle), 20000) << "/map showed no galaxy map";
    x_->resize(window_, 1024, 768);
    ASSERT_TRUE(adoptNewWindow(window_, 1024, 768)) << "the window did not take 1024 x 768\n" << client_.error();
    const Shot smaller =
        shotWhen("size-1024-map", [](const Shot& s) { return hudFollows(s, 1280, 1024); }, keepInView);
    EXPECT_TRUE(hudFollows(smaller, 1280, 1024)) << "see ChatLineRoads-size-1024-map.png";
    x_->resize(window_, 1280, 1024);
    ASSERT_TRUE(adoptNewWindow(window_, 1280, 1024)) << "the window did not take 1280 x 1024 again\n" << client_.error();
    const Shot again = shotWhen("size-1280-map", [](const Shot& s) { return hudFollows(s, 1024, 768); }, keepInView);
    EXPECT_TRUE(hudFollows(again, 1024, 768)) << "see ChatLineRoads-size-1280-map.png";
    command("/map");
    ASSERT_NO_FATAL_FAILURE(chatsHello("size"));
    quit();
}

// What the client sent of its own while the player steers: every segment
// but chat lines.
std::size_t steeringSegments(const testsupport::FakeGameServer& game)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(),
                                                  [](const auto& segment) { return segment.type != 109; }));
}

// The older HUD's bottom panel in its place at the bottom of the shot,
// centred: a row of its own colours, not space, along its top edge.
bool bottomPanelIn(const Shot& s)
{
    const int panelX = (s.width - 1024) / 2, panelY = s.height - 160;
    int dark = 0;
    for (int x = panelX; x < panelX + 1024; ++x) {
        const sf::Color c = s.at(x, panelY + 2);
        dark += c.r + c.g + c.b < 60 ? 1 : 0;
    }
    return dark < 100;
}

// The server opens the item locker (an exchange); the window dragged to a
// new size rebuilds the HUD. The bottom panel that the world shows below
// the screen slides in at the new bottom, and Tab puts it away. The
// exchange ends as the locker's Close ends it: a click on the own ship
// selects it (the server hears the target) and the right button held on
// the play area steers the ship right after, as both did before the
// locker, and the chat line opens.
TEST_F(ChatLineRoads, AResizeOverTheServersLockerEndsItsExchangeAndSlidesThePanelIn)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto steers = [&](const std::string& name, int x, int y) {
        const std::size_t before = steeringSegments(game_);
        x_->moveTo(window_, x, y);
        x_->rightButton(true);
        const bool sent = clientrun::waitUntil(pid_, [&] { return steeringSegments(game_) > before; },
                                               std::chrono::seconds(15));
        x_->rightButton(false);
        save(grab(), name);
        return sent;
    };
    ASSERT_TRUE(steers("resize-steer-before", 200, 150)) << "the right button held steered nothing before the locker";
    // A click on the own ship in the middle of the view targets it (the
    // first time: the target stays the same ship); Escape drops it.
    const auto u32 = [](int v) { return wire::u32(static_cast<std::uint32_t>(v)); };
    const std::string ownTarget = u32(ownId) + wire::u8(0);
    const auto selects = [&](int x, int y) {
        const std::size_t before = receivedCount(game_, 106, ownTarget);
        const bool sent = clientrun::waitUntil(pid_, [&] {
            if (receivedCount(game_, 106, ownTarget) > before)
                return true;
            x_->click(window_, x, y);
            return false;
        }, std::chrono::seconds(15));
        x_->focus(window_);
        x_->tapKey(XK_Escape);
        return sent;
    };

    const Area windows{100, 100, 824, 480};
    const Shot before = grab();
    ASSERT_TRUE(game_.sendChunks({wire::frame(wire::segment(37, std::string(240, '\0')))},
                                 std::chrono::milliseconds(50)));
    const WindowPicture locker = windowWhen("resize-locker", before, windows);
    ASSERT_TRUE(locker.isAWindow()) << "the server's locker showed no window";

    const unsigned long old = window_;
    x_->resize(window_, 1280, 1024);
    const bool resized = adoptNewWindow(old, 1280, 1024);
    ASSERT_TRUE(resized) << "the window did not take 1280 x 1024\n" << client_.error();
    ASSERT_FALSE(bottomPanelIn(before)) << "the bottom panel was in before the resize";
    // The panel the world shows below the screen slides in at the new
    // bottom; Tab puts it away and the HUD stands where the new size puts it.
    const Shot bigger = shotWhen("resize-1280", bottomPanelIn, [&] { x_->move(window_, 0, 0); },
                                 std::chrono::seconds(20));
    EXPECT_TRUE(bottomPanelIn(bigger)) << "the shown bottom panel did not come in (see ChatLineRoads-resize-1280.png)";
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    const Shot away = shotWhen("resize-1280-away", [](const Shot& s) { return hudFollows(s, 1024, 768); },
                               [&] { x_->move(window_, 0, 0); }, std::chrono::seconds(20));
    EXPECT_TRUE(hudFollows(away, 1024, 768)) << "see ChatLineRoads-resize-1280-away.png";
    EXPECT_TRUE(selects(640, 512)) << "a click on the own ship targeted nothing after the resize";
    ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("resize-locker"));
    EXPECT_TRUE(steers("resize-steer-after", 1000, 800)) << "the right button held steered nothing after the resize";
    ASSERT_NO_FATAL_FAILURE(chatsHello("resize-locker"));
    quit();
}

// The server opens a trade; the window dragged to a new size in the middle
// of it: the trade ends as its Close ends it (the server hears "/CANCEL"),
// a click on the own ship selects it right after, and the chat line opens.
TEST_F(ChatLineRoads, AResizeInTheMiddleOfATradeCancelsIt)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area windows{100, 100, 824, 480};
    const Shot before = grab();
    ASSERT_TRUE(game_.sendChunks({wire::frame(wire::segment(40, std::string(122, '\0')))},
                                 std::chrono::milliseconds(50)));
    const WindowPicture trade = windowWhen("resize-trade", before, windows);
    ASSERT_TRUE(trade.isAWindow()) << "the server's trade showed no window";
    ASSERT_EQ(receivedCount(game_, 109, "/CANCEL"), 0u);

    const unsigned long old = window_;
    x_->resize(window_, 1280, 1024);
    const bool resized = adoptNewWindow(old, 1280, 1024);
    ASSERT_TRUE(resized) << "the window did not take 1280 x 1024\n" << client_.error();
    EXPECT_TRUE(clientrun::waitUntil(pid_, [&] { return receivedCount(game_, 109, "/CANCEL") == 1; },
                                     std::chrono::seconds(20)))
        << "the resize left the trade open with the server";
    const auto u32 = [](int v) { return wire::u32(static_cast<std::uint32_t>(v)); };
    const std::string ownTarget = u32(ownId) + wire::u8(0);
    const bool selected = clientrun::waitUntil(pid_, [&] {
        if (receivedCount(game_, 106, ownTarget) > 0)
            return true;
        x_->move(window_, 0, 0);
        x_->click(window_, 640, 512);
        return false;
    }, std::chrono::seconds(20));
    EXPECT_TRUE(selected) << "a click on the own ship targeted nothing after the resize";
    // The client may place its new window after the move above: back in the
    // screen's corner, where the whole of it can be read.
    const Shot whole = shotWhen("resize-trade-whole", [](const Shot&) { return true; }, [&] { x_->move(window_, 0, 0); },
                                std::chrono::seconds(20));
    ASSERT_TRUE(whole.complete()) << "the window cannot be read whole after the resize";
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("resize-trade"));
    ASSERT_NO_FATAL_FAILURE(chatsHello("resize-trade"));
    quit();
}

// The calculator dragged by its title, the window taken to a new size while
// the button is still down, then let go: the client goes on, the calculator
// closes by its command and the chat line opens.
TEST_F(ChatLineRoads, AResizeInTheMiddleOfADragLeavesTheClientGoing)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area windows{100, 100, 824, 480};
    const Shot before = grab();
    command("/calc");
    const WindowPicture calculator = windowWhen("drag-calculator", before, windows);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator";
    // The calculator's title at its default place (327, 251).
    x_->moveTo(window_, 427, 259);
    x_->leftButton(true);
    // The pointer moves on in small steps while the button is down.
    int step = 0;
    // Moved, it no longer stands where it stood.
    const Shot dragged = shotWhen("drag-moved", [&](const Shot& s) { return !calculator.standsIn(s); },
                                  [&] {
                                      ++step;
                                      x_->moveTo(window_, 427 + 8 * step, 259 + 6 * step);
                                  },
                                  std::chrono::seconds(20));
    EXPECT_FALSE(calculator.standsIn(dragged)) << "the calculator did not follow the drag";
    const unsigned long old = window_;
    x_->resize(window_, 1280, 1024);
    const bool resized = adoptNewWindow(old, 1280, 1024);
    x_->leftButton(false);
    ASSERT_TRUE(resized) << "the window did not take 1280 x 1024\n" << client_.error();
    ASSERT_TRUE(clientrun::stillRunning(pid_)) << "the client ended\n" << client_.error();
    // The client reads the button from the mouse once a frame, and a click
    // comes and goes between two frames: one made before a frame read the
    // button up could be taken as the drag's next step. The pointer goes on,
    // the button up; a cursor drawn where it went shows a frame that read
    // the button up, which ends the drag. The move cursor there also shows
    // empty space, where a click takes the keys from the calculator (dragged
    // last, it holds them, Return being its Equals), so the line is a
    // command. Where the dropped calculator lies depends on the re-created
    // window: the first of three places far apart that shows the move cursor,
    // in a frame drawn at the new size (the dropped calculator may lie where
    // the old size's HUD stood, so not judged by what is gone from there).
    // A calculator button pressed by the held button as the new window came
    // under it keeps the mouse in the newer interface, and the game cursor
    // where it was, until a click elsewhere: when no cursor shows at a place
    // however long the test waits, a frame has long read the button up, and
    // a click there hands the mouse back.
    std::optional<std::pair<int, int>> space;
    int place = 0;
    for (const auto& [x, y] : {std::pair{200, 600}, std::pair{900, 150}, std::pair{1000, 700}}) {
        x_->moveTo(window_, x, y);
        const auto shown = [&, x = x, y = y](const Shot& s) {
            return hudDrawn(s) && (moveCursorAt(s, x, y) > 40 || pointerAt(s, x, y) > 40);
        };
        const auto keepOn = [&, x = x, y = y] {
            x_->move(window_, 0, 0);
            x_->focus(window_);
            x_->moveTo(window_, x, y);
        };
        const std::string name = "drag-released-" + std::to_string(++place);
        Shot drawn = shotWhen(name, shown, keepOn, std::chrono::seconds(20));
        if (!shown(drawn)) {
            x_->click(window_, x, y);
            drawn = shotWhen(name + "-clicked", shown, keepOn);
        }
        if (moveCursorAt(drawn, x, y) > 40) {
            space = std::pair{x, y};
            break;
        }
    }
    ASSERT_TRUE(space) << "no move cursor over empty space after the release (see ChatLineRoads-drag-released-*.png)\n"
                       << client_.error();
    x_->click(window_, space->first, space->second);
    command("/gui calculator hide");
    // The bottom panel the world shows below the screen came in with the new
    // size and lifted the log into the area read below: Tab puts it away.
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    const Area bigWindows{100, 100, 1080, 700};
    const auto lit = [&](const Shot& s) {
        return s.count(bigWindows, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150; });
    };
    // Read off a drawn world, not off a window not yet painted, and once
    // the command's line has gone from the screen: the command has run.
    const Shot hidden = shotWhen(
        "drag-hidden",
        [&](const Shot& s) { return hudFollows(s, 1024, 768) && chatLineIn(s) < 20 && lit(s) < 1500; },
        [&] { x_->move(window_, 0, 0); });
    EXPECT_LT(chatLineIn(hidden), 20) << "the command's line stayed open (see ChatLineRoads-drag-hidden.png)";
    EXPECT_LT(lit(hidden), 1500) << "the calculator stayed (see ChatLineRoads-drag-hidden.png)";
    EXPECT_TRUE(hudFollows(hidden, 1024, 768)) << "see ChatLineRoads-drag-hidden.png";
    ASSERT_NO_FATAL_FAILURE(chatsHello("drag"));
    quit();
}

// The log filled with long lines at 1280 x 1024, the window taken to
// 1024 x 768: the lines already in the log keep the width they were
// written at and run on to the right of the narrower log; back to
// 1280 x 1024 and to 1024 x 768 again, the client goes on and the chat line
// opens.
TEST_F(ChatLineRoads, LinesInTheLogKeepTheirWidthAtASmallerWindow)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const auto resizeTo = [&](int w, int h) {
        const unsigned long old = window_;
        x_->resize(window_, w, h);
        return adoptNewWindow(old, w, h);
    };
    // Right of where a 1024-wide window's log ends, over the log's rows.
    const Area pastTheLog{830, 560, 120, 150};
    const Shot small = grab();
    ASSERT_TRUE(resizeTo(1280, 1024)) << "the window did not take 1280 x 1024\n" << client_.error();
    // The bottom panel the world shows below the screen slides in at the new
    // size; Tab puts it away, and the log stands in the open from then on.
    const Shot in = shotWhen("logwidth-panel-in", bottomPanelIn, [&] { x_->move(window_, 0, 0); });
    ASSERT_TRUE(bottomPanelIn(in)) << "the shown bottom panel did not come in (see ChatLineRoads-logwidth-panel-in.png)";
    x_->focus(window_);
    x_->tapKey(XK_Tab);
    const Shot away = shotWhen("logwidth-panel-away", [](const Shot& s) { return !bottomPanelIn(s) && hudDrawn(s); },
                               [&] { x_->move(window_, 0, 0); });
    ASSERT_FALSE(bottomPanelIn(away)) << "Tab left the bottom panel (see ChatLineRoads-logwidth-panel-away.png)";
    // 150 pixels' worth of "x" past a 1024-wide window's log width each,
    // as many lines as the log holds.
    std::vector<std::string> chunks;
    for (int line = 0; line < 160; ++line)
        chunks.push_back(wire::frame(wire::segment(2, "Line " + std::to_string(line) + " " + std::string(128, 'x'))));
    ASSERT_TRUE(game_.sendChunks(chunks, std::chrono::milliseconds(1)));
    // The last line shows across the wide log.
    const Area wideRows{830, 1024 - 260, 200, 200};
    const Shot full = shotWhen("logwidth-full", [&](const Shot& s) { return brightIn(s, wideRows) > 300; },
                               [&] { x_->move(window_, 0, 0); });
    ASSERT_GT(brightIn(full, wideRows), 300) << "the long lines do not show across the wide log";

    ASSERT_TRUE(resizeTo(1024, 768)) << "the window did not take 1024 x 768\n" << client_.error();
    // Waits for the wide lines past the narrower log, not only for the HUD
    // at its new size: a busy machine may show one frame before the other.
    const int before = brightIn(small, pastTheLog);
    const auto widened = [&](const Shot& s) {
        return hudFollows(s, 1280, 1024) && brightIn(s, pastTheLog) > before + 60;
    };
    const Shot narrow = shotWhen("logwidth-narrow", widened, [&] { x_->move(window_, 0, 0); }, std::chrono::seconds(20));
    EXPECT_GT(brightIn(narrow, pastTheLog), before + 60)
        << "the lines of the log lost their width (see ChatLineRoads-logwidth-narrow.png)";

    ASSERT_TRUE(resizeTo(1280, 1024)) << "the window did not take 1280 x 1024 again\n" << client_.error();
    ASSERT_TRUE(resizeTo(1024, 768)) << "the window did not take 1024 x 768 again\n" << client_.error();
    const Shot again = shotWhen("logwidth-again", widened, [&] { x_->move(window_, 0, 0); }, std::chrono::seconds(20));
    EXPECT_GT(brightIn(again, pastTheLog), before + 60)
        << "the lines of the log lost their width (see ChatLineRoads-logwidth-again.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("logwidth"));
    quit();
}

} // namespace chatroads

namespace chatroads {

// The windows stacked and clicked as a player sees them: a click lands on
// the window in front, and a window brought forward leaves the others in
// their order. The chat line opens after every window opened and closed.
class WindowFrontRoads : public QuickMenuRoads {
protected:
    // The game's "Navigating to ..." in pale yellow at the top of the view,
    // above the map's title bar.
    static int navigationTextIn(const Shot& s)
    {
        return s.count({312, 28, 400, 14}, [](sf::Color c) { return near(c, sf::Color(220, 220, 110), 40); });
    }

    // The map shown by "/map": its blue fills the middle of the screen.
    void showMap(const std::string& name)
    {
        command("/map");
        const Shot map = shotWhen(name, [](const Shot& s) { return bluishIn(s) > middle.w * middle.h / 2; });
        ASSERT_GT(bluishIn(map), middle.w * middle.h / 2) << "/map showed no galaxy map";
    }

    void hideMap(const std::string& name, int blueBefore)
    {
        command("/map");
        const Shot gone = shotWhen(name, [&](const Shot& s) { return bluishIn(s) <= blueBefore + 2000; });
        ASSERT_LE(bluishIn(gone), blueBefore + 2000) << "the second /map left the map";
    }
};

// With the map open and the calculator over it, a right-click on the
// calculator sets no course; one on the map beside it does.
TEST_F(WindowFrontRoads, ARightClickOnTheCalculatorOverTheMapSetsNoCourse)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const int blueBefore = bluishIn(grab());
    ASSERT_NO_FATAL_FAILURE(showMap("front-map-shown"));
    const Shot map = grab();
    command("/calc");
    const WindowPicture calculator = windowWhen("front-calculator-over-map", map, calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator over the map";

    // Just inside the calculator's left edge, over the map's picture. The
    // calculator then closes by its title's close button: that click comes
    // after the right-click in the client's event order, so once the
    // calculator is gone the right-click was handled.
    x_->rightClick(window_, calculatorArea.x + 3, calculatorArea.y + 150);
    const Shot closed = goneWhen("front-calculator-closed", calculator,
                                 [&] { x_->click(window_, calculatorCloseX, calculatorCloseY); });
    ASSERT_TRUE(calculator.goneFrom(closed)) << "the calculator stayed (" << calculator.shareIn(closed)
                                             << " of its picture still shows)";
    EXPECT_LT(navigationTextIn(closed), 20)
        << "a right-click on the calculator set a course (see ChatLineRoads-front-calculator-closed.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("front-calculator-closed"));

    // The map's own picture, with nothing over it, sets one.
    const Shot course = shotWhen("front-course-from-map", [](const Shot& s) { return navigationTextIn(s) > 20; },
                                 [&] { x_->rightClick(window_, 250, 650); }, std::chrono::seconds(30));
    EXPECT_GT(navigationTextIn(course), 20) << "a right-click on the map set no course";
    ASSERT_NO_FATAL_FAILURE(hideMap("front-map-hidden", blueBefore));
    ASSERT_NO_FATAL_FAILURE(chatsHello("front-map-hidden"));
    quit();
}

// With the quick menu's pop-up over the map's right edge, its first column
// (ItEd, Fab, Lckr, Calc, Help) lies over the map: Calc opens the
// calculator, and a second Calc closes it.
TEST_F(WindowFrontRoads, TheQuickMenusButtonsOverTheMapAnswer)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const int blueBefore = bluishIn(grab());
    ASSERT_NO_FATAL_FAILURE(showMap("front-qm-map-shown"));
    const Shot map = grab();
    const QuickButton calc{"Calc", 3, 0};
    ASSERT_NO_FATAL_FAILURE(runQuickButton(calc, "front-qm-calc-open"));
    const WindowPicture calculator = windowWhen("front-qm-calculator", map, calculatorArea, {}, std::chrono::seconds(20));
    EXPECT_TRUE(calculator.isAWindow())
        << "Calc over the map opened no calculator (see ChatLineRoads-front-qm-calculator.png)";
    ASSERT_NO_FATAL_FAILURE(runQuickButton(calc, "front-qm-calc-close"));
    const Shot closed = goneWhen("front-qm-calculator-closed", calculator, {}, std::chrono::seconds(20));
    EXPECT_TRUE(calculator.isAWindow() && calculator.goneFrom(closed))
        << "the second Calc left the calculator (" << calculator.shareIn(closed) << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("front-qm-calculator-closed"));
    ASSERT_NO_FATAL_FAILURE(hideMap("front-qm-map-hidden", blueBefore));
    ASSERT_NO_FATAL_FAILURE(chatsHello("front-qm-map-hidden"));
    quit();
}

// Help, then the calculator over it; a click on the game view, the map
// opened and closed: the calculator stays over Help, and a click on its
// title leaves it there.
TEST_F(WindowFrontRoads, TheCalculatorStaysOverHelpAfterTheMapCameAndWent)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area windows{100, 100, 824, 500};
    const int lit = brightIn(grab(), windows);
    command("/gui infoHelp show");
    const Shot help = shotWhen("order-help", [&](const Shot& s) { return brightIn(s, windows) > lit + 1500; });
    ASSERT_GT(brightIn(help, windows), lit + 1500) << "no Help window";
    // The calculator's key grid, grey or white, inside its frame: Help's
    // page is empty there, and a calculator behind Help shows only dimmed
    // through Help's background.
    const Area keys{calculatorArea.x + 6, calculatorArea.y + 4, calculatorArea.w - 12, calculatorArea.h - 8};
    const auto gridLines = [&](const Shot& s) {
        return s.count(keys, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 90; });
    };
    const auto calculatorInFront = [&](const Shot& s) { return gridLines(s) > 1500; };
    ASSERT_LT(gridLines(help), 500) << "Help's page shows something where the calculator goes";
    command("/calc");
    const Shot calculatorOnTop = shotWhen("order-calculator-over-help", calculatorInFront);
    ASSERT_TRUE(calculatorInFront(calculatorOnTop))
        << "the calculator, opened after Help, is not in front of it: " << gridLines(calculatorOnTop)
        << " grid pixels (see ChatLineRoads-order-calculator-over-help.png)";

    // A click on the game view left of Help, then the map shown and hidden.
    x_->click(window_, 60, 300);
    const int blueBefore = bluishIn(grab());
    ASSERT_NO_FATAL_FAILURE(showMap("order-map-shown"));
    ASSERT_NO_FATAL_FAILURE(hideMap("order-map-hidden", blueBefore));
    const Shot kept = shotWhen("order-after-map", calculatorInFront, {}, std::chrono::seconds(10));
    EXPECT_TRUE(calculatorInFront(kept)) << "the calculator went under Help: " << gridLines(kept)
                                         << " grid pixels (see ChatLineRoads-order-after-map.png)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("order-after-map"));

    // A click on the calculator's title makes it the active window (its
    // title "Calculator" turns white) and keeps it in front.
    const Area title{calculatorArea.x + 130, calculatorArea.y + 3, 90, 11};
    const auto titleWhite = [&](const Shot& s) {
        return s.count(title, [](sf::Color c) { return c.r >= 230 && c.g >= 230 && c.b >= 230; }) > 20;
    };
    x_->click(window_, calculatorArea.x + 100, calculatorArea.y + 8);
    const Shot titled = shotWhen("order-title-clicked", titleWhite, {}, std::chrono::seconds(20));
    EXPECT_TRUE(titleWhite(titled)) << "the click on the calculator's title left it inactive";
    EXPECT_TRUE(calculatorInFront(titled)) << "a click on the calculator's title brought Help forward: "
                                           << gridLines(titled)
                                           << " grid pixels (see ChatLineRoads-order-title-clicked.png)";

    // The calculator's picture over Help, as it stands now.
    const WindowPicture calculator(help, titled, grab(), calculatorArea);
    const Shot closed = goneWhen("order-calculator-closed", calculator,
                                 [&] { x_->click(window_, calculatorCloseX, calculatorCloseY); });
    ASSERT_TRUE(calculator.isAWindow() && calculator.goneFrom(closed))
        << "the calculator stayed (" << calculator.shareIn(closed) << " of its picture still shows)";
    ASSERT_NO_FATAL_FAILURE(chatsHello("order-calculator-closed"));
    command("/gui infoHelp hide");
    const Shot hidden = shotWhen("order-help-hidden", [&](const Shot& s) { return brightIn(s, windows) < lit + 300; });
    ASSERT_LT(brightIn(hidden, windows), lit + 300) << "Help stayed";
    ASSERT_NO_FATAL_FAILURE(chatsHello("order-help-hidden"));
    quit();
}

} // namespace chatroads

namespace chatroads {

// Train open, the calculator over it and its Clear clicked: the calculator
// holds the keys. The pointer then goes to two places in space, and the
// older interface's move cursor follows it to each; a press on Train's
// title, above the calculator, drags Train with no click in space first.
TEST_F(WindowFrontRoads, WhileTheCalculatorHoldsTheKeysTheMoveCursorFollowsThePointerAndAnOlderWindowDrags)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area middleArea{100, 100, 824, 480};
    const Shot before = grab();
    ASSERT_NO_FATAL_FAILURE(runQuickButton({"Trn", 2, 5}, "follow-train-open"));
    const WindowPicture train = windowWhen("follow-train", before, middleArea);
    ASSERT_TRUE(train.isAWindow()) << "Trn opened no Train";
    command("/calc");
    const WindowPicture calculator = windowWhen("follow-calculator", train.shown(), calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator over Train";
    // Clear, at the calculator's default place.
    x_->click(window_, 639, 339);

    // Two places in space, left and right of Train: one move each.
    constexpr int firstX = 110, firstY = 150, secondX = 880, secondY = 160;
    x_->moveTo(window_, firstX, firstY);
    const Shot first = shotWhen("follow-first-place",
                                [&](const Shot& s) { return moveCursorAt(s, firstX, firstY) > 40; }, {},
                                std::chrono::seconds(20));
    EXPECT_GT(moveCursorAt(first, firstX, firstY), 40)
        << "the move cursor did not come to the pointer (see ChatLineRoads-follow-first-place.png)";
    x_->moveTo(window_, secondX, secondY);
    const auto atSecond = [&](const Shot& s) {
        return moveCursorAt(s, secondX, secondY) > 40 && moveCursorAt(s, firstX, firstY) < 10;
    };
    const Shot second = shotWhen("follow-second-place", atSecond, {}, std::chrono::seconds(20));
    EXPECT_TRUE(atSecond(second)) << "the move cursor did not follow the pointer: " << moveCursorAt(second, secondX, secondY)
                                  << " green pixels at the pointer, " << moveCursorAt(second, firstX, firstY)
                                  << " where it was (see ChatLineRoads-follow-second-place.png)";

    // A drag of the button held down by Train's title, a step each time the
    // screen was read, until Train no longer stands where it stood; then
    // the button goes up. The first step stays in the title: the older
    // interface reads the pointer where it is when it takes the press.
    constexpr int titleX = 250, titleY = 242;
    x_->moveTo(window_, titleX, titleY);
    x_->leftButton(true);
    int step = 0;
    const Shot dragged = shotWhen(
        "follow-train-dragged", [&](const Shot& s) { return step >= 4 && !train.standsIn(s); },
        [&] {
            x_->moveTo(window_, titleX + (step == 0 ? 5 : 0), titleY - 30 * step);
            step = std::min(step + 1, 4);
        },
        std::chrono::seconds(30));
    x_->leftButton(false);
    EXPECT_FALSE(train.standsIn(dragged)) << "Train did not follow its drag (see ChatLineRoads-follow-train-dragged.png)";

    // A click in space hands the keys back for the chat line; Escape
    // closes Train and brings the main menu, which the next Escape puts
    // away; the calculator closes by its command.
    x_->click(window_, secondX, secondY);
    x_->focus(window_);
    const Area menuButtons{410, 320, 204, 130};
    const int menuLit = brightIn(grab(), menuButtons);
    x_->tapKey(XK_Escape);
    const Shot menu =
        shotWhen("follow-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > menuLit + 400; });
    ASSERT_GT(brightIn(menu, menuButtons), menuLit + 400) << "Escape brought no main menu";
    x_->tapKey(XK_Escape);
    const Shot menuAway =
        shotWhen("follow-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < menuLit + 100; });
    ASSERT_LT(brightIn(menuAway, menuButtons), menuLit + 100) << "the second Escape left the main menu";
    command("/gui calculator hide");
    ASSERT_NO_FATAL_FAILURE(chatsHello("follow"));
    quit();
}

} // namespace chatroads

namespace chatroads {

// Train, then Combine over it; the quick menu's pop-up stands over Train's
// lower right corner, where its ItEd lies. Twenty times: QM, ItEd over
// Train, the item editor's Close. A click on the pop-up's entry is the
// pop-up's whole: Train never rises over Combine.
TEST_F(QuickMenuRoads, ClicksOnThePopUpsEntriesOverTrainNeverRaiseItOverCombine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area middleArea{100, 100, 824, 480};
    const Shot before = grab();
    ASSERT_NO_FATAL_FAILURE(runQuickButton({"Trn", 2, 5}, "over-train-open"));
    const WindowPicture train = windowWhen("over-train", before, middleArea);
    ASSERT_TRUE(train.isAWindow()) << "Trn opened no Train";
    ASSERT_NO_FATAL_FAILURE(runQuickButton({"Cmb", 1, 1}, "over-combine-open"));
    const WindowPicture combine = windowWhen("over-combine", train.shown(), middleArea);
    ASSERT_TRUE(combine.isAWindow()) << "Cmb opened no Combine over Train";

    const QuickButton itemEditor{"ItEd", 0, 0};
    for (int round = 1; round <= 20; ++round) {
        const std::string name = "over-train-" + std::to_string(round);
        const Shot shown = grab();
        ASSERT_NO_FATAL_FAILURE(runQuickButton(itemEditor, name + "-ited"));
        const WindowPicture editor = windowWhen(name + "-editor", shown, middleArea);
        ASSERT_TRUE(editor.isAWindow()) << "ItEd opened no item editor in round " << round;
        x_->click(window_, editorCloseX, editorCloseY);
        const Shot closed = goneWhen(name + "-editor-closed", editor);
        ASSERT_TRUE(editor.goneFrom(closed)) << "one click on the editor's Close left it in round " << round;
        const Shot after = shotWhen(name, [&](const Shot& s) { return combine.standsIn(s); }, {},
                                    std::chrono::seconds(5));
        ASSERT_TRUE(combine.standsIn(after)) << "Train rose over Combine in round " << round << " (only "
                                             << combine.shareIn(after) << " of Combine's picture shows; see ChatLineRoads-"
                                             << name << ".png)";
    }
    // One Escape closes Train and Combine; its release brings the main
    // menu, which the next Escape puts away.
    const int menuLit = brightIn(before, {410, 320, 204, 130});
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot away = goneWhen("over-train-closed", train);
    EXPECT_TRUE(train.goneFrom(away)) << "Escape left Train or Combine";
    ASSERT_NO_FATAL_FAILURE(putAwayTheMainMenu("over-train", menuLit));
    ASSERT_NO_FATAL_FAILURE(chatsHello("over-train"));
    quit();
}

// The older sector map indoors at 1024 x 768: 730 x 730, centred, its Close
// button at (335, 710) inside it, where the row of action bars along the
// bottom of the view is drawn over it. Ctrl+Shift+H puts the newer
// interface (the bars among it) away and brings it back.
class SectorMapRoads : public ChatLineRoads {
protected:
    static constexpr Area mapArea{147, 19, 730, 700};
    static constexpr int closeX = 147 + 335 + 20, closeY = 19 + 710 + 7;

    // Into the world with the player's ship indoors (level 1): its move
    // there comes before the game's entry, so the world shows it indoors.
    void enterTheWorldIndoors()
    {
        const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
        std::vector<std::string> entry = roadworld::entry();
        const std::string indoors = wire::frame(wire::segment(
            22, u16(ownId) + u16(300) + u16(300) + u16(1) + u16(300) + u16(300) + wire::u8(0) + wire::u8(0)));
        entry.insert(entry.begin() + 2, indoors);
        ASSERT_NO_FATAL_FAILURE(enterTheWorld(entry));
    }

    // The frames of the third action bar right of the map: bright lines
    // while the bars show, space while the newer interface is away.
    static int barFramesIn(const Shot& shot)
    {
        return shot.count(Area{880, 729, 100, 39}, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 100; });
    }
    static bool showsTheBars(const Shot& shot) { return barFramesIn(shot) > 200; }
    static bool showsNoBars(const Shot& shot) { return barFramesIn(shot) < 20; }

    // Ctrl+Shift+H; its H apart from an H sent just before.
    void pressCtrlShiftH() const
    {
        x_->pressKey(XK_Control_L);
        x_->pressKey(XK_Shift_L);
        x_->tapKeyApart(XK_h);
        x_->releaseKey(XK_Shift_L);
        x_->releaseKey(XK_Control_L);
    }

    // Ctrl+Shift+H, then the screen once the bars show (or have gone).
    Shot ctrlShiftH(const std::string& name, bool barsAfter)
    {
        x_->focus(window_);
        pressCtrlShiftH();
        return shotWhen(name, barsAfter ? showsTheBars : showsNoBars, {}, std::chrono::seconds(30));
    }

    // What the player does while the client stands still, as a busy
    // machine holds it for a moment: all of it comes in one frame when the
    // client goes on.
    void inOneFrame(const std::function<void()>& action)
    {
        ASSERT_EQ(::kill(pid_, SIGSTOP), 0);
        struct GoOn {
            pid_t pid;
            ~GoOn() { ::kill(pid, SIGCONT); }
        } goOn{pid_};
        siginfo_t info{};
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT), 0);
        ASSERT_EQ(info.si_code, CLD_STOPPED) << "the client ended\n" << client_.error();
        action();
        x_->sync();
    }

    // "/map" typed as a player types it, and the map's picture once it
    // stands (taken anew when none is given).
    WindowPicture slashMap(const std::string& name, const WindowPicture& known = {})
    {
        const Shot before = grab();
        command("/map");
        if (known.isAWindow()) {
            shotWhen(name, [&](const Shot& s) { return known.standsIn(s); }, {}, std::chrono::seconds(30));
            return known;
        }
        return windowWhen(name, before, mapArea, {}, std::chrono::seconds(30));
    }
};

// The map's Close under action bar 1 closes the map with one click while
// the bars show, and the bars show on.
TEST_F(SectorMapRoads, TheMapsCloseUnderTheActionBarsClosesTheMap)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorldIndoors());
    ASSERT_TRUE(showsTheBars(shotWhen("close-under-bars-world", showsTheBars))) << "no action bars in the world";
    const WindowPicture map = slashMap("close-under-bars-map");
    ASSERT_TRUE(map.isAWindow()) << "/map showed no sector map indoors";
    const Shot withMap = shotWhen("close-under-bars-shown", [&](const Shot& s) { return map.standsIn(s); });
    ASSERT_TRUE(showsTheBars(withMap)) << "the bars went with the map (see ChatLineRoads-close-under-bars-shown.png)";

    x_->click(window_, closeX, closeY);
    const Shot closed = shotWhen("close-under-bars-closed", [&](const Shot& s) { return map.goneFrom(s); }, {},
                                 std::chrono::seconds(30));
    ASSERT_TRUE(map.goneFrom(closed)) << "one click on the map's Close under the action bars left the map ("
                                      << map.shareIn(closed) << " of it still shows)";
    EXPECT_TRUE(showsTheBars(closed)) << "the bars went with the map's Close";
    ASSERT_NO_FATAL_FAILURE(chatsHello("close-under-bars"));
    quit();
}

// A slot of action bar 1 that holds an action, over the map's Close: a
// click there casts the slot's action, and the map stays. The server gives
// the player a psionic he can use (its skill at 10) and puts it on every
// slot of the bar.
TEST_F(SectorMapRoads, ASlotHoldingAnActionOverTheMapsCloseKeepsItsClick)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorldIndoors());
    const auto u16 = [](int v) { return wire::u16(static_cast<std::uint16_t>(v)); };
    std::string name("Probe");
    name.resize(12, '\0');
    std::string slots;
    for (int slot = 0; slot < 10; ++slot)
        slots += u16(200);
    ASSERT_TRUE(game_.sendChunks({wire::frame(
        wire::segment(44, u16(200) + u16(0) + u16(5) + u16(1) + u16(0) + u16(0) + name)
        + wire::segment(75, wire::u8(5) + u16(10) + u16(10) + u16(10))
        + wire::segment(81, wire::u8(1) + wire::u8(1) + slots)
        // Then the question about a tile the client does not know, which it
        // answers once it has handled the segments before it.
        + wire::segment(36, wire::u8(15) + u16(4242) + u16(0) + u16(0) + u16(0) + u16(0)))}));
    const std::string answer = u16(2) + u16(4242) + u16(0) + u16(0);
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return receivedCount(game_, 118, answer) == 1; }))
        << "the bar's actions never reached the client";
    ASSERT_TRUE(showsTheBars(shotWhen("slot-over-close-world", showsTheBars))) << "no action bars in the world";
    const WindowPicture map = slashMap("slot-over-close-map");
    ASSERT_TRUE(map.isAWindow()) << "/map showed no sector map indoors";

    const auto casts = [&] {
        const std::vector<testsupport::ReceivedSegment> segments = game_.segments();
        return std::count_if(segments.begin(), segments.end(),
                             [](const auto& segment) { return segment.data.find("Probe") != std::string::npos; });
    };
    x_->click(window_, closeX, closeY);
    EXPECT_TRUE(clientrun::waitUntil(pid_, [&] { return casts() == 1; }, std::chrono::seconds(30)))
        << "the click on the slot over the map's Close cast nothing";
    // The cast went out after the click's frame: had the Close taken the
    // click, the map would be gone by now.
    const Shot after = grab();
    save(after, "slot-over-close-clicked");
    EXPECT_TRUE(map.standsIn(after)) << "the click on the slot closed the map (see ChatLineRoads-slot-over-close-clicked.png)";
    command("/map");
    ASSERT_TRUE(map.goneFrom(shotWhen("slot-over-close-again", [&](const Shot& s) { return map.goneFrom(s); })))
        << "/map again left the map";
    ASSERT_NO_FATAL_FAILURE(chatsHello("slot-over-close"));
    quit();
}

// Fifty rounds of a player who begins a chat line with the map shown,
// puts the newer interface away with Ctrl+Shift+H, closes the map with its
// Close, brings the interface back and sends the line: each line reaches
// the server whole, and each round's Return, "/map", Return shows the map.
// Every other round the two Ctrl+Shift+H and the click come in one frame,
// as a busy machine reads them.
TEST_F(SectorMapRoads, FiftyRoundsOfTheMapAndTheHiddenInterfaceSendEveryChatLineWhole)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorldIndoors());
    ASSERT_TRUE(showsTheBars(shotWhen("rounds-world", showsTheBars))) << "no action bars in the world";
    WindowPicture map;
    for (int round = 1; round <= 50; ++round) {
        const std::string name = "round-" + std::to_string(round);
        map = slashMap(name + "-map", map);
        ASSERT_TRUE(map.standsIn(grab())) << "Return, /map, Return showed no map in round " << round
                                          << " (see ChatLineRoads-" << name << "-map.png)";
        const std::string line = "round " + std::to_string(round) + " over";
        x_->tapKey(XK_Return);
        type(line);
        if (round % 2 == 1) {
            ASSERT_NO_FATAL_FAILURE(inOneFrame([&] {
                pressCtrlShiftH();
                x_->click(window_, closeX, closeY);
                pressCtrlShiftH();
            }));
            const Shot after = shotWhen(
                name + "-one-frame", [&](const Shot& s) { return map.goneFrom(s) && showsTheBars(s); }, {},
                std::chrono::seconds(30));
            ASSERT_TRUE(map.goneFrom(after)) << "the map's Close left the map in round " << round;
            ASSERT_TRUE(showsTheBars(after)) << "the second Ctrl+Shift+H of one frame left the interface away in round "
                                             << round << " (see ChatLineRoads-" << name << "-one-frame.png)";
        } else {
            ASSERT_TRUE(showsNoBars(ctrlShiftH(name + "-hidden", false)))
                << "Ctrl+Shift+H left the bars in round " << round;
            x_->click(window_, closeX, closeY);
            const Shot closed = shotWhen(name + "-closed", [&](const Shot& s) { return map.goneFrom(s); }, {},
                                         std::chrono::seconds(30));
            ASSERT_TRUE(map.goneFrom(closed)) << "the map's Close left the map in round " << round;
            ASSERT_TRUE(showsTheBars(ctrlShiftH(name + "-shown", true)))
                << "Ctrl+Shift+H did not bring the bars back in round " << round;
        }
        x_->tapKey(XK_Return);
        ASSERT_TRUE(clientrun::waitUntil(
            pid_, [&] { return receivedCount(game_, 109, line) == 1; }, std::chrono::seconds(30)))
            << "\"" << line << "\" never reached the server whole";
    }
    ASSERT_NO_FATAL_FAILURE(chatsHello("rounds"));
    quit();
}

// What a player may do to the map and the hot key: the map opened and
// closed two hundred times, by /map and by its Close in turn, typed as
// fast as the keys go; then Ctrl+Shift+H pressed a hundred times over an
// open chat line. The map ends closed, the bars show, and the line reaches
// the server as it was typed.
TEST_F(SectorMapRoads, TheMapOpenedAndClosedTwoHundredTimesAndTheHotKeyOverAnOpenChatLine)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorldIndoors());
    const WindowPicture map = slashMap("many-map");
    ASSERT_TRUE(map.isAWindow()) << "/map showed no sector map indoors";
    x_->click(window_, closeX, closeY);
    ASSERT_TRUE(map.goneFrom(shotWhen("many-first-closed", [&](const Shot& s) { return map.goneFrom(s); })));
    for (int round = 1; round < 200; ++round) {
        command("/map");
        if (round % 2 == 0) {
            command("/map");
            continue;
        }
        // The Close is clicked once the map is on the screen, as a player
        // clicks what is shown: on a busy machine the keys and the click
        // could otherwise reach the client within the frame that opens it.
        ASSERT_TRUE(map.standsIn(shotWhen("many-opened", [&](const Shot& s) { return map.standsIn(s); })))
            << "/map showed no map in round " << round;
        x_->click(window_, closeX, closeY);
        // Once the map has gone, the pointer left on its Close lies over
        // action bar 1, which becomes the active window and takes the keys:
        // a player sees the map go and moves the pointer off the bar before
        // typing the next /map.
        ASSERT_TRUE(map.goneFrom(shotWhen("many-closed", [&](const Shot& s) { return map.goneFrom(s); }, {},
                                          std::chrono::seconds(30))))
            << "the map's Close left the map in round " << round;
        x_->moveTo(window_, gameViewX_, gameViewY_);
    }
    // A last /map shows it: every opening before it was closed again.
    command("/map");
    ASSERT_TRUE(map.standsIn(shotWhen("many-last-shown", [&](const Shot& s) { return map.standsIn(s); })))
        << "the map did not come after two hundred openings and closings (see ChatLineRoads-many-last-shown.png)";
    x_->click(window_, closeX, closeY);
    ASSERT_TRUE(map.goneFrom(shotWhen("many-last-closed", [&](const Shot& s) { return map.goneFrom(s); })));

    // The pointer rests on the map's Close, over action bar 1, which it
    // makes the active window: the bar holds the keys, and a player clicks
    // the game view before the Return that opens the chat line.
    const std::string line = "still here";
    clickTheGameView();
    x_->tapKey(XK_Return);
    type(line);
    for (int press = 1; press <= 100; ++press) {
        const bool barsAfter = press % 2 == 0;
        ASSERT_TRUE(barsAfter ? showsTheBars(ctrlShiftH("many-hot-key", true))
                              : showsNoBars(ctrlShiftH("many-hot-key", false)))
            << "Ctrl+Shift+H number " << press << " over the open chat line did not "
            << (barsAfter ? "bring the bars back" : "put the bars away");
    }
    const Shot typed = shotWhen("many-hot-key-line", [](const Shot& s) { return chatLineIn(s) > 20; });
    EXPECT_GT(chatLineIn(typed), 20) << "the chat line went with the hot key";
    x_->tapKey(XK_Return);
    EXPECT_TRUE(clientrun::waitUntil(
        pid_, [&] { return receivedCount(game_, 109, line) == 1; }, std::chrono::seconds(30)))
        << "\"" << line << "\" did not reach the server as typed";
    ASSERT_NO_FATAL_FAILURE(chatsHello("many"));
    quit();
}

// Help from the quick menu, in the middle of the 1024 x 768 view: its
// title, the tree's Welcome row, the start page's link to Topics > Flying,
// the start page's last line (Flying's page has none there) and the Close
// and Quick reference buttons under the panes.
class HelpLinkRoads : public QuickMenuRoads {
protected:
    static constexpr int welcomeRowX = 148, welcomeRowY = 110;
    static constexpr int flyingLinkX = 378, flyingLinkY = 195;
    // The title past "Help > Welcome": lit only for a longer title such as
    // "Help > Topics > Flying".
    static int titleTailIn(const Shot& shot) { return brightIn(shot, {214, 87, 100, 10}); }
    // The start page's last line, "The Quick reference button ...".
    static int welcomeLastLineIn(const Shot& shot) { return brightIn(shot, {336, 226, 400, 11}); }
    // Help's Close and Quick reference buttons.
    static int helpButtonsIn(const Shot& shot)
    {
        return brightIn(shot, {474, 666, 76, 16}) + brightIn(shot, {760, 666, 150, 16});
    }
    static bool showsHelp(const Shot& shot) { return helpButtonsIn(shot) > 150; }
    static bool showsWelcome(const Shot& shot)
    {
        return showsHelp(shot) && titleTailIn(shot) < 5 && welcomeLastLineIn(shot) > 100;
    }
    static bool showsFlying(const Shot& shot)
    {
        return showsHelp(shot) && titleTailIn(shot) > 40 && welcomeLastLineIn(shot) < 5;
    }
    static std::string counts(const Shot& shot)
    {
        return "buttons " + std::to_string(helpButtonsIn(shot)) + ", title tail " + std::to_string(titleTailIn(shot))
               + ", last line " + std::to_string(welcomeLastLineIn(shot));
    }
};

// Help opened from the quick menu; then ten times a click on Welcome in its
// tree and a click on the link to Topics > Flying in the page: Help stays
// and shows Flying each time (the link went through the window's toggle
// and hid Help, every time after a click in the tree). Help closed from the
// quick menu again, the chat line opens and its line reaches the server.
TEST_F(HelpLinkRoads, ALinkInHelpsPageAfterAClickInItsTreeKeepsHelpOpenOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const QuickButton help{"Help", 4, 0};
    ASSERT_NO_FATAL_FAILURE(runQuickButton(help, "help-open"));
    const Shot opened = shotWhen("help-opened", showsWelcome);
    ASSERT_TRUE(showsWelcome(opened)) << "the quick menu's Help showed no start page (" << counts(opened)
                                      << "; see ChatLineRoads-help-opened.png)";
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = "help-round-" + std::to_string(round);
        x_->focus(window_);
        x_->click(window_, welcomeRowX, welcomeRowY);
        const Shot welcome = shotWhen(name + "-welcome", showsWelcome);
        ASSERT_TRUE(showsWelcome(welcome)) << "the tree's Welcome showed no start page (" << counts(welcome)
                                           << "; see ChatLineRoads-" << name << "-welcome.png)";
        x_->click(window_, flyingLinkX, flyingLinkY);
        // The pointer moves on at once, as a player's does after a click.
        x_->moveTo(window_, 600, 400);
        const Shot flying = shotWhen(name + "-flying", showsFlying, {}, std::chrono::seconds(20));
        ASSERT_TRUE(showsFlying(flying)) << "the link did not leave Help open on Flying (" << counts(flying)
                                         << "; see ChatLineRoads-" << name << "-flying.png)";
    }
    ASSERT_NO_FATAL_FAILURE(runQuickButton(help, "help-close"));
    const Shot closed = shotWhen("help-closed", [](const Shot& s) { return !showsHelp(s); });
    ASSERT_FALSE(showsHelp(closed)) << "the quick menu's Help left Help open (" << counts(closed) << ")";
    ASSERT_NO_FATAL_FAILURE(chatsHello("help-link"));
    quit();
}

} // namespace chatroads
