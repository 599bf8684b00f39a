// The connection loop and its helpers with a scripted window and the newer
// interface on a headless host; no display.

#include "client/asset/loading_screen.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_panel.h"
#include "client/config/configurator.h"
#include "client/environment.h"
#include "client/world/game_core.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_host.h"
#include "client/gui/feature/gui_feature_watchable.h"
#include "client/gui/gui_enums.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_menu_pet.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_options.h"
#include "client/stretch/game_window.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/net/msgsin_texts.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/textlog.h"
#include "client/world/world_objects.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "fake_window_backend.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "support/client_log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace CVAClient;

namespace {

class Host final : public GuiHost {
public:
    sf::Vector2u getSize() const override { return {1024, 768}; }
    sf::Vector2i getMousePosition() const override { return {}; }
};

sf::Event eventOf(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

// A scripted open window, the newer interface on a headless host, the log
// and the data folder in a temporary folder, and a fresh loop state.
class ConnectionLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<FakeWindowBackend>();
        backend->open = true;
        window_ = backend.get();
        setWindowBackend(std::move(backend));
        Gui::initialize(host_);
        // The quit window is not built yet: a close request reaches the game
        // screen, as it does in the client.
        Gui::Quit = nullptr;
        Gui::setGameHandler([] { return windowBackend().isOpen(); },
                            [this](const float& seconds, sf::Event& event) {
                                handled_.push_back({event.type, seconds});
                                if (react_)
                                    react_(event);
                                WindowProc(event, seconds);
                            });
        platform::setDebugCaptureHook([this](const std::string& text) { debug_.push_back(text); });
        // A failed logon leaves the client; here it is only counted, so that
        // it can never end the test process early.
        MsgsinHooks::exitClient = [this] { ++clientExits_; };
        // Whether a pass draws a frame (and so logs on) follows the tick's
        // phase: every test starts from the first one.
        gameTick().reset();
        connect_pending = 0;
        clientState = 3;
        exitPending = false;
        disconnectRequested = false;
        reconnectRequested = false;
        loadingStatusText.clear();
        // The loading screen's own texts would cover the status texts.
        splash_screen = 0;
        reset_ingame_windows_for_testing();
        GuiWatcher::clearPendingForTesting();
    }

    void TearDown() override
    {
        platform::setDebugCaptureHook({});
        GameTickHooks::text = {};
        game_in_progress = 0;
        MsgsinHooks::exitClient = {};
        setStartupRouteObserverForTesting({});
        setRouteLauncherStageForTesting({});
        setRouteTokenLoginForTesting({});
        resetStartupRouteForTesting();
        commandLineArguments.clear();
        Gui::setGameHandler({}, {});
        Gui::shutdown();
        setWindowBackend(nullptr);
        exitPending = false;
        clientState = 2;
    }

    // The interface broadcasts seen on the debugger output, in order.
    std::vector<std::string> broadcasts() const
    {
        std::vector<std::string> found;
        for (const std::string& text : debug_) {
            for (const char* name : {"doClientConnect", "doClientDisconnect", "doClientReconnect"})
                if (text.find(std::string("Gui::Event::") + name + "()") != std::string::npos)
                    found.push_back(name);
        }
        return found;
    }

    struct Handled {
        sf::Event::EventType type;
        float seconds;
    };

    testsupport::ClientLogCapture log_;
    Host host_;
    FakeWindowBackend* window_ = nullptr;
    std::vector<Handled> handled_;
    std::function<void(sf::Event&)> react_;
    std::vector<std::string> debug_;
    int clientExits_ = 0;
};

TEST_F(ConnectionLoop, FirstPassRoutesWithFrameTimeZeroAndAClosedWindowEndsTheLoopWithoutAReset)
{
    window_->eventBatches = {{eventOf(sf::Event::MouseEntered)}, {}, {eventOf(sf::Event::Closed)}};
    CVAClient::chatInputLine().line[0] = 'x';
    runConnectionLoop();

    ASSERT_EQ(handled_.size(), 2u);
    EXPECT_EQ(handled_[0].type, sf::Event::MouseEntered);
    EXPECT_EQ(handled_[0].seconds, 0.0f);
    EXPECT_EQ(handled_[1].type, sf::Event::Closed);
    EXPECT_EQ(clientState, 5);
    EXPECT_TRUE(exitPending.load());
    // No reset ran: the chat line keeps its text and nothing says Disconnected.
    EXPECT_EQ(CVAClient::chatInputLine().line[0], 'x');
    EXPECT_NE(loadingStatusText, "Disconnected");
    EXPECT_EQ(broadcasts(), std::vector<std::string>{"doClientConnect"});
}

