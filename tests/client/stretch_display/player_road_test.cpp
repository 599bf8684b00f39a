// A new player's road, read back from the screen: the built client on a
// fresh demo data folder (no character stored yet) shows the launcher; the
// player makes a character on the Characters tab and saves it, logs in with
// it on the Login tab, and the fake game server brings the ship into the
// world with its gauges. In game, the main menu's About and then About's
// Captain's Log: the log is what shows, not About over it. The quit window's
// Disconnect brings the launcher back with no gauge left on the screen. A
// second road kills the client right after Save: the characters file is
// whole on disk and the next start logs in with the saved character. A
// server row clicked right before Login counts, however late the client
// reads the two clicks. Only X events reach the client; every wait is for
// what the client shows or writes. Screenshots "PlayerRoad-*.png" stay
// beside the test's output.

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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace playerroad {

namespace wire = testsupport::wire;
using clientrun::Area;
using clientrun::ClientProgram;
using clientrun::Shot;

// --- Where things stand on the 1024 x 768 window ----------------------------------------------

// The launcher (413 x 300, centred) and its parts.
const Area launcherTitle{450, 236, 125, 13};
const Area launcherServerRow{316, 444, 204, 10};
constexpr int charactersTabX = 372, tabsY = 261;
constexpr int loginTabX = 324;
const Area nameBox{387, 284, 123, 18};
const Area passwordBox{387, 301, 123, 18};
const Area saveButtonCaption{330, 376, 150, 12};
constexpr int saveButtonX = 409, saveButtonY = 382;
constexpr int firstCharacterX = 350, firstCharacterY = 292;
constexpr int firstServerX = 400, firstServerY = 449;
constexpr int loginButtonX = 512, loginButtonY = 503;
// The Login tab's first character row and first server row, right of their
// texts, where a selected row shows its grey bar.
const Area firstCharacterRow{600, 288, 90, 8};
const Area firstServerRow{600, 447, 100, 6};
// An error dialog over the launcher: its red frame and texts.
const Area errorDialog{450, 350, 125, 65};
// The Characters tab's list of stored characters ("(new)" first, then the
// stored ones), its Delete button under Save and Register, and the Yes of
// the question a delete asks, left of the middle.
constexpr int secondStoredX = 560, secondStoredY = 304;
constexpr int deleteButtonX = 409, deleteButtonY = 420;
constexpr int questionYesX = 459, questionYesY = 401;
// Where a dialog over the launcher stands.
const Area launcherDialog{312, 300, 400, 160};

// The main menu (Escape in game) and the windows opened from it.
constexpr int menuAboutX = 511, menuAboutY = 403;
constexpr int menuCloseX = 511, menuCloseY = 441;
constexpr int aboutCaptainsLogX = 459, aboutCaptainsLogY = 490;
constexpr int captainsLogCloseX = 528, captainsLogCloseY = 540;
constexpr int quitDisconnectX = 512, quitDisconnectY = 393;
// About's texts (left of and under where the Captain's Log opens), the part
// of them right of the main menu, the Captain's Log's lines at the top of its
// page, the menu's buttons and the quit window's two buttons left of where
// the menu stood.
const Area aboutTexts{258, 286, 505, 195};
const Area aboutRightOfTheMenu{620, 380, 140, 100};
// Between the right edge of About's dependency box and the window's own.
const Area aboutDependenciesMargin{761, 377, 6, 100};
const Area captainsLogLines{312, 235, 300, 40};
// The quick reference's picture, centred.
const Area quickReference{200, 160, 620, 460};
const Area menuButtons{410, 320, 204, 130};
const Area quitButtons{256, 384, 140, 16};

// The error popup of a lost connection, over the title screen, in the dark
// teal of the demo data's plain window frames, and its Launcher button.
const Area errorPopup{322, 338, 400, 90};
// The OK button of a message dialog over the launcher.
constexpr int dialogOkX = 512, dialogOkY = 401;
const sf::Color popupTeal(22, 38, 40);
constexpr int popupLauncherX = 630, popupLauncherY = 415;

// The quick menu's "QM" near the bottom-right corner, the pop-up it opens
// above itself, the pop-up's "Calc", and a stretch in the middle of the
// calculator that opens (its white frames and captions).
constexpr int quickMenuX = 1003, quickMenuY = 661;
const Area quickMenuPopup{806, 470, 211, 176};
constexpr int popupCalculatorX = 824, popupCalculatorY = 593;
const Area calculatorMiddle{400, 300, 200, 150};

// The HUD's gauges stand at the top right.
const Area gauges{940, 0, 84, 120};
const sf::Color hullColour(107, 0, 16);

// The section the saved character has in the characters file.
const char* const savedName = "[character.Alba]";

// --- The server's side ------------------------------------------------------------------------

constexpr int ownId = 7;

std::string u16(int value) { return wire::u16(static_cast<std::uint16_t>(value)); }
std::string u32(int value) { return wire::u32(static_cast<std::uint32_t>(value)); }

// --- The screen -------------------------------------------------------------------------------

bool close(sf::Color a, sf::Color b, int slack)
{
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

// Text and frames in the active colours: white, or the bright green of a
// focused box and of the masked password.
int brightIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150 || c.g >= 200; });
}

int greenIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return c.g >= 200 && c.r < 100 && c.b < 100; });
}

