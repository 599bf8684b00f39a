// The way back to the launcher through the connection loop, with a scripted
// window and the newer interface on a headless host: the lost connection's
// popup is clicked, and the launcher stage finds the windows of both
// interfaces as the player left them (only the HUD panel's menus hide with
// the panel); a reconnect keeps them all. What they send at the launcher
// never reaches the next server: the network layer drops it when the next
// connection begins.

#include "client/config/configurator.h"
#include "client/environment.h"
#include "client/folders/pending_actions.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_event.h"
#include "client/gui/gui_host.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/ingamewindows.h"
#include "client/net/msgsin_texts.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/starnet.h"
#include "client/world/world.h"
#include "fake_window_backend.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace CVAClient;

namespace {

class LauncherReturnHost final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return mouse; }
    sf::Vector2i mouse{0, 0};
};

sf::Event launcherMouseEvent(sf::Event::EventType type, int x, int y)
{
    sf::Event event{};
    event.type = type;
    if (type == sf::Event::MouseMoved) {
        event.mouseMove.x = x;
        event.mouseMove.y = y;
    } else {
        event.mouseButton.button = sf::Mouse::Left;
        event.mouseButton.x = x;
        event.mouseButton.y = y;
    }
    return event;
}

sf::Event launcherClosed()
{
    sf::Event event{};
    event.type = sf::Event::Closed;
    return event;
}

