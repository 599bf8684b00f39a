// The pointer and the keys around a modal window and around a press whose
// release the game window never gets, read back from the screen: the built
// client on a demo data folder logs in through the fake game server, and
// only X events reach it. A modal calculator's input keeps typing after a
// click in the dimmed view; the options' key capture takes a digit without
// drawing the action bar's slot pressed, also when the digit was down as
// Bind was clicked; and after a press on a window whose release the window
// lost (made anew at another size, or taken off the screen and back), the
// older interface's move cursor follows the pointer again. After each road
// Return, "hello" and Return bring the line to the server. Every wait is
// for what the client shows or sends. Screenshots "InputRoads-*.png" stay
// beside the test's output.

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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace inputroads {

namespace wire = testsupport::wire;
using clientrun::Area;
using clientrun::Shot;
using clientrun::WindowPicture;
using roadworld::receivedCount;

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

// The HUD's hull gauge at the top right: in the world.
int hullBarIn(const Shot& shot)
{
    return shot.count({940, 0, 84, 120}, [](sf::Color c) { return near(c, sf::Color(107, 0, 16), 10); });
}

// The older interface's move cursor over the play area: its green pictures
// stand 10 pixels up and left of the mouse.
int moveCursorAt(const Shot& shot, int x, int y)
{
    return shot.count({x - 10, y - 10, 32, 32}, [](sf::Color c) { return c.g > c.r + 60 && c.g > c.b + 60; });
}

int brightIn(const Shot& shot, const Area& area)
{
    return shot.count(area, [](sf::Color c) { return (c.r + c.g + c.b) / 3 >= 150; });
}

class InputRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::canOpenX11Display())
            GTEST_SKIP() << "no X display";
        if (display_.name().empty())
            GTEST_SKIP() << "no Xvfb to start";
        gamePort_ = std::to_string(game_.port());
        ASSERT_NO_FATAL_FAILURE(roadworld::prepareProgramFolder(client_, api_, gamePort_,
                                                                "fileLogging=true\r\nlogLevel=All\r\n"));
        x_ = std::make_unique<testsupport::x::Connection>(display_.name());
        ASSERT_TRUE(x_->isOpen());
    }

    void TearDown() override
    {
        if (pid_ > 0 && clientrun::stillRunning(pid_))
            clientrun::quitThroughTheQuitWindow(*x_, window_, pid_);
    }

    Shot grab() const { return clientrun::grabShot(*x_, window_); }

    // The screen once the check holds for it (the last one read otherwise),
    // saved under that name; the action runs first and again every two
    // seconds while the check fails.
    Shot shotWhen(const std::string& name, const std::function<bool(const Shot&)>& check,
                  const std::function<void()>& action = {}, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return clientrun::shotWhen(pid_, *x_, window_, "InputRoads-" + name + ".png", check, action, limit);
    }

    // The window that came into the area since the shot before.
    WindowPicture windowWhen(const std::string& name, const Shot& before, const Area& area,
                             const std::function<void()>& action = {})
    {
        return clientrun::windowWhen(pid_, *x_, window_, "InputRoads-" + name + ".png", before, area, action);
    }

    // The client from its launcher (Login with the stored character) into
    // the world, the quick reference put away and the pointer resting over
    // empty space.
    void enterTheWorld()
    {
        pid_ = client_.start(display_.name());
        const bool listed = clientrun::waitUntil(
            pid_, [&] { return clientrun::hasLine(client_.infoLines("launcher"), "Found 1 server(s)!"); });
        window_ = clientrun::waitForGameWindow(*x_, pid_);
        ASSERT_TRUE(listed && window_ != 0) << "no launcher with the server came\n";
        const bool loggedOn = clientrun::waitUntil(pid_, [&] {
            if (game_.waitForSegments(1, std::chrono::milliseconds(1000)))
                return true;
            x_->click(window_, 512, 503);
            return false;
        });
        ASSERT_TRUE(loggedOn) << "no logon reached the game server\n" << client_.error();
        ASSERT_TRUE(game_.sendChunks(roadworld::entry(), std::chrono::milliseconds(50)));
        const Shot world = shotWhen("world", [](const Shot& s) { return hullBarIn(s) > 100; });
        ASSERT_GT(hullBarIn(world), 100) << "no hull gauge in the world";
        const Area centre{200, 160, 620, 460};
        const WindowPicture reference = windowWhen("quick-reference", Shot{}, centre);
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

    void command(const std::string& text) const
    {
        x_->focus(window_);
        x_->tapKey(XK_Return);
        type(text);
        x_->tapKey(XK_Return);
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

    // The options closed by their Close, once the screen shows them gone.
    void closeOptions(const std::string& name);

    // The screen once the window's picture has gone from it.
    Shot goneWhen(const std::string& name, const WindowPicture& picture, const std::function<void()>& action = {})
    {
        return shotWhen(name, [&](const Shot& s) { return picture.goneFrom(s); }, action);
    }

    // The client makes its window again at a new size: the test takes the
    // new one, moves it to the screen's top left corner and gives it the
    // keys, as a desktop would.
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

    // The pointer goes to two places in space: the older interface's move
    // cursor comes to the first, then leaves it for the second. False when
    // it stays behind. A window the client made anew may be placed by it
    // after the test placed it: the window goes back into the screen's
    // corner and the pointer to the place again while the cursor is not
    // there.
    bool moveCursorFollows(const std::string& road, int firstX, int firstY, int secondX, int secondY)
    {
        const auto pointTo = [&](int x, int y) {
            return [this, x, y] {
                x_->move(window_, 0, 0);
                x_->moveTo(window_, x, y);
            };
        };
        const Shot first = shotWhen(road + "-first-place", [&](const Shot& s) { return moveCursorAt(s, firstX, firstY) > 40; },
                                    pointTo(firstX, firstY), std::chrono::seconds(20));
        if (moveCursorAt(first, firstX, firstY) <= 40)
            return false;
        const auto atSecond = [&](const Shot& s) {
            return moveCursorAt(s, secondX, secondY) > 40 && moveCursorAt(s, firstX, firstY) < 10;
        };
        return atSecond(shotWhen(road + "-second-place", atSecond, pointTo(secondX, secondY), std::chrono::seconds(20)));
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
    clientrun::ClientProgram client_;
    std::unique_ptr<testsupport::x::Connection> x_;
    unsigned long window_ = 0;
    pid_t pid_ = -1;
};

// --- The first action bar ---------------------------------------------------------------------

std::string u16(int value) { return wire::u16(static_cast<std::uint16_t>(value)); }

// The skills with the first above 0, the first bar's ids 1, 0 ... 0, then
// the action list, whose end installs the standard actions ("Locker" is 1):
// the first bar's first slot holds an action its digit 1 casts.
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

// The inside of the first bar's first slot at its default place: its icon,
// tinted in the interface's pressed red while the slot's key is down, and
// in its own colours (no pure red) otherwise.
const Area firstSlot{25, 734, 24, 24};
int slotIconIn(const Shot& shot) { return shot.count(firstSlot, [](sf::Color c) { return c.r + c.g + c.b > 60; }); }
int pressedRedIn(const Shot& shot)
{
    return shot.count(firstSlot, [](sf::Color c) { return c.r >= 100 && c.g < 20 && c.b < 20; });
}

// --- The windows -------------------------------------------------------------------------------

// The calculator shown modally, centred on the view: its input display's
// inside, and its title's Close.
const Area modalCalculator{330, 250, 365, 270};
const Area modalCalculatorInput{345, 284, 334, 10};
constexpr int modalCalculatorInputX = 420, modalCalculatorInputY = 288;
constexpr int modalCalculatorCloseX = 676, modalCalculatorCloseY = 269;
// Space left of the windows in the middle, under no window (dimmed while
// a window is modal).
constexpr int spaceX = 150, spaceY = 420;

// The right end of what the input display shows (its text, and the caret
// one pixel after it); its left edge when it shows nothing.
int inputRightEnd(const Shot& shot)
{
    int right = modalCalculatorInput.x;
    for (int y = modalCalculatorInput.y; y < modalCalculatorInput.y + modalCalculatorInput.h; ++y)
        for (int x = modalCalculatorInput.x; x < modalCalculatorInput.x + modalCalculatorInput.w; ++x) {
            const sf::Color c = shot.at(x, y);
            if (std::max({c.r, c.g, c.b}) >= 120)
                right = std::max(right, x);
        }
    return right;
}

// The main menu's Options, the options window, its Keys tab, on that tab
// "Bind key" for the action selected first (Forward), and the window's
// Close.
const Area menuOptions{410, 376, 204, 16};
constexpr int menuOptionsX = 512, menuOptionsY = 384;
const Area optionsWindow{270, 234, 485, 304};
constexpr int keysTabX = 309, keysTabY = 450;
const Area bindKey{556, 299, 193, 16};
constexpr int bindKeyX = 652, bindKeyY = 307;
constexpr int optionsCloseX = 615, optionsCloseY = 526;
// The waiting message over the options window.
const Area waitingMessage{300, 330, 424, 110};
// The Video tab, its mode list with "Fullscreen", and the window's Apply.
constexpr int videoTabX = 309, videoTabY = 507;
const Area modeList{433, 322, 133, 34};
constexpr int fullscreenModeX = 464, fullscreenModeY = 339;
constexpr int applyX = 510, applyY = 526;

// The options closed by their Close, once the screen shows them gone.
// They are judged by their picture as it stands just before the click:
// the picture of their first tab can differ enough from another tab that
// a frame still showing the window passed for one without it, and the
// chat line's Return then went to the options in the frame that closed
// them.
void InputRoads::closeOptions(const std::string& name)
{
    const WindowPicture standing = windowWhen(name + "-standing", Shot{}, optionsWindow);
    ASSERT_TRUE(standing.isAWindow()) << "no options window stands before its Close";
    const Shot closed = shotWhen(name + "-closed", [&](const Shot& s) { return standing.goneFrom(s); },
                                 [&] { x_->click(window_, optionsCloseX, optionsCloseY); });
    ASSERT_TRUE(standing.goneFrom(closed)) << "the options' Close left the window";
}

// The selected row of a list: grey behind its text, right of the text.
bool rowSelected(const Shot& shot, int y)
{
    return shot.count({500, y - 3, 60, 6}, [](sf::Color c) {
        const int level = (c.r + c.g + c.b) / 3;
        return level >= 30 && level <= 160;
    }) > 200;
}

// --- Re-creation and focus ---------------------------------------------------------------------

// The calculator at its default place (327, 251), and a point of its input
// display.
constexpr int calculatorInputX = 450, calculatorInputY = 279;
const Area calculatorArea{300, 230, 420, 300};

// The calculator shown modally by its command: a click into its input
// display gives the display the keys, and it takes a letter; a click into
// the dimmed view, over no window, leaves the calculator active and the
// display typing: the next letter joins the first.
TEST_F(InputRoads, AModalCalculatorsInputKeepsTypingAfterAClickInTheDimmedView)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    command("/gui calculator showDialog");
    const WindowPicture calculator = windowWhen("modal-calculator", before, modalCalculator);
    ASSERT_TRUE(calculator.isAWindow()) << "the command showed no calculator";
    const int empty = inputRightEnd(calculator.shown());

    // A letter at a time: the display takes one typed character a frame.
    // The pointer rests above the calculator, off the display it reads.
    x_->click(window_, modalCalculatorInputX, modalCalculatorInputY);
    x_->moveTo(window_, modalCalculatorInputX, 200);
    // The game's pointer drawn over the display reads as a letter: the
    // letter is typed once a frame shows the pointer gone from it.
    const Shot away = shotWhen("modal-pointer-away", [&](const Shot& s) { return inputRightEnd(s) < empty + 5; });
    ASSERT_LT(inputRightEnd(away), empty + 5)
        << "the pointer stayed over the input display (see InputRoads-modal-pointer-away.png)";
    x_->tapKey(XK_x);
    const Shot first = shotWhen("modal-first-letter", [&](const Shot& s) { return inputRightEnd(s) >= empty + 5; });
    const int afterFirst = inputRightEnd(first);
    ASSERT_GE(afterFirst, empty + 5) << "the input display took no letter (see InputRoads-modal-first-letter.png)";

    x_->click(window_, spaceX, spaceY);
    x_->moveTo(window_, modalCalculatorInputX, 200);
    x_->tapKey(XK_y);
    const Shot second = shotWhen("modal-second-letter",
                                 [&](const Shot& s) { return inputRightEnd(s) >= afterFirst + 4; }, {},
                                 std::chrono::seconds(20));
    EXPECT_GE(inputRightEnd(second), afterFirst + 4)
        << "the click in the dimmed view took the keys from the calculator's input (see "
           "InputRoads-modal-second-letter.png)";

    const Shot closed = goneWhen("modal-calculator-closed", calculator,
                                 [&] { x_->click(window_, modalCalculatorCloseX, modalCalculatorCloseY); });
    ASSERT_TRUE(calculator.goneFrom(closed)) << "the calculator's Close left it";
    ASSERT_NO_FATAL_FAILURE(chatsHello("modal-calculator"));
    quit();
}

// The options' Keys tab: "Bind key" waits for a key, and the digit 1 given
// to it is bound and never reaches the first action bar, whose first slot
// it would cast: the slot never shows pressed. Then with the digit already
// down (its slot pressed, no window holding the keys) as Bind is clicked:
// the capture takes the digit's release, and the slot shows as itself
// again. The options close without Apply.
TEST_F(InputRoads, TheKeyCaptureTakesADigitAndLeavesTheBarsSlotUnpressed)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    ASSERT_TRUE(game_.sendChunks(actionsForTheFirstBar(), std::chrono::milliseconds(50)));
    const Shot filled = shotWhen("capture-bar", [](const Shot& s) { return slotIconIn(s) > 300; });
    ASSERT_GT(slotIconIn(filled), 300) << "the first slot shows no action";
    ASSERT_LT(pressedRedIn(filled), 20);

    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot menu = shotWhen("capture-menu", [](const Shot& s) { return brightIn(s, menuOptions) > 30; });
    ASSERT_GT(brightIn(menu, menuOptions), 30) << "Escape showed no main menu";
    const WindowPicture options = windowWhen("capture-options", Shot{}, optionsWindow,
                                             [&] { x_->click(window_, menuOptionsX, menuOptionsY); });
    ASSERT_TRUE(options.isAWindow()) << "the menu's Options showed no options window";
    const Shot keys = shotWhen("capture-keys-tab", [](const Shot& s) { return brightIn(s, bindKey) > 40; },
                               [&] { x_->click(window_, keysTabX, keysTabY); });
    ASSERT_GT(brightIn(keys, bindKey), 40) << "the Keys tab shows no Bind key";

    // The digit tapped while the capture waits.
    {
        const WindowPicture waiting = windowWhen("capture-waiting", keys, waitingMessage,
                                                 [&] { x_->click(window_, bindKeyX, bindKeyY); });
        ASSERT_TRUE(waiting.isAWindow()) << "Bind key showed no waiting message";
        x_->focus(window_);
        x_->tapKey(XK_1);
        const Shot captured = goneWhen("capture-tapped", waiting);
        ASSERT_TRUE(waiting.goneFrom(captured)) << "the waiting message stayed after the digit";
        EXPECT_LT(pressedRedIn(captured), 20)
            << "the captured digit left the bar's first slot pressed (see InputRoads-capture-tapped.png)";
    }
    // The digit down before Bind: a click into space leaves no window
    // holding the keys, and the digit presses the slot.
    {
        x_->click(window_, spaceX, spaceY);
        x_->focus(window_);
        x_->pressKey(XK_1);
        const Shot pressed = shotWhen("capture-held", [](const Shot& s) { return pressedRedIn(s) > 300; });
        ASSERT_GT(pressedRedIn(pressed), 300) << "the digit held shows no pressed slot";
        const WindowPicture waiting = windowWhen("capture-held-waiting", pressed, waitingMessage,
                                                 [&] { x_->click(window_, bindKeyX, bindKeyY); });
        ASSERT_TRUE(waiting.isAWindow()) << "Bind key showed no waiting message";
        x_->releaseKey(XK_1);
        const Shot captured = goneWhen("capture-held-released", waiting);
        ASSERT_TRUE(waiting.goneFrom(captured)) << "the waiting message stayed after the digit's release";
        const Shot settled = shotWhen("capture-held-settled", [](const Shot& s) { return pressedRedIn(s) < 20; }, {},
                                      std::chrono::seconds(10));
        EXPECT_LT(pressedRedIn(settled), 20)
            << "the digit's release, captured, left the bar's first slot pressed (see "
               "InputRoads-capture-held-settled.png)";
    }

    ASSERT_NO_FATAL_FAILURE(closeOptions("capture-options"));
    ASSERT_NO_FATAL_FAILURE(chatsHello("capture"));
    quit();
}