TEST_F(ConnectionLoop, DisconnectAndReconnectInOneFrameResetAndConnectAgain)
{
    Gui::Launcher->build();
    Gui::Launcher->setStoredCharacters({{"Nova", "abcd1"}});
    Gui::Launcher->selectCharacter("Nova");
    Gui::Launcher->setLoginRequested(true);
    std::vector<std::string> shown;
    // The texts the frames draw: each attempt shows its status on the title
    // screen.
    GameTickHooks::text = [&](int, int, const sf::Color&, bool, const std::string& text) { shown.push_back(text); };
    setStartupRouteObserverForTesting([&] { shown.push_back("<route>"); });
    int connectRequestAtSecondStart = -1;
    react_ = [&](sf::Event& event) {
        if (event.type == sf::Event::KeyPressed) {
            disconnectRequested = true;
            reconnectRequested = true;
        }
        if (event.type == sf::Event::Closed)
            connectRequestAtSecondStart = connect_pending;
    };
    // The close request comes once the route after the disconnect is over,
    // so that the route dialog's own event pump cannot take it.
    window_->eventBatches = {{eventOf(sf::Event::KeyPressed)}};
    setRouteLauncherStageForTesting([&] { window_->eventBatches.push_back({eventOf(sf::Event::Closed)}); });
    // The connection's state, which the reset takes back.
    connection_state = 9;
    ships[playerSlot].gid = 77;
    ships[playerSlot].x = 5;
    ships[playerSlot].y = 6;
    game_entered = 1;
    game_in_progress = 1;
    out_of_world = 0;
    ships[playerSlot].max_hull = 300;
    ships[playerSlot].max_shields = 200;
    group_member_count = 3;
    group_member_id[4] = 12;
    // A course shown and a ship followed (mode 2: the autopilot, which flies
    // only in mode 1, sends nothing over this connection without a server).
    navigation_mode = 2;
    navigation_x = 700;
    navigation_y = 700;
    followed_ship_id = 4;
    CVAClient::chatInputLine().line[0] = 'x';
    GuiWidgetRegistry registry(new CVClient::GuiWidgetContainer());
    auto* bottomPanel = new CVClient::GuiWidgetContainer();
    registry.root->addChild(bottomPanel);
    registry.add(bottomPanel, "bottom_panel");
    widgetRegistry = &registry;
    // Behind the loading screen no more, as in an area.
    loadingScreen = false;

    runConnectionLoop();

    EXPECT_EQ(broadcasts(),
              (std::vector<std::string>{"doClientConnect", "doClientDisconnect", "doClientReconnect", "doClientConnect"}));
    // Each status shows on the title screen in the frame that follows it;
    // the frames after show the version line, which went into the status
    // text, until the reconnect writes its own.
    const std::vector<std::string> expectedShown = {"Disconnected", "<route>", "Reconnecting..."};
    std::vector<std::string> statusShown;
    for (const std::string& text : shown)
        if ((text == "Disconnected" || text == "<route>" || text == "Reconnecting...")
            && (statusShown.empty() || statusShown.back() != text))
            statusShown.push_back(text);
    EXPECT_EQ(statusShown, expectedShown);
    EXPECT_FALSE(Gui::Launcher->isLoginRequested());

    EXPECT_EQ(connection_state, 0);
    // The new attempt shows the title screen until the next entry.
    EXPECT_EQ(game_in_progress, 0);
    EXPECT_EQ(splash_screen, 1);
    EXPECT_TRUE(loadingScreen);
    EXPECT_EQ(ships[playerSlot].gid, 0);
    EXPECT_EQ(ships[playerSlot].x, 0);
    EXPECT_EQ(ships[playerSlot].y, 0);
    // No gauge of the old ship stays drawn over the launcher.
    EXPECT_EQ(ships[playerSlot].max_hull, 0);
    EXPECT_EQ(ships[playerSlot].max_shields, 0);
    EXPECT_EQ(game_entered, 0);
    EXPECT_EQ(out_of_world, 1);
    EXPECT_EQ(group_member_count, 0);
    EXPECT_EQ(group_member_id[4], 0);
    // No course, so the title screen behind the launcher shows none.
    EXPECT_EQ(navigation_mode, 0);
    EXPECT_EQ(navigation_x, 0);
    EXPECT_EQ(navigation_y, 0);
    EXPECT_EQ(followed_ship_id, 0);
    const auto disconnected = std::find(shown.begin(), shown.end(), "Disconnected");
    ASSERT_NE(disconnected, shown.end());
    for (auto text = disconnected; text != shown.end(); ++text)
        EXPECT_EQ(text->find("Navigating to"), std::string::npos) << *text;
    EXPECT_EQ(CVAClient::chatInputLine().line[0], '\0');
    EXPECT_FALSE(bottomPanel->visible);
    widgetRegistry = nullptr;
    EXPECT_TRUE(testsupport::exists(getDataWorkingDirectory() + "/Configuration/client.ini"));

    // Newest first: the second connection, the end of the first, its start.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = captainsLog.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(captainsLog.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << captainsLog;
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0], " Connecting Nova...")) << lines[0];
    EXPECT_TRUE(endsWith(lines[1], " Disconnected Nova.")) << lines[1];
    EXPECT_TRUE(endsWith(lines[2], " Connecting Nova...")) << lines[2];
    EXPECT_FALSE(disconnectRequested);
    EXPECT_FALSE(reconnectRequested);
    EXPECT_EQ(connectRequestAtSecondStart, 1);
    EXPECT_EQ(clientExits_, 0);
}