class LauncherReturn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection's end saves the configuration: into a folder of
        // the test's own.
        savedProgramFolder_ = getProgramWorkingDirectory();
        savedDataFolder_ = getDataWorkingDirectory();
        setWorkingDirectories(folder_.path(), folder_.path());
        auto backend = std::make_unique<FakeWindowBackend>();
        backend->open = true;
        backend->focus = true;
        window_ = backend.get();
        setWindowBackend(std::move(backend));
        Gui::initialize(host_);
        Gui::Quit = nullptr;
        Gui::setGameHandler([] { return windowBackend().isOpen(); },
                            [this](const float& seconds, sf::Event& event) {
                                // The pointer where the event puts it, as the
                                // window's own state would tell.
                                if (event.type == sf::Event::MouseButtonPressed
                                    || event.type == sf::Event::MouseButtonReleased) {
                                    window_->mouse = {event.mouseButton.x, event.mouseButton.y};
                                    window_->leftButton = event.type == sf::Event::MouseButtonPressed;
                                } else if (event.type == sf::Event::MouseMoved) {
                                    window_->mouse = {event.mouseMove.x, event.mouseMove.y};
                                }
                                host_.mouse = window_->mouse;
                                WindowProc(event, seconds);
                            });
        MsgsinHooks::exitClient = [] {};
        gameTick().reset();
        connect_pending = 0;
        clientState = 3;
        exitPending = false;
        disconnectRequested = false;
        reconnectRequested = false;
        launcherWindowRequested = false;
        splash_screen = 0;
        reset_ingame_windows_for_testing();
        Hud::mouseState = {};

        savedWidth_ = GameScreen::screenWidth;
        savedHeight_ = GameScreen::screenHeight;
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        auto* root = new CVClient::GuiWidgetContainer(0, 0);
        registry_ = new GuiWidgetRegistry(root);
        widgetRegistry = registry_;
        manager_ = new CVClient::GuiWindowManager(root);
        root->addChild(manager_);
        registry_->windowManager = manager_;
        popup_ = new CVClient::GuiWindowPopup();
        registry_->add(popup_, "PopupWindow");
        locker_ = new CVClient::GuiWindow(nullptr, 10, 10, 100, 100, false, manager_, root);
        registry_->add(locker_, "locker_window");
        captainsLog_ = new CVClient::GuiWindowTextLong("Captain's Log", "Connecting Nova...", 200, 4, manager_, root);
        registry_->add(captainsLog_, "captain");

        Gui::Launcher->build();
        Gui::Launcher->setStoredCharacters({{"Nova", "abcd1"}});
        Gui::Launcher->selectCharacter("Nova");
        Gui::Launcher->setLoginRequested(true);
    }

    void TearDown() override
    {
        setRouteLauncherStageForTesting({});
        MsgsinHooks::exitClient = {};
        Gui::setGameHandler({}, {});
        Gui::shutdown();
        widgetRegistry = nullptr;
        delete registry_;
        setWindowBackend(nullptr);
        GameScreen::screenWidth = savedWidth_;
        GameScreen::screenHeight = savedHeight_;
        game_in_progress = 0;
        item_exchange_mode = 0;
        exitPending = false;
        disconnectRequested = false;
        reconnectRequested = false;
        launcherWindowRequested = false;
        clientState = 2;
        setWorkingDirectories(savedProgramFolder_, savedDataFolder_);
    }

    // The windows of a session: Help, the quick reference, the calculator
    // and Options, which stay; the group invitation, the psionics and the
    // status window with its portrait question, which send for the session;
    // the watcher (a tool of the client); the item locker of the older
    // interface with its exchange under way, and its Captain's Log.
    void openTheSessionsWindows()
    {
        for (GuiWindow* window : stayingWindows()) {
            window->build();
            window->showInFront();
        }
        for (GuiWindow* window : sendingWindows()) {
            window->build();
            window->showInFront();
        }
        Gui::Watcher->build();
        Gui::Watcher->show();
        Gui::Dialog->build();
        portraitQuestion_ = Gui::showDialog("Changing your character portrait requires a reconnect.", "Info",
                                            DialogType::Info, DialogButtons::YesNo, Gui::InfoStatus, 0.0f, true);
        otherQuestion_ = Gui::showDialog("Do you want to save the configuration?", "Question",
                                         DialogType::Question, DialogButtons::YesNo, nullptr, 0.0f, true);
        locker_->open();
        captainsLog_->open();
        // In a corner, clear of the popup's buttons in the middle.
        captainsLog_->x = 0;
        captainsLog_->y = 0;
        item_exchange_mode = 1;
        settle();
    }
    std::vector<GuiWindow*> stayingWindows() const
    {
        return {Gui::InfoHelp, Gui::InfoQuick, Gui::Calculator, Gui::Options};
    }
    std::vector<GuiWindow*> sendingWindows() const
    {
        return {Gui::GroupInvitation, Gui::InfoPsi, Gui::InfoStatus};
    }
    void settle()
    {
        CVClient::GuiMouseState idle;
        manager_->update(0.0f, &idle, 0, 0);
    }
    bool isOpen(const CVClient::GuiWindow* window) const { return manager_->isOpen(window->getWindowId()); }

    // The popup open over the windows, and the pass's events that click
    // its button of that caption.
    std::vector<sf::Event> clickOnThePopup(const std::string& caption)
    {
        popup_->open();
        settle();
        for (CVClient::GuiWidgetButton* button : popup_->buttons) {
            if (button->caption != caption)
                continue;
            const int x = popup_->x + button->x + button->w / 2;
            const int y = popup_->y + button->y + button->h / 2;
            return {launcherMouseEvent(sf::Event::MouseMoved, x, y), launcherMouseEvent(sf::Event::MouseButtonPressed, x, y),
                    launcherMouseEvent(sf::Event::MouseButtonReleased, x, y)};
        }
        ADD_FAILURE() << "no button " << caption;
        return {};
    }

    // What stood open when the launcher stage began.
    struct AtTheLauncher {
        bool reached = false;
        std::map<std::string, bool> shown;
        bool lockerOpen = false;
        bool captainsLogOpen = false;
        bool popupOpen = false;
        std::int32_t exchange = -1;
    };
    AtTheLauncher seenAtTheLauncher_;
    void watchTheLauncherStage()
    {
        setRouteLauncherStageForTesting([this] {
            AtTheLauncher& seen = seenAtTheLauncher_;
            seen.reached = true;
            for (GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren())
                seen.shown[window->getName()] = window->isVisible();
            seen.lockerOpen = isOpen(locker_);
            seen.captainsLogOpen = isOpen(captainsLog_);
            seen.popupOpen = isOpen(popup_);
            seen.exchange = item_exchange_mode;
            window_->eventBatches.push_back({launcherClosed()});
        });
    }

    testsupport::TempFolder folder_{"launcher_return"};
    std::string savedProgramFolder_;
    std::string savedDataFolder_;
    LauncherReturnHost host_;
    FakeWindowBackend* window_ = nullptr;
    GuiWidgetRegistry* registry_ = nullptr;
    CVClient::GuiWindowManager* manager_ = nullptr;
    CVClient::GuiWindowPopup* popup_ = nullptr;
    CVClient::GuiWindow* locker_ = nullptr;
    CVClient::GuiWindow* captainsLog_ = nullptr;
    GuiWindowDialog* portraitQuestion_ = nullptr;
    GuiWindowDialog* otherQuestion_ = nullptr;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

// The popup's Launcher: the launcher stage finds every window as it was
// (Help, the quick reference, the calculator, Options, the group
// invitation, the psionics and status windows, both questions, the
// watcher, the item locker with its exchange and the Captain's Log); only
// the popup went, with its own click.
TEST_F(LauncherReturn, ThePopupsLauncherLeavesEveryWindowAsItWas)
{
    openTheSessionsWindows();
    const std::string question = portraitQuestion_->getName();
    const std::string otherQuestion = otherQuestion_->getName();
    watchTheLauncherStage();
    window_->eventBatches = {clickOnThePopup("Launcher")};
    runConnectionLoop();

    const AtTheLauncher& seen = seenAtTheLauncher_;
    ASSERT_TRUE(seen.reached) << "the popup's Launcher never led to the launcher";
    const auto shown = [&seen](const std::string& name) {
        const auto found = seen.shown.find(name);
        return found != seen.shown.end() && found->second;
    };
    for (GuiWindow* window : stayingWindows())
        EXPECT_TRUE(shown(window->getName())) << window->getName() << " went with the session";
    for (GuiWindow* window : sendingWindows())
        EXPECT_TRUE(shown(window->getName())) << window->getName() << " went with the session";
    EXPECT_TRUE(shown(question)) << "the status window's question went with the session";
    EXPECT_TRUE(shown(otherQuestion)) << "a question went with the session";
    EXPECT_TRUE(shown(Gui::Watcher->getName())) << "the watcher went with the session";
    EXPECT_TRUE(seen.lockerOpen) << "the item locker went with the session";
    EXPECT_TRUE(seen.captainsLogOpen) << "the Captain's Log went with the session";
    EXPECT_FALSE(seen.popupOpen) << "the popup stood over the launcher after its own Launcher";
    EXPECT_EQ(seen.exchange, 1);
}