// The button held down on the calculator's input display, and the window
// made anew at another size before it is let go; let go outside the new
// window, its release never reaches the client. The pointer's moves over
// space are the game's again: the move cursor follows them.
TEST_F(InputRoads, AfterAPressWhoseReleaseTheOldWindowTookTheMoveCursorFollowsThePointer)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    command("/calc");
    const WindowPicture calculator = windowWhen("recreated-calculator", before, calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator";
    ASSERT_TRUE(moveCursorFollows("recreated-before", 150, 150, 800, 120)) << "no move cursor before the press";

    x_->moveTo(window_, calculatorInputX, calculatorInputY);
    x_->leftButton(true);
    const unsigned long old = window_;
    x_->resize(window_, 1100, 800);
    const bool resized = adoptNewWindow(old, 1100, 800);
    // Outside the new window, at the screen's lower right.
    x_->moveTo(window_, 1200, 950);
    x_->leftButton(false);
    ASSERT_TRUE(resized) << "the window did not take 1100 x 800\n" << client_.error();

    EXPECT_TRUE(moveCursorFollows("recreated-after", 150, 150, 800, 120))
        << "the move cursor did not follow the pointer after the re-creation (see InputRoads-recreated-after-*.png)";
    // A click in space takes the keys from the calculator; it closes by its
    // command.
    x_->click(window_, 150, 150);
    command("/gui calculator hide");
    ASSERT_NO_FATAL_FAILURE(chatsHello("recreated"));
    quit();
}

