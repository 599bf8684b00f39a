// The quit window: its layout on a 1024 x 768 interface, its shortcut keys
// through the root's event stage, and its buttons with and without actions.

#include "gui_test_support.h"

#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/environment.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

using namespace CVAClient;
namespace events = testsupport::events;

// Drives the quit window through whole interface frames and checks what its keys and buttons do.
// Each test gets a fresh fixture whose SetUp builds the dialog and the quit window. Tests that
// need actions then call installActions, whose callbacks write into ran_ and shownDuringAction_.
// Most events go in through frame(), so a release the window does not take ends up in gameEvents_,
// while a few tests call update or a handler directly. The actions belong to the window that
// Gui::Quit points to, so it has to be built before they are installed.
class QuitWindowTest : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }

    void SetUp() override
    {
        // The host is replaced before the base SetUp runs, so the interface starts on a 1024 x 768
        // screen, which the expected positions depend on.
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        // The dialog is built as well because a button without an action reports its warning
        // there.
        Gui::Dialog->build();
        Gui::Quit->build();
        quit_ = Gui::Quit;
        Launcher::create();
    }

    // Records every action but Cancel, which the loader leaves empty too,
    // and whether the window still showed when one ran.
    void installActions()
    {
        const auto recorder = [this](const std::string& name) {
            // The name is captured by value: the parameter is a reference to a temporary that is
            // gone by the time the callback runs.
            return [this, name](GuiWidgetButton*, GuiEvent&) {
                ran_.push_back(name);
                // Once true, this stays true for the rest of the test, so a single action run
                // while the window was visible or modal also fails the later rows.
                shownDuringAction_ = shownDuringAction_ || quit_->isOwnVisible() || Current::modal != nullptr;
            };
        };
        GuiWindowQuit::setOnQuit(recorder("Quit"));
        GuiWindowQuit::setOnRestart(recorder("Restart"));
        GuiWindowQuit::setOnDisconnect(recorder("Disconnect"));
        GuiWindowQuit::setOnReconnect(recorder("Reconnect"));
    }

    void TearDown() override
    {
        // This flag lives outside the fixture, so a start-up row would otherwise leak into the
        // next test. The launcher goes before the interface, the reverse of SetUp.
        startupRouteRunning = false;
        Launcher::destroy();
        GuiFixture::TearDown();
    }

    GuiWindowQuit* quit_ = nullptr;
    std::vector<std::string> ran_;
    bool shownDuringAction_ = false;
};

TEST_F(QuitWindowTest, BuildLaysOutFiveButtonsInARowCentred)
{
    EXPECT_EQ(quit_->getTitle(), "What do you want to do?");
    EXPECT_EQ(quit_->getWidth(), 516);
    EXPECT_EQ(quit_->getHeight(), 37);
    // Centring halves each size in whole numbers: 1024/2 - 516/2 = 254, and 768/2 - 37/2 = 384 -
    // 18 = 366, where (768 - 37)/2 would give 365.
    EXPECT_EQ(quit_->getX(true), 254);
    EXPECT_EQ(quit_->getY(true), 366);
    EXPECT_TRUE(quit_->getActivateOnShow());
    EXPECT_FALSE(quit_->getCloseButton()->isOwnVisible());
    EXPECT_FALSE(quit_->getHelpButton()->isOwnVisible());

    struct Row {
        GuiWidgetButton* button;
        const char* name;
        const char* caption;
        const char* tooltip;
        int x;
    };
    // Each x is the previous one plus 103, a 100 wide button and a gap of 3. The last button ends
    // at 414 + 100 = 514, which leaves the same margin of 2 on the right of the 516 wide window.
    const std::vector<Row> rows = {
        {quit_->getQuitButton(), "btnQuit", "Quit", "Closes the game.", 2},
        {quit_->getRestartButton(), "btnRestart", "Restart", "Tries to restart the game.", 105},
        {quit_->getDisconnectButton(), "btnDisconnect", "Disconnect", "Disconnect from server and return to launcher.",
         208},
        {quit_->getReconnectButton(), "btnReconnect", "Reconnect", "Reconnect on server with same character.", 311},
        {quit_->getCancelButton(), "btnCancel", "Cancel", "Closes this window.", 414},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.button, nullptr);
        EXPECT_EQ(row.button->getName(), row.name);
        EXPECT_EQ(row.button->getText(), row.caption);
        EXPECT_EQ(row.button->getTooltip()->getText(), row.tooltip);
        EXPECT_EQ(row.button->getX(), row.x);
        EXPECT_EQ(row.button->getY(), 2);
        EXPECT_EQ(row.button->getWidth(), 100);
        EXPECT_EQ(row.button->getHeight(), 16);
    }
}