// Started from a login link: the arguments stay the same for the run, so a
// disconnection's route runs the link's token login again, not the launcher.
TEST_F(ConnectionLoop, ADisconnectionRunsTheLinksTokenLoginAgain)
{
    const std::string token(64, 'T');
    commandLineArguments = {"CVAClient", "cvaclient://loginToken/" + token};
    resetStartupRouteForTesting();
    std::vector<std::string> tokens;
    int launcherRuns = 0;
    // Either road ends the next pass of the loop with a close request.
    setRouteTokenLoginForTesting([&](const std::string& given) {
        tokens.push_back(given);
        window_->eventBatches.push_back({eventOf(sf::Event::Closed)});
    });
    setRouteLauncherStageForTesting([&] {
        ++launcherRuns;
        window_->eventBatches.push_back({eventOf(sf::Event::Closed)});
    });
    runStartupRoute(); // the start
    ASSERT_EQ(tokens, std::vector<std::string>{token});
    react_ = [&](sf::Event& event) {
        if (event.type == sf::Event::KeyPressed)
            disconnectRequested = true;
    };
    window_->eventBatches = {{eventOf(sf::Event::KeyPressed)}};

    runConnectionLoop();

    EXPECT_EQ(broadcasts(), (std::vector<std::string>{"doClientConnect", "doClientDisconnect", "doClientConnect"}));
    EXPECT_EQ(tokens, (std::vector<std::string>{token, token}));
    EXPECT_EQ(launcherRuns, 0);
    EXPECT_FALSE(isStartupRouteRunning());
}

