// The player's road into the world, end to end and read back from the
// screen: the built client on a demo data folder logs in through the fake
// game server, which brings the player into the world (own ship, two other
// ships, a planet, a welcome line and another pilot's chat line). The title
// screen goes, the ships stand where their positions put them, the lines
// show in the chat panel, an arrow key held for a second moves the view,
// and a typed chat line shows while it is typed and reaches the server. The
// quit window's Reconnect brings the title screen back for the new attempt
// and the world again after the entry. A second road: another ship fires at
// the own ship, and its bolts cross the space between them while the hits
// show; a ship that fired flashes and fades back to its paint. A third:
// the plain damage numbers show only while "/flyingdamage" has them on; on
// the galaxy map the own ship's blip lights up under the mouse. Only
// X events reach the client; the screenshots stay beside the test's output.

#include "client_window_run.h"
#include "client/asset/picture_bytes.h"
#include "platform/x11_display.h"
#include "support/audio/sound_bytes.h"
#include "support/fake_game_server.h"
#include "support/fake_tls_server.h"
#include "support/graphics/x_control.h"
#include "support/wire_bytes.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace wire = testsupport::wire;
using clientrun::ClientProgram;

// --- The server's side ---------------------------------------------------------------------

constexpr int ownId = 7;
constexpr int vegaId = 8;
constexpr int orionId = 9;
constexpr int planetId = 20;
// Positions in the movement segments' units (32 pixels each).
constexpr int ownX = 300, ownY = 300;
constexpr int vegaX = ownX + 6, vegaY = ownY;
constexpr int orionX = ownX - 5, orionY = ownY + 6;
constexpr int planetX = ownX - 8, planetY = ownY - 5;

const char* const welcomeLine = "Welcome aboard, pilot!";
const char* const vegaChat = "Fair skies, Alba";

// A ship's detail; hull 0 leaves the default hull, whose picture the
// client only has once the hull item's own details came.
std::string shipDetail(int id, const std::string& upperName, int hull = 0, int paint = 1)
{
    std::string name = upperName;
    name.resize(32, '\0');
    return wire::segment(18, wire::u16(id) + wire::u32(hull) + wire::u32(0) + wire::u8(paint) + wire::u8(2) + name
                                 + wire::u16(10) + wire::u16(0) + wire::u16(0) + wire::u8(0));
}

std::string shipMove(int id, int x, int y)
{
    return wire::segment(22, wire::u16(id) + wire::u16(x) + wire::u16(y) + wire::u16(0) + wire::u16(x) + wire::u16(y)
                                 + wire::u8(0) + wire::u8(0));
}

// The own ship's capacities: only its top speed matters here.
std::string ownCapacity()
{
    std::string items;
    for (int i = 0; i < 12; ++i)
        items += wire::u32(0);
    return wire::segment(28, wire::u16(ownId) + wire::u32(100) + wire::u16(10) + wire::u16(0) + wire::u16(0)
                                 + wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u32(0) + wire::u16(0) + items);
}

std::string fixedName(const std::string& text)
{
    std::string name = text;
    name.resize(16, '\0');
    return name;
}

// The logon accepted, the own ship, two other ships (each detail after the
// ship, as a server answers a new ship), a planet, the game entry; then the
// welcome line and Vega's chat line.
std::vector<std::string> worldEntry()
{
    std::string sale;
    for (int i = 0; i < 8; ++i)
        sale += wire::u32(0);
    const std::string planet =
        wire::segment(30, wire::u32(planetId) + wire::u16(planetX) + wire::u16(planetY) + wire::u16(0))
        + wire::segment(29, wire::u32(planetId) + fixedName("Terra") + wire::u8(1) + wire::u8(1) + wire::u16(3)
                                + wire::u16(0) + fixedName("") + sale);
    return {
        wire::frame(wire::segment(2, "Version 1.0.0") + wire::segment(2, "#LO")),
        wire::frame(wire::segment(13, wire::u16(ownId)) + shipDetail(ownId, "ALBA") + shipMove(ownId, ownX, ownY)
                    + ownCapacity()
                    + shipMove(vegaId, vegaX, vegaY) + shipDetail(vegaId, "VEGA") + shipMove(orionId, orionX, orionY)
                    + shipDetail(orionId, "ORION") + planet),
        wire::frame(wire::segment(2, "!LOADDONE!")),
        wire::frame(wire::segment(2, welcomeLine) + wire::segment(20, wire::u16(vegaId) + vegaChat)),
    };
}

// A weapon's details: a laser (class 1) that fires two bolts a shot.
constexpr int laserId = 500;
std::string laserDetail()
{
    std::string name = "Laser";
    name.resize(40, '\0');
    std::string values = wire::u16(1); // the weapon class
    for (int i = 1; i < 11; ++i)
        values += wire::u16(0);
    return wire::segment(27, wire::u32(laserId) + wire::u8(1) + name + wire::u8(1) + wire::u8(4) + wire::u8(1)
                                 + values + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0));
}

// A hull the demo data draws: a turning ship (motion 0) on the first hull
// picture, of the ordinary size.
constexpr int hullId = 2100;
std::string hullDetail()
{
    std::string name = "Cutter";
    name.resize(40, '\0');
    std::string values = wire::u16(0) + wire::u16(0) + wire::u16(1); // num1, the motion, the picture
    for (int i = 3; i < 11; ++i)
        values += wire::u16(0);
    return wire::segment(27, wire::u32(hullId) + wire::u8(2) + name + wire::u8(1) + wire::u8(4) + wire::u8(1)
                                 + values + wire::u32(0) + wire::u16(0) + wire::u8(0) + wire::u32(0));
}

