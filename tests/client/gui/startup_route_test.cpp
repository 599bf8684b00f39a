/*
 * Runs the client's startup route and the launcher stage behind it with their outside effects
 * replaced: handlers record what the route asks for, a local HTTP server plays the web API, and
 * the files lie in a temporary folder. StartupRoute installs the recorders, LauncherLogin adds a
 * built launcher window, and RouteDialog adds the API and a reader of the progress dialog. The
 * tests that run the launcher stage play the user from inside the tick hooks, because the run
 * returns only when the stage is over. Nearly all of the state is global, so hooks that refer to a
 * fixture or to a test's locals have to be taken out before those go, and changed settings are put
 * back.
 */
#include "client/folders/pending_actions.h"
#include "gui_test_support.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_menu_main.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/vudavir_evod.h"
#include "client/audio/audio_hooks.h"
#include "client/world/textlog.h"
#include "platform/message_box.h"
#include "platform/process_end.h"
#include "client/runtime/services.h"
#include "support/client_log_capture.h"
#include "support/fake_http_server.h"
#include "support/gui_events.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"
#include "support/text_log_lines.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace CVAClient;

// Compared as a whole, so one EXPECT_EQ over a vector checks the number of reports, their order,
// their text and the retry flag together.
struct Fatal {
    std::string message;
    bool retry;
    bool operator==(const Fatal&) const = default;
};

// The route with its seams recorded: fatal errors, token logins, launcher
// stage runs (with the flag as each run saw it) and the update wait.
class StartupRoute : public guitest::GuiFixture {
protected:
    // Derived fixtures inherit this, so it runs once for each suite of tests and not before each
    // test.
    static void SetUpTestSuite() { init_game_variables(); }
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui::Dialog->build();
        resetStartupRouteForTesting();
        // The handlers below capture this fixture, which is why TearDown replaces each of them
        // with an empty function. The second argument of a fatal error is not recorded, so no test
        // checks it.
        setFatalErrorHandler([this](const std::string& message, const std::string&, bool retry) {
            fatals.push_back({message, retry});
        });
        setRouteTokenLoginForTesting([this](const std::string& token) { tokens.push_back(token); });
        // The flag is read at the moment of the call: a recorded false shows that the route had
        // already ended when the launcher stage began, which a check after the run could not tell.
        setRouteLauncherStageForTesting([this] { launcherRuns.push_back(isStartupRouteRunning()); });
        setRouteSleepForTesting([this](float seconds) { sleeps.push_back(seconds); });
        setWorkingDirectories(program_.path(), program_.path());
        setCurrentWorkingDirectory(program_.path());
        std::filesystem::create_directories(program_ / "Data");
        // With a patcher found the route leaves out its version check, so tests on this fixture
        // need no web API and see no update lines. RouteDialog sets it back to false to get the
        // check.
        patcherFound = true;
    }
    void TearDown() override
    {
        patcherFound = false;
        commandLineArguments.clear();
        setFatalErrorHandler({});
        setRouteTokenLoginForTesting({});
        setRouteLauncherStageForTesting({});
        setRouteSleepForTesting({});
        resetStartupRouteForTesting();
        // The folder belongs to the fixture and goes with it, so the client must not keep it as
        // its current directory.
        setCurrentWorkingDirectory(".");
        GuiFixture::TearDown();
    }

    std::vector<Fatal> fatals;
    std::vector<std::string> tokens;
    std::vector<bool> launcherRuns;
    std::vector<float> sleeps;
    testsupport::TempFolder program_{"startup_route"};
};

// Constant and long, so that a later test can search log files and output for it without chance
// matches.
const std::string token(128, 'a');

TEST_F(StartupRoute, UrlCommands)
{
    struct Row {
        std::vector<std::string> arguments;
        bool result;
        std::vector<std::string> tokens;
        std::vector<Fatal> fatals;
    };
    const Fatal unknown{"Unknown console command", false};
    const Fatal missing{"Missing console command", false};
    // The scheme matches in any case, the command only as written: LoginToken is unknown. Repeated
    // slashes count as one and parts after the token are ignored, so ///loginToken//<token>/x/y
    // still logs in. Escapes are not decoded, so %6CoginToken is unknown too. An argument that
    // does not begin with the scheme and two slashes is passed over without a report. The last row
    // gives run a tail of 1048576 bytes that are not valid UTF-8, which must change nothing.
    const std::vector<Row> rows = {
        {{"CVAClient"}, false, {}, {}},
        {{"CVAClient", "CVACLIENT://loginToken/" + token}, true, {token}, {}},
        {{"CVAClient", "cvaclient:///loginToken//" + token + "/x/y"}, true, {token}, {}},
        {{"CVAClient", "cvaclient://run"}, false, {}, {}},
        {{"CVAClient", "CVAClient://run/"}, false, {}, {}},
        {{"CVAClient", "CvAcLiEnT://noop"}, false, {}, {}},
        {{"CVAClient", "https://example.org/"}, false, {}, {}},
        {{"CVAClient", "cvaclient:/run"}, false, {}, {}},
        {{"CVAClient", "--window"}, false, {}, {}},
        {{"CVAClient", "cvaclient://LoginToken/" + token}, false, {}, {unknown}},
        {{"CVAClient", "cvaclient://loginToken"}, false, {}, {unknown}},
        {{"CVAClient", "cvaclient://loginToken/"}, false, {}, {unknown}},
        {{"CVAClient", "cvaclient://%6CoginToken/x"}, false, {}, {unknown}},
        {{"CVAClient", "cvaclient://"}, false, {}, {missing}},
        {{"CVAClient", "cvaclient:////"}, false, {}, {missing}},
        {{"CVAClient", "cvaclient://resetConfig"}, false, {}, {{"Console command not yet implemented", false}}},
        {{"CVAClient", "cvaclient://run/" + std::string(1 << 20, '\xE9')}, false, {}, {}},
    };
    for (const Row& row : rows) {
        // Cut to 60 characters because the last row's argument is longer than a megabyte and would
        // flood the output of a failure.
        SCOPED_TRACE(row.arguments.back().substr(0, 60));
        commandLineArguments = row.arguments;
        tokens.clear();
        fatals.clear();
        // runUrlCommand is called here without the route around it, so the flag is raised by hand.
        // Left false, the last check of the loop could not tell a login that ended the route from
        // a flag that was never set.
        startupRouteRunning = true;
        EXPECT_EQ(runUrlCommand(), row.result);
        EXPECT_EQ(tokens, row.tokens);
        EXPECT_EQ(fatals, row.fatals);
        // Only the token login ends the route from here.
        EXPECT_EQ(isStartupRouteRunning(), row.tokens.empty());
    }
}