int popupIn(const Shot& shot)
{
    return shot.count(errorPopup, [](sf::Color c) { return close(c, popupTeal, 8); });
}

// A selected list row's bar: a plain grey, brighter than the list's
// near-black.
bool rowSelected(const Shot& shot, const Area& row)
{
    const int grey = shot.count(row, [](sf::Color c) {
        return c.r >= 40 && std::abs(c.r - c.g) <= 12 && std::abs(c.r - c.b) <= 16;
    });
    return grey * 2 > row.w * row.h;
}

int errorDialogIn(const Shot& shot)
{
    return shot.count(errorDialog, [](sf::Color c) { return c.r >= 150 && c.g < 80 && c.b < 80; });
}

bool showsTheLauncher(const Shot& shot)
{
    return brightIn(shot, launcherTitle) > 20 && greenIn(shot, launcherServerRow) > 100;
}

// The quick menu draws in one fully saturated hue.
int saturatedIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) >= 200;
    });
}

int hullBarIn(const Shot& shot) { return shot.count(gauges, [](sf::Color c) { return close(c, hullColour, 10); }); }

// The share of the bright pixels of the area in the first shot that are as
// bright at the same place in the second.
double brightKept(const Shot& before, const Shot& after, const Area& area)
{
    int bright = 0, kept = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (before.brightness(x, y) < 200)
                continue;
            ++bright;
            kept += after.brightness(x, y) >= 200 ? 1 : 0;
        }
    return bright == 0 ? 1.0 : static_cast<double>(kept) / bright;
}

class PlayerRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (display_.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        gamePort_ = std::to_string(game_.port());
        const std::string demo =
            std::string("'" CVADEMODATA_PROGRAM "' '") + client_.program.path() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(demo.c_str()), 0);
        testsupport::writeBytes(client_.program / "Services.ini",
                                "[api]\r\nurl=" + api_.url("/") + "\r\ncaFile=test-ca.pem\r\n");
        testsupport::writeBytes(client_.program / "test-ca.pem", api_.certificatePem());
        testsupport::writeBytes(client_.program / "Configuration/logging.ini",
                                "fileLogging=true\r\nlogLevel=All\r\nlauncherLevel=Info\r\n");
        testsupport::writeBytes(client_.program / "Configuration/client.ini", clientrun::changelogSeen);
        x_ = std::make_unique<testsupport::x::Connection>(display_.name());
        ASSERT_TRUE(x_->isOpen());
    }

    void TearDown() override
    {
        if (pid_ > 0 && clientrun::stillRunning(pid_))
            clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    }

    // Starts the client and waits until the launcher with the server shows.
    void startToTheLauncher(const std::string& shotName)
    {
        const std::vector<std::string> before = client_.infoLines("launcher");
        const auto listedBefore = std::count(before.begin(), before.end(), "Found 1 server(s)!");
        pid_ = client_.start(display_.name());
        const bool listed = clientrun::waitUntil(pid_, [&] {
            const std::vector<std::string> lines = client_.infoLines("launcher");
            return std::count(lines.begin(), lines.end(), "Found 1 server(s)!") > listedBefore;
        });
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_TRUE(listed && window_ != 0) << "no launcher with the server came\n" << client_.error();
        const Shot launcher = shotWhen(shotName, [](const Shot& s) { return brightIn(s, launcherTitle) > 20; });
        ASSERT_GT(brightIn(launcher, launcherTitle), 20) << "the launcher never showed";
        x_->focus(window_);
    }

    Shot grab() const { return clientrun::grabShot(*x_, window_); }

    static void save(const Shot& shot, const std::string& name) { clientrun::saveShot(shot, "PlayerRoad-" + name + ".png"); }

    // The screen once the check holds for it (the last one read otherwise),
    // saved under that name. The action runs first and again every two
    // seconds while the check fails: a click that a window not yet drawn
    // missed is given again, without clicking twice into one frame's
    // answer.
    Shot shotWhen(const std::string& name, const std::function<bool(const Shot&)>& check,
                  const std::function<void()>& action = {}, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return clientrun::shotWhen(pid_, *x_, window_, "PlayerRoad-" + name + ".png", check, action, limit);
    }

    // Types the text into the box, one key at a time, each key after the
    // box shows the one before.
    void typeInto(const Area& box, const std::string& text, const std::string& shotName)
    {
        const Shot empty = shotWhen(shotName + "-focused", [&](const Shot& s) { return greenIn(s, box) > 100; },
                                    [&] { x_->click(window_, box.x + box.w / 2, box.y + box.h / 2); });
        ASSERT_GT(greenIn(empty, box), 100) << "the box never took the focus (see PlayerRoad-" << shotName
                                            << "-focused.png)";
        // Inside the frame: the text and the caret.
        const Area inside{box.x + 3, box.y + 3, box.w - 6, box.h - 6};
        int lit = brightIn(empty, inside);
        for (const char letter : text) {
            x_->tapKey(static_cast<unsigned long>(letter));
            const Shot typed = shotWhen(shotName, [&](const Shot& s) { return brightIn(s, inside) > lit; },
                                        {}, std::chrono::seconds(20));
            const int now = brightIn(typed, inside);
            ASSERT_GT(now, lit) << "the key '" << letter << "' did not show (see PlayerRoad-" << shotName << ".png)";
            lit = now;
        }
    }

    // The player's new character, typed on the Characters tab and saved to
    // the list.
    void makeCharacter()
    {
        const Shot tab = shotWhen("characters-tab", [](const Shot& s) { return brightIn(s, saveButtonCaption) > 60; },
                                  [&] { x_->click(window_, charactersTabX, tabsY); });
        ASSERT_GT(brightIn(tab, saveButtonCaption), 60) << "the Characters tab never showed";
        ASSERT_NO_FATAL_FAILURE(typeInto(nameBox, "alba", "name"));
        ASSERT_NO_FATAL_FAILURE(typeInto(passwordBox, "abcd1", "password"));
        x_->click(window_, saveButtonX, saveButtonY);
    }

    std::string charactersFile() const
    {
        return testsupport::readBytes(client_.program / "Configuration/characters.ini");
    }

    // The one stored character of the Characters tab selected (its masked
    // password shows), "Delete from list", and Yes to the question; the
    // screen once the question has gone.
    Shot deleteTheStoredCharacter(const std::string& shotName)
    {
        const Shot tab = shotWhen(shotName + "-tab", [](const Shot& s) { return brightIn(s, saveButtonCaption) > 60; },
                                  [&] { x_->click(window_, charactersTabX, tabsY); });
        EXPECT_GT(brightIn(tab, saveButtonCaption), 60) << "the Characters tab never showed";
        const Area password{passwordBox.x + 3, passwordBox.y + 3, passwordBox.w - 6, passwordBox.h - 6};
        const Shot selected = shotWhen(shotName + "-selected", [&](const Shot& s) { return brightIn(s, password) > 10; },
                                       [&] { x_->click(window_, secondStoredX, secondStoredY); });
        EXPECT_GT(brightIn(selected, password), 10) << "the stored character was never selected (see PlayerRoad-"
                                                     << shotName << "-selected.png)";
        const Shot question = shotWhen(shotName + "-question",
                                       [&](const Shot& s) { return s.changed(selected, launcherDialog) > 5000; },
                                       [&] { x_->click(window_, deleteButtonX, deleteButtonY); });
        EXPECT_GT(question.changed(selected, launcherDialog), 5000)
            << "Delete asked nothing (see PlayerRoad-" << shotName << "-question.png)";
        return shotWhen(shotName + "-answered",
                        [&](const Shot& s) { return s.changed(question, launcherDialog) > 5000; },
                        [&] { x_->click(window_, questionYesX, questionYesY); });
    }

    // Login tab, the stored character, the test server's row, Login: one
    // click per look, each only once the screen shows what it needs (the
    // tab before the rows, both rows selected before Login), until the
    // logon reaches the game server. The interface takes one click a frame,
    // so on a busy machine a click that came in the same frame as the one
    // before goes unseen: the look after it finds its row still unselected
    // and clicks it again. An error dialog over the launcher (a Login taken
    // before its row) is closed by its OK, and the road goes on; nothing is
    // clicked while no launcher shows. The last look is saved as
    // PlayerRoad-<shotName>.png.
    bool logIn(const std::string& shotName)
    {
        Shot look;
        const bool loggedOn = clientrun::waitUntil(pid_, [&] {
            if (game_.waitForSegments(1, std::chrono::milliseconds(0)))
                return true;
            look = grab();
            if (!look.complete())
                return false;
            if (errorDialogIn(look) > 300) {
                x_->click(window_, dialogOkX, dialogOkY);
            } else if (brightIn(look, launcherTitle) > 20) {
                if (greenIn(look, launcherServerRow) < 100)
                    x_->click(window_, loginTabX, tabsY);
                else if (!rowSelected(look, firstCharacterRow))
                    x_->click(window_, firstCharacterX, firstCharacterY);
                else if (!rowSelected(look, firstServerRow))
                    x_->click(window_, firstServerX, firstServerY);
                else
                    x_->click(window_, loginButtonX, loginButtonY);
            }
            return game_.waitForSegments(1, std::chrono::milliseconds(500));
        });
        save(look, shotName);
        return loggedOn;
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

// A player who types quickly: the name and the password go in with no pause
// between the keys, so several letters come in one frame. Every letter
// reaches its box, and Save stores the whole name.
TEST_F(PlayerRoad, ANameTypedWithNoPauseBetweenTheKeysIsSavedWhole)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("fast-launcher"));
    const Shot tab = shotWhen("fast-characters-tab", [](const Shot& s) { return brightIn(s, saveButtonCaption) > 60; },
                              [&] { x_->click(window_, charactersTabX, tabsY); });
    ASSERT_GT(brightIn(tab, saveButtonCaption), 60) << "the Characters tab never showed";
    const auto typeQuickly = [&](const Area& box, const std::string& text, const std::string& shotName) {
        const Shot focused = shotWhen(shotName + "-focused", [&](const Shot& s) { return greenIn(s, box) > 100; },
                                      [&] { x_->click(window_, box.x + box.w / 2, box.y + box.h / 2); });
        ASSERT_GT(greenIn(focused, box), 100) << "the box never took the focus";
        for (const char letter : text)
            x_->tapKey(static_cast<unsigned long>(letter));
    };
    ASSERT_NO_FATAL_FAILURE(typeQuickly(nameBox, "starpilotnova", "fast-name"));
    ASSERT_NO_FATAL_FAILURE(typeQuickly(passwordBox, "abcd1234", "fast-password"));
    x_->click(window_, saveButtonX, saveButtonY);
    const bool saved = clientrun::waitUntil(
        pid_, [&] { return charactersFile().find("[character.Starpilotnova]") != std::string::npos; },
        std::chrono::seconds(30));
    save(grab(), "fast-saved");
    EXPECT_TRUE(saved) << "the name typed quickly was not saved whole (see PlayerRoad-fast-saved.png)\n"
                       << charactersFile() << client_.error();
    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
}