TEST_F(QuitWindowTest, ShortcutReleasesHideTheWindowThenRunTheirAction)
{
    struct Row {
        int key;
        std::vector<std::string> ran;
    };
    // C and Escape both cancel and so record nothing; R and F5 share one action.
    const std::vector<Row> rows = {
        {sf::Keyboard::C, {}},
        {sf::Keyboard::Escape, {}},
        {sf::Keyboard::Q, {"Quit"}},
        {sf::Keyboard::R, {"Restart"}},
        {sf::Keyboard::F5, {"Restart"}},
        {sf::Keyboard::D, {"Disconnect"}},
        {sf::Keyboard::S, {"Reconnect"}},
    };
    installActions();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ran_.clear();
        // Emptied for each row, so that the check for an empty list below speaks of this key
        // alone.
        gameEvents_.clear();
        quit_->showModal();
        ASSERT_TRUE(quit_->isModal());
        frame(events::keyReleased(row.key));
        EXPECT_EQ(ran_, row.ran);
        EXPECT_FALSE(quit_->isOwnVisible());
        EXPECT_EQ(Current::modal, nullptr);
        EXPECT_FALSE(shownDuringAction_);
        // No dialog means no warning about a missing action, even for Cancel, which has none here.
        EXPECT_EQ(guitest::shownDialog(), "");
        // Handled by the window: nothing reached the game.
        EXPECT_TRUE(gameEvents_.empty());
    }

    // Q twice: the second release finds the window hidden and goes on to the
    // game; the action ran once.
    ran_.clear();
    // gameEvents_ is not cleared here; the count of 1 below relies on the last row having left it
    // empty.
    quit_->showModal();
    frame(events::keyReleased(sf::Keyboard::Q));
    frame(events::keyReleased(sf::Keyboard::Q));
    EXPECT_EQ(ran_, std::vector<std::string>{"Quit"});
    EXPECT_EQ(gameEvents_.size(), 1u);
}

// Closing the game window opens the quit window with all five buttons
// usable in every phase: at start-up and at the launcher D and S hide the
// window as in the game and hand the choice to the installed action (whose
// answer is "You are not connected!").
TEST_F(QuitWindowTest, DisconnectAndReconnectStayUsableWithoutAConnection)
{
    struct Row {
        const char* phase;
        bool starting;
        bool atLauncher;
    };
    const std::vector<Row> rows = {
        {"launcher", false, true},
        {"start-up", true, false},
        {"in game", false, false},
        {"launcher again", false, true},
    };
    installActions();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        // Both flags are set in every row, so no phase inherits a value from the one before. The
        // launcher comes up twice to cover the way back from the game.
        startupRouteRunning = row.starting;
        Launcher::setRunning(row.atLauncher);
        for (const int key : {sf::Keyboard::D, sf::Keyboard::S}) {
            // The window is opened again for each key, since the release before it hid the window.
            frame(events::plain(sf::Event::Closed));
            ASSERT_TRUE(quit_->isModal());
            for (GuiWidgetButton* button : {quit_->getQuitButton(), quit_->getRestartButton(),
                                            quit_->getDisconnectButton(), quit_->getReconnectButton(),
                                            quit_->getCancelButton()})
                EXPECT_TRUE(button->isEnabled()) << button->getName();
            ran_.clear();
            frame(events::keyReleased(key));
            EXPECT_EQ(ran_, std::vector<std::string>{key == sf::Keyboard::D ? "Disconnect" : "Reconnect"});
            EXPECT_FALSE(quit_->isOwnVisible());
            EXPECT_FALSE(shownDuringAction_);
        }
    }
}