// Vega fires the laser at the own ship from its first weapon slot.
std::string fires(int shooter, int target)
{
    return wire::frame(wire::segment(5, wire::u16(shooter) + wire::u32(target) + wire::u32(laserId) + wire::u16(30)
                                            + wire::u8(1) + wire::u8(0)));
}
std::string vegaFires() { return fires(vegaId, ownId); }

bool received(const testsupport::FakeGameServer& game, int type, const std::string& data)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return std::count_if(segments.begin(), segments.end(), [&](const testsupport::ReceivedSegment& segment) {
               return segment.type == type && segment.data == data;
           }) > 0;
}

std::size_t logons(const testsupport::FakeGameServer& game)
{
    const std::vector<testsupport::ReceivedSegment> segments = game.segments();
    return static_cast<std::size_t>(std::count_if(segments.begin(), segments.end(), [](const auto& segment) {
        return segment.type == 109 && segment.data.rfind("#Logon?", 0) == 0;
    }));
}

// --- The screen ---------------------------------------------------------------------------

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    sf::Color at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return sf::Color::Black;
        const auto i = static_cast<std::size_t>(y * width + x) * 4;
        return sf::Color(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    // Pixels of the box (x, y, w, h) for which the test holds.
    template <typename Test>
    int count(int x, int y, int w, int h, Test test) const
    {
        int found = 0;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                found += test(at(column, row)) ? 1 : 0;
        return found;
    }
    // Pixels of the box that are not black.
    int lit(int x, int y, int w, int h) const
    {
        return count(x, y, w, h, [](sf::Color c) { return c.r + c.g + c.b > 30; });
    }
    // Pixels of the box that differ from the other screen's.
    int changed(const Screen& other, int x, int y, int w, int h) const
    {
        int found = 0;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                found += at(column, row) != other.at(column, row) ? 1 : 0;
        return found;
    }
    // The share (0 to 1) of the other screen's lit pixels in the box that
    // this one shows alike: how much of a picture the other showed there is
    // left, whatever the drifting space does around it.
    double keeps(const Screen& other, int x, int y, int w, int h) const
    {
        int lit = 0, kept = 0;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) {
                const sf::Color was = other.at(column, row);
                if (was.r + was.g + was.b <= 30)
                    continue;
                ++lit;
                const sf::Color is = at(column, row);
                kept += std::abs(is.r - was.r) <= 8 && std::abs(is.g - was.g) <= 8 && std::abs(is.b - was.b) <= 8 ? 1 : 0;
            }
        return lit == 0 ? 0.0 : static_cast<double>(kept) / lit;
    }
};

Screen grab(const testsupport::x::Connection& x, unsigned long window)
{
    Screen screen;
    screen.rgba = x.rgba(window, screen.width, screen.height);
    return screen;
}

void save(const Screen& screen, const std::string& name)
{
    if (screen.empty())
        return;
    sf::Image image;
    image.create(static_cast<unsigned>(screen.width), static_cast<unsigned>(screen.height), screen.rgba.data());
    const std::string path = clientrun::besideTheBinary("ClientWorld-" + name + ".png");
    if (!path.empty())
        image.saveToFile(path);
}