TEST_F(ConnectionLoop, EachConnectionWatchesThePlayerShipOnceUnderItsLabels)
{
    window_->eventBatches = {{eventOf(sf::Event::Closed)}};
    watchPlayerShip();
    runConnectionLoop();

    const std::vector<GuiWatcher::PendingWatch>& watches = GuiWatcher::pending();
    ASSERT_EQ(watches.size(), 38u);
    const std::vector<std::string> floats = {"Position gx", "Position gy", "Position px", "Position py"};
    for (const GuiWatcher::PendingWatch& watch : watches) {
        EXPECT_EQ(watch.group, "gi[1]");
        ASSERT_NE(watch.feature, nullptr) << watch.name;
        EXPECT_NE(watch.feature->getSubject(), nullptr) << watch.name;
        const bool isFloat = std::find(floats.begin(), floats.end(), watch.name) != floats.end();
        EXPECT_EQ(watch.feature->getType() == Watch::Float, isFloat) << watch.name;
    }
    EXPECT_EQ(watches.front().name, "Angle");
    EXPECT_EQ(watches[17].name, "Position gx");
    EXPECT_EQ(watches.back().name, "Shields max");
    EXPECT_EQ(watches[17].feature->getSubject(), &ships[playerSlot].target_px);
    EXPECT_EQ(watches[29].feature->getSubject(), &ships[playerSlot].x);
}

TEST_F(ConnectionLoop, ModalEventsShutTheClientDownWhenItQuits)
{
    // A window opened by an earlier test leaves an OpenGL context behind,
    // which a forked child must not tear down: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            clientState = 5;
            pumpModalEvents(0.0f);
            std::_Exit(3); // never reached: the shutdown ends the process
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ConnectionLoop, ExitRoutineRunsOnlyWhileNoExitIsPending)
{
    // An update requested during the frame is carried out in it; with no
    // program to hand over to, the exit routine says so and returns.
    std::vector<std::string> boxes;
    platform::setMessageBoxHook([&](const platform::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return platform::MessageBoxAnswer::Ok;
    });
    react_ = [](sf::Event&) { updatePending = true; };

    exitPending = true;
    window_->eventBatches = {{eventOf(sf::Event::MouseEntered)}};
    routeWindowEvents(0.0f);
    EXPECT_TRUE(updatePending.load());
    EXPECT_TRUE(boxes.empty());

    exitPending = false;
    window_->eventBatches = {{eventOf(sf::Event::MouseEntered)}};
    routeWindowEvents(0.0f);
    EXPECT_FALSE(updatePending.load());
    EXPECT_EQ(boxes, std::vector<std::string>{"Update not found!"});
    platform::setMessageBoxHook({});
    updatePending = false;
}

TEST_F(ConnectionLoop, EveryWindowEventOfAPassIsRouted)
{
    std::vector<sf::Event> many(10000, eventOf(sf::Event::MouseMoved));
    window_->eventBatches = {many};
    routeWindowEvents(0.0f);
    EXPECT_EQ(handled_.size(), 10000u);
}

TEST_F(ConnectionLoop, HudPanelHidesItsWidgetsAndOnlyTheMenusThatShow)
{
    GuiWidgetRegistry registry(new CVClient::GuiWidgetContainer());
    widgetRegistry = &registry;
    std::vector<CVClient::GuiWidget*> names;
    for (const char* label : {"bottom_panel", "group_button", "group_gui", "player_portrait", "main_exp_text", "main_exp"}) {
        names.push_back(new CVClient::GuiWidgetContainer());
        registry.root->addChild(names.back());
        registry.add(names.back(), label);
    }
    auto* other = new CVClient::GuiWidgetContainer();
    registry.root->addChild(other);
    registry.add(other, "captain");

    // Both menus raise their own flag, but the layer they hang in is hidden:
    // neither shows, so neither is hidden.
    GuiWidget* layer = Gui::MenuPet->getParent();
    ASSERT_NE(layer, nullptr);
    Gui::MenuPet->setVisible(true, false);
    Gui::MenuQuick->setVisible(true, false);
    layer->setVisible(false, false);
    setHudPanelVisible(false);
    layer->setVisible(true, false);
    EXPECT_TRUE(Gui::MenuPet->isVisible());
    EXPECT_TRUE(Gui::MenuQuick->isVisible());

    setHudPanelVisible(false);
    for (CVClient::GuiWidget* widget : names)
        EXPECT_FALSE(widget->visible);
    EXPECT_TRUE(other->visible);
    EXPECT_FALSE(Gui::MenuPet->isVisible());
    EXPECT_FALSE(Gui::MenuQuick->isVisible());

    // The pet menu shows only for a player with a pet action.
    const std::int32_t savedPetFlag = pet_actions_flag;
    pet_actions_flag = 1;
    setHudPanelVisible(true);
    pet_actions_flag = savedPetFlag;
    for (CVClient::GuiWidget* widget : names)
        EXPECT_TRUE(widget->visible);
    EXPECT_TRUE(Gui::MenuPet->isVisible());
    EXPECT_TRUE(Gui::MenuQuick->isVisible());
    widgetRegistry = nullptr;
}