TEST_F(StartupRoute, TheLauncherFollowsTheRouteUnlessATokenLoginTookOver)
{
    // There are no arguments at this point, so no link can take over: the stage runs once, after
    // the flag has been cleared.
    runStartupRoute();
    EXPECT_EQ(launcherRuns, std::vector<bool>{false});
    EXPECT_FALSE(isStartupRouteRunning());

    commandLineArguments = {"CVAClient", "cvaclient://loginToken/" + token};
    resetStartupRouteForTesting();
    launcherRuns.clear();
    runStartupRoute();
    EXPECT_EQ(tokens, std::vector<std::string>{token});
    EXPECT_TRUE(launcherRuns.empty());
    EXPECT_FALSE(isStartupRouteRunning());

    // The arguments are the same at every route: the link's login runs again.
    runStartupRoute();
    EXPECT_EQ(tokens, (std::vector<std::string>{token, token}));
    EXPECT_TRUE(launcherRuns.empty());

    // endStartupRoute is called alone, with the link still among the arguments. It does not look
    // at the link: it clears the flag and starts the stage. launcherRuns was empty before, so its
    // one entry comes from this call.
    startupRouteRunning = true;
    EXPECT_TRUE(endStartupRoute());
    EXPECT_FALSE(isStartupRouteRunning());
    EXPECT_EQ(launcherRuns, std::vector<bool>{false});
    EXPECT_TRUE(fatals.empty());
}

TEST_F(StartupRoute, TheDialogReportsCleanupAndChangelogAndLeavesForDestruction)
{
    testsupport::ClientLogCapture log(&Log::launcherLogger);
    setWorkingDirectories(program_.path(), program_.path());
    setCurrentWorkingDirectory(program_.path());
    testsupport::writeBytes(program_ / "old.log", "x");
    // The file to delete is the key, and its value stays empty. Entries of the deleteOnce section
    // are logged with "(once)" behind the name, those of the delete section without it.
    testsupport::writeBytes(program_ / "Data/Cleanup.ini", "[deleteOnce]\nold.log=\n");
    testsupport::writeBytes(program_ / "Changelog.xml", "<patches><patch version=\"2\"/></patches>");
    // The route hands the changelog text to this window, so the window has to exist before the
    // route runs.
    Gui::Launcher = Gui::create<GuiWindowLauncher>("launcher", "");

    runStartupRoute();

    // The lines come in the order of the route's steps. There is none for an update check, since
    // the base fixture reports a patcher.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Performing cleanup...", "Deleted 'old.log'! (once)",
                                                     "Loading changelog..."}));
    EXPECT_FALSE(testsupport::exists(program_ / "old.log"));
    EXPECT_EQ(Gui::Launcher->clientChangelog(), "+ Patch: 2\n\n");
    // Closed at its last step and destroyed with the next tick.
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dlgProgressRouteStartup"), nullptr);
    EXPECT_EQ(launcherRuns.size(), 1u);
}

// The skip road's checks against the launcher window.
class LauncherLogin : public StartupRoute {
protected:
    void SetUp() override
    {
        StartupRoute::SetUp();
        // The launcher object and its window are separate: the object holds the login and the
        // stage, the window the player's choices that login reads. The window is also built here,
        // since the tests look up its buttons by name and use them without a null check.
        Launcher::create();
        Gui::Launcher = Gui::create<GuiWindowLauncher>("launcher", "");
        Gui::Launcher->build();
    }
    void TearDown() override
    {
        // The launcher goes first, while the interface it works with is still there.
        Launcher::destroy();
        StartupRoute::TearDown();
    }
    // A hidden dialog gives an empty string even if its label still holds the last text, so an old
    // message cannot pass for a new one.
    std::string shownMessage() const
    {
        GuiWidgetLabel* label = Gui::Dialog->getLabel();
        return Gui::Dialog->isVisible() && label != nullptr ? label->getText() : "";
    }
};

