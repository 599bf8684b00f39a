// The way back to the launcher through the connection loop, with a scripted
// window and the newer interface on a headless host: the lost connection's
// popup is clicked, and the launcher stage finds the session's windows of
// both interfaces closed, while a reconnect keeps them.

#include "client/config/configurator.h"
#include "client/environment.h"
#include "client/folders/pending_actions.h"
#include "client/gui/gui.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_watcher.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/ingamewindows.h"
#include "client/net/msgsin_texts.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/starnet.h"
#include "client/world/world.h"
#include "fake_window_backend.h"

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
    }

    // The session's windows: Help, the quick reference and the calculator
    // of the newer interface, the watcher (a tool of the client), and the
    // item locker of the older one with its exchange under way.
    void openTheSessionsWindows()
    {
        for (GuiWindow* window : sessionWindows()) {
            window->build();
            window->showInFront();
        }
        Gui::Watcher->build();
        Gui::Watcher->show();
        locker_->open();
        item_exchange_mode = 1;
        settle();
    }
    std::vector<GuiWindow*> sessionWindows() const
    {
        return {Gui::InfoHelp, Gui::InfoQuick, Gui::Calculator};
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
        bool popupOpen = false;
        std::int32_t exchange = -1;
    };
    AtTheLauncher seenAtTheLauncher_;
    void watchTheLauncherStage()
    {
        setRouteLauncherStageForTesting([this] {
            AtTheLauncher& seen = seenAtTheLauncher_;
            seen.reached = true;
            for (GuiWindow* window : sessionWindows())
                seen.shown[window->getName()] = window->isVisible();
            seen.shown["watcher"] = Gui::Watcher->isVisible();
            seen.lockerOpen = isOpen(locker_);
            seen.popupOpen = isOpen(popup_);
            seen.exchange = item_exchange_mode;
            window_->eventBatches.push_back({launcherClosed()});
        });
    }

    LauncherReturnHost host_;
    FakeWindowBackend* window_ = nullptr;
    GuiWidgetRegistry* registry_ = nullptr;
    CVClient::GuiWindowManager* manager_ = nullptr;
    CVClient::GuiWindowPopup* popup_ = nullptr;
    CVClient::GuiWindow* locker_ = nullptr;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

// The popup's Launcher: the launcher stage finds Help, the quick reference,
// the calculator and the item locker closed and the exchange ended; the
// watcher, a tool of the client, stays.
TEST_F(LauncherReturn, ThePopupsLauncherClosesTheSessionsWindows)
{
    openTheSessionsWindows();
    watchTheLauncherStage();
    window_->eventBatches = {clickOnThePopup("Launcher")};
    runConnectionLoop();

    const AtTheLauncher& seen = seenAtTheLauncher_;
    ASSERT_TRUE(seen.reached) << "the popup's Launcher never led to the launcher";
    for (GuiWindow* window : sessionWindows())
        EXPECT_FALSE(seen.shown.at(window->getName())) << window->getName() << " stood over the launcher";
    EXPECT_TRUE(seen.shown.at("watcher")) << "the watcher went with the session";
    EXPECT_FALSE(seen.lockerOpen) << "the item locker stood over the launcher";
    EXPECT_FALSE(seen.popupOpen);
    EXPECT_EQ(seen.exchange, 0);
    // Nor do they come back with the next session.
    for (GuiWindow* window : sessionWindows())
        EXPECT_FALSE(window->isVisible()) << window->getName();
    EXPECT_FALSE(isOpen(locker_));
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
    for (GuiWindow* window : sessionWindows())
        EXPECT_TRUE(window->isVisible()) << window->getName() << " went with a reconnect";
    EXPECT_TRUE(isOpen(locker_));
    EXPECT_FALSE(isOpen(popup_));
}

} // namespace