TEST_F(PlayerRoad, ANewCharacterLogsInAndTheInGameWindowsShowAsThePlayerOpensThem)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("launcher"));
    EXPECT_EQ(charactersFile().find("[character."), std::string::npos) << "a fresh folder holds no character";

    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(savedName) != std::string::npos; }))
        << "Save wrote no character\n" << charactersFile();

    ASSERT_TRUE(logIn("logon")) << "no logon reached the game server (see PlayerRoad-logon.png)\n" << client_.error();
    EXPECT_GT(roadworld::receivedCount(game_, 109, "#Logon?Alba|abcd1|0|35|"), 0u);

    // In the world, with the hull gauge at the top right.
    const Shot title = grab();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    const Shot world = shotWhen("world", [](const Shot& s) { return hullBarIn(s) > 100; });
    EXPECT_GT(hullBarIn(world), 100) << "no hull gauge in the world";
    EXPECT_EQ(hullBarIn(title), 0);

    // A new player meets the quick reference over the world; Ctrl+Shift+Home,
    // as its title says, puts it away.
    x_->focus(window_);
    x_->pressKey(XK_Control_L);
    x_->pressKey(XK_Shift_L);
    x_->tapKey(XK_Home);
    x_->releaseKey(XK_Shift_L);
    x_->releaseKey(XK_Control_L);
    const Shot cleared =
        shotWhen("quick-reference-away", [&](const Shot& s) { return brightKept(world, s, quickReference) < 0.3; });
    EXPECT_LT(brightKept(world, cleared, quickReference), 0.3) << "the quick reference stayed";

    // "QM" opens the quick menu's pop-up above it; its "Calc" closes the
    // pop-up and opens the calculator; "QM" and "Calc" again close it.
    const int saturatedBefore = saturatedIn(cleared, quickMenuPopup);
    const Shot quick = shotWhen(
        "quick-menu", [&](const Shot& s) { return saturatedIn(s, quickMenuPopup) > saturatedBefore + 1500; },
        [&] { x_->click(window_, quickMenuX, quickMenuY); });
    ASSERT_GT(saturatedIn(quick, quickMenuPopup), saturatedBefore + 1500) << "QM opened no pop-up";
    const Shot calculator = shotWhen(
        "quick-menu-calculator",
        [&](const Shot& s) {
            return brightIn(s, calculatorMiddle) > 1500 && saturatedIn(s, quickMenuPopup) < saturatedBefore + 300;
        },
        [&] { x_->click(window_, popupCalculatorX, popupCalculatorY); });
    EXPECT_GT(brightIn(calculator, calculatorMiddle), 1500) << "Calc opened no calculator";
    EXPECT_LT(saturatedIn(calculator, quickMenuPopup), saturatedBefore + 300) << "the pop-up stayed open";
    const Shot reopened = shotWhen(
        "quick-menu-again", [&](const Shot& s) { return saturatedIn(s, quickMenuPopup) > saturatedBefore + 1500; },
        [&] { x_->click(window_, quickMenuX, quickMenuY); });
    ASSERT_GT(saturatedIn(reopened, quickMenuPopup), saturatedBefore + 1500) << "QM opened no pop-up again";
    const Shot calculatorAway = shotWhen(
        "quick-menu-calculator-away", [&](const Shot& s) { return brightIn(s, calculatorMiddle) < 300; },
        [&] { x_->click(window_, popupCalculatorX, popupCalculatorY); });
    EXPECT_LT(brightIn(calculatorAway, calculatorMiddle), 300) << "the calculator stayed";

    // Escape, About: About's texts show.
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot menu = shotWhen("menu", [](const Shot& s) { return brightIn(s, menuButtons) > 400; });
    ASSERT_GT(brightIn(menu, menuButtons), 400) << "Escape showed no main menu";
    const Shot about = shotWhen("about", [](const Shot& s) { return brightIn(s, aboutRightOfTheMenu) > 100; },
                                [&] { x_->click(window_, menuAboutX, menuAboutY); });
    ASSERT_GT(brightIn(about, aboutRightOfTheMenu), 100) << "About did not open";
    EXPECT_EQ(brightIn(about, aboutDependenciesMargin), 0) << "a library line runs out of its box";

    // About's Captain's Log: the log's lines show and About's texts are gone
    // from the screen (About behind the log would show around and through it).
    const Shot log = shotWhen(
        "captains-log",
        [&](const Shot& s) { return greenIn(s, captainsLogLines) > 100 && brightKept(about, s, aboutTexts) < 0.3; },
        [&] { x_->click(window_, aboutCaptainsLogX, aboutCaptainsLogY); });
    EXPECT_GT(greenIn(log, captainsLogLines), 100) << "the Captain's Log's lines do not show";
    EXPECT_LT(brightKept(about, log, aboutTexts), 0.3) << "About is still over the Captain's Log";

    // The log's Close; Escape, Close, Disconnect: the launcher, and no
    // gauge left.
    const Shot closed = shotWhen("captains-log-closed", [](const Shot& s) { return greenIn(s, captainsLogLines) < 20; },
                                 [&] { x_->click(window_, captainsLogCloseX, captainsLogCloseY); });
    ASSERT_LT(greenIn(closed, captainsLogLines), 20) << "the Captain's Log did not close";
    x_->tapKey(XK_Escape);
    const Shot menuAgain = shotWhen("menu-again", [](const Shot& s) { return brightIn(s, menuButtons) > 400; });
    ASSERT_GT(brightIn(menuAgain, menuButtons), 400) << "Escape showed no main menu";
    const Shot quitWindow = shotWhen("quit-window", [](const Shot& s) { return brightIn(s, quitButtons) > 100; },
                                     [&] { x_->click(window_, menuCloseX, menuCloseY); });
    ASSERT_GT(brightIn(quitWindow, quitButtons), 100) << "the menu's Close showed no quit window";
    const Shot launcher = shotWhen("disconnected", showsTheLauncher,
                                   [&] { x_->click(window_, quitDisconnectX, quitDisconnectY); });
    ASSERT_TRUE(showsTheLauncher(launcher)) << "Disconnect did not bring the launcher back";
    EXPECT_EQ(hullBarIn(launcher), 0) << "a gauge stayed on the screen after Disconnect";

    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
}