// The button held down on the calculator's input display, and the window
// taken off the screen (it loses the focus, and the press with it) and put
// back once the button is up: the pointer's moves over space are the
// game's again.
TEST_F(InputRoads, AfterAPressWhoseReleaseCameWhileTheWindowWasAwayTheMoveCursorFollowsThePointer)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    command("/calc");
    const WindowPicture calculator = windowWhen("away-calculator", before, calculatorArea);
    ASSERT_TRUE(calculator.isAWindow()) << "/calc showed no calculator";
    ASSERT_TRUE(moveCursorFollows("away-before", 150, 150, 800, 120)) << "no move cursor before the press";

    x_->moveTo(window_, calculatorInputX, calculatorInputY);
    x_->leftButton(true);
    x_->unmap(window_);
    x_->leftButton(false);
    x_->map(window_);
    const Shot back = shotWhen("away-back", [](const Shot& s) { return hullBarIn(s) > 100; },
                               [&] { x_->focus(window_); });
    ASSERT_GT(hullBarIn(back), 100) << "the window did not come back";

    EXPECT_TRUE(moveCursorFollows("away-after", 150, 150, 800, 120))
        << "the move cursor did not follow the pointer after the focus came back (see InputRoads-away-after-*.png)";
    x_->click(window_, 150, 150);
    command("/gui calculator hide");
    ASSERT_NO_FATAL_FAILURE(chatsHello("away"));
    quit();
}