TEST_F(LauncherLogin, EachMissingChoiceHasItsMessage)
{
    // Each step supplies just what the last refusal asked for, so the order of the checks is
    // tested along with their texts. At the start characters and servers are both missing, and the
    // message about characters wins.
    Launcher& launcher = *Launcher::instance();
    const auto expectRefused = [&](const std::string& message) {
        // Hidden before each attempt, so the message read afterwards can only come from this
        // login.
        Gui::Dialog->hide();
        EXPECT_FALSE(launcher.login());
        EXPECT_EQ(shownMessage(), message);
    };
    GuiWindowLauncher& window = *Gui::Launcher;
    expectRefused("No characters available!");
    window.setStoredCharacters({{"Alba", "abcd1"}, {"Bare", ""}});
    expectRefused("No character selected!");
    window.selectCharacter("Alba");
    expectRefused("No servers available!");
    window.setServers({{0, Launcher::Server("10.0.0.1", 3, "Main", 4005, 1)}});
    expectRefused("No server selected!");
    window.selectServer("Main");
    // A later list without the selected server keeps the selection.
    window.setServers({{0, Launcher::Server("10.0.0.2", 3, "Other", 4005, 1)}});
    expectRefused("Invalid server!");
    window.setServers({{0, Launcher::Server("10.0.0.1", 3, "Main", 4005, 1)}});
    window.selectServer("Main");
    // A later list without the selected character keeps the selection.
    window.setStoredCharacters({{"Bare", ""}});
    expectRefused("Invalid character!");
    window.setStoredCharacters({{"Alba", "abcd1"}, {"Bare", ""}});
    // The name is matched without regard to case: "bare" finds "Bare", whose empty password then
    // refuses the login. An unmatched name would have given one of the character messages.
    window.selectCharacter("bare");
    expectRefused("Login aborted, password is empty!");

    window.selectCharacter("Alba");
    Gui::Dialog->hide();
    EXPECT_TRUE(launcher.login());
    EXPECT_EQ(shownMessage(), "");
    // An accepted login puts the address, port and password into the logon globals, and remembers
    // address, port and character in the settings for the next start.
    EXPECT_EQ(logonServerAddress, "10.0.0.1");
    EXPECT_EQ(logonPort, 4005);
    EXPECT_EQ(logonPassword, "abcd1");
    EXPECT_EQ(Settings::client::lastAddress.get(), "10.0.0.1");
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Alba");
    EXPECT_EQ(Settings::client::lastPort.get(), 4005u);
}