// The display-mode switch chosen in the options window: the loop's next
// pass makes the window full screen; the confirmation either keeps it or,
// after its ten seconds, brings back the remembered window.
TEST_F(ConnectionLoop, AFullscreenChoiceIsMadeByTheNextPassAndKeptOrReverted)
{
    for (const bool waitOut : {false, true}) {
        SCOPED_TRACE(waitOut ? "time-out" : "kept");
        std::int64_t now = 1'000'000;
        GuiProfiler::setClockForTesting([&now] { return now; });
        namespace video = Settings::video;
        video::mode.set("Fullscreen");
        video::resolutionWidth.set(1280);
        video::resolutionHeight.set(1024);
        Configurator::setWindowedResolution(1100, 800);
        window_->open = true;
        window_->windowSize = {1100, 800};
        window_->creations.clear();
        GameScreen::fullscreen = false;
        clientState = 3;
        exitPending = false;
        Gui::Options->build();
        // The frame runs the newer interface once the older one exists; the
        // re-created window has the HUD rebuilt, which replaces it.
        widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
        int pass = 0;
        bool fullscreenAtSecondPass = false;
        react_ = [&](sf::Event& event) {
            if (event.type != sf::Event::MouseEntered)
                return;
            if (++pass == 1) {
                GuiLoader::applyDisplayMode(Gui::Options);
            } else if (pass == 2) {
                fullscreenAtSecondPass = GameScreen::fullscreen && !window_->creations.empty() &&
                                         window_->creations.back().style == sf::Style::Fullscreen;
                if (waitOut)
                    now += 10'000'000;
            }
        };
        window_->eventBatches = {{eventOf(sf::Event::MouseEntered)},
                                 {eventOf(sf::Event::MouseEntered)},
                                 {eventOf(sf::Event::Closed)}};
        runConnectionLoop();

        EXPECT_TRUE(fullscreenAtSecondPass);
        EXPECT_FALSE(videoModeChangeRequested);
        ASSERT_FALSE(window_->creations.empty());
        const FakeWindowBackend::Creation& last = window_->creations.back();
        if (waitOut) {
            EXPECT_FALSE(GameScreen::fullscreen);
            EXPECT_EQ(video::mode.get(), "Windowed");
            EXPECT_EQ(last.mode, sf::VideoMode(1100, 800, 24));
            EXPECT_NE(last.style, sf::Style::Fullscreen);
        } else {
            EXPECT_TRUE(GameScreen::fullscreen);
            EXPECT_EQ(video::mode.get(), "Fullscreen");
            EXPECT_EQ(last.mode, sf::VideoMode(1280, 1024, 24));
            EXPECT_EQ(last.style, sf::Style::Fullscreen);
        }
        EXPECT_FALSE(hudResetRequested);
        EXPECT_NE(find_widget("bottom_panel"), nullptr) << "no HUD rebuilt for the re-created window";
        react_ = nullptr;
        delete widgetRegistry;
        widgetRegistry = nullptr;
        GuiProfiler::setClockForTesting({});
        GameScreen::fullscreen = false;
        video::mode.set(video::mode.getDefault());
        video::resolutionWidth.set(video::resolutionWidth.getDefault());
        video::resolutionHeight.set(video::resolutionHeight.getDefault());
        Configurator::setWindowedResolution(0, 0);
    }
}

// The full-screen confirmation that the options' switch opened, while it
// shows.
CVAClient::GuiWindowDialog* shownConfirmation()
{
    CVAClient::GuiWindowDialog* found = nullptr;
    Gui::forEach(Gui::layer(1), false, [&found](CVAClient::GuiWidget* widget) {
        if (widget->getName().rfind("dialog_", 0) == 0 && widget->isVisible())
            found = dynamic_cast<CVAClient::GuiWindowDialog*>(widget);
    });
    return found;
}