// The first action bar at its default place (1.86 % and 94.79 % of the
// 1024 x 768 window), and the inside of its first button.
const Area firstActionButton{19 + 2 + 4, 728 + 2 + 4, 24, 24};

// The skills with the first above 0, the first bar's ids 1, 0 ... 0, then
// the action list, whose end installs the standard actions ("Locker" is 1).
std::vector<std::string> actionsForTheFirstBar()
{
    std::string values = u16(50);
    for (int i = 1; i < 60; ++i)
        values += u16(0);
    std::string ids = u16(1);
    for (int i = 1; i < 10; ++i)
        ids += u16(0);
    return {
        wire::frame(wire::segment(31, wire::u8(0) + values) + wire::segment(81, wire::u8(1) + wire::u8(0) + ids)),
        wire::frame(wire::segment(38, u16(6) + u16(0) + "START!") + wire::segment(38, u16(6) + u16(0) + "DONE!")),
    };
}

// The pixels inside the first button that differ clearly from the same
// place in the second, still empty, button (35 pixels further right): an
// icon against an empty button.
int iconPixels(const Shot& shot)
{
    const Area& area = firstActionButton;
    int changed = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            changed += close(shot.at(x, y), shot.at(x + 35, y), 24) ? 0 : 1;
    return changed;
}

TEST_F(PlayerRoad, TheServersActionsShowOnTheFirstActionBar)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("bars-launcher"));
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(savedName) != std::string::npos; }));
    ASSERT_TRUE(logIn("bars-logon")) << "no logon reached the game server (see PlayerRoad-bars-logon.png)\n"
                                     << client_.error();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    const Shot world = shotWhen("bars-empty", [](const Shot& s) { return hullBarIn(s) > 100; });
    ASSERT_GT(hullBarIn(world), 100) << "no hull gauge in the world";
    EXPECT_LT(iconPixels(world), 40) << "the first button is not empty before the server's ids";

    ASSERT_TRUE(game_.sendChunks(actionsForTheFirstBar(), std::chrono::milliseconds(50)));
    const Shot filled = shotWhen("bars-filled", [](const Shot& s) { return iconPixels(s) > 150; });
    EXPECT_GT(iconPixels(filled), 150)
        << "the first button shows no icon after the action list (see PlayerRoad-bars-filled.png)";

    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
}

// The quick menu pop-up's buttons: column c and row r (from 0) of its
// 32 x 32 buttons, 3 apart, the first centred at "Calc"'s x and the top row
// three rows above it.
constexpr int quickButtonX(int column) { return popupCalculatorX + 35 * column; }
constexpr int quickButtonY(int row) { return popupCalculatorY + 35 * (row - 3); }

// The help window (800 x 600, centred): the first rows of its page tree.
const Area helpTreeRows{116, 104, 100, 48};
// The older salvage window (470 x 400, centred): its strip below where the
// smaller upgrade window (350 x 240) opens; and the upgrade window's middle.
const Area salvageBelowUpgrade{282, 508, 456, 70};
const Area upgradeMiddle{350, 300, 300, 150};
// The calculator at its default place (327, 251; its inside 17 lower): the
// result display, and the buttons "1" and "=".
const Area calculatorResult{329, 289, 339, 16};
constexpr int calculatorOneX = 498, calculatorOneY = 439;
constexpr int calculatorEqualsX = 650, calculatorEqualsY = 458;

// The demo data's plain window frames: a dark teal, never in space.
int tealIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) {
        return c.g >= 30 && c.g <= 110 && c.b >= c.g - 6 && c.r + 10 <= c.g && std::max({c.r, c.g, c.b}) <= 120;
    });
}

// The pixels of the area that differ clearly between the two shots.
int changedIn(const Shot& before, const Shot& after, const Area& area)
{
    int changed = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            changed += close(before.at(x, y), after.at(x, y), 24) ? 0 : 1;
    return changed;
}

const Area wholeScreen{0, 0, 1024, 768};