TEST_F(LauncherLogin, TheStageChecksTheServersShowsTheWindowAndEndsWhenItIsFinished)
{
    testsupport::ClientLogCapture log(&Log::launcherLogger);
    setWorkingDirectories(program_.path(), program_.path());
    // The list is answered once a frame has shown the check's dialog, so that
    // a busy machine cannot let the answer overtake the first frame.
    std::mutex dialogMutex;
    // The reply's handler waits for dialogSeen while the frame hook sets it, so both go through
    // the mutex. The wait checks the flag itself, so a notification sent before the wait began is
    // not lost. After 30 seconds the reply goes out regardless, and a dialog that never showed
    // fails a check below instead of hanging the run.
    std::condition_variable dialogShown;
    bool dialogSeen = false;
    testsupport::FakeHttpServer api([&](const testsupport::ReceivedRequest&) {
        {
            std::unique_lock<std::mutex> lock(dialogMutex);
            dialogShown.wait_for(lock, std::chrono::seconds(30), [&] { return dialogSeen; });
        }
        testsupport::ScriptedReply reply;
        // One server to a line, its fields separated by tabs: name, address and port come first.
        // The two lines differ in name and in the fourth field but share address and port.
        reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\nCopy\t10.0.0.1\t4005\t4\tOnline\n";
        return reply;
    });
    // A dump to upload and an endpoint that may take it: Crash upload is on.
    testsupport::writeBytes(program_ / "Services.ini",
                            "[api]\nurl=" + api.url("/") + "\n[crashReport]\nurl=" + api.url("/crash/") + "\n");
    Services::reload();
    Settings::client::skipLauncher.set(false);
    // Both servers of the reply have this address and port, so the last used server fits two
    // entries. The check for "Copy" at the end shows that the later entry is the one selected.
    Settings::client::lastAddress.set("10.0.0.1");
    Settings::client::lastPort.set(4005);
    // With the login already requested the stage needs no player: it works through its start,
    // shows the window and ends by itself.
    Gui::Launcher->setLoginRequested(true);
    testsupport::writeBytes(program_ / "Data/x.dmp", "dump");
    // The main menu and the account window (which comes before the launcher
    // in the windows' list) have buttons of the same names, which the stage
    // leaves alone.
    Gui::MenuMain->build();
    Gui::Account->build();
    // The launcher's buttons as the first frame of the stage shows them.
    struct Buttons {
        bool crashUpload = false;
        std::string quit;
        std::string quitTooltip;
        bool login = false;
        bool running = false;
        std::string progress; // the check's dialog: title and text
    };
    std::vector<Buttons> seen;
    // The search begins at the launcher window, so the buttons of the same names in the main menu
    // and the account window are never found. A missing or differently typed widget gives null,
    // which read does not check, so the window must be built before the first frame.
    const auto button = [](const char* name) {
        return dynamic_cast<GuiWidgetButton*>(Gui::findWidget(Gui::Launcher, name));
    };
    const auto read = [&] {
        // Looked up anew at each frame, because the dialog comes and goes during the run. No
        // dialog and a hidden one both give an empty progress text.
        auto* dialog =
            dynamic_cast<GuiWindowDialogProgress*>(Gui::findWidget(Gui::layer(1), "dlgProgressCheckServers"));
        const std::string progress = dialog != nullptr && dialog->isVisible()
                                         ? dialog->getTitle() + ": " + dialog->getLabel()->getText()
                                         : std::string();
        return Buttons{button("btnCrashUpload")->isOwnEnabled(), button("btnQuit")->getText(),
                       button("btnQuit")->getTooltip()->getText(), button("tabLoginBtnLogin")->isOwnEnabled(),
                       Launcher::isRunning(), progress};
    };
    const int savedSpeed = GameScreen::systemSpeed;
    GameScreen::systemSpeed = 0; // a frame at every tick
    GameTickHooks::frame = [&](float) {
        // The frame is stored before the reply is released, so the dialog's text is in seen before
        // the server list can arrive and close it.
        seen.push_back(read());
        if (seen.back().progress == "Loading: Checking servers...") {
            const std::lock_guard<std::mutex> lock(dialogMutex);
            dialogSeen = true;
            dialogShown.notify_all();
        }
    };
    // The older interface's two change-log windows, which the stage retires.
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    GuiWidgetRegistry registry(root);
    auto* manager = new CVClient::GuiWindowManager(root);
    root->addChild(manager);
    registry.windowManager = manager;
    std::vector<int> changeWindows;
    std::vector<CVClient::GuiWindow*> retiredWindows;
    // Each window is asserted to be in the hidden list before the run. Otherwise its absence
    // afterwards could also mean that it had never been registered.
    for (const char* name : {"client_changes", "host_changes"}) {
        auto* window = new CVClient::GuiWindow(nullptr, 10, 10, 100, 100, false, manager, root);
        registry.add(window, name);
        changeWindows.push_back(window->getWindowId());
        retiredWindows.push_back(window);
        ASSERT_EQ(manager->hiddenWindows.count(window->getWindowId()), 1u);
    }
    // The global points at a local object, so it is cleared directly after the run and before any
    // assertion can leave the test.
    widgetRegistry = &registry;

    EXPECT_TRUE(Launcher::instance()->run());

    widgetRegistry = nullptr;
    // Looked for in both lists, so a window that the stage had opened rather than retired would
    // fail here too.
    for (const int id : changeWindows)
        EXPECT_EQ(manager->hiddenWindows.count(id) + manager->openWindows.count(id), 0u) << id;
    // The manager let them go without deleting them; in the client the
    // registry keeps them for the run, here the test ends with them.
    for (CVClient::GuiWindow* window : retiredWindows)
        delete window;
    // The hook writes to locals of this test, so it is taken out before the next ASSERT, which may
    // return early.
    GameTickHooks::frame = {};
    GameScreen::systemSpeed = savedSpeed;
    ASSERT_FALSE(seen.empty());
    // The first frame shows the buttons as they are while the stage runs: the upload is on because
    // there is a dump and an address for it, and Quit ends the game.
    EXPECT_TRUE(seen.front().crashUpload);
    EXPECT_EQ(seen.front().quit, "Quit");
    EXPECT_EQ(seen.front().quitTooltip, "Quit game.");
    EXPECT_TRUE(seen.front().login);
    EXPECT_TRUE(seen.front().running);
    // The check's dialog showed while the list was awaited.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const Buttons& frame) { return frame.progress == "Loading: Checking servers..."; }));
    // Read again after the run: the window stays visible, but the end of the stage switches off
    // the upload and the login and turns Quit into Close.
    const Buttons after = read();
    EXPECT_FALSE(after.crashUpload);
    EXPECT_EQ(after.quit, "Close");
    EXPECT_EQ(after.quitTooltip, "Close launcher window.");
    EXPECT_FALSE(after.login);
    // The casts bring two window types into one list. Both have a btnQuit of their own, which must
    // still say Quit, so the stage may rename only the button inside the launcher window.
    for (GuiWidget* other : {static_cast<GuiWidget*>(Gui::MenuMain), static_cast<GuiWidget*>(Gui::Account)}) {
        auto* quit = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(other, "btnQuit"));
        ASSERT_NE(quit, nullptr) << other->getName();
        EXPECT_EQ(quit->getText(), "Quit") << other->getName();
    }
    ::unlink((program_ / "Data/x.dmp").c_str());

    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Checking servers...", "Found 2 server(s)!"}));
    EXPECT_EQ(Gui::Launcher->getServers().size(), 2u);
    EXPECT_EQ(Gui::Launcher->serverName(), "Copy");
    EXPECT_TRUE(Gui::Launcher->isVisible());
    EXPECT_FALSE(Launcher::isRunning());
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dlgProgressCheckServers"), nullptr);
    api.stop();
    Services::reload();
}

