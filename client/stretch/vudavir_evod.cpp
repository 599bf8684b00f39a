#include "client/stretch/vudavir_evod.h"

#include "client/asset/asset_loader.h"
#include "client/asset/loading_screen.h"
#include "client/asset/asset_text.h"
#include "client/audio/audio.h"
#include "client/audio/sound_effects.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_server_lines.h"
#include "client/chat/level_table.h"
#include "client/config/discord_switches.h"
#include "client/config/action_slots.h"
#include "client/config/configurator.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/pending_actions.h"
#include "client/folders/working_directories.h"
#include "client/world/game_core.h"
#include "client/world/game_entry.h"
#include "client/hardware_info.h"
#include "client/gui/gui.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_scroll_bar.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/window/gui_window.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_menu_pet.h"
#include "client/gui/window/gui_window_menu_quick.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_hooks.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/runtime/discord.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/real_timer.h"
#include "client/runtime/thread.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/asset_drawing.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/changelog.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_window.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/startup_assets.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/window_dependents.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "platform/message_box.h"
#include "platform/random_draw.h"
#include "platform/tick_count.h"
#include "platform/x11_wait.h"
#include "trellum/format.h"
#include "trellum/logger.h"
#include "trellum/profiler.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <thread>
#include <variant>

using namespace CVAClient;

std::string logonServerAddress = "Local";
std::int32_t logonPort = 4000;
std::int32_t logonNumber = 0;
std::string logonPassword;

namespace {

constexpr const char* gameTitle = "Corvessa Beta 0.5";
constexpr float statusFrameSeconds = 1.0f / 60.0f;
constexpr int socketStartupAttempts = 10;
// A resting loop without an X connection to wait on looks at the window's
// queue this often; every resting loop runs a pass (without a frame) at least
// this often.
constexpr auto restSlice = std::chrono::milliseconds(4);
constexpr auto restLimit = std::chrono::milliseconds(100);

void logEvodInfo(const std::string& text)
{
    if (Trellum::Logger* logger = Log::clientLogger())
        logger->info(text);
}

void logWarning(const std::string& text)
{
    if (Trellum::Logger* logger = Log::clientLogger())
        logger->warning(text);
}

// A logon field cut to its length; the Warning names the field, never the value.
std::string fitField(const std::string& value, std::size_t limit, const char* field)
{
    if (value.size() <= limit)
        return value;
    logWarning(Trellum::format("setLogonCredentials: the %s is longer than %zu characters and was cut", field, limit));
    return value.substr(0, limit);
}

} // namespace

namespace {

// What the Discord activity shows of the world, read at each of its updates.
CVAClient::Discord::Snapshot discordSnapshot()
{
    CVAClient::Discord::Snapshot world;
    const Ship& player = ships[playerSlot];
    world.inGame = isInGame();
    // Connection state 9 is the accepted logon; isInGame asks for it too.
    world.loggedOn = connection_state == 9;
    world.connectionLost = network_lost();
    world.inside = player.z != 0;
    world.away = chatIsAway();
    world.anonymous = chatIsAnonymous();
    world.inGroup = group_flag != 0;
    world.groupMembers.assign(group_member_id.begin(), group_member_id.end());
    world.mapX = player.x;
    world.mapY = player.y;
    world.portrait = Hud::portrait_number;
    world.name = logonUserName;
    world.tier = player.rank;
    world.level = player_level;
    world.race = race_text;
    world.className = class_text;
    world.clan = clan_name;
    if (Gui::Launcher != nullptr) {
        for (const auto& [index, server] : Gui::Launcher->getServers())
            world.servers.push_back({server.name, server.address, static_cast<std::uint32_t>(server.port)});
    }
    if (clientVersion != nullptr) {
        world.hasVersion = true;
        world.build = clientVersion->build;
        world.protocol = clientVersion->protocol;
        world.update = clientVersion->update;
    }
    world.switches = CVAClient::Settings::discordSwitches();
    return world;
}

} // namespace

void installClientHooks()
{
    // The fatal-error box, the exit routine and the restart.
    installFatalErrorHandler();
    // The loading screen, the render images' painters and their paint.
    installAssetDrawing();
    GuiWidgetScrollBar::installPainters();
    GuiWindowActionBar::installPainters();
    GuiWindow::installPainters();
    // The sounds' listener and the hull set's size for the mob sounds.
    install_audio_hooks();
    installHullCount();
    CVAClient::Discord::setSnapshotProvider(discordSnapshot);
    CVAClient::Discord::setWatcherHook(
        [](const std::string& name, const std::string& group, const CVAClient::Discord::WatchValue& value) {
            std::visit([&](const auto& shown) { GuiWatcher::setValue(shown, name, group); }, value);
        });
}