// Close to the colour, channel by channel.
bool near(sf::Color a, sf::Color b, int slack = 12)
{
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the pixels of a kind lie in a box: their count and mean position.
struct Spot {
    int lit = 0;
    int x = 0;
    int y = 0;
};

template <typename Test>
Spot spotWhere(const Screen& screen, const Box& box, Test test)
{
    Spot spot;
    long sumX = 0, sumY = 0;
    for (int row = box.y; row < box.y + box.h; ++row)
        for (int column = box.x; column < box.x + box.w; ++column)
            if (test(screen.at(column, row))) {
                ++spot.lit;
                sumX += column;
                sumY += row;
            }
    if (spot.lit > 0) {
        spot.x = static_cast<int>(sumX / spot.lit);
        spot.y = static_cast<int>(sumY / spot.lit);
    }
    return spot;
}

// The pixels that are not black: in the world (black space, no star field
// yet) the ships and the planet.
Spot spotOf(const Screen& screen, const Box& box)
{
    return spotWhere(screen, box, [](sf::Color c) { return c.r + c.g + c.b > 60; });
}

// How brightly a ship's hull shows: its pixels that are not black, and
// their mean channel sum.
struct Light {
    int lit = 0;
    int mean = 0;
};

Light hullLight(const Screen& screen, const Box& box)
{
    Light light;
    long sum = 0;
    for (int row = box.y; row < box.y + box.h; ++row)
        for (int column = box.x; column < box.x + box.w; ++column) {
            const sf::Color c = screen.at(column, row);
            if (c.r + c.g + c.b > 30) {
                ++light.lit;
                sum += c.r + c.g + c.b;
            }
        }
    if (light.lit > 0)
        light.mean = static_cast<int>(sum / light.lit);
    return light;
}

// The middle of the screen above the chat panel, where the title screen's
// picture lies and the own ship flies.
Box centreBox(const Screen& screen) { return {screen.width / 2 - 200, 200, 400, 300}; }

bool inTheWorld(const Screen& screen, const Screen& title, const Box& centre)
{
    return screen.changed(title, centre.x, centre.y, centre.w, centre.h) > centre.w * centre.h * 9 / 10;
}

bool showsTheTitle(const Screen& screen, const Screen& title, const Box& centre)
{
    return screen.changed(title, centre.x, centre.y, centre.w, centre.h) < centre.w * centre.h / 20;
}

// Where a ship d cells away from the own ship shows, relative to the own
// ship's picture: 32 pixels a cell, less the 20 and 13 pixels that the own
// ship stands into its cell. Positions are checked to within 20 pixels, less
// than a cell.
int offsetX(int cells) { return cells * 32 - 20; }
int offsetY(int cells) { return cells * 32 - 13; }

// The box where a thing that many cells away from the own ship shows.
Box around(const Spot& own, int cellsX, int cellsY, int half = 48)
{
    return {own.x + offsetX(cellsX) - half, own.y + offsetY(cellsY) - half, 2 * half, 2 * half};
}

// The chat panel's lines stand at its left from x 53, in the lowest part of
// the view; the colours of the server's welcome line and of another ship's
// chat line.
const sf::Color welcomeColour(230, 230, 30);
const sf::Color chatColour(200, 200, 200);
// Only rows that hold several such pixels count: a star of the star field
// that happens to be that grey is one pixel, and drew the spot off its line.
Spot linesOf(const Screen& screen, sf::Color colour)
{
    constexpr int textRow = 4;
    Spot spot;
    long sumX = 0, sumY = 0;
    for (int row = screen.height / 2; row < screen.height; ++row) {
        int lit = 0;
        long rowX = 0;
        for (int column = 53; column < 53 + 400; ++column)
            if (near(screen.at(column, row), colour)) {
                ++lit;
                rowX += column;
            }
        if (lit < textRow)
            continue;
        spot.lit += lit;
        sumX += rowX;
        sumY += static_cast<long>(row) * lit;
    }
    if (spot.lit > 0) {
        spot.x = static_cast<int>(sumX / spot.lit);
        spot.y = static_cast<int>(sumY / spot.lit);
    }
    return spot;
}

// The open input line: the typed text in soft green at the view's lower
// left.
Spot inputLine(const Screen& screen)
{
    return spotWhere(screen, {29, screen.height / 2, 300, screen.height / 2},
                     [](sf::Color c) { return near(c, sf::Color(100, 245, 100)); });
}

class ClientWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (server.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        gamePort = std::to_string(game.port());
        const std::string demo =
            std::string("'" CVADEMODATA_PROGRAM "' '") + client.program.path() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0);
        testsupport::writeBytes(client.program / "Services.ini",
                                "[api]\r\nurl=" + api.url("/") + "\r\ncaFile=test-ca.pem\r\n");
        testsupport::writeBytes(client.program / "test-ca.pem", api.certificatePem());
        testsupport::writeBytes(client.program / "Configuration/logging.ini",
                                "fileLogging=true\r\nlogLevel=All\r\nnetworkLevel=Debug\r\nmessageLevel=Debug\r\n");
        testsupport::writeBytes(client.program / "Configuration/client.ini",
                                "lastCharacter=alba\r\nlastAddress=127.0.0.1\r\nlastPort=" + gamePort + "\r\n"
                                    + clientrun::changelogSeen);
        testsupport::writeBytes(client.program / "Configuration/characters.ini",
                                "[character.Alba]\r\npassword=abcd1\r\n");
        ::chmod((client.program / "Configuration/characters.ini").c_str(), 0600);
    }

    void TearDown() override
    {
        if (pid > 0 && clientrun::stillRunning(pid))
            clientrun::quitThroughTheQuitWindow(*x, window, pid);
    }

    // Starts the client and clicks Login on the launcher until the logon
    // reaches the server.
    // The listings of the launcher's server checks so far ("Found N
    // server(s)!").
    std::vector<std::string> listings() const
    {
        std::vector<std::string> found;
        for (const std::string& line : client.infoLines("launcher"))
            if (line.rfind("Found ", 0) == 0)
                found.push_back(line);
        return found;
    }

    // The launcher lists the server the web service names when its answer
    // comes within the launcher's time-out (2.5 s for the whole request);
    // on a machine too busy for that it lists its fixed servers, the fake
    // one not among them. So the road waits for the listing, whichever it
    // is, and starts the client again, as its player would, when the
    // listing came without the fake server.
    void startAndLogIn()
    {
        for (int start = 1;; ++start) {
            const std::size_t before = listings().size();
            pid = client.start(server.name());
            x = std::make_unique<testsupport::x::Connection>(server.name());
            ASSERT_TRUE(x->isOpen());
            const bool listed = clientrun::waitUntil(pid, [&] { return listings().size() > before; });
            window = clientrun::waitForGameWindow(*x, pid);
            ASSERT_TRUE(listed && window != 0) << "no launcher listed servers\n" << client.error();
            const std::string listing = listings().at(before);
            if (listing == "Found 1 server(s)!")
                break;
            ASSERT_LT(start, 3) << "start " << start << " listed no server of the web service: \"" << listing
                                << "\"\n" << client.error();
            const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
            pid = -1;
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
        }
        const bool loggedOn = clientrun::waitUntil(
            pid,
            [&] {
                if (game.waitForSegments(1, std::chrono::milliseconds(1000)))
                    return true;
                x->click(window, 512, 503);
                return false;
            },
            std::chrono::seconds(30));
        ASSERT_TRUE(loggedOn) << "no logon reached the game server\n" << client.error();
    }

    // The screen once the check holds for it; the last one read otherwise.
    // A new player meets the quick reference over the world at the game
    // entry; Ctrl+Shift+Home, as its title says, puts it away. The screen
    // once the picture left the centre.
    Screen putAwayTheQuickReference(const Screen& shown, const Box& centre)
    {
        x->focus(window);
        x->pressKey(XK_Control_L);
        x->pressKey(XK_Shift_L);
        x->tapKey(XK_Home);
        x->releaseKey(XK_Shift_L);
        x->releaseKey(XK_Control_L);
        // Little of its picture left: the own ship, which stays, is a small
        // part of it.
        const auto gone = [&](const Screen& s) { return s.keeps(shown, centre.x, centre.y, centre.w, centre.h) <= 0.25; };
        // The world it covered shows again: the own ship at the centre. A
        // busy machine can catch the first frame without the window that
        // has the stars and the chat bubbles but none of the ships' and
        // planets' pictures yet; the next frame has them, so the road waits
        // for the ship rather than reading the first screen without the
        // window.
        const Box ownColumn{shown.width / 2 - 64, centre.y, 128, centre.h};
        const auto shipShows = [&](const Screen& s) { return spotOf(s, ownColumn).lit > 1500; };
        const Screen away = screenWhen([&](const Screen& s) { return gone(s) && shipShows(s); });
        save(away, "quick-reference-away");
        EXPECT_TRUE(gone(away)) << "the quick reference stayed: "
                                << away.keeps(shown, centre.x, centre.y, centre.w, centre.h)
                                << " of its picture still shows";
        EXPECT_TRUE(shipShows(away)) << "no own ship under the quick reference: " << spotOf(away, ownColumn).lit
                                     << " pixels lit at the centre";
        return away;
    }

    Screen screenWhen(const std::function<bool(const Screen&)>& check,
                      std::chrono::seconds limit = std::chrono::seconds(30))
    {
        Screen screen;
        clientrun::waitUntil(pid, [&] { return check(screen = grab(*x, window)); }, limit);
        return screen;
    }

    // Ends the X server with the client in the world (after the server
    // went, when lostConnectionFirst, while the error popup says so): the
    // client ends within seconds with code 1 and names the display, and a
    // new start in the same folders, on a new display, reaches its window.
    void loseTheDisplayInTheWorld(bool lostConnectionFirst)
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogIn());
        const Screen title = grab(*x, window);
        const Box centre = centreBox(title);
        ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
        const Screen world = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
        ASSERT_TRUE(inTheWorld(world, title, centre)) << "the title screen stayed";
        if (lostConnectionFirst) {
            game.closeClient();
            ASSERT_TRUE(clientrun::waitUntil(pid, [&] {
                return clientrun::combinedLog(client).find("Exited NetError #") != std::string::npos;
            })) << "no lost connection was answered";
            save(grab(*x, window), "display-lost-popup");
        }
        const std::string charactersBefore = testsupport::readBytes(client.program / "Configuration/characters.ini");

        const std::string lostName = server.name();
        x.reset();
        server.stop();
        const int status = ClientProgram::wait(pid, std::chrono::seconds(20));
        pid = -1;
        ASSERT_NE(status, -1) << "the client still ran 20 s after its display went\n" << client.error();
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << client.error();
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::vector<std::string> errors = clientrun::splitLines(client.error());
        EXPECT_TRUE(clientrun::hasLine(errors, "CVAClient: ended after the X display \"" + lostName + "\" was lost."))
            << client.error();
        EXPECT_EQ(testsupport::readBytes(client.program / "Configuration/characters.ini"), charactersBefore);

        // The same folder and runtime folder: the lock went with the process.
        testsupport::x::PrivateDisplay next;
        ASSERT_FALSE(next.name().empty());
        pid = client.start(next.name());
        x = std::make_unique<testsupport::x::Connection>(next.name());
        ASSERT_TRUE(x->isOpen());
        window = clientrun::waitForGameWindow(*x, pid);
        EXPECT_NE(window, 0u) << "the second start reached no window\n" << client.output() << client.error();
        EXPECT_FALSE(clientrun::hasLine(clientrun::splitLines(client.output()), "Program already running!"))
            << client.output();
        if (window != 0 && clientrun::stillRunning(pid)) {
            const int second = clientrun::quitThroughTheQuitWindow(*x, window, pid);
            EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << second << "\n" << client.error();
        } else {
            ClientProgram::wait(pid, std::chrono::seconds(0));
        }
        pid = -1;
        // The connection goes before its display does.
        x.reset();
    }

    testsupport::x::PrivateDisplay server;
    testsupport::FakeGameServer game;
    testsupport::FakeTlsServer api{[this](const testsupport::ReceivedRequest& request) {
        testsupport::ScriptedReply reply;
        if (request.target.rfind("/?get=status&token=", 0) == 0) {
            // As a busy machine answers: later than the launcher waits.
            if (lateStatusAnswers.fetch_sub(1) > 0)
                std::this_thread::sleep_for(std::chrono::seconds(4));
            reply.body = "Testserver\t127.0.0.1\t" + gamePort + "\t1\tOnline\n";
        } else {
            reply.status = 404;
            reply.body = "not here";
        }
        return reply;
    }};
    std::string gamePort;
    // How many of the next server checks the web service answers late.
    std::atomic<int> lateStatusAnswers{0};
    ClientProgram client;
    std::unique_ptr<testsupport::x::Connection> x;
    unsigned long window = 0;
    pid_t pid = -1;
};