// The options' Video tab takes the window to full screen, whose
// confirmation, left alone, takes it back to a window when its time runs
// out. The button is held down on the options in the middle of the full
// screen across the way back, and let go outside the new window: the
// pointer's moves over space are the game's afterwards. Should the way back
// come before the press reached the full screen, the switch is made again.
TEST_F(InputRoads, AfterAPressHeldWhileTheWindowWentFullScreenAndBackTheMoveCursorFollowsThePointer)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    x_->focus(window_);
    x_->tapKey(XK_Escape);
    const Shot menu = shotWhen("fullscreen-menu", [](const Shot& s) { return brightIn(s, menuOptions) > 30; });
    ASSERT_GT(brightIn(menu, menuOptions), 30) << "Escape showed no main menu";
    const WindowPicture options = windowWhen("fullscreen-options", Shot{}, optionsWindow,
                                             [&] { x_->click(window_, menuOptionsX, menuOptionsY); });
    ASSERT_TRUE(options.isAWindow()) << "the menu's Options showed no options window";
    const Shot video = shotWhen("fullscreen-video-tab", [](const Shot& s) { return brightIn(s, modeList) > 100; },
                                [&] { x_->click(window_, videoTabX, videoTabY); });
    ASSERT_GT(brightIn(video, modeList), 100) << "the Video tab shows no modes";

    bool heldAcross = false;
    for (int attempt = 1; attempt <= 3 && !heldAcross; ++attempt) {
        const unsigned long windowed = window_;
        const Shot chosen = shotWhen("fullscreen-chosen", [](const Shot& s) { return rowSelected(s, fullscreenModeY); },
                                     [&] { x_->click(window_, fullscreenModeX, fullscreenModeY); });
        ASSERT_TRUE(rowSelected(chosen, fullscreenModeY)) << "Fullscreen cannot be chosen";
        x_->click(window_, applyX, applyY);
        unsigned long full = 0;
        ASSERT_TRUE(clientrun::waitUntil(pid_, [&] {
            full = x_->findWindow("Corvessa Beta 0.5", pid_);
            return full != 0 && full != windowed;
        })) << "Apply took the window to no full screen\n" << client_.error();
        window_ = full;
        const auto [fullWidth, fullHeight] = x_->size(full);
        x_->moveTo(window_, fullWidth / 2, fullHeight / 2);
        x_->leftButton(true);
        // The press reached the full screen when the full screen is still
        // there after it.
        heldAcross = x_->findWindow("Corvessa Beta 0.5", pid_) == full;
        const bool back = adoptNewWindow(full, 1024, 768);
        x_->moveTo(window_, 1200, 950);
        x_->leftButton(false);
        ASSERT_TRUE(back) << "the full screen did not go back to a window\n" << client_.error();
    }
    ASSERT_TRUE(heldAcross) << "three times the full screen went before the press reached it";

    EXPECT_TRUE(moveCursorFollows("fullscreen-after", 150, 150, 800, 120))
        << "the move cursor did not follow the pointer after full screen and back (see "
           "InputRoads-fullscreen-after-*.png)";
    ASSERT_NO_FATAL_FAILURE(closeOptions("fullscreen-options"));
    ASSERT_NO_FATAL_FAILURE(chatsHello("fullscreen"));
    quit();
}