// A display that cannot switch its mode opens the full screen at its own
// 1600 x 1200, not at the 1280 x 1024 asked for. While the confirmation is
// up, the screen, its render textures, the text log and the HUD that the
// loop rebuilds follow the size the window really has.
TEST_F(ConnectionLoop, AFullScreenThatOpensAtAnotherSizeIsLaidOutAtTheWindowsSize)
{
    std::int64_t now = 1'000'000;
    GuiProfiler::setClockForTesting([&now] { return now; });
    namespace video = Settings::video;
    video::mode.set("Fullscreen");
    video::resolutionWidth.set(1280);
    video::resolutionHeight.set(1024);
    Configurator::setWindowedResolution(1100, 800);
    window_->desktop = sf::VideoMode(1600, 1200, 24);
    window_->fullscreenOpensAtDesktop = true;
    window_->windowSize = {1100, 800};
    GameScreen::fullscreen = false;
    Gui::Options->build();
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    struct Seen {
        bool confirmation = false;
        sf::Vector2i screen;
        sf::Vector2u textures;
        std::int32_t logWidth = 0;
        sf::Vector2i root;
        int panelTop = 0;
    } seen;
    int pass = 0;
    react_ = [&](sf::Event& event) {
        if (event.type != sf::Event::MouseEntered)
            return;
        if (++pass == 1) {
            GuiLoader::applyDisplayMode(Gui::Options);
            return;
        }
        seen.confirmation = shownConfirmation() != nullptr;
        seen.screen = {GameScreen::screenWidth, GameScreen::screenHeight};
        if (!window_->renderTextureSizes.empty())
            seen.textures = window_->renderTextureSizes.back();
        seen.logWidth = text_log_width;
        if (widgetRegistry != nullptr && widgetRegistry->root != nullptr)
            seen.root = {widgetRegistry->root->w, widgetRegistry->root->h};
        if (auto* panel = find_widget("bottom_panel"))
            seen.panelTop = panel->y;
    };
    window_->eventBatches = {{eventOf(sf::Event::MouseEntered)},
                             {eventOf(sf::Event::MouseEntered)},
                             {eventOf(sf::Event::Closed)}};
    runConnectionLoop();

    ASSERT_FALSE(window_->creations.empty());
    EXPECT_EQ(window_->creations.back().mode, sf::VideoMode(1280, 1024, 24)) << "the mode asked for";
    EXPECT_EQ(window_->creations.back().style, sf::Style::Fullscreen);
    EXPECT_TRUE(seen.confirmation);
    EXPECT_EQ(seen.screen, sf::Vector2i(1600, 1200));
    EXPECT_EQ(seen.textures, sf::Vector2u(1600, 1200));
    EXPECT_EQ(seen.logWidth, 1600 - textLogWidthMargin);
    // The HUD's root spans the window; the bottom panel waits below it.
    EXPECT_EQ(seen.root, sf::Vector2i(1599, 1199));
    EXPECT_EQ(seen.panelTop, 1200);

    react_ = nullptr;
    delete widgetRegistry;
    widgetRegistry = nullptr;
    GuiProfiler::setClockForTesting({});
    GameScreen::fullscreen = false;
    video::mode.set(video::mode.getDefault());
    video::resolutionWidth.set(video::resolutionWidth.getDefault());
    video::resolutionHeight.set(video::resolutionHeight.getDefault());
    Configurator::setWindowedResolution(0, 0);
}