// Help from the quick menu shows the demo's welcome page beside its tree;
// the quick menu's fabrication modes replace each other; the older windows
// of the demo read on their plain frames (PlayerRoad-read-*.png); the
// calculator says that the web API failed.
TEST_F(PlayerRoad, TheDemosHelpAndTheOlderWindowsRead)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("read-launcher"));
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(savedName) != std::string::npos; }));
    ASSERT_TRUE(logIn("read-logon")) << "no logon reached the game server (see PlayerRoad-read-logon.png)\n"
                                     << client_.error();
    ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
    const Shot world = shotWhen("read-world", [](const Shot& s) { return hullBarIn(s) > 100; });
    ASSERT_GT(hullBarIn(world), 100) << "no hull gauge in the world";
    x_->focus(window_);
    x_->pressKey(XK_Control_L);
    x_->pressKey(XK_Shift_L);
    x_->tapKey(XK_Home);
    x_->releaseKey(XK_Shift_L);
    x_->releaseKey(XK_Control_L);
    Shot last = shotWhen("read-quick-reference-away",
                         [&](const Shot& s) { return brightKept(world, s, quickReference) < 0.3; });

    // One quick menu button: "QM" until the pop-up shows, then the button
    // until the screen shows what the check looks for.
    const auto throughQuickMenu = [&](const std::string& name, int column, int row,
                                      const std::function<bool(const Shot&)>& check) {
        const int before = saturatedIn(last, quickMenuPopup);
        const Shot popup = shotWhen(
            name + "-popup", [&](const Shot& s) { return saturatedIn(s, quickMenuPopup) > before + 1500; },
            [&] { x_->click(window_, quickMenuX, quickMenuY); });
        EXPECT_GT(saturatedIn(popup, quickMenuPopup), before + 1500) << name << ": QM opened no pop-up";
        last = shotWhen(
            name, [&](const Shot& s) { return saturatedIn(s, quickMenuPopup) < before + 300 && check(s); },
            [&] { x_->click(window_, quickButtonX(column), quickButtonY(row)); });
        return check(last);
    };
    const auto changedFromLast = [&] {
        const Shot before = last;
        return [before](const Shot& s) { return changedIn(before, s, {200, 100, 624, 560}) > 3000; };
    };

    EXPECT_TRUE(throughQuickMenu("read-help", 0, 4, [](const Shot& s) { return brightIn(s, helpTreeRows) > 80; }))
        << "Help shows no page tree (see PlayerRoad-read-help.png)";
    EXPECT_TRUE(
        throughQuickMenu("read-help-closed", 0, 4, [](const Shot& s) { return brightIn(s, helpTreeRows) < 10; }));

    EXPECT_TRUE(throughQuickMenu("read-salvage", 4, 1,
                                 [](const Shot& s) { return tealIn(s, salvageBelowUpgrade) > 3000; }))
        << "Slvg opened no salvage window";
    EXPECT_TRUE(throughQuickMenu("read-upgrade", 5, 1, [](const Shot& s) {
        return tealIn(s, upgradeMiddle) > 10000 && tealIn(s, salvageBelowUpgrade) < 300;
    })) << "Upgr left the salvage window open (see PlayerRoad-read-upgrade.png)";
    EXPECT_TRUE(throughQuickMenu("read-fabricate", 0, 1, changedFromLast()));
    EXPECT_TRUE(throughQuickMenu("read-training", 5, 2, changedFromLast()));
    EXPECT_TRUE(throughQuickMenu("read-item-editor", 0, 0, changedFromLast()));

    // The calculator: "1", then "=" asks the web API, which answers 404
    // with "not here". The result display shows the service's text whole:
    // it is what the player reads of the failure; the log holds no line of
    // it.
    EXPECT_TRUE(throughQuickMenu("read-calculator", 0, 3, changedFromLast()));
    const int resultBefore = brightIn(last, calculatorResult);
    bool answered = false;
    int clicks = 0;
    const Shot failed = shotWhen(
        "read-calculator-failed",
        [&](const Shot& s) {
            answered = brightIn(s, calculatorResult) > resultBefore + 20;
            return answered;
        },
        [&] {
            // "1" and "=" by turns, a look apart: one of a frame's clicks is
            // taken. Once the service's text shows, the clicks stop.
            if (answered)
                return;
            if (clicks++ % 2 == 0)
                x_->click(window_, calculatorOneX, calculatorOneY);
            else
                x_->click(window_, calculatorEqualsX, calculatorEqualsY);
        });
    EXPECT_GT(brightIn(failed, calculatorResult), resultBefore + 20)
        << "the result display shows nothing of the failed request (see PlayerRoad-read-calculator-failed.png)";
    EXPECT_EQ(clientrun::combinedLog(client_).find("Calculator: "), std::string::npos)
        << "a request that brought an error status was logged";

    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
}