// The skip road logs straight in with the window's choice; a choice that
// cannot log in leaves its message and then the window for the player.
TEST_F(LauncherLogin, TheSkipRoadLogsInUnseenOrShowsTheWindowAfterItsMessage)
{
    setWorkingDirectories(program_.path(), program_.path());
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\n";
        return reply;
    });
    testsupport::writeBytes(program_ / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
    Services::reload();
    Settings::client::skipLauncher.set(true);
    Settings::client::lastAddress.set("10.0.0.1");
    Settings::client::lastPort.set(4005);
    struct Row {
        const char* password;
        bool loggedIn;
        const char* message;
    };
    // The first row can log in, so the window must stay unseen and no message may appear. The
    // second has no password: login refuses with its message, the window opens, and the stage then
    // waits for the player's request.
    for (const Row& row : {Row{"abcd1", true, ""}, Row{"", false, "Login aborted, password is empty!"}}) {
        SCOPED_TRACE(row.password);
        GuiWindowLauncher& window = *Gui::Launcher;
        window.setStoredCharacters({{"Alba", row.password}});
        window.selectCharacter("alba");
        // The window and the logon password outlive a row. They are put back here, or the second
        // row could pass with what the first one left behind.
        window.hide();
        window.setLoginRequested(false);
        logonPassword.clear();
        std::vector<std::string> messages;
        // The player reads the message and closes it, then picks Login.
        GameTickHooks::frame = [&](float) {
            // The message is looked at first and hidden in the frame that sees it, so it is
            // recorded once. Login is requested only in a later frame, when no dialog is open and
            // the window shows. That request ends the stage even though the password is still
            // empty.
            if (Gui::Dialog->isVisible()) {
                messages.push_back(shownMessage());
                Gui::Dialog->hide();
            } else if (window.isVisible()) {
                window.setLoginRequested(true);
            }
        };
        const int savedSpeed = GameScreen::systemSpeed;
        GameScreen::systemSpeed = 0;

        EXPECT_TRUE(Launcher::instance()->run());

        GameTickHooks::frame = {};
        GameScreen::systemSpeed = savedSpeed;
        EXPECT_EQ(logonPassword, row.loggedIn ? "abcd1" : "");
        EXPECT_EQ(window.isVisible(), !row.loggedIn);
        // An exact comparison: for the second row a message shown twice would fail just as a
        // missing one would.
        EXPECT_EQ(messages, row.loggedIn ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    }
    Settings::client::skipLauncher.set(false);
    api.stop();
    Services::reload();
}

// While it waits for the player the launcher rests: a pass without a change
// draws nothing, a window event draws (its frame and one more), and a
// focused text box wakes the launcher for the frame of each blink. At every
// system speed: the tick then draws only in some passes, and a frame asked
// for is still drawn.
TEST_F(LauncherLogin, WhileItWaitsTheLauncherDrawsOnlyWhatChanged)
{
    using Clock = std::chrono::steady_clock;
    setWorkingDirectories(program_.path(), program_.path());
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\n";
        return reply;
    });
    testsupport::writeBytes(program_ / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
    Services::reload();
    Settings::client::skipLauncher.set(false);
    FakeWindowBackend* backend = installFocusedFakeWindowBackend();
    backend->open = true;
    const int savedSpeed = GameScreen::systemSpeed;
    GameTickHooks::rateSpeed = [] {}; // no speed rating changes the row's speed
    const std::int32_t savedBlinkRate = Gui::cursorBlinkRate;
    // In milliseconds, and the source of the limit in step 4: with the caret blinking every 300,
    // no rest may end later than that, plus one for rounding.
    Gui::cursorBlinkRate = 300;

    for (const int speed : {0, 1, 2, 3}) {
        SCOPED_TRACE("system speed " + std::to_string(speed));
        GameScreen::systemSpeed = speed;
        // The launcher window shows (and takes the focus) as the run begins.
        Gui::Launcher->hide();
        Gui::Launcher->setLoginRequested(false);
        GuiWidgetTextBox* box = nullptr;

        int frames = 0;
        GameTickHooks::frame = [&](float seconds) {
            // The interface's part of the frame, where animations ask for frames.
            Gui::execute(seconds);
            // A launcher that never rests ends here, and fails below.
            if (++frames > 2000)
                Gui::Launcher->setLoginRequested(true);
        };
        // The player's steps, one at each rest; each checks what the rests
        // before it saw: the frames drawn since, and how long the rest may
        // last.
        int step = 0;
        int rests = 0;
        int framesBefore = 0;
        // Called at each rest with the time it may last until. The frames since the last rest are
        // the difference of two counts: 5 before and 7 now means 2 drawn. The hook itself sleeps
        // only in steps 4 and 5, where real time has to pass for the caret to blink.
        GameTickHooks::rest = [&](Clock::time_point until) {
            const int drawn = frames - framesBefore;
            framesBefore = frames;
            const Clock::duration ahead = until - Clock::now();
            SCOPED_TRACE("step " + std::to_string(step));
            switch (step) {
            case 0: // the launcher waits for the player
                // The number of frames up to the first rest depends on how long the server check
                // takes, so only their presence is checked. From here on the counts are exact or
                // have a lower bound.
                EXPECT_GT(frames, 0);
                ++step;
                break;
            case 1: // nothing changed: no frame; the player moves the mouse (over nothing that reacts)
                EXPECT_EQ(drawn, 0);
                // A rest without a frame must also be a long one. A launcher that kept waking
                // early would draw nothing and still not be resting.
                EXPECT_GT(ahead, std::chrono::milliseconds(90));
                backend->eventBatches.push_back({testsupport::events::move(5000, 5000)});
                ++step;
                break;
            case 2: // the move's frame and one more
                EXPECT_EQ(drawn, 2);
                ++step;
                break;
            case 3: // rested; a text box takes the focus, and the change asks for its frame
                EXPECT_EQ(drawn, 0);
                // The name carries the speed because the box of an earlier run is only hidden and
                // stays a child of the launcher window.
                box = Gui::create<GuiWidgetTextBox>("restingCaret" + std::to_string(speed), Gui::Launcher);
                box->setSize(100, 20);
                box->setFocus(true);
                FrameRequests::request();
                ++step;
                break;
            case 4: // the box's frame and one more; the caret asks for the frame of its blink
                // A lower bound and not an exact count, since a blink may already fall among these
                // frames.
                EXPECT_GE(drawn, 2);
                EXPECT_LE(ahead, std::chrono::milliseconds(301));
                std::this_thread::sleep_until(until);
                ++step;
                break;
            case 5:
                // Stays on this step until a frame has been drawn, sleeping through each rest on
                // the way. The limit on rests further down ends the run if the blink never comes.
                if (drawn == 0) { // the rests before the blink draw nothing
                    std::this_thread::sleep_until(until);
                    break;
                }
                // The blink came; the box goes.
                box->setFocus(false);
                // Without focus and out of sight the caret no longer asks for frames, which the
                // next two steps depend on: two last frames, then none.
                box->setVisible(false, false);
                FrameRequests::request();
                ++step;
                break;
            case 6: // its frame and one more; nothing asks for another
                EXPECT_EQ(drawn, 2);
                EXPECT_GT(ahead, std::chrono::milliseconds(90));
                ++step;
                break;
            case 7:
                EXPECT_EQ(drawn, 0);
                // The last step picks Login, which lets the run return. Rests that still follow
                // fall through to the default case and check nothing.
                Gui::Launcher->setLoginRequested(true);
                ++step;
                break;
            default:
                break;
            }
            // Ends the run when a step never moves on. The step count after the run then stays
            // below 8 and reports it.
            if (++rests > 100)
                Gui::Launcher->setLoginRequested(true);
        };

        EXPECT_TRUE(Launcher::instance()->run());

        GameTickHooks::frame = {};
        GameTickHooks::rest = {};
        // Eight means that steps 0 to 7 were all passed, so a run cut short by one of the two
        // limits cannot go unnoticed.
        EXPECT_EQ(step, 8);
        EXPECT_LT(frames, 2000);
    }
    GameTickHooks::rateSpeed = {};
    GameScreen::systemSpeed = savedSpeed;
    Gui::cursorBlinkRate = savedBlinkRate;
    setWindowBackend(nullptr);
    api.stop();
    Services::reload();
}