namespace {

// The game screen's side of the newer interface's frame: events no window
// took go to the game's handler while the window is open.
void installGameEventHandler()
{
    Gui::setGameHandler([] { return windowBackend().isOpen(); },
                        [](const float& seconds, sf::Event& event) { WindowProc(event, seconds); });
}

sf::ContextSettings windowContextSettings()
{
    sf::RenderWindow* window = windowBackend().window();
    return window != nullptr ? window->getSettings() : sf::ContextSettings();
}

// The start values of the older game core.
void setGameCoreStartValues()
{
    GameScreen::systemSpeed = 0;
    own_cursor = 0;
    star_streak_spread = 100;
    tick_diagnostics = 0;
    game_sounds = 0;
    slow_animation_counter = 1;
    out_of_world = 1;
    game_running = 0;
    tick_effects_switch = 0;
    frame_switch = 1;
}

void startParticleEngine() { buildParticleEngine(); }


// The launcher window's selected character; "" without the window.
std::string launcherCharacterName() { return Gui::Launcher != nullptr ? Gui::Launcher->characterName() : ""; }

bool windowClosedOrQuitting() { return !windowBackend().isOpen() || clientState == 5; }

// Events a resting loop took from the window while it waited, for the next
// pass, oldest first.
std::deque<sf::Event>& heldEvents()
{
    static std::deque<sf::Event> events;
    return events;
}

// The interface's first steps of a frame and the window's events into its
// queue, in order, then their processing and the Discord update. Any event
// may change what the screen shows: it asks for a frame.
void routeEventsThroughInterface(float seconds)
{
    Gui::beginFrame();
    Gui::prepare(seconds);
    std::deque<sf::Event>& held = heldEvents();
    if (!held.empty())
        FrameRequests::request();
    for (const sf::Event& event : held)
        Gui::events().push_back(GuiEvent(event, false));
    held.clear();
    WindowBackend& backend = windowBackend();
    sf::Event event{};
    while (backend.pollEvent(event)) {
        FrameRequests::request();
        Gui::events().push_back(GuiEvent(event, false));
    }
    Gui::processEvents(seconds);
    Discord::update();
}

// The workers' activity a resting loop saw last.
WorkerActivity& seenWorkers()
{
    static WorkerActivity activity;
    return activity;
}

// The state a connection leaves behind is reset before the next one.
void resetConnection()
{
    finish_threads();
    connection_state = 0;
    Ship& player = ships[playerSlot];
    player.gid = 0;
    player.x = 0;
    player.y = 0;
    // The HUD's gauges draw while their maximum is set: left set, they went
    // on showing the old ship's figures through the next logon.
    for (std::int32_t* maximum : {&player.max_power, &player.max_psi, &player.max_crew, &player.max_hull,
                                  &player.max_shields, &player.max_cloak})
        *maximum = 0;
    clientState = 3;
    game_entered = 0;
    out_of_world = 1;
    // The course and the ship followed belong to the world that went: left
    // set, the next world showed "Navigating to" that course and, with the
    // ship on auto-travel, sent the server "$goto" toward it.
    navigation_mode = 0;
    navigation_x = navigation_y = followed_ship_id = 0;
    clearGroupTables();
    clearChatText();
    clearTileTables();
    setHudPanelVisible(false);
    Configurator::save();
    // The next attempt shows the title screen until the player is in an
    // area again.
    splash_screen = 1;
    game_in_progress = 0;
    loadingScreen = true;
}

// One connection: the passes until a request, a quit or a closed window.
// False when the loop must end.
bool runConnection()
{
    if (windowClosedOrQuitting())
        return false;
    const std::string character = launcherCharacterName();
    // The launcher has recorded the character a crash would be filed under.
    prepareCrashHandler();
    add_captain_log(Trellum::format("Connecting %s...", character.c_str()));
    watchPlayerShip();
    Gui::Event::doClientConnect();

    sf::Clock passClock;
    sf::Clock tickClock;
    float frameSeconds = 0.0f;
    while (windowBackend().isOpen() && clientState != 5 && !disconnectRequested && !reconnectRequested) {
        passClock.restart();
        routeWindowEvents(frameSeconds);
        if (videoModeChangeRequested) {
            videoModeChangeRequested = false;
            select_video_mode();
        }
        if (hudResetRequested) {
            hudResetRequested = false;
            // The rebuild reloads the newer interface itself, once.
            reset_hud();
            // The rebuild makes the HUD's in-game parts visible again: before
            // the world is entered that drew a portrait and an experience bar
            // of no ship over the loading screen. Outside the world they are
            // hidden again.
            if (game_entered == 0)
                setHudPanelVisible(false);
        }
        frameSeconds = tickClock.restart().asSeconds();
        updateGame(frameSeconds);
        update_frame_rate(passClock);
        if (!windowBackend().isOpen())
            break;
    }
    if (windowClosedOrQuitting())
        return false;

    if (disconnectRequested) {
        Gui::Event::doClientDisconnect();
        if (reconnectRequested)
            Gui::Event::doClientReconnect();
    } else if (reconnectRequested) {
        Gui::Event::doClientReconnect();
    } else {
        return false;
    }
    resetConnection();
    if (disconnectRequested) {
        // Back at the launcher the player has gone on from a lost connection.
        connectionLostReason.clear();
        showLoadingStatus("Disconnected");
        if (Gui::Launcher != nullptr)
            Gui::Launcher->setLoginRequested(false);
        runStartupRoute();
    }
    if (reconnectRequested) {
        showLoadingStatus("Reconnecting...");
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    disconnectRequested = false;
    reconnectRequested = false;
    add_captain_log(Trellum::format("Disconnected %s.", character.c_str()));
    connect_pending = 1;
    return true;
}

} // namespace

void applyAudioVolumes()
{
    // Set whether or not a music plays yet: the background music starts only
    // above volume 0, and at start-up none plays.
    Audio::setMusicVolume(std::clamp(Settings::audio::musicVolume.get(), 0.0f, 100.0f));
    Audio::setSoundVolume(Settings::audio::soundVolume.get());
}

void setLogonCredentials(std::int32_t logonValue, std::int32_t port, const std::string& address,
                         const std::string& password, const std::string& user)
{
    if (user.empty()) {
        fatalError("user is empty", "", true);
        return;
    }
    if (password.empty()) {
        fatalError("Password is empty", "", true);
        return;
    }
    logonNumber = logonValue;
    logonPort = port;
    logonServerAddress = fitField(address, 16, "server address");
    logonPassword = fitField(password, 20, "password");
    logonUserName = fitField(user, 16, "user name");
}

void showLoadingStatus(const std::string& text)
{
    // An end asked for from outside does not wait for the loading to finish.
    if (endRequestPending())
        exitClient();
    loadingStatusText = text;
    updateFrame(statusFrameSeconds);
}

void showEnvironmentInfo(const std::vector<std::string>& messages)
{
    print_text_color("Environment info...", sf::Color(120, 120, 245));
    logEvodInfo("Environment info...");
    for (const std::string& message : messages) {
        print_string_color(message, sf::Color(255, 255, 0));
        logEvodInfo(message);
        updateGame(0.0f);
    }
}

void startSockets()
{
    logEvodInfo("Starting Winsock...");
    int failed = 0;
    while (failed < socketStartupAttempts && !winsock_startup())
        ++failed;
    if (failed > 0)
        logEvodInfo("Winsock failed " + std::to_string(failed) + " times!");
    if (failed == socketStartupAttempts)
        fatalError("Winsock creation failed!", "", true);
}

void prepareGameState()
{
    logEvodInfo("Initializing game variables...");
    init_game_variables();
    logEvodInfo("Initialize fields...");
    alloc_field_buffers();

    setGameCoreStartValues();
}

int programMain(int argc, char** argv)
{
    Trellum::setDebugOutputPrefix(std::string("CVAClient> "));
    Trellum::debugOutput(std::string("Client has started!") + "\r\n");
    installClientHooks();
    // Before anything else, and before any other thread exists.
    installCrashHandler();
    installEndHandlers();
    for (int i = 0; i < argc; ++i)
        commandLineArguments.emplace_back(argv[i]);

    initializeEnvironment();
    // Now the settings and the data folder are known.
    prepareCrashHandler();
    set_current_function("main");
    logEvodInfo("Starting CVAClient...");

    if (!isFirstClientInstance()) {
        fatalError("Client is already running!", "", false);
        return 0;
    }
    platform::seedRandomDraw15(static_cast<std::uint32_t>(std::time(nullptr)));

    logonServerAddress = "Local";
    logonPort = 4000;
    logonNumber = 0;
    logonPassword.clear();
    logonUserName.clear();

    for (std::size_t i = 0; i < hudListRowCount; ++i) {
        hud_list_x[i] = 66;
        hud_list_y[i] = 100 + 20 * static_cast<std::int32_t>(i);
    }

    clientState = 2;
    prepareGameState();
    logEvodInfo("Initializing game window...");
    if (!create_game_window()) {
        platform::showMessageBox({gameTitle, "Game Requires at least 1024x768 and a working OpenGL driver.",
                                  platform::MessageBoxIcon::Warning, platform::MessageBoxButtons::Ok,
                                  platform::MessageBoxAnswer::Ok});
        // Code 1, not 0: with 0 a client that never opened its window would
        // tell the run script or desktop launcher that started it that it ran
        // and ended cleanly, and the missing display or OpenGL driver would go
        // unreported there.
        return 1;
    }
    installGameEventHandler();

    logEvodInfo("Loading buffers...");
    clearChatText();
    logEvodInfo("Testing system speed...");
    rate_system_speed();
    logEvodInfo("Getting video type...");
    logEvodInfo("Loading images...");
    defineGraphicAssets();
    logEvodInfo("Loading fonts...");
    setBitmapFontSheet(bitmapFontSheet);
    logEvodInfo("Loading shaders...");
    defineShaderAssets();
    logEvodInfo("Loading data...");
    defineLoreAsset();
    logEvodInfo("Initializing game sounds...");
    init_sounds();
    logEvodInfo("Loading item descriptions...");
    showLoadingStatus("Loading item descriptions...");
    loadItemDescriptions();
    logEvodInfo("Loading assets into memory...");
    AssetLoader::loadAll();
    // Every shader is built: no compiler tables needed until another one is.
    AssetTextShader::releaseCompiler();
    testShaderSupport(windowContextSettings(), Settings::video::shaders.get());

    if (Settings::video::bspEnabled.get())
        logEvodInfo("Initializing background space parallax...");
    setup_bsp();

    logEvodInfo("Preparing the GUI...");
    // The newer interface's windows first, then the older HUD.
    GuiLoader::Load();
    // The HUD's changelog panel keeps the text read at start.
    clientChangelogText = buildClientChangelog();
    build_hud();

    logEvodInfo("Initializing Particle engine...");
    showLoadingStatus("Loading Particle engine...");
    startParticleEngine();

    logEvodInfo("Initializing game state...");
    showLoadingStatus("Initializing game...");
    init_fields();
    game_start_time = platform::tickCount64();

    applyAudioVolumes();
    loadLevelData();
    Discord::create();
    add_captain_log("Game has been loaded.");
    showLoadingStatus("Done!");

    showEnvironmentInfo(getEnvironmentMessages());
    startSockets();
    runStartupRoute();

    logEvodInfo("Starting event loop...");
    connect_pending = 1;
    WindowBackend& backend = windowBackend();
    backend.clear(sf::Color(0, 0, 0, 255));
    backend.setFramerateLimit(60);
    backend.setVerticalSyncEnabled(Settings::video::verticalSynchronization.get());

    clientState = 3;
    game_running = 1;
    const RealTimer syncTimer = registerRealTimer("SyncClient", 20);

    runConnectionLoop();

    exitClient();
    fatalError("Unclean client exit!\nData loss or memory corruption is possible!", "", false);
    return 0;
}

// --- Connection loop --------------------------------------------------------------------

void runConnectionLoop()
{
    while (runConnection()) {
    }
}

void routeWindowEvents(float seconds)
{
    routeEventsThroughInterface(seconds);
    if (!exitPending)
        exitClient();
}

void pumpModalEvents(float seconds)
{
    routeEventsThroughInterface(seconds);
    if (clientState == 5)
        exitPending = true;
    exitClient();
}

void setHudPanelVisible(bool visible)
{
    for (const char* name : {"bottom_panel", "group_button", "group_gui", "player_portrait", "main_exp_text", "main_exp"}) {
        if (CVClient::GuiWidget* widget = find_widget(name))
            widget->setVisible(visible);
    }
    for (GuiWindow* menu : {static_cast<GuiWindow*>(Gui::MenuPet), static_cast<GuiWindow*>(Gui::MenuQuick)}) {
        if (menu == nullptr)
            continue;
        if (visible && !menu->isVisible())
            menu->show();
        else if (!visible && menu->isVisible())
            menu->hide();
    }
}

bool isHudPanelVisible()
{
    const CVClient::GuiWidget* panel = find_widget("bottom_panel");
    return panel != nullptr && panel->visible;
}

void restUntilChange()
{
    using Clock = FrameRequests::Clock;
    // A worker's reply reaches the screen through the passes of its owner:
    // while one runs, and once after one ended, every pass draws.
    const WorkerActivity workers = workerActivity();
    if (workers.running != 0 || workers != seenWorkers())
        FrameRequests::request();
    seenWorkers() = workers;

    Clock::time_point now = Clock::now();
    if (FrameRequests::frameDue(now) || !heldEvents().empty())
        return;
    const Clock::time_point until = std::min(FrameRequests::nextFrame(now), now + restLimit);
    if (GameTickHooks::rest) {
        GameTickHooks::rest(until);
        return;
    }
    // Sleeps until the X connection has something to read, then looks at the
    // window's queue; without a connection to wait on, looks every few
    // milliseconds.
    WindowBackend& backend = windowBackend();
    sf::Event event{};
    while (true) {
        if (backend.pollEvent(event)) {
            heldEvents().push_back(event);
            return;
        }
        now = Clock::now();
        if (now >= until)
            return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (platform::waitForX11Input(static_cast<int>(left.count())) < 0)
            std::this_thread::sleep_for(std::min<Clock::duration>(restSlice, until - now));
    }
}

void restingPass()
{
    // What the frame's tick does that no picture shows.
    Audio::update();
}

void update_frame_rate(const sf::Clock& passClock)
{
    const double now = globalClock.getElapsedTime().asSeconds();
    // Two passes within one tick of the clock keep the last rate rather than
    // dividing by zero.
    if (now > globalClockPrevious)
        framesPerSecond = static_cast<float>(1.0 / (now - globalClockPrevious));
    globalClockPrevious = now;
    globalClockCurrent = now;
    deltaTime = passClock.getElapsedTime().asSeconds();
}

bool isInGame()
{
    return connection_state == 9 && clientState == 4 && !Launcher::isRunning() && !isStartupRouteRunning();
}

void watchPlayerShip()
{
    // The player ship's record names some values differently; each watch
    // shows the field that holds that value.
    const Ship& ship = ships[playerSlot];
    const struct {
        const char* label;
        const int* integer;
        const float* real;
    } watches[] = {
        {"Angle", &ship.angle, nullptr},
        {"Cloak cur", &ship.cloak, nullptr},
        {"Cloak max", &ship.max_cloak, nullptr},
        {"Crew cur", &ship.crew, nullptr},
        {"Crew max", &ship.max_crew, nullptr},
        {"Hull cur", &ship.hull, nullptr},
        {"Hull max", &ship.max_hull, nullptr},
        {"Mass cur", &ship.misc5_value, nullptr},
        {"Mass max", &ship.misc5_max, nullptr},
        {"Position drift_dx", &ship.drift_vx, nullptr},
        {"Position drift_dy", &ship.drift_vy, nullptr},
        {"Position drift_dz", &ship.drift_vr, nullptr},
        {"Position drift_x", &ship.drift_x, nullptr},
        {"Position drift_y", &ship.drift_y, nullptr},
        {"Position drift_z", &ship.drift_r, nullptr},
        {"Position fx", &ship.wanted_x, nullptr},
        {"Position fy", &ship.wanted_y, nullptr},
        {"Position gx", nullptr, &ship.target_px},
        {"Position gy", nullptr, &ship.target_py},
        {"Position in_x", &ship.dock_x, nullptr},
        {"Position in_y", &ship.dock_y, nullptr},
        {"Position near_sun_x", &ship.last_x, nullptr},
        {"Position near_sun_y", &ship.last_y, nullptr},
        {"Position nx", &ship.nav_x, nullptr},
        {"Position ny", &ship.nav_y, nullptr},
        {"Position old_x", &ship.prev_x, nullptr},
        {"Position old_y", &ship.prev_y, nullptr},
        {"Position px", nullptr, &ship.px},
        {"Position py", nullptr, &ship.py},
        {"Position x", &ship.x, nullptr},
        {"Position y", &ship.y, nullptr},
        {"Position z", &ship.z, nullptr},
        {"Power cur", &ship.power, nullptr},
        {"Power max", &ship.max_power, nullptr},
        {"Psi cur", &ship.psi, nullptr},
        {"Psi max", &ship.max_psi, nullptr},
        {"Shields cur", &ship.shield, nullptr},
        {"Shields max", &ship.max_shields, nullptr},
    };
    const std::string group = "gi[1]";
    for (const auto& watch : watches) {
        if (watch.real != nullptr)
            GuiWatcher::watch<float>(watch.real, watch.label, group);
        else
            GuiWatcher::watch<int>(watch.integer, watch.label, group);
    }
}

void clearGroupTables()
{
    group_member_count = 0;
    group_member_id.fill(0);
    group_hull_max.fill(0);
    group_hull.fill(0);
    group_member_value.fill(0);
}