// The connection is lost while the full-screen confirmation is up: the
// popup tells it. The confirmation's ten seconds then pass, the window comes
// back and the loop rebuilds the HUD for it; the popup still stands with
// its message, the player's answer to the loss, and the window, the mode
// and video.ini are the window's.
TEST_F(ConnectionLoop, ALossWhileTheFullScreenConfirmationIsUpStillRevertsAndKeepsThePopup)
{
    std::int64_t now = 1'000'000;
    GuiProfiler::setClockForTesting([&now] { return now; });
    namespace video = Settings::video;
    video::mode.set("Fullscreen");
    video::resolutionWidth.set(1280);
    video::resolutionHeight.set(1024);
    Configurator::setWindowedResolution(1100, 800);
    window_->windowSize = {1100, 800};
    GameScreen::fullscreen = false;
    Gui::Options->build();
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    const auto popupOpen = [] {
        auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow");
        return popup != nullptr && popup->manager != nullptr && popup->manager->isOpen(popup->getWindowId());
    };
    enum class Step { Apply, Lose, Popup, Revert, Done };
    Step step = Step::Apply;
    int passes = 0;
    react_ = [&](sf::Event& event) {
        if (event.type != sf::Event::MouseEntered)
            return;
        switch (step) {
        case Step::Apply:
            GuiLoader::applyDisplayMode(Gui::Options);
            step = Step::Lose;
            break;
        case Step::Lose:
            if (GameScreen::fullscreen && shownConfirmation() != nullptr) {
                connection_state = 9;
                set_network_error_for_testing(10054, "Connection reset by peer");
                step = Step::Popup;
            }
            break;
        case Step::Popup:
            if (popupOpen()) {
                now += 10'000'000;
                step = Step::Revert;
            }
            break;
        case Step::Revert:
            // The revert re-creates the window; the next pass rebuilds the
            // HUD.
            if (!GameScreen::fullscreen && !hudResetRequested && shownConfirmation() == nullptr)
                step = Step::Done;
            break;
        case Step::Done: break;
        }
        // A pass more until done, at most 60.
        window_->eventBatches.push_back({eventOf(step == Step::Done || ++passes > 60 ? sf::Event::Closed
                                                                                     : sf::Event::MouseEntered)});
    };
    window_->eventBatches = {{eventOf(sf::Event::MouseEntered)}};
    runConnectionLoop();

    ASSERT_EQ(step, Step::Done);
    EXPECT_TRUE(popupOpen()) << "the popup went with the rebuilt HUD";
    auto* popup = find_widget<CVClient::GuiWindowPopup>("PopupWindow");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getErrorText(), "Connection reset by peer");
    EXPECT_EQ(popup->title, "ERROR 0x10054");
    EXPECT_EQ(video::mode.get(), "Windowed");
    ASSERT_FALSE(window_->creations.empty());
    EXPECT_EQ(window_->creations.back().mode, sf::VideoMode(1100, 800, 24));
    EXPECT_NE(window_->creations.back().style, sf::Style::Fullscreen);

    react_ = nullptr;
    delete widgetRegistry;
    widgetRegistry = nullptr;
    connection_state = 0;
    // The lost mark goes with the connection's end.
    finish_threads();
    GuiProfiler::setClockForTesting({});
    GameScreen::fullscreen = false;
    video::mode.set(video::mode.getDefault());
    video::resolutionWidth.set(video::resolutionWidth.getDefault());
    video::resolutionHeight.set(video::resolutionHeight.getDefault());
    Configurator::setWindowedResolution(0, 0);
}

TEST(ConnectionLoopHelpers, ClearChatTextEmptiesLineAndPanel)
{
    std::array<char, 200>& line = CVAClient::chatInputLine().line;
    line.fill('a');
    chat_panel_text.fill('b');
    chat_panel_colors.fill(sf::Color::Red);
    clearChatText();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\0'), 200);
    EXPECT_EQ(std::count(chat_panel_text.begin(), chat_panel_text.end(), '\0'), 57600);
    EXPECT_EQ(std::count(chat_panel_colors.begin(), chat_panel_colors.end(), sf::Color(10, 10, 10)), 57600);
}

TEST(ConnectionLoopHelpers, FrameRateKeepsItsValueWhenNoTimePassed)
{
    sf::Clock pass;
    globalClockPrevious = 1e9; // a pass "later" than any reading of the clock
    framesPerSecond = 42.0f;
    update_frame_rate(pass);
    EXPECT_EQ(framesPerSecond, 42.0f);
    globalClockPrevious = 0.0;
    update_frame_rate(pass);
    EXPECT_GT(framesPerSecond, 0.0f);
    EXPECT_GE(deltaTime, 0.0f);
}

} // namespace