// Every window of the quick menu open through its own entries, with what
// the server answers to its chat lines (the status, the psionics, the
// galaxy map, the item locker): at the disconnection they all stay, but the
// quick menu, which hides with the HUD panel.
TEST_F(LauncherReturn, EveryWindowOfTheQuickMenuOpenAtTheDisconnection)
{
    const std::vector<GuiWindow*> staying = {Gui::FPS,      Gui::Performance, Gui::Watcher,    Gui::Calculator,
                                             Gui::InfoHelp, Gui::Options,     Gui::InfoQuick,  Gui::About,
                                             Gui::Map,      Gui::InfoStatus,  Gui::InfoPsi};
    const std::vector<GuiWindow*> closing = {Gui::MenuQuick};
    // Built once, as the interface's loader builds every window.
    for (const std::vector<GuiWindow*>* windows : {&staying, &closing})
        for (GuiWindow* window : *windows)
            window->build();
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    // The watcher of a client with its debug tools on.
    GuiWatcher::setEnabled(true);
    GuiEvent event{sf::Event{}};
    for (const GuiWindowMenuQuick::Slot& entry :
         {GuiWindowMenuQuick::getOnDeveloperFPS(), GuiWindowMenuQuick::getOnDeveloperPerformance(),
          GuiWindowMenuQuick::getOnDeveloperWatcher(), GuiWindowMenuQuick::getOnPlayerPet(),
          GuiWindowMenuQuick::getOnToolCalculator(), GuiWindowMenuQuick::getOnSystemHelp(),
          GuiWindowMenuQuick::getOnSystemOptions(), GuiWindowMenuQuick::getOnSystemQuickref(),
          GuiWindowMenuQuick::getOnSystemAbout(), GuiWindowMenuQuick::getOnDeveloperProfiler()}) {
        ASSERT_TRUE(entry);
        entry(nullptr, event);
    }
    for (GuiWindow* window : std::vector<GuiWindow*>{Gui::InfoStatus, Gui::InfoPsi, Gui::Map})
        window->showInFront();
    Gui::MenuQuick->show();
    locker_->open();
    item_exchange_mode = 1;
    settle();
    for (const std::vector<GuiWindow*>* windows : {&staying, &closing})
        for (GuiWindow* window : *windows)
        ASSERT_TRUE(window->isVisible()) << window->getName() << " did not open";

    watchTheLauncherStage();
    window_->eventBatches = {clickOnThePopup("Launcher")};
    runConnectionLoop();

    const AtTheLauncher& seen = seenAtTheLauncher_;
    ASSERT_TRUE(seen.reached);
    for (GuiWindow* window : staying)
        EXPECT_TRUE(seen.shown.at(window->getName())) << window->getName() << " went with the session";
    for (GuiWindow* window : closing)
        EXPECT_FALSE(seen.shown.at(window->getName())) << window->getName() << " stood over the launcher";
    EXPECT_TRUE(seen.lockerOpen);
    EXPECT_EQ(seen.exchange, 1);
    GuiWatcher::setEnabled(false);
}

// The popup's Reconnect leads back into the same session: its windows stay.
TEST_F(LauncherReturn, ThePopupsReconnectKeepsTheSessionsWindows)
{
    openTheSessionsWindows();
    watchTheLauncherStage();
    std::vector<sf::Event> pass = clickOnThePopup("Reconnect");
    window_->eventBatches = {pass, {launcherClosed()}};
    runConnectionLoop();

    EXPECT_FALSE(seenAtTheLauncher_.reached) << "Reconnect went through the launcher";
    for (GuiWindow* window : stayingWindows())
        EXPECT_TRUE(window->isVisible()) << window->getName() << " went with a reconnect";
    for (GuiWindow* window : sendingWindows())
        EXPECT_TRUE(window->isVisible()) << window->getName() << " went with a reconnect";
    EXPECT_TRUE(portraitQuestion_->isVisible());
    EXPECT_TRUE(isOpen(locker_));
    // The click reached the popup: the connection ended for a reconnection
    // (the reconnection's own attempt may fail here and show the popup
    // again).
    EXPECT_NE(captainsLog.find("Disconnected Nova."), std::string::npos) << captainsLog;
}

} // namespace