// What the route's dialog showed: its text and its bar's percentage.
struct Shown {
    std::string text;
    std::string percent;
    bool operator==(const Shown&) const = default;
};

struct Printed {
    std::string text;
    sf::Color colour;
    bool operator==(const Printed&) const = default;
};

// GoogleTest prints values through these operators when a comparison fails; without them it would
// show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) { return out << shown.text << " " << shown.percent; }
std::ostream& operator<<(std::ostream& out, const Printed& line)
{
    // The components are single bytes, which a stream would write as characters, hence the casts
    // to int.
    return out << line.text << " (" << int(line.colour.r) << ", " << int(line.colour.g) << ", " << int(line.colour.b)
               << ", " << int(line.colour.a) << ")";
}

// As the tests below use them: the heading colour for the line that opens a step, green for a
// current version, yellow for deleted files and an outdated version, red for errors and for a
// version newer than the published one.
const sf::Color heading(120, 120, 245, 255);
const sf::Color green(0, 255, 0, 255);
const sf::Color yellow(255, 255, 0, 255);
const sf::Color red(255, 0, 0, 255);

// The route dialog against a fake web API that answers the version request
// with a settable number, the server changelog with "Server notes" and the
// status request with one server. The
// dialog is read at every frame, the sounds and message boxes recorded.
class RouteDialog : public StartupRoute {
protected:
    void SetUp() override
    {
        StartupRoute::SetUp();
        // Undoes the base fixture's choice, so that the route makes its version check and asks the
        // fake API.
        patcherFound = false;
        Launcher::create();
        Gui::Launcher = Gui::create<GuiWindowLauncher>("launcher", "");
        clear_text_log();
        savedSpeed_ = GameScreen::systemSpeed;
        GameScreen::systemSpeed = 0; // a frame at every tick
        GameTickHooks::frame = [this](float) { readDialog(); };
        AudioHooks::setObserverForTesting([this](const AudioHooks::Call& call) {
            if (call.entry == "play_sound")
                sounds.push_back(call.numbers);
        });
        // Answers Ok at once, so a message box is recorded and the route goes on without waiting
        // for anyone.
        platform::setMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request.caption + ": " + request.text);
            return platform::MessageBoxAnswer::Ok;
        });
        // The client's own version. The API answers 12 as well unless a test changes it, so the
        // plain case is an up-to-date client.
        testsupport::writeBytes(program_ / "version", "12");
        useApi(api_.url("/"));
    }
    void TearDown() override
    {
        // The server goes first because its handler reads members of this fixture. Services.ini is
        // removed before the reload further down, so the address of the stopped server is not read
        // again.
        api_.stop();
        GameTickHooks::frame = {};
        GameScreen::systemSpeed = savedSpeed_;
        AudioHooks::setObserverForTesting({});
        platform::setMessageBoxHook({});
        updatePending = false;
        Launcher::destroy();
        ::unlink((program_ / "Services.ini").c_str());
        Services::reload();
        StartupRoute::TearDown();
    }

    void useApi(const std::string& url)
    {
        testsupport::writeBytes(program_ / "Services.ini", "[api]\nurl=" + url + "\n");
        Services::reload();
    }
    void readDialog()
    {
        auto* dialog =
            dynamic_cast<GuiWindowDialogProgress*>(Gui::findWidget(Gui::layer(1), "dlgProgressRouteStartup"));
        if (dialog == nullptr || !dialog->isVisible())
            return;
        const Shown now{dialog->getLabel()->getText(), dialog->percentText()};
        // Only a change is added, because a step may last for any number of frames. A text that
        // came back after another one would be listed again, so the order of the steps is still
        // checked.
        if (shown.empty() || !(shown.back() == now))
            shown.push_back(now);
    }
    // The game text log's lines with the colour of their first character.
    static std::vector<Printed> printed()
    {
        const std::vector<std::string> lines = testsupport::logLines();
        std::vector<Printed> out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out.push_back({lines[i], testsupport::logColor(lines.size() - 1 - i, 0)});
        return out;
    }
    std::vector<std::string> targets() const
    {
        // The server adds targets while the route runs, so the list is copied under the lock and
        // the caller gets a fixed state.
        std::lock_guard<std::mutex> lock(targetsMutex_);
        return targets_;
    }

    // The body of the reply to the version request. Set it before the dialog runs, since the
    // handler reads it when the request arrives.
    std::string version = "12";
    std::vector<Shown> shown;
    std::vector<std::vector<double>> sounds;
    std::vector<std::string> boxes;
    testsupport::FakeHttpServer api_{[this](const testsupport::ReceivedRequest& request) { return answer(request); }};