TEST_F(PlayerRoad, ACharacterSavedBeforeTheClientIsKilledLogsInAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("launcher-first"));
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    const std::string saved = "[character.Alba]\r\npassword=abcd1\r\n";
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(saved) != std::string::npos; }))
        << "Save wrote no character\n" << charactersFile();

    ASSERT_EQ(::kill(pid_, SIGKILL), 0);
    ClientProgram::wait(pid_);
    pid_ = -1;

    // Whole on disk: the character, for the player's eyes only, and no
    // half-written file beside it.
    const std::string file = charactersFile();
    EXPECT_NE(file.find(saved), std::string::npos) << file;
    struct stat info {};
    ASSERT_EQ(::stat((client_.program / "Configuration/characters.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const std::string& name : testsupport::entryNames(client_.program / "Configuration"))
        EXPECT_EQ(name.find("characters.ini."), std::string::npos) << name;

    // The next start lists it with its password: it logs in.
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("launcher-again"));
    ASSERT_TRUE(logIn("logon-again")) << "no logon reached the game server (see PlayerRoad-logon-again.png)\n"
                                      << client_.error();
    EXPECT_GT(roadworld::receivedCount(game_, 109, "#Logon?Alba|abcd1|0|35|"), 0u);
}

// A characters file that cannot be written (a folder stands in its place,
// as a full disk or a read-only folder would refuse it): Save tells the
// player in an Error dialog over the launcher, and the log names the file.
TEST_F(PlayerRoad, ACharacterSaveThatCannotBeWrittenIsShown)
{
    std::filesystem::create_directories(client_.program / "Configuration/characters.ini");
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("launcher-unsaved"));
    const Area dialog{312, 300, 400, 160};
    const Shot before = grab();
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    const Shot refused = shotWhen("save-refused", [&](const Shot& s) { return s.changed(before, dialog) > 20000; });
    EXPECT_GT(refused.changed(before, dialog), 20000) << "nothing on the screen tells that Save failed";
    EXPECT_NE(clientrun::combinedLog(client_).find("Not saving over '" + client_.program /
                                                   "Configuration/characters.ini', which could not be read!"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(client_.program / "Configuration/characters.ini"));

    // Its OK closes it: the launcher is the player's again.
    const Shot closed = shotWhen("save-refused-closed",
                                 [&](const Shot& s) { return s.changed(before, dialog) < refused.changed(before, dialog) / 4; },
                                 [&] { x_->click(window_, dialogOkX, dialogOkY); });
    EXPECT_LT(closed.changed(before, dialog), refused.changed(before, dialog) / 4) << "the dialog's OK did not close it";
}

// The only stored character deleted on the Characters tab: the characters
// file holds neither it nor its password, at once and after the quit, and
// the list stays empty.
TEST_F(PlayerRoad, TheOnlyStoredCharacterDeletedLeavesTheCharactersFile)
{
    testsupport::writeBytes(client_.program / "Configuration/characters.ini", "[character.Alba]\r\npassword=abcd1\r\n");
    ::chmod((client_.program / "Configuration/characters.ini").c_str(), 0600);
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("delete-launcher"));
    deleteTheStoredCharacter("delete");
    const bool gone = clientrun::waitUntil(pid_, [&] { return charactersFile().find("Alba") == std::string::npos; },
                                           std::chrono::seconds(30));
    save(grab(), "delete-done");
    EXPECT_TRUE(gone) << "the deleted character stayed in the file (see PlayerRoad-delete-done.png)\n"
                      << charactersFile();

    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << client_.error();
    const std::string file = charactersFile();
    EXPECT_EQ(file.find("Alba"), std::string::npos) << file;
    EXPECT_EQ(file.find("abcd1"), std::string::npos) << file;
    EXPECT_EQ(file.find("[character."), std::string::npos) << file;
}

// The same delete while the settings folder is read-only (a folder of its
// own mount, in a mount namespace of the client's alone, after the client
// found every group file in it): an Error over the launcher tells the
// player, no save says it is done, and the file is as it was.
TEST_F(PlayerRoad, TheOnlyStoredCharacterDeletedOnAReadOnlyFolderIsShownUnsaved)
{
    const std::string configuration = client_.program / "Configuration";
    const std::string stored = "[character.Alba]\r\npassword=abcd1\r\n";
    testsupport::writeBytes(configuration + "/characters.ini", stored);
    ::chmod((configuration + "/characters.ini").c_str(), 0600);
    for (const char* group : {"account", "actionbars", "audio", "bookmarks", "channels", "client", "filters",
                              "gameplay", "gui", "ignores", "integration", "keys", "report", "video", "window"}) {
        const std::string path = configuration + "/" + group + ".ini";
        if (!std::filesystem::exists(path)) {
            testsupport::writeBytes(path, "");
            ::chmod(path.c_str(), 0600);
        }
    }
    std::filesystem::create_directories(configuration + "/Backup");
    // The saves' own lines, that a save is done, go to the log too.
    testsupport::writeBytes(configuration + "/logging.ini",
                            "fileLogging=true\r\nlogLevel=All\r\nlauncherLevel=Info\r\nconfigurationLevel=Debug\r\n");
    const std::vector<std::string> asUser =
        ::geteuid() != 0 ? std::vector<std::string>{"--user", "--map-root-user"} : std::vector<std::string>{};
    std::string probe = "/usr/bin/unshare --mount ";
    for (const std::string& argument : asUser)
        probe += argument + " ";
    probe += "/bin/sh -c 'mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\"' '" + configuration
             + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
        GTEST_SKIP() << "no read-only mount of the test's own can be made";
    const std::string script = client_.xdg / "read-only.sh";
    testsupport::writeBytes(script, "set -e\n"
                                    "mount --bind \"$1\" \"$1\"\n"
                                    "mount -o remount,bind,ro \"$1\" \"$1\"\n"
                                    "exec \"$2\"\n");
    client_.through = {"/usr/bin/unshare", "--mount"};
    client_.through.insert(client_.through.end(), asUser.begin(), asUser.end());
    client_.through.insert(client_.through.end(), {"/bin/sh", script, configuration});

    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("read-only-launcher"));
    // Saves the log tells as done with nothing to write.
    const auto savesDone = [&] {
        const std::string log = clientrun::combinedLog(client_);
        std::size_t found = 0;
        const std::string done = "Configurator::save End without the need to save!";
        for (std::size_t at = log.find(done); at != std::string::npos; at = log.find(done, at + 1))
            ++found;
        return found;
    };
    const std::size_t doneBefore = savesDone();
    deleteTheStoredCharacter("read-only");
    const Shot told = shotWhen("read-only-told", [](const Shot& s) { return errorDialogIn(s) > 300; });
    EXPECT_GT(errorDialogIn(told), 300) << "nothing on the screen tells that the delete was not saved "
                                           "(see PlayerRoad-read-only-told.png)";
    EXPECT_NE(clientrun::combinedLog(client_).find("Failed to write '" + configuration + "/characters.ini'!"),
              std::string::npos);
    EXPECT_NE(clientrun::combinedLog(client_).find("Configurator::save Begin!"), std::string::npos)
        << "the saves' own lines are not in the log";
    EXPECT_EQ(savesDone(), doneBefore) << "a save of the delete said it was done";
    EXPECT_EQ(charactersFile(), stored);

    // Its OK closes it; the quit's own save fails too, and the end says so.
    const Shot closed = shotWhen("read-only-closed", [](const Shot& s) { return errorDialogIn(s) < 50; },
                                 [&] { x_->click(window_, dialogOkX, dialogOkY); });
    EXPECT_LT(errorDialogIn(closed), 50) << "the Error's OK did not close it";
    const int status = clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << client_.error();
    EXPECT_NE(WEXITSTATUS(status), 0) << client_.error();
    EXPECT_NE(client_.error().find("CVAClient: the settings could not be saved at exit: '" + configuration),
              std::string::npos)
        << client_.error();
    EXPECT_EQ(charactersFile(), stored);
}