TEST_F(QuitWindowTest, HandledReleasesPressesAndOtherKeysAreLeftAlone)
{
    installActions();
    quit_->showModal();

    // The event is marked as handled beforehand and given straight to update, so it bypasses frame
    // and is not among the three events counted at the end.
    GuiEvent handled(events::keyReleased(sf::Keyboard::Q), true);
    quit_->update(0.016f, handled);
    frame(events::keyPressed(sf::Keyboard::Q));
    frame(events::keyReleased(sf::Keyboard::X));
    frame(events::keyReleased(sf::Keyboard::Enter));

    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(quit_->isModal());
    // Nothing was taken from the game: the press and both other releases.
    EXPECT_EQ(gameEvents_.size(), 3u);
}

TEST_F(QuitWindowTest, ButtonsWithoutActionsWarnExceptCancel)
{
    struct Row {
        int key;
        std::string dialog;
    };
    const std::string warning = "Button not assigned! | Warning | no owner";
    const std::vector<Row> rows = {
        {sf::Keyboard::Q, warning}, {sf::Keyboard::R, warning}, {sf::Keyboard::D, warning},
        {sf::Keyboard::S, warning}, {sf::Keyboard::Escape, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // A warning left over from the previous row would otherwise satisfy the next one, and
        // would break the Escape row, which expects no dialog.
        Gui::Dialog->hide();
        quit_->showModal();
        frame(events::keyReleased(row.key));
        EXPECT_FALSE(quit_->isOwnVisible());
        EXPECT_EQ(guitest::shownDialog(), row.dialog);
    }
}

TEST_F(QuitWindowTest, ResizeCentresAgainAndForeignButtonsAreIgnored)
{
    installActions();
    quit_->showModal();
    // Moved off centre first; the resize keeps the same screen size, so only a new centring can
    // bring back 254 and 366.
    quit_->setPosition(0, 0);
    GuiEvent resized(events::resized(1024, 768));
    quit_->update(0.016f, resized);
    EXPECT_EQ(quit_->getX(true), 254);
    EXPECT_EQ(quit_->getY(true), 366);

    GuiWindow* other = makeWindow("other", 10, 10, 200, 50);
    // It carries the real quit button's name but sits in another window, so a handler that went by
    // name alone would run the action here.
    auto* foreign = other->create<GuiWidgetButton>("btnQuit");
    GuiEvent click;
    GuiWindowQuit::doQuit(foreign, click);
    GuiWindowQuit::doQuit(nullptr, click);
    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(quit_->isOwnVisible());
}

TEST_F(QuitWindowTest, TheClassWideSettersActOnTheInterfacesWindow)
{
    // Checked before installActions: a newly built window starts without a quit action.
    EXPECT_FALSE(GuiWindowQuit::getOnQuitForTesting());
    installActions();
    EXPECT_TRUE(GuiWindowQuit::getOnQuitForTesting());
    EXPECT_TRUE(GuiWindowQuit::getOnRestartForTesting());
    EXPECT_TRUE(GuiWindowQuit::getOnDisconnectForTesting());
    EXPECT_TRUE(GuiWindowQuit::getOnReconnectForTesting());
    EXPECT_FALSE(GuiWindowQuit::getOnCancelForTesting());

    // A click runs the same handler as the key.
    GuiEvent click;
    quit_->showModal();
    quit_->getDisconnectButton()->callOnButtonClick(click);
    EXPECT_EQ(ran_, std::vector<std::string>{"Disconnect"});
    EXPECT_FALSE(quit_->isOwnVisible());

    GuiWindowQuit* saved = Gui::Quit;
    // With no window to act on, the setter must drop the action and the getter must answer empty
    // instead of following the null pointer.
    Gui::Quit = nullptr;
    GuiWindowQuit::setOnCancel([](GuiWidgetButton*, GuiEvent&) {});
    EXPECT_FALSE(GuiWindowQuit::getOnQuitForTesting());
    // The pointer is put back before the last check, which shows that the Cancel action was
    // dropped and not kept for later. The EXPECT before it does not leave the test on failure, so
    // this line is still reached.
    Gui::Quit = saved;
    EXPECT_FALSE(GuiWindowQuit::getOnCancelForTesting());
}

} // namespace