TEST_F(ClientWorld, ThePlayerSeesTheWorldChatsFliesAndReconnects)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    save(title, "title");
    ASSERT_FALSE(title.empty());
    const Box centre = centreBox(title);

    // In the world: the title screen no longer fills the centre.
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    save(entered, "world");
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";
    const Screen world = putAwayTheQuickReference(entered, centre);

    // The own ship at the centre, the others where their positions put them
    // (a ship shows once its detail came).
    const Spot own = spotOf(world, {world.width / 2 - 64, centre.y, 128, centre.h});
    EXPECT_NEAR(own.x, world.width / 2, 16);
    EXPECT_GT(own.lit, 1500);
    const Screen ships = screenWhen([&](const Screen& s) {
        return spotOf(s, around(own, vegaX - ownX, vegaY - ownY)).lit > 1500
               && spotOf(s, around(own, orionX - ownX, orionY - ownY)).lit > 1500;
    });
    save(ships, "ships");
    const Spot vega = spotOf(ships, around(own, vegaX - ownX, vegaY - ownY));
    EXPECT_GT(vega.lit, 1500);
    EXPECT_NEAR(vega.x, ships.width / 2 + offsetX(vegaX - ownX), 20);
    EXPECT_NEAR(vega.y, own.y + offsetY(vegaY - ownY), 20);
    const Spot orion = spotOf(ships, around(own, orionX - ownX, orionY - ownY));
    EXPECT_GT(orion.lit, 1500);
    EXPECT_NEAR(orion.x, ships.width / 2 + offsetX(orionX - ownX), 20);
    EXPECT_NEAR(orion.y, own.y + offsetY(orionY - ownY), 20);

    // The welcome line, and below it Vega's chat line, in the chat panel at
    // the lower left.
    const Screen chat = screenWhen([&](const Screen& s) {
        return linesOf(s, welcomeColour).lit > 20 && linesOf(s, chatColour).lit > 20;
    });
    save(chat, "chat-panel");
    const Spot welcome = linesOf(chat, welcomeColour);
    const Spot vegaLine = linesOf(chat, chatColour);
    ASSERT_GT(welcome.lit, 20);
    ASSERT_GT(vegaLine.lit, 20);
    EXPECT_NEAR(vegaLine.y - welcome.y, 15, 3);

    // An arrow key held: the own ship stays at the centre, the view around
    // it moves. The speed grows by the tick, and a busy machine draws few
    // ticks a second, so the key stays down until the view has moved (or
    // the wait gives up), not for a fixed time.
    x->focus(window);
    const Screen before = grab(*x, window);
    const Spot planetBefore = spotOf(before, around(own, planetX - ownX + 2, planetY - ownY + 2, 150));
    x->pressKey(XK_Up);
    const Screen flown = screenWhen([&](const Screen& s) {
        const Spot planet = spotOf(s, around(own, planetX - ownX + 2, planetY - ownY + 2, 150));
        return std::abs(planet.x - planetBefore.x) + std::abs(planet.y - planetBefore.y) > 8;
    });
    x->releaseKey(XK_Up);
    save(flown, "flown");
    const Spot planetAfter = spotOf(flown, around(own, planetX - ownX + 2, planetY - ownY + 2, 150));
    EXPECT_GT(std::abs(planetAfter.x - planetBefore.x) + std::abs(planetAfter.y - planetBefore.y), 8)
        << "the view did not move";
    EXPECT_NEAR(spotOf(flown, {flown.width / 2 - 64, centre.y, 128, centre.h}).x, flown.width / 2, 16);

    // Enter, "hello": the open input line shows the text; Enter sends it.
    x->tapKey(XK_Return);
    for (const unsigned long key : {XK_h, XK_e, XK_l, XK_l, XK_o})
        x->tapKey(key);
    const Screen typing = screenWhen([&](const Screen& s) { return inputLine(s).lit > 20; });
    save(typing, "typing");
    EXPECT_GT(inputLine(typing).lit, 20) << "no input line while typing";
    x->tapKey(XK_Return);
    EXPECT_TRUE(clientrun::waitUntil(pid, [&] { return received(game, 109, "hello"); }, std::chrono::seconds(20)))
        << "the chat line never reached the server";

    // Reconnect from the quit window: the title screen during the new
    // attempt, the world again after the entry.
    const Screen playing = grab(*x, window);
    x->requestClose(window);
    const Screen asking =
        screenWhen([&](const Screen& s) { return s.changed(playing, centre.x, centre.y, centre.w, centre.h) > 2000; });
    save(asking, "quit-window");
    x->focus(window);
    x->tapKey(XK_s);
    const bool reconnecting = game.waitForConnections(2, testsupport::scaledDeadline(std::chrono::seconds(30)));
    ASSERT_TRUE(reconnecting) << "no second connection came";
    ASSERT_TRUE(clientrun::waitUntil(pid, [&] { return logons(game) == 2; }));
    const Screen again = screenWhen([&](const Screen& s) { return showsTheTitle(s, title, centre); });
    save(again, "reconnecting");
    EXPECT_TRUE(showsTheTitle(again, title, centre)) << "no title screen during the new attempt";
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen back = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    save(back, "world-again");
    EXPECT_TRUE(inTheWorld(back, title, centre)) << "the world did not come back";

    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