TEST_F(PlayerRoad, AConnectionLostDuringTheLogonIsShown)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("launcher-lost"));
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(savedName) != std::string::npos; }));
    ASSERT_TRUE(logIn("lost-logon")) << "no logon reached the game server (see PlayerRoad-lost-logon.png)\n"
                                     << client_.error();
    const Shot waiting = shotWhen("logging-on", [](const Shot& s) { return !showsTheLauncher(s); });
    ASSERT_FALSE(showsTheLauncher(waiting)) << "the launcher stayed after Login";

    // The server goes before it answers: the error popup says so, and its
    // Launcher button leads back to the launcher.
    game_.resetClient();
    const Shot lost = shotWhen("connection-lost", [](const Shot& s) { return popupIn(s) > 3000; });
    ASSERT_GT(popupIn(lost), 3000) << "nothing on the screen tells of the lost connection";
    EXPECT_EQ(popupIn(waiting), 0);
    EXPECT_NE(clientrun::combinedLog(client_).find("Exited NetError #10054: ERROR: Lost connection with server.R2"),
              std::string::npos);
    const Shot back = shotWhen("back-to-the-launcher", showsTheLauncher,
                               [&] { x_->click(window_, popupLauncherX, popupLauncherY); });
    EXPECT_TRUE(showsTheLauncher(back)) << "the popup's Launcher did not lead back to the launcher";
}

// The player clicks the test server's row and Login right after it, before
// the client has read the row's click: the pointer is over Login when the
// client reads both. The row's click counts where it was made, so no "No
// server selected!" comes; and the logon goes on from there.
TEST_F(PlayerRoad, AServerRowClickedJustBeforeLoginIsSelected)
{
    ASSERT_NO_FATAL_FAILURE(startToTheLauncher("row-launcher"));
    ASSERT_NO_FATAL_FAILURE(makeCharacter());
    ASSERT_TRUE(clientrun::waitUntil(pid_, [&] { return charactersFile().find(savedName) != std::string::npos; }));
    const auto loginTab = [](const Shot& s) {
        return greenIn(s, launcherServerRow) > 100 && rowSelected(s, firstCharacterRow);
    };
    const Shot tab = shotWhen("row-login-tab", loginTab, [&] { x_->click(window_, loginTabX, tabsY); });
    ASSERT_TRUE(rowSelected(tab, firstCharacterRow)) << "the saved character is not selected on the Login tab";
    ASSERT_FALSE(rowSelected(tab, firstServerRow));

    x_->click(window_, firstServerX, firstServerY);
    x_->click(window_, loginButtonX, loginButtonY);
    const auto loggedOn = [&] { return game_.waitForSegments(1, std::chrono::milliseconds(0)); };
    const Shot answer = shotWhen("row-then-login", [&](const Shot& s) {
        return loggedOn() || errorDialogIn(s) > 300 || rowSelected(s, firstServerRow);
    });
    EXPECT_LE(errorDialogIn(answer), 300) << "the row's click was lost (see PlayerRoad-row-then-login.png)";
    EXPECT_TRUE(loggedOn() || rowSelected(answer, firstServerRow))
        << "the row is not selected (see PlayerRoad-row-then-login.png)";

    ASSERT_TRUE(logIn("row-logon")) << "no logon reached the game server (see PlayerRoad-row-logon.png)\n"
                                    << client_.error();
    EXPECT_GT(roadworld::receivedCount(game_, 109, "#Logon?Alba|abcd1|0|35|"), 0u);
}

} // namespace playerroad