private:
    testsupport::ScriptedReply answer(const testsupport::ReceivedRequest& request)
    {
        {
            std::lock_guard<std::mutex> lock(targetsMutex_);
            // Stored before the reply is made, so a client that has its answer can rely on the
            // target being in the list.
            targets_.push_back(request.target);
        }
        testsupport::ScriptedReply reply;
        // The changelog request must match in full, the status request only at its beginning,
        // since parameters may follow. Any other target gets the version, so a misspelt request
        // shows up in the recorded targets and not as an error.
        if (request.target == "/?GetServerChangelog")
            reply.body = "Server notes";
        else if (request.target.rfind("/?get=status", 0) == 0)
            reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\n";
        else
            reply.body = version;
        return reply;
    }

    int savedSpeed_ = 1;
    mutable std::mutex targetsMutex_;
    std::vector<std::string> targets_;
};

TEST_F(RouteDialog, WalksItsFiveStepsAndFindsTheLatestVersion)
{
    testsupport::ClientLogCapture log(&Log::launcherLogger);
    setWorkingDirectories(program_.path(), program_.path());
    testsupport::writeBytes(program_ / "Changelog.xml", "<patches><patch version=\"2\"/></patches>");
    // showRouteDialog is called directly, so the flag that the route would raise is set here. The
    // check at the end shows that the dialog leaves it alone.
    startupRouteRunning = true;

    showRouteDialog();

    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), (std::vector<double>{26, 0, 0}));
    // The bar moves by a fifth at each step, so 3 of 5 reads 60%. Cleanup and import have nothing
    // to do here and still take their step and at least one frame.
    EXPECT_EQ(shown, (std::vector<Shown>{{"Start! 0/5", "0%"},
                                         {"Performing cleanup... 1/5", "20%"},
                                         {"Importing legacy data... 2/5", "40%"},
                                         {"Checking update... 3/5", "60%"},
                                         {"Loading changelog... 4/5", "80%"},
                                         {"Ready! 5/5", "100%"}}));
    // The game's text log and the launcher's log differ: both get the update lines, but the
    // changelog line goes only to the launcher's log. With nothing to delete, neither has a
    // cleanup heading.
    EXPECT_EQ(printed(), (std::vector<Printed>{{"Checking update...", heading},
                                               {"Latest version detected! (12)", green}}));
    EXPECT_EQ(log.lines(), (std::vector<testsupport::CapturedLine>{
                               {static_cast<int>(Trellum::Logger::Level::Info), "Checking update..."},
                               {static_cast<int>(Trellum::Logger::Level::Info), "Latest version detected! (12)"},
                               {static_cast<int>(Trellum::Logger::Level::Info), "Loading changelog..."}}));
    ASSERT_EQ(targets().size(), 2u);
    EXPECT_EQ(targets()[0].rfind("/?get=update&action=version&token=", 0), 0u) << targets()[0];
    EXPECT_EQ(targets()[1], "/?GetServerChangelog");
    for (const auto* window : {static_cast<const void*>(Gui::Launcher), static_cast<const void*>(Gui::Account)})
        ASSERT_NE(window, nullptr);
    EXPECT_EQ(Gui::Launcher->clientChangelog(), "+ Patch: 2\n\n");
    EXPECT_EQ(Gui::Launcher->serverChangelog(), "Server notes");
    EXPECT_EQ(GuiWindowAccount::clientChangelog(), "+ Patch: 2\n\n");
    EXPECT_EQ(GuiWindowAccount::serverChangelog(), "Server notes");
    // Hidden at its last step and destroyed with the next tick; the route
    // itself is still running until its caller ends it.
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dlgProgressRouteStartup"), nullptr);
    EXPECT_TRUE(isStartupRouteRunning());
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RouteDialog, VersionVerdicts)
{
    struct Row {
        std::string name;
        bool patcher;
        bool versionFile;
        bool refused;
        std::string reply;
        std::vector<Printed> lines;
        std::vector<float> sleeps;
        std::vector<std::string> boxes;
    };
    // The file says 12, so a reply of 13 is outdated and 11 is invalid. Only the outdated client
    // waits its 3 seconds and then shows a box, since there is no update program in the folder. An
    // unreachable API and a missing version file each give their own line and no wait. With a
    // patcher the check leaves no line at all, not even its heading.
    const std::vector<Row> rows = {
        {"patcher", true, true, false, "12", {}, {}, {}},
        {"outdated",
         false,
         true,
         false,
         "13",
         {{"Checking update...", heading}, {"Outdated version detected! (12 < 13)", yellow}},
         {3.0f},
         {"Error: Update not found!"}},
        {"newer", false, true, false, "11",
         {{"Checking update...", heading}, {"Invalid version detected! (12 > 11)", red}}, {}, {}},
        {"no version file", false, false, false, "12",
         {{"Checking update...", heading}, {"Client error, skipping!", red}}, {}, {}},
        {"refused", false, true, true, "12",
         {{"Checking update...", heading}, {"API error, skipping!", red}}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        patcherFound = row.patcher;
        version = row.reply;
        if (row.versionFile)
            testsupport::writeBytes(program_ / "version", "12");
        else
            ::unlink((program_ / "version").c_str());
        // A new launcher for each row, so nothing the last one held can affect this verdict.
        Launcher::destroy();
        Launcher::create();
        // Nothing listens on the closed port, so the connection fails and the route gets no reply
        // to compare.
        useApi(row.refused ? "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/" : api_.url("/"));
        clear_text_log();
        shown.clear();
        sleeps.clear();
        boxes.clear();
        // The targets pile up over all the rows, so the search below starts behind those of
        // earlier rows.
        const std::size_t requestsBefore = targets().size();
        startupRouteRunning = true;

        showRouteDialog();

        EXPECT_EQ(printed(), row.lines);
        EXPECT_EQ(sleeps, row.sleeps);
        EXPECT_EQ(boxes, row.boxes);
        // False for the outdated row too: no update program was started, so none is awaited.
        EXPECT_FALSE(updatePending.load());
        const bool checked = std::find(shown.begin(), shown.end(), Shown{"Checking update... 3/5", "60%"}) != shown.end();
        EXPECT_EQ(checked, !row.patcher);
        // Whatever the verdict, the route goes on to the changelogs.
        EXPECT_NE(std::find(shown.begin(), shown.end(), Shown{"Loading changelog... 4/5", "80%"}), shown.end());
        const std::vector<std::string> seen = targets();
        const bool asked = std::any_of(seen.begin() + static_cast<std::ptrdiff_t>(requestsBefore), seen.end(),
                                       [](const std::string& target) { return target.find("get=update") != std::string::npos; });
        // The refused row does ask, but its request cannot reach this server. The row without a
        // version file is expected here: the API is asked although there is no local version to
        // compare.
        EXPECT_EQ(asked, !row.patcher && !row.refused);
    }
}

TEST_F(RouteDialog, CleanupLinesFollowTheirHeading)
{
    testsupport::ClientLogCapture log(&Log::launcherLogger);
    // The launcher's lines follow its own level, not the general one.
    Settings::logging::logLevel.set("Warning");
    // The changed level takes effect only with this call. Info lines must still arrive in the
    // launcher's log although the general level is Warning.
    Log::configure();
    setWorkingDirectories(program_.path(), program_.path());
    patcherFound = true;
    testsupport::writeBytes(program_ / "one.log", "x");
    testsupport::writeBytes(program_ / "two.log", "x");
    testsupport::writeBytes(program_ / "Data/Cleanup.ini", "[delete]\none.log=\ntwo.log=\n");
    startupRouteRunning = true;

    showRouteDialog();

    // The heading appears because something was deleted, and the files follow in the order of the
    // ini file. The patcher keeps update lines out of the list.
    EXPECT_EQ(printed(), (std::vector<Printed>{{"Performing cleanup...", heading},
                                               {"Deleted 'one.log'!", yellow},
                                               {"Deleted 'two.log'!", yellow}}));
    const int info = static_cast<int>(Trellum::Logger::Level::Info);
    EXPECT_EQ(log.lines(), (std::vector<testsupport::CapturedLine>{{info, "Performing cleanup..."},
                                                                   {info, "Deleted 'one.log'!"},
                                                                   {info, "Deleted 'two.log'!"},
                                                                   {info, "Loading changelog..."}}));
}

TEST_F(RouteDialog, NeitherTheLoginTokenNorTheApiTokenIsLoggedOrPrinted)
{
    const std::string apiToken = Services::webApi().token;
    // An empty string is found in any text, so with an empty token the searches at the end would
    // say nothing.
    ASSERT_FALSE(apiToken.empty());
    std::string logs;
    std::string standardOutput;
    std::string standardError;
    {
        // Full logging lasts until the end of this block, and the log files are read only after
        // it.
        guitest::EverythingLogged everything;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        commandLineArguments = {"CVAClient", "cvaclient://loginToken/" + token};
        runStartupRoute();
        // Sends a further request to the API, so the status call is covered by the search as well
        // as the route's own requests.
        const Launcher::ServerList& servers = Launcher::instance()->requestServers(true);
        // Both captures end before the first check, so a failure is printed to the terminal and
        // not into the captured text.
        standardError = ::testing::internal::GetCapturedStderr();
        standardOutput = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(tokens, std::vector<std::string>{token});
        EXPECT_FALSE(servers.empty());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program_ / "Log"))
        if (entry.is_regular_file())
            logs += testsupport::readBytes(entry.path().string());
    // Something was written everywhere, so the absence below means something.
    EXPECT_NE(logs.find("Checking update..."), std::string::npos);
    EXPECT_FALSE(standardOutput.empty() && standardError.empty());
    for (const std::string* where : {&logs, &standardOutput, &standardError}) {
        EXPECT_EQ(where->find(token), std::string::npos);
        EXPECT_EQ(where->find(apiToken), std::string::npos);
    }
}

TEST_F(RouteDialog, AnOutdatedClientStartsTheUpdateProgramAndEnds)
{
    version = "13";
    // Takes the place of the update program in the client's folder and writes what it saw to
    // "started". With it there, the outdated version leads to a start and not to the message box.
    environmenttest::writeRecordingProgram(program_ / "Update", program_ / "started");
    // The route ends its process here, so it runs in a child. Only the forking thread lives on in
    // the child, and its requests are answered by the server in the parent. The recorded sleep is
    // inherited, so the 3 seconds are not really waited.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        // Any hook installed for the end of the process is removed, so that the child really
        // exits.
        platform::setProcessEndHook(nullptr);
        startupRouteRunning = true;
        showRouteDialog();
        ::_exit(4); // the exit routine never comes back once the update program runs
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An alarm after 30 seconds would end the child by a signal, which this tells apart from a
    // normal exit. The next check then separates the exit routine's 0 from the 4 of a dialog that
    // came back.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The update program runs on its own and may write its lines after the child has ended, so the
    // file is waited for and not simply read.
    EXPECT_EQ(environmenttest::waitForLines(program_ / "started"), (std::vector<std::string>{"0", program_.path()}));
}

} // namespace