// A ship far to the right, clicked: the selected ship's green arrow shows
// on the ring right of the own ship; the Captain's Log indicator's blue box
// stands at the view's lower left.
TEST_F(ClientWorld, AFarShipClickedGetsTheGreenArrowBesideTheOwnShip)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";
    const Screen world = putAwayTheQuickReference(entered, centre);
    const Spot own = spotOf(world, {world.width / 2 - 64, centre.y, 128, centre.h});
    ASSERT_GT(own.lit, 1500);

    constexpr int rigelId = 10;
    constexpr int rigelX = ownX + 12;
    ASSERT_TRUE(game.sendChunks({wire::frame(shipMove(rigelId, rigelX, ownY) + shipDetail(rigelId, "RIGEL"))},
                                std::chrono::milliseconds(50)));
    const Box rigelBox = around(own, rigelX - ownX, 0);
    const Screen rigel = screenWhen([&](const Screen& s) { return spotOf(s, rigelBox).lit > 1500; });
    const Spot rigelSpot = spotOf(rigel, rigelBox);
    ASSERT_GT(rigelSpot.lit, 1500) << "the far ship never showed";

    // The arrow: straight right on the selected ship's ring, about 100
    // pixels right of the own ship's centre.
    const sf::Color arrowGreen(50, 220, 50);
    const Box arrowBox{own.x + 60, own.y - 40, 80, 80};
    const auto arrowIn = [&](const Screen& s) {
        return spotWhere(s, arrowBox, [&](sf::Color c) { return near(c, arrowGreen, 40); });
    };
    EXPECT_EQ(arrowIn(rigel).lit, 0) << "an arrow before any target";
    const Screen selected = screenWhen([&](const Screen& s) {
        if (arrowIn(s).lit > 10)
            return true;
        x->click(window, rigelSpot.x, rigelSpot.y);
        return false;
    });
    save(selected, "far-ship-selected");
    const Spot arrow = arrowIn(selected);
    EXPECT_GT(arrow.lit, 10) << "no green arrow toward the selected ship";
    EXPECT_NEAR(arrow.y, own.y, 20);

    // The log indicator's box: blue, 10 x 14 from (5, view bottom - 17); the
    // bottom panel starts slid out, so the view reaches the window's bottom.
    const Spot box = spotWhere(selected, {0, 0, 40, selected.height},
                               [](sf::Color c) { return near(c, sf::Color(40, 40, 255), 20); });
    EXPECT_GT(box.lit, 20) << "no log indicator";
    EXPECT_NEAR(box.x, 10, 3);
    EXPECT_NEAR(box.y, selected.height - 17 + 7, 4);
}

