/*
 * Runs the client's start-up route: a dialog-driven sequence of cleanup, update check and
 * changelog loading, followed by a link from the command line or the launcher stage.
 * runStartupRoute raises startupRouteRunning, walks the steps in showRouteDialog, then lets
 * runUrlCommand decide whether a token login replaces the launcher. The flag is shared state: the
 * step loop lives only while it is set, and it is lowered before the login or the launcher stage
 * begins. The launcher stage, the login and the sleep are reached through replaceable function
 * objects, so tests can stand in for them.
 */
#include "client/environment.h"

#include "client/audio/sound_effects.h"
#include "client/gui/gui.h"
#include "client/gui/gui_loader.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/hud.h"
#include "client/runtime/cleanup.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/net/account.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/changelog.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "trellum/format.h"
#include "trellum/logger.h"
#include "trellum/text.h"

#include <SFML/System/Clock.hpp>

#include <chrono>
#include <thread>
#include <utility>

namespace CVAClient {

// Index 1 is where runUrlCommand looks for a link; with fewer than two entries there is none.
std::vector<std::string> commandLineArguments;
// Clearing this ends the loop in showRouteDialog once the current step has finished; a step is not
// interrupted midway.
std::atomic<bool> startupRouteRunning{false};

namespace {

constexpr std::int32_t routeSteps = 5;

const sf::Color cleanupColour(255, 255, 0, 255);
const sf::Color latestColour(0, 255, 0, 255);
const sf::Color outdatedColour(255, 255, 0, 255);
const sf::Color failedColour(255, 0, 0, 255);

// A function-local static is constructed on first use, so a setter may run before this unit's
// globals are ready. It starts empty, which is why runStartupRoute tests it before calling.
std::function<void()>& routeObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The stage waits for the player's choice in the launcher window. Without a
// built launcher window no choice can ever come and the stage waited for
// ever (a client stuck behind its loading screen); then the start goes on.
void runLauncherStage()
{
    Launcher* launcher = Launcher::instance();
    if (launcher != nullptr && Gui::Launcher != nullptr && Gui::Launcher->isBuilt())
        launcher->run();
}

std::function<void()>& launcherStage()
{
    static std::function<void()> stage = runLauncherStage;
    return stage;
}

std::function<void(const std::string&)>& tokenLogin()
{
    static std::function<void(const std::string&)> login = loginWithToken;
    return login;
}

void sleepSeconds(float seconds) { std::this_thread::sleep_for(std::chrono::duration<float>(seconds)); }

std::function<void(float)>& routeSleep()
{
    static std::function<void(float)> sleep = sleepSeconds;
    return sleep;
}

void idleTick() { update_game_idle(); }

// The update check: the verdict's line, and the wait and exit for an update.
void checkUpdate()
{
    // The verdict's first word picks the outcome: "Latest" is green, "Outdated" is yellow and
    // leads to the exit, and any other text, including the one for a missing launcher, is red and
    // lets the route go on.
    Launcher::report("Checking update...", Launcher::headingColour);
    idleTick();
    Launcher* launcher = Launcher::instance();
    const std::string verdict = launcher != nullptr ? launcher->versionStatus() : "Client error, skipping!";
    const sf::Color colour = Trellum::startsWith(verdict, "Latest")     ? latestColour
                             : Trellum::startsWith(verdict, "Outdated") ? outdatedColour
                                                                        : failedColour;
    Launcher::report(verdict, colour);
    idleTick();
    if (verdict.compare(0, 8, "Outdated") == 0) {
        // The pause leaves the verdict on screen for three seconds. updatePending is set ahead of
        // exitClient, so it is already in place when the exit is handled.
        routeSleep()(3.0f);
        updatePending = true;
        exitClient();
    }
}

void loadChangelogs()
{
    // The account window's texts are set through static calls whether or not a launcher window
    // exists; the launcher's copy needs the pointer, tested again after the server fetch.
    if (Trellum::Logger* logger = Log::launcherLogger())
        logger->info("Loading changelog...");
    idleTick();
    const std::string client = buildClientChangelog();
    GuiWindowAccount::setClientChangelog(client);
    if (Gui::Launcher != nullptr)
        Gui::Launcher->setClientChangelog(client);
    const std::string server = fetchServerChangelog();
    GuiWindowAccount::setServerChangelog(server);
    if (Gui::Launcher != nullptr)
        Gui::Launcher->setServerChangelog(server);
}

void cleanUp()
{
    idleTick();
    // The cleanup has already run when its heading is reported, so a cleanup that returns no lines
    // leaves no heading either.
    const std::vector<std::string> lines = runCleanup();
    if (lines.empty())
        return;
    Launcher::report("Performing cleanup...", Launcher::headingColour);
    idleTick();
    for (const std::string& line : lines) {
        Launcher::report(line, cleanupColour);
        idleTick();
    }
}

} // namespace

void showRouteDialog()
{
    play_sound(26, 0, 0);
    setHudPanelVisible(false);

    // Without the newer interface the steps run without their dialog.
    auto* dialog =
        Gui::instance() != nullptr ? Gui::create<GuiWindowDialogProgress>("dlgProgressRouteStartup", "") : nullptr;
    if (dialog != nullptr) {
        dialog->build();
        dialog->setDestroyOnClose(true);
        dialog->setup("Loading...", 0, 0, routeSteps);
        dialog->setPercentMode(true);
        dialog->setTitle("Loading");
        dialog->show();
    }
    // The step number is part of the text and only the total is filled in: "Performing cleanup...
    // 1/%d" becomes "Performing cleanup... 1/5". A missing dialog makes this a no-op while the
    // steps still run.
    const auto announce = [dialog](const char* text, std::int32_t step) {
        if (dialog != nullptr)
            dialog->update(Trellum::format(text, routeSteps), step, false);
    };

    sf::Clock clock;
    std::int32_t step = 0;
    while (startupRouteRunning) {
        // Restarting here hands the previous pass's remaining time to the event pump, and the
        // clock then measures this pass: the time a slow step takes reaches updateGame below.
        pumpModalEvents(clock.restart().asSeconds());
        switch (step) {
        case 0:
            announce("Start! 0/%d", 0);
            idleTick();
            step = 1;
            break;
        case 1:
            announce("Performing cleanup... 1/%d", 1);
            cleanUp();
            step = 2;
            break;
        case 2:
            announce("Importing legacy data... 2/%d", 2);
            idleTick();
            step = 3;
            break;
        case 3:
            // With a patcher found, checkForUpdates has already compared the local and remote
            // versions before this route, so the check is not repeated.
            if (!patcherFound) {
                announce("Checking update... 3/%d", 3);
                checkUpdate();
            }
            step = 4;
            break;
        case 4:
            announce("Loading changelog... 4/%d", 4);
            loadChangelogs();
            step = 5;
            break;
        case 5:
            announce("Ready! 5/%d", 5);
            idleTick();
            idleTick();
            // The dialog was set to be destroyed on close, so the pointer must not be used after
            // this; the route returns right after one more tick.
            if (dialog != nullptr)
                dialog->close();
            idleTick();
            return;
        default:
            fatalError("Invalid startup state", "", true);
            break;
        }
        // Requests raised during a step are served between steps, the video mode before the HUD
        // rebuild. Both flags are then cleared, so one request is not served again on the next
        // pass, and the panel is hidden again as at the start of the route.
        if (videoModeChangeRequested || hudResetRequested) {
            if (videoModeChangeRequested)
                select_video_mode();
            // The rebuild reloads the newer interface itself, once.
            if (hudResetRequested)
                reset_hud();
            videoModeChangeRequested = false;
            hudResetRequested = false;
            setHudPanelVisible(false);
        }
        updateGame(clock.getElapsedTime().asSeconds());
        update_frame_rate(clock);
    }
    idleTick();
}

// True only when a token login was started, which makes runStartupRoute skip the launcher stage.
// Every other outcome, an unknown command included, returns false and the start goes on.
bool runUrlCommand()
{
    if (commandLineArguments.size() < 2)
        return false;
    const std::string& argument = commandLineArguments[1];
    static const std::string scheme = "cvaclient://";
    if (!Trellum::startsWith(Trellum::toLower(argument.substr(0, scheme.size())), scheme))
        return false;
    const std::vector<std::string> pieces = Trellum::split(argument.substr(scheme.size()), "/");
    if (pieces.empty()) {
        fatalError("Missing console command", "", false);
        return false;
    }
    const std::string& command = pieces[0];
    // Without a token piece this does not match, and the link ends at the unknown command message.
    if (command == "loginToken" && pieces.size() >= 2) {
        startupRouteRunning = false;
        tokenLogin()(pieces[1]);
        return true;
    }
    if (command == "noop" || command == "run")
        return false;
    if (command == "resetConfig") {
        fatalError("Console command not yet implemented", "", false);
        return false;
    }
    fatalError("Unknown console command", "", false);
    return false;
}

void runStartupRoute()
{
    // Must be set before showRouteDialog, whose loop would otherwise end without running a step.
    startupRouteRunning = true;
    if (routeObserver())
        routeObserver()();
    showRouteDialog();
    // The command line does not change: after a disconnection its link runs
    // again with the rest of the route.
    if (!runUrlCommand()) {
        // On the other path runUrlCommand has already cleared the flag, before calling the login.
        startupRouteRunning = false;
        launcherStage()();
    }
}

bool endStartupRoute()
{
    startupRouteRunning = false;
    launcherStage()();
    return true;
}

bool isStartupRouteRunning() { return startupRouteRunning.load(); }

void setStartupRouteObserverForTesting(std::function<void()> observer) { routeObserver() = std::move(observer); }

void setRouteLauncherStageForTesting(std::function<void()> stage)
{
    // An empty function restores the default, so the stage can be called without a test; the sleep
    // and login setters keep the same rule.
    launcherStage() = stage ? std::move(stage) : std::function<void()>(runLauncherStage);
}

void setRouteSleepForTesting(std::function<void(float)> sleep)
{
    routeSleep() = sleep ? std::move(sleep) : std::function<void(float)>(sleepSeconds);
}

void setRouteTokenLoginForTesting(std::function<void(const std::string& token)> login)
{
    tokenLogin() = login ? std::move(login) : std::function<void(const std::string&)>(loginWithToken);
}

// Lowers the flag only; an observer, stage, sleep or login set by a test stays in place until its
// own setter is called.
void resetStartupRouteForTesting() { startupRouteRunning = false; }

} // namespace CVAClient