// --- The keys of an active window, Escape and fast typing ---------------------------------------

// Help shown by its command is the active window and holds the keys: Return
// opens no chat line and the letters typed after it reach nobody. A click on
// the game view takes the keys from Help (it stays shown), and Return opens
// the chat line.
TEST_F(InputRoads, HelpHoldsTheKeysUntilAClickOnTheGameView)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Shot before = grab();
    const Area windows{100, 100, 824, 500};
    command("/gui infoHelp show");
    const WindowPicture help = windowWhen("help-active", before, windows);
    ASSERT_TRUE(help.isAWindow()) << "the command showed no Help";

    const std::size_t hellos = receivedCount(game_, 109, "hello");
    x_->focus(window_);
    x_->tapKey(XK_Return);
    type("hello");
    x_->tapKey(XK_Return);
    const Shot held = shotWhen("help-holds-the-keys", [](const Shot& s) { return chatLineIn(s) > 20; }, {},
                               std::chrono::seconds(5));
    EXPECT_LE(chatLineIn(held), 20) << "Return over the active Help opened the chat line";
    EXPECT_EQ(receivedCount(game_, 109, "hello"), hellos) << "a line typed over the active Help reached the server";
    EXPECT_TRUE(help.standsIn(held)) << "Help went";

    // A click on the game view left of Help: the keys are the game's again.
    x_->click(window_, 60, 300);
    EXPECT_TRUE(help.standsIn(grab())) << "the click on the game view closed Help";
    ASSERT_NO_FATAL_FAILURE(chatsHello("help-after-a-click-on-the-game-view"));
    quit();
}

