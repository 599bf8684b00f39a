#include "gui_test_support.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/pending_actions.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/starnet.h"
#include "client/stretch/vudavir_evod.h"
#include "client/runtime/services.h"
#include "support/client_log_capture.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"

#include <filesystem>

namespace {

using namespace CVAClient;

struct Fatal {
    std::string message;
    bool retry;
    bool operator==(const Fatal&) const = default;
};

// The route with its seams recorded: fatal errors, token logins, launcher
// stage runs (with the flag as each run saw it) and the update wait.
class StartupRoute : public guitest::GuiFixture {
protected:
    static void SetUpTestSuite() { init_game_variables(); }
    void SetUp() override
    {
        GuiFixture::SetUp();
        Gui::Dialog->build();
        resetStartupRouteForTesting();
        setFatalErrorHandler([this](const std::string& message, const std::string&, bool retry) {
            fatals.push_back({message, retry});
        });
        setRouteTokenLogin([this](const std::string& token) { tokens.push_back(token); });
        setRouteLauncherStage([this] { launcherRuns.push_back(isStartupRouteRunning()); });
        setRouteSleep([this](float seconds) { sleeps.push_back(seconds); });
        setWorkingDirectories(program_.path(), program_.path());
        setCurrentWorkingDirectory(program_.path());
        std::filesystem::create_directories(program_ / "Data");
        patcherFound = true;
    }
    void TearDown() override
    {
        patcherFound = false;
        commandLineArguments.clear();
        setFatalErrorHandler({});
        setRouteTokenLogin({});
        setRouteLauncherStage({});
        setRouteSleep({});
        resetStartupRouteForTesting();
        setCurrentWorkingDirectory(".");
        GuiFixture::TearDown();
    }

    std::vector<Fatal> fatals;
    std::vector<std::string> tokens;
    std::vector<bool> launcherRuns;
    std::vector<float> sleeps;
    testsupport::TempFolder program_{"startup_route"};
};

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
        SCOPED_TRACE(row.arguments.back().substr(0, 60));
        commandLineArguments = row.arguments;
        tokens.clear();
        fatals.clear();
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

    // After a disconnect the route goes to the launcher: the token is spent.
    runStartupRoute();
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_EQ(launcherRuns, std::vector<bool>{false});

    startupRouteRunning = true;
    EXPECT_TRUE(endStartupRoute());
    EXPECT_FALSE(isStartupRouteRunning());
    EXPECT_EQ(launcherRuns.size(), 2u);
    EXPECT_TRUE(fatals.empty());
}

TEST_F(StartupRoute, TheDialogReportsCleanupAndChangelogAndLeavesForDestruction)
{
    testsupport::ClientLogCapture log(&Log::launcherLogger);
    setWorkingDirectories(program_.path(), program_.path());
    setCurrentWorkingDirectory(program_.path());
    testsupport::writeBytes(program_ / "old.log", "x");
    testsupport::writeBytes(program_ / "Data/Cleanup.ini", "[deleteOnce]\nold.log=\n");
    testsupport::writeBytes(program_ / "Changelog.xml", "<patches><patch version=\"2\"/></patches>");
    Gui::Launcher = Gui::create<GuiWindowLauncher>("launcher", "");

    runStartupRoute();

    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Performing cleanup...", "Deleted 'old.log'! (once)",
                                                     "Loading changelog..."}));
    EXPECT_FALSE(testsupport::exists(program_ / "old.log"));
    EXPECT_EQ(Gui::Launcher->getClientChangelog(), "+ Patch: 2\n\n");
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
        Launcher::create();
        Gui::Launcher = Gui::create<GuiWindowLauncher>("launcher", "");
        GuiWindowLauncher::chosenCharacter.clear();
    }
    void TearDown() override
    {
        for (const std::string& name : Launcher::storedCharacterNames())
            Configurator::removeCharacter(name);
        GuiWindowLauncher::chosenCharacter.clear();
        Launcher::destroy();
        StartupRoute::TearDown();
    }
    std::string shownMessage() const
    {
        GuiWidgetLabel* label = Gui::Dialog->getLabel();
        return Gui::Dialog->isVisible() && label != nullptr ? label->getText() : "";
    }
};

TEST_F(LauncherLogin, EachMissingChoiceHasItsMessage)
{
    Launcher& launcher = *Launcher::instance();
    const auto expectRefused = [&](const std::string& message) {
        Gui::Dialog->hide();
        EXPECT_FALSE(launcher.login());
        EXPECT_EQ(shownMessage(), message);
    };
    expectRefused("No characters available!");
    Configurator::addCharacter("Alba", "abcd1");
    Configurator::addCharacter("Bare", "");
    expectRefused("No character selected!");
    GuiWindowLauncher::chosenCharacter = "Alba";
    expectRefused("No servers available!");
    Gui::Launcher->setServers({{0, Launcher::Server("10.0.0.1", 3, "Main", 4005, 1)}});
    expectRefused("No server selected!");
    Gui::Launcher->selectServer("Main");
    Gui::Launcher->setServers({{0, Launcher::Server("10.0.0.2", 3, "Other", 4005, 1)}});
    expectRefused("No server selected!");
    Gui::Launcher->setServers({{0, Launcher::Server("10.0.0.1", 3, "Main", 4005, 1)}});
    Gui::Launcher->selectServer("Main");
    GuiWindowLauncher::chosenCharacter = "Ghost";
    expectRefused("Invalid character!");
    GuiWindowLauncher::chosenCharacter = "Bare";
    expectRefused("Login aborted, password is empty!");

    GuiWindowLauncher::chosenCharacter = "Alba";
    Gui::Dialog->hide();
    EXPECT_TRUE(launcher.login());
    EXPECT_EQ(shownMessage(), "");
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
    testsupport::FakeHttpServer api([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = "Main\t10.0.0.1\t4005\t3\tOnline\nCopy\t10.0.0.1\t4005\t4\tOnline\n";
        return reply;
    });
    testsupport::writeBytes(program_ / "Services.ini", "[api]\nurl=" + api.url("/") + "\n");
    Services::reload();
    Settings::client::skipLauncher.set(false);
    Settings::client::lastAddress.set("10.0.0.1");
    Settings::client::lastPort.set(4005);
    Gui::Launcher->setFinished(true);

    EXPECT_TRUE(Launcher::instance()->run());

    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Checking servers...", "Found 2 server(s)!"}));
    EXPECT_EQ(Gui::Launcher->getServers().size(), 2u);
    EXPECT_EQ(Gui::Launcher->getSelectedServer(), "Copy");
    EXPECT_TRUE(Gui::Launcher->isVisible());
    EXPECT_FALSE(Launcher::isRunning());
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dlgProgressCheckServers"), nullptr);
    api.stop();
    Services::reload();
}

} // namespace