TEST_F(ClientWorld, BoltsCrossTheSpaceBetweenTheShooterAndTheOwnShip)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    ASSERT_TRUE(game.sendChunks({wire::frame(laserDetail())}));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";
    const Screen world = putAwayTheQuickReference(entered, centre);
    const Spot own = spotOf(world, {world.width / 2 - 64, centre.y, 128, centre.h});
    const Screen calm = screenWhen(
        [&](const Screen& s) { return spotOf(s, around(own, vegaX - ownX, vegaY - ownY)).lit > 1500; });
    save(calm, "before-the-fight");
    // The space between the two ships, the ships' own pictures left out.
    const int vegaCentre = calm.width / 2 + offsetX(vegaX - ownX);
    const Box between{calm.width / 2 + 40, own.y - 40, vegaCentre - 40 - (calm.width / 2 + 40), 80};
    ASSERT_GT(between.w, 40);
    const int litBefore = calm.lit(between.x, between.y, between.w, between.h);

    // Vega fires about ten times a second until the screen, read meanwhile,
    // shows bolts between the ships.
    std::atomic<bool> ceaseFire{false};
    std::thread fire([&] {
        while (!ceaseFire && game.sendChunks({vegaFires()}))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const Screen fight = screenWhen([&](const Screen& s) {
        return s.lit(between.x, between.y, between.w, between.h) > litBefore + 10;
    });
    ceaseFire = true;
    fire.join();
    save(fight, "fight");
    EXPECT_GT(fight.lit(between.x, between.y, between.w, between.h), litBefore + 10)
        << "no bolt crossed the space between the ships";

    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

// A ship in its own paint fires: its hull takes the white flash of the
// shot, which the frames fade until the hull shows its paint again. The
// ship has a hull whose details came, so it is drawn in its paint (dark
// grey over the demo picture) rather than as a ship not yet known.
TEST_F(ClientWorld, AShootersHitFlashFadesBackToItsPaint)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    ASSERT_TRUE(game.sendChunks({wire::frame(laserDetail() + hullDetail())}));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";
    const Screen world = putAwayTheQuickReference(entered, centre);
    const Spot own = spotOf(world, {world.width / 2 - 64, centre.y, 128, centre.h});
    ASSERT_GT(own.lit, 1500);

    // Deneb comes with its crew (a ship without one is asked for again and
    // drawn as not yet known) and its detail: the hull above, paint 2.
    constexpr int denebId = 11;
    constexpr int denebX = ownX + 5, denebY = ownY - 5;
    ASSERT_TRUE(game.sendChunks({wire::frame(shipMove(denebId, denebX, denebY)
                                             + wire::segment(7, wire::u16(denebId) + wire::u32(40))
                                             + shipDetail(denebId, "DENEB", hullId, 2))},
                                std::chrono::milliseconds(50)));
    // Vega, whose hull's details never came, shows the same picture in the
    // light colour of a ship not yet known; paint 2 darkens it.
    const Box deneb = around(own, denebX - ownX, denebY - ownY);
    const Box vega = around(own, vegaX - ownX, vegaY - ownY);
    const auto inItsPaint = [&](const Screen& s) {
        const Light light = hullLight(s, deneb);
        return light.lit > 3000 && light.mean + 50 < hullLight(s, vega).mean;
    };
    const Screen painted = screenWhen(inItsPaint);
    save(painted, "painted-ship");
    const Light paint = hullLight(painted, deneb);
    ASSERT_TRUE(inItsPaint(painted)) << "the painted ship never showed: " << paint.lit << " pixels, mean "
                                     << paint.mean << " beside " << hullLight(painted, vega).mean;

    // Deneb fires at Vega about ten times a second until the screen shows
    // its hull lit by the flash; a busy machine may draw few frames between
    // two reads, so the shots go on until one read catches it.
    std::atomic<bool> ceaseFire{false};
    std::thread fire([&] {
        while (!ceaseFire && game.sendChunks({fires(denebId, vegaId)}))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const Screen flashed = screenWhen([&](const Screen& s) { return hullLight(s, deneb).mean > paint.mean + 60; });
    ceaseFire = true;
    fire.join();
    save(flashed, "hit-flash");
    EXPECT_GT(hullLight(flashed, deneb).mean, paint.mean + 60) << "the shooter's hull never flashed";

    // No more shots: the frames fade the flash, and the hull shows its own
    // paint again.
    const Screen faded = screenWhen([&](const Screen& s) {
        const Light light = hullLight(s, deneb);
        return light.lit > 3000 && std::abs(light.mean - paint.mean) <= 12;
    });
    save(faded, "flash-faded");
    EXPECT_NEAR(hullLight(faded, deneb).mean, paint.mean, 12) << "the flash stayed on the hull";

    // The chat line still opens and sends.
    x->focus(window);
    x->tapKey(XK_Return);
    for (const unsigned long key : {XK_h, XK_e, XK_l, XK_l, XK_o})
        x->tapKey(key);
    const Screen typing = screenWhen([&](const Screen& s) { return inputLine(s).lit > 20; });
    EXPECT_GT(inputLine(typing).lit, 20) << "no input line while typing";
    x->tapKey(XK_Return);
    EXPECT_TRUE(clientrun::waitUntil(pid, [&] { return received(game, 109, "hello"); }, std::chrono::seconds(20)))
        << "the chat line never reached the server";

    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

// The web service answers the first start's server check later than the
// launcher waits: that launcher lists its fixed servers, and the next start
// lists the server and logs on.
TEST_F(ClientWorld, AServerListAnsweredLateIsListedAtTheNextStart)
{
    lateStatusAnswers = 1;
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const std::vector<std::string> found = listings();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front(), "Found 3 server(s)!");
    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

TEST_F(ClientWorld, ADisplayLostInTheWorldEndsTheClientAndTheNextStartRuns)
{
    loseTheDisplayInTheWorld(false);
}

TEST_F(ClientWorld, ADisplayLostUnderTheLostConnectionPopupEndsTheClientAndTheNextStartRuns)
{
    loseTheDisplayInTheWorld(true);
}

// A weaponless hit by Vega: its number shows over Vega, a plain one (kind 5)
// in lavender rising straight up, a critical one (kind 3) larger, in crimson
// fading as it flies.
std::string vegaHits(int damage, int kind)
{
    return wire::segment(5, wire::u16(vegaId) + wire::u32(ownId) + wire::u32(0) + wire::u16(damage) + wire::u8(0)
                                + wire::u8(kind));
}

// A new installation shows the critical damage numbers and not the plain
// ones; "/flyingdamage on" typed into the chat brings the plain ones and
// "/flyingdamage off" takes them away again, while the critical ones stay.
TEST_F(ClientWorld, PlainDamageNumbersShowOnlyWhileSlashFlyingDamageHasThemOn)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";
    const Screen world = putAwayTheQuickReference(entered, centre);
    const Spot own = spotOf(world, {world.width / 2 - 64, centre.y, 128, centre.h});
    ASSERT_GT(own.lit, 1500);
    const Box overVega = around(own, vegaX - ownX, vegaY - ownY, 120);
    const auto plain = [&](const Screen& s) {
        return s.count(overVega.x, overVega.y, overVega.w, overVega.h,
                       [](sf::Color c) { return near(c, sf::Color(128, 128, 250), 30); });
    };
    const auto critical = [&](const Screen& s) {
        return s.count(overVega.x, overVega.y, overVega.w, overVega.h,
                       [](sf::Color c) { return c.r > 80 && c.g < 40 && c.b < c.r / 2; });
    };
    const Screen calm = screenWhen([&](const Screen& s) { return spotOf(s, around(own, vegaX - ownX, 0)).lit > 1500; });
    const int plainBefore = plain(calm);
    const int criticalBefore = critical(calm);

    // Vega hits ten times a second, both kinds of numbers in one frame.
    std::atomic<bool> ceaseFire{false};
    std::thread fire([&] {
        while (!ceaseFire && game.sendChunks({wire::frame(vegaHits(50, 5) + vegaHits(70, 3))}))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const auto type = [&](const std::string& line) {
        x->focus(window);
        x->tapKey(XK_Return);
        for (const char c : line)
            x->tapKey(static_cast<unsigned long>(static_cast<unsigned char>(c)));
        x->tapKey(XK_Return);
    };
    const Screen fresh = screenWhen([&](const Screen& s) { return critical(s) > criticalBefore + 20; });
    save(fresh, "damage-numbers-new-installation");
    EXPECT_GT(critical(fresh), criticalBefore + 20) << "no critical number over Vega";
    EXPECT_LE(plain(fresh), plainBefore + 5) << "plain numbers on a new installation";

    type("/flyingdamage on");
    const Screen on = screenWhen([&](const Screen& s) { return plain(s) > plainBefore + 20; });
    save(on, "damage-numbers-flyingdamage-on");
    EXPECT_GT(plain(on), plainBefore + 20) << "\"/flyingdamage on\" brought no plain number";

    type("/flyingdamage off");
    const Screen off = screenWhen(
        [&](const Screen& s) { return plain(s) <= plainBefore + 5 && critical(s) > criticalBefore + 20; });
    ceaseFire = true;
    fire.join();
    save(off, "damage-numbers-flyingdamage-off");
    EXPECT_LE(plain(off), plainBefore + 5) << "\"/flyingdamage off\" left the plain numbers";
    EXPECT_GT(critical(off), criticalBefore + 20) << "the critical numbers went too";

    // The chat line still opens, shows what is typed and sends it.
    x->tapKey(XK_Return);
    for (const unsigned long key : {XK_h, XK_i})
        x->tapKey(key);
    const Screen typing = screenWhen([&](const Screen& s) { return inputLine(s).lit > 10; });
    EXPECT_GT(inputLine(typing).lit, 10) << "the chat line did not open";
    x->tapKey(XK_Return);
    EXPECT_TRUE(clientrun::waitUntil(pid, [&] { return received(game, 109, "hi"); }, std::chrono::seconds(20)))
        << "the chat line never reached the server";

    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

TEST_F(ClientWorld, SlashMapOpensTheGalaxyMapOverTheWorld)
{
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen world = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    ASSERT_TRUE(inTheWorld(world, title, centre)) << "the title screen stayed";

    // "/map" typed into the chat: the map window fills the middle with the
    // galaxy picture's blue background and its purple sector grid.
    x->focus(window);
    x->tapKey(XK_Return);
    for (const unsigned long key : {XK_slash, XK_m, XK_a, XK_p})
        x->tapKey(key);
    x->tapKey(XK_Return);
    const auto bluish = [](sf::Color c) { return c.b > c.r + 30 && c.b > c.g + 30; };
    const auto grid = [](sf::Color c) { return near(c, sf::Color(152, 67, 237), 40); };
    const Box middle{world.width / 2 - 200, world.height / 2 - 200, 400, 400};
    const Screen map = screenWhen([&](const Screen& s) {
        return s.count(middle.x, middle.y, middle.w, middle.h, bluish) > middle.w * middle.h / 2;
    });
    save(map, "galaxy-map");
    EXPECT_GT(map.count(middle.x, middle.y, middle.w, middle.h, bluish), middle.w * middle.h / 2)
        << "no galaxy map in the middle";
    EXPECT_GT(map.count(middle.x, middle.y, middle.w, middle.h, grid), 400) << "no sector grid";

    // The own ship's blip, a small light square on the map; the mouse
    // resting on it brings the highlight, frame 104 of the cursor sheet, in
    // white around it.
    // Inside the map's picture, below the window's title and tabs.
    const Box mapArea{middle.x - 110, middle.y - 90, middle.w + 220, middle.h + 220};
    const auto offWhite = [](sf::Color c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    x->moveTo(window, 5, 5);
    const Screen still = screenWhen([&](const Screen& s) {
        const Spot blip = spotWhere(s, mapArea, offWhite);
        return blip.lit > 0 && blip.lit < 40;
    });
    const Spot blip = spotWhere(still, mapArea, offWhite);
    ASSERT_GT(blip.lit, 0) << "no blip of the own ship on the map";
    ASSERT_LT(blip.lit, 40) << "more off-white on the map than one blip";
    // The demo cursor sheet's frame 104 is a reddish square: on the blue map
    // only the highlight is red, not the pointer nor its tooltip.
    const Box highlight{blip.x - 6, blip.y - 6, 36, 36};
    const auto reddish = [&](const Screen& s) {
        return s.count(highlight.x, highlight.y, highlight.w, highlight.h,
                       [](sf::Color c) { return c.r > 120 && c.r > c.b + 40; });
    };
    ASSERT_LT(reddish(still), 20) << "red around the blip before the mouse came";
    const Screen hovered = screenWhen([&](const Screen& s) {
        x->moveTo(window, blip.x, blip.y);
        return reddish(s) > 300;
    });
    save(hovered, "galaxy-map-blip-highlighted");
    EXPECT_GT(reddish(hovered), 300) << "no highlight around the blip under the mouse";

    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

// Hostile files in the program's Graphics/ and Sound/ and in Mods/: a
// 163-byte JPEG claiming 30000 x 30000 behind a stray byte, a 108-byte WAV
// declaring a data chunk of 4 GB (also under an .ogg name), and a 145-byte
// FLAC stream behind the first letter of a tag's name, claiming more than a
// billion samples. The start refuses each by its header with a warning
// naming it, and the player still reaches the world.
TEST_F(ClientWorld, HostileSoundsAndPicturesAreRefusedAndTheWorldStillComes)
{
    namespace sb = testsupport::soundbytes;
    const std::string jpeg = picturebytes::jpegClaiming(30000, 30000, true);
    const std::string wav = sb::hugeDeclaredWav();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Graphics/UI/icon.png", jpeg},
        {"Mods/Graphics/UI/tooltip_strip.png", jpeg},
        {"Sound/click1.wav", wav},
        {"Mods/Sound/explosion1.ogg", wav},
        {"Sound/blip.wav", "I" + sb::flacHeader(0x44335249) + std::string(102, '\0')},
    };
    for (const auto& [file, bytes] : files) {
        std::filesystem::create_directories(client.program / file.substr(0, file.rfind('/')));
        testsupport::writeBytes(client.program / file, bytes);
    }
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    save(entered, "hostile-files-world");
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";

    // The asset channel writes to standard output.
    const std::string log = client.output();
    for (const auto& [file, bytes] : files) {
        const std::string said = file.rfind(".png") != std::string::npos
                                     ? "Picture '" + (client.program / file) + "' is 30000x30000, "
                                     : "Sound '" + (client.program / file) + "' declares " +
                                           (bytes.size() == 145 ? "2288428178 samples, more than its 145"
                                                                : "2147483640 samples, more than its 108") +
                                           " bytes can hold, not loaded!";
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
    }
    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

// The 14-byte PNM "P5\n40000 40000", whose height ends the file, in the
// program's Graphics/ and in Mods/: the decoder reads it as 40000 x 4000,
// and the start refuses both files by that size with a warning naming each,
// so the world comes within its usual wait.
TEST_F(ClientWorld, APnmWhoseHeightEndsTheFileIsRefusedAndTheWorldStillComes)
{
    const std::string pnm = "P5\n40000 40000";
    ASSERT_EQ(pnm.size(), 14u);
    const std::vector<std::string> files = {"Graphics/UI/icon.png", "Mods/Graphics/UI/tooltip_strip.png"};
    for (const std::string& file : files) {
        std::filesystem::create_directories(client.program / file.substr(0, file.rfind('/')));
        testsupport::writeBytes(client.program / file, pnm);
    }
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    const Screen title = grab(*x, window);
    const Box centre = centreBox(title);
    ASSERT_TRUE(game.sendChunks(worldEntry(), std::chrono::milliseconds(50)));
    const Screen entered = screenWhen([&](const Screen& s) { return inTheWorld(s, title, centre); });
    save(entered, "pnm-height-at-end-world");
    ASSERT_TRUE(inTheWorld(entered, title, centre)) << "the title screen stayed";

    const std::string log = client.output();
    for (const std::string& file : files) {
        const std::string said = "Picture '" + (client.program / file) + "' is 40000x4000, larger than the texture limit";
        EXPECT_NE(log.find(said), std::string::npos) << said << "\n" << log;
    }
    const int status = clientrun::quitThroughTheQuitWindow(*x, window, pid);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client.error();
}

} // namespace