// F1 targets the player's own ship; one Escape drops the target (the server
// is told) and brings the main menu, also while the server has not yet
// confirmed the drop. A second Escape puts the menu away.
TEST_F(InputRoads, OneEscapeDropsTheTargetAndBringsTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(enterTheWorld());
    const Area menuButtons{410, 320, 204, 130};
    const int menuLit = brightIn(grab(), menuButtons);
    const std::string untarget(5, '\0');
    x_->focus(window_);
    x_->tapKey(XK_F1);
    ASSERT_TRUE(clientrun::waitUntil(
        pid_, [&] { return receivedCount(game_, 106, wire::u32(roadworld::ownId) + std::string(1, '\0')) > 0; },
        std::chrono::seconds(20)))
        << "F1 targeted nothing";
    ASSERT_EQ(receivedCount(game_, 106, untarget), 0u);

    x_->tapKey(XK_Escape);
    EXPECT_TRUE(clientrun::waitUntil(
        pid_, [&] { return receivedCount(game_, 106, untarget) == 1; }, std::chrono::seconds(20)))
        << "Escape sent no untarget";
    const Shot menu =
        shotWhen("escape-target-menu", [&](const Shot& s) { return brightIn(s, menuButtons) > menuLit + 400; });
    EXPECT_GT(brightIn(menu, menuButtons), menuLit + 400) << "Escape with a target brought no main menu";

    x_->tapKey(XK_Escape);
    const Shot away =
        shotWhen("escape-target-menu-away", [&](const Shot& s) { return brightIn(s, menuButtons) < menuLit + 100; });
    EXPECT_LT(brightIn(away, menuButtons), menuLit + 100) << "the second Escape left the main menu";
    EXPECT_EQ(receivedCount(game_, 106, untarget), 1u) << "the Escape over the menu reached the game";
    ASSERT_NO_FATAL_FAILURE(chatsHello("escape-target"));
    quit();
}

} // namespace inputroads
