// The loader: the profiling blocks of its steps in order, what the load
// leaves behind on recording window shells, reload and unload.

#include "client/chat/chat_hooks.h"
#include "client/chat/chat_server_lines.h"
#include "gui_test_support.h"

#include "client/asset/loading_screen.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_loader.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_windows.h"
#include "client/legacyui/gui_widget_action.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/hud_buttons.h"
#include "client/world/parsefile.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/debug_output.h"
#include "support/temp_folder.h"
#include "trellum/profiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace CVAClient;
namespace logging = CVAClient::Settings::logging;

// The block name of a "CVA.Profiler[...]> name" line; "" for other lines.
std::string profilerBlock(const std::string& line)
{
    // The name is whatever follows the first "]> ", without line ends: "CVA.Profiler[1]> Gui
    // Reshade\n" gives "Gui Reshade".
    const std::string marker = "]> ";
    // rfind with position 0 can match only at the start of the line, so it is a prefix test. A
    // line without the marker is refused here too, since find would give npos and the substr below
    // would start at a meaningless offset.
    if (line.rfind("CVA.Profiler[", 0) != 0 || line.find(marker) == std::string::npos)
        return {};
    std::string name = line.substr(line.find(marker) + marker.size());
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

// Records each window call twice: calls_ keeps the window pointer for counting per window, events_
// keeps text so that window calls and profiler blocks share one time line. A test that compares
// the two kinds calls profileToDebugger() before GuiLoader::Load().
class GuiLoaderTest : public guitest::GuiFixture {
public:
    void SetUp() override
    {
        GuiFixture::SetUp();
        setWorkingDirectories(folder_.path(), folder_.path());
        // Installed after the base set-up, so calls made while that ran are not in the records.
        GuiWindow::setCallRecorderForTesting([this](const GuiWindow* window, const std::string& call) {
            calls_.emplace_back(window, call);
            events_.push_back(window->getName() + " " + call);
        });
    }
    void TearDown() override
    {
        // The log and its settings are global and outlive the fixture, so what profileToDebugger()
        // switched on is switched off here, or the next test would run with it.
        Log::resetForTesting();
        logging::logDoProfiler.set(false);
        logging::logToDebugger.set(false);
        logging::logLevel.set("Warning");
        // The profiler lines leave their prefix on the debugger output.
        Trellum::setDebugOutputPrefix(std::string());
        GuiFixture::TearDown();
    }

    // Profiler lines on the debugger output at Debug, interleaved with the
    // recorded window calls in events_.
    void profileToDebugger()
    {
        // The settings are in place before Log::configure(), which takes no argument and so has to
        // find them set.
        logging::logDoProfiler.set(true);
        logging::logToDebugger.set(true);
        logging::logLevel.set("Debug");
        Log::configure();
        // Text that is not a profiler line gives an empty block name and is dropped, so ordinary
        // log output does not disturb the order in events_.
        platform::setDebugCaptureHook([this](const std::string& text) {
            const std::string block = profilerBlock(text);
            if (!block.empty())
                events_.push_back("block " + block);
        });
    }

    // The loader's blocks and the reshade's.
    std::vector<std::string> blocks() const
    {
        std::vector<std::string> names;
        // The filter keeps a test's expected list free of blocks written by other code. "block "
        // is six characters, so substr(6) turns "block GuiLoader Load" back into "GuiLoader Load".
        for (const std::string& event : events_)
            if (event.rfind("block GuiLoader", 0) == 0 || event == "block Gui Reshade")
                names.push_back(event.substr(6));
        return names;
    }

    // Compares the pointer as well as the call, so two windows with the same name would still be
    // counted apart.
    int count(const GuiWindow* window, const std::string& call) const
    {
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), std::make_pair(window, call)));
    }

    // Reads the Gui pointers anew on each call, because a test that shuts the root down and
    // initializes it again gets other windows. The 23 named windows and the five action bars make
    // 28.
    std::vector<GuiWindow*> allWindows() const
    {
        std::vector<GuiWindow*> windows = {Gui::About, Gui::Account, Gui::ActionSettings, Gui::Calculator,
                                           Gui::Dialog, Gui::FPS, Gui::GroupInvitation, Gui::GroupLoot,
                                           Gui::InfoHelp, Gui::InfoPsi, Gui::InfoQuick, Gui::InfoStatus,
                                           Gui::ItemLocker, Gui::Launcher, Gui::Map, Gui::MenuMain,
                                           Gui::MenuPet, Gui::MenuQuick, Gui::Options, Gui::Performance,
                                           Gui::Profiler, Gui::Quit, Gui::Watcher};
        windows.insert(windows.end(), Gui::ActionBars.begin(), Gui::ActionBars.end());
        return windows;
    }

    testsupport::TempFolder folder_;
    std::vector<std::pair<const GuiWindow*, std::string>> calls_;
    std::vector<std::string> events_;
};

TEST_F(GuiLoaderTest, EveryStepWritesItsBlockInOrder)
{
    // Has to come before the load; blocks that end earlier would not reach events_.
    profileToDebugger();
    ASSERT_TRUE(GuiLoader::Load());

    // A block writes its line when it ends, so the list is in order of ending and an enclosing
    // block follows the ones inside it.
    std::vector<std::string> expected = {"GuiLoader::loadGui()", "GuiLoader LoadGuiThemes",
                                         "GuiLoader LoadGuiProfiler", "GuiLoader LoadGuiWatcher"};
    // The five action bars share the one ActionBar step, and InfoItem has a step although
    // allWindows() does not list it. With 25 window steps, four blocks before them and two after,
    // the list has 31 entries.
    for (const char* window : {"About",       "Account",    "ActionBar",  "ActionSettings", "Calculator",
                               "Dialog",      "FPS",        "GroupInvitation", "GroupLoot", "InfoHelp",
                               "InfoItem",    "InfoPsi",    "InfoQuick",  "InfoStatus",     "ItemLocker",
                               "Launcher",    "Map",        "MenuMain",   "MenuPet",        "MenuQuick",
                               "Options",     "Performance", "Profiler",  "Quit",           "Watcher"})
        expected.push_back(std::string("GuiLoader LoadGuiWindow") + window);
    // The last step reshades the layers; the load's own block ends last.
    expected.push_back("Gui Reshade");
    expected.push_back("GuiLoader Load");
    EXPECT_EQ(blocks(), expected);
    // The text is not cleared at the end of the load, so it still names the last window step.
    EXPECT_EQ(loadingStatusText, "Loading GUI (WindowWatcher)...");
}

TEST_F(GuiLoaderTest, EveryWindowIsBuiltOnceAndTheWatcherDuringItsStep)
{
    profileToDebugger();
    ASSERT_TRUE(GuiLoader::Load());
    for (const GuiWindow* window : allWindows()) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isBuilt()) << window->getName();
        // Together with isBuilt() this allows a window whose build the recorder did not see, but
        // not one built twice.
        EXPECT_LE(count(window, "build"), 1) << window->getName();
    }
    EXPECT_EQ(allWindows().size(), 28u);
    // Gives the position of the first such event, or the size of events_ when there is none. A
    // missing "watcher build" therefore fails the second comparison below, as no position is
    // greater than the size.
    const auto at = [this](const std::string& event) {
        return std::find(events_.begin(), events_.end(), event) - events_.begin();
    };
    // Since a block's line comes at its end, an event after the profiler step's line and before
    // the watcher step's line happened during the watcher step.
    EXPECT_GT(at("watcher build"), at("block GuiLoader LoadGuiProfiler"));
    EXPECT_LT(at("watcher build"), at("block GuiLoader LoadGuiWatcher"));
}

// The options step hands the window the display-mode switch: a full-screen
// choice asks the connection loop for the switch and asks for confirmation.
TEST_F(GuiLoaderTest, TheOptionsWindowGetsTheDisplayModeSwitch)
{
    // Empty before the load, so the callback found afterwards comes from the load.
    EXPECT_FALSE(GuiWindowOptions::getOnVideoChange());
    ASSERT_TRUE(GuiLoader::Load());
    const GuiWindowOptions::VideoChangeCallback callback = GuiWindowOptions::getOnVideoChange();
    ASSERT_TRUE(callback);
    Settings::video::mode.set("Fullscreen");
    // The flag is global. Clearing it first means that only the notification below can be what
    // sets it.
    videoModeChangeRequested = false;
    Gui::Options->notifyVideoChange();
    EXPECT_TRUE(videoModeChangeRequested);
    bool confirmation = false;
    // Looks for the dialog by type and title among the widgets of layer 1. The "confirmation ||"
    // keeps a match once found, so another dialog visited later does not reset it.
    Gui::forEach(Gui::layer(1), false, [&confirmation](GuiWidget* widget) {
        if (auto* dialog = dynamic_cast<GuiWindowDialog*>(widget))
            confirmation = confirmation || (dialog->isVisible() && dialog->getTitle() == "Confirm fullscreen resolution");
    });
    EXPECT_TRUE(confirmation);
    // Both the request flag and the mode are global, so they are put back for the tests that
    // follow.
    videoModeChangeRequested = false;
    Settings::video::mode.set(Settings::video::mode.getDefault());
}

TEST_F(GuiLoaderTest, ActionBarsAreIndexedBuiltShownAndConfiguredInTurn)
{
    GuiLoader::Load();
    std::vector<std::string> expected;
    std::vector<std::string> seen;
    // The expected list goes bar by bar: bar 0 gets its index, is built, shown and configured
    // before bar 1 gets anything. A loader that first built all bars and then showed them would
    // fail here.
    for (std::size_t bar = 0; bar < Gui::ActionBars.size(); ++bar) {
        const GuiWindow* window = Gui::ActionBars[bar];
        for (const std::string& call : {"setBarIndex(" + std::to_string(bar) + ")", std::string("build"),
                                       std::string("show"), std::string("loadConfiguration")})
            expected.push_back(window->getName() + " " + call);
        EXPECT_EQ(Gui::ActionBars[bar]->getBarIndex(), static_cast<int>(bar));
    }
    // calls_ holds the calls of every window, so those of the bars are picked out by pointer, in
    // the order they came.
    for (const auto& [window, call] : calls_)
        if (std::find(Gui::ActionBars.begin(), Gui::ActionBars.end(), window) != Gui::ActionBars.end())
            seen.push_back(window->getName() + " " + call);
    EXPECT_EQ(seen, expected);
    // Also guards the comparison above, which would hold trivially for an empty set of bars.
    EXPECT_EQ(Gui::ActionBars.size(), 5u);
}

// A player who logs in finds the bars and their settings window built, and
// the older HUD's Settings entry opens the window on the last bar shown.
TEST_F(GuiLoaderTest, TheBarsAndTheirSettingsWindowAreBuilt)
{
    GuiLoader::Load();
    ASSERT_EQ(Gui::ActionBars.size(), 5u);
    for (GuiWindowActionBar* bar : Gui::ActionBars) {
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isBuilt());
        for (int index = 0; index < 10; ++index)
            EXPECT_NE(bar->getButton(index), nullptr) << bar->getName() << " " << index;
    }
    GuiWindowActionSettings* settings = Gui::ActionSettings;
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isBuilt());
    ASSERT_NE(settings->getTabs(), nullptr);
    for (int bar = 0; bar < 5; ++bar)
        EXPECT_NE(settings->getTabs()->getTabByName("tabBar" + std::to_string(bar)), nullptr) << bar;
    // No bar has been opened yet, so the window starts on bar 0.
    action_settings_clicked(0);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->barIndex(), 0);
    // Hiding after this must not forget the choice: the next click finds bar 2, not bar 0.
    settings->openSettings(2);
    settings->hide();
    action_settings_clicked(0);
    EXPECT_EQ(settings->barIndex(), 2) << "the window keeps the last bar";
    settings->hide();
}

// The older interface's action rows and cursor reach this interface once
// it is loaded.
TEST_F(GuiLoaderTest, TheOlderInterfaceReachesTheActionBarsAndTheCursorLayer)
{
    GuiLoader::Load();
    // A copy, so that clearing a slot of Gui::ActionBars below does not lose the bar, and chosen()
    // can still ask all five.
    const std::vector<GuiWindowActionBar*> bars = Gui::ActionBars;
    ASSERT_EQ(bars.size(), 5u);
    PlayerAction scan;
    // Plain addresses are enough to tell whether a bar refers to a given row, and unlike the rows
    // themselves they can still be compared after a row is gone.
    const auto chosen = [&bars] {
        std::vector<const void*> rows;
        for (GuiWindowActionBar* bar : bars)
            rows.push_back(bar->getChosenActionRow());
        return rows;
    };
    {
        // The inner scope ends the life of both rows before the last check of chosen(). The action
        // is declared outside it and outlives them.
        CVClient::GuiWidgetAction row("scan", nullptr);
        row.setAction(&scan);
        EXPECT_EQ(chosen(), std::vector<const void*>(5, &row));

        // The walk stops at the first missing bar.
        Gui::ActionBars[2] = nullptr;
        // Setting a null action clears the chosen row of bars 0 and 1. The gap at index 2 ends the
        // walk, so bars 2, 3 and 4 still point to the first row.
        CVClient::GuiWidgetAction other("other", nullptr);
        other.setAction(nullptr);
        EXPECT_EQ(chosen(), (std::vector<const void*>{nullptr, nullptr, &row, &row, &row}));
        // The bar goes back before the row is set again, so that all five bars refer to the row
        // when it is destroyed. Otherwise the check after the scope would say nothing about the
        // first two.
        Gui::ActionBars[2] = bars[2];
        row.setAction(&scan);
    }
    // A row that goes leaves no reference behind.
    EXPECT_EQ(chosen(), std::vector<const void*>(5, nullptr));

    // The older cursor hides this interface's cursor layer while it draws
    // its own (mode 4 and 3) and shows it again otherwise.
    GuiWidget* cursorLayer = Gui::layer(4);
    ASSERT_NE(cursorLayer, nullptr);
    CVClient::GuiWidgetCursor cursor(nullptr);
    std::vector<bool> shown;
    // Hiding and showing modes alternate, so each step has to change the layer's state; a layer
    // that stayed hidden after mode 4 would fail at mode 1.
    for (const std::int32_t mode : {4, 1, 3}) {
        cursor.applyCursorMode(mode, sf::Color::White);
        shown.push_back(cursorLayer->isOwnVisible());
    }
    // Mode 3 left the layer hidden, so the reset is what brings it back.
    cursor.reset();
    shown.push_back(cursorLayer->isOwnVisible());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

// The chat reaches this interface's windows once it is loaded, and only
// until it is unloaded.
TEST_F(GuiLoaderTest, ChatServerLinesReachTheInvitationWindow)
{
    setChatHooks(defaultChatHooks());
    ASSERT_NE(Gui::GroupInvitation, nullptr); // made by the root, not built yet
    // The pointer is set but the hook says no, so a non-null pointer alone does not count as an
    // existing window.
    EXPECT_FALSE(chatHooks().invitationWindowExists());
    ASSERT_TRUE(GuiLoader::Load());
    EXPECT_TRUE(chatHooks().invitationWindowExists());
    EXPECT_TRUE(chatHooks().helpWindowExists());
    EXPECT_TRUE(chatHooks().psionWindowExists());
    EXPECT_TRUE(chatHooks().statusWindowExists());
    calls_.clear();
    // The inviter's name is taken from the line without the full stop: "by BOBBY." gives "BOBBY"
    // in the title.
    chatHandleServerLine("** You have been invited to JOIN the group by BOBBY.");
    EXPECT_EQ(Gui::GroupInvitation->getTitle(), "Group invitation from BOBBY");
    EXPECT_TRUE(Gui::GroupInvitation->isVisible());
    chatHandleServerLine("** You have declined BOBBY's invitation.");
    EXPECT_FALSE(Gui::GroupInvitation->isVisible());
    // The unload destroys the windows, so from here on the hooks must answer no instead of leading
    // the chat to them.
    GuiLoader::Unload();
    EXPECT_FALSE(chatHooks().invitationWindowExists());
    EXPECT_FALSE(chatHooks().helpWindowExists());
    EXPECT_FALSE(chatHooks().statusWindowExists());
    EXPECT_FALSE(chatHooks().psionWindowExists());
    // The chat's line handling keeps state between lines, which would otherwise carry over into
    // the next test.
    resetChatServerLinesForTesting();
}

// The end of a psion listing refills the psion list and then toggles it.
TEST_F(GuiLoaderTest, APsionListingRefillsAndTogglesThePsionWindow)
{
    setChatHooks(defaultChatHooks());
    ASSERT_TRUE(GuiLoader::Load());
    GuiWindowInfoPsi* psi = Gui::InfoPsi;
    // One whole listing: the first line opens it, each "Psion:" or "Manuever:" line adds an entry,
    // and the last line closes it and triggers the refill. Three entries give a shown count of 3.
    for (const char* line : {"Psion List:", "Psion: Evasive Turn [Beam 5] 3 Cost", "Manuever: Barrel Roll [Bolt 2] 4 Power",
                             "Psion: Calm Mind [Beam 12] 1 Psi", "-End Transmission-"})
        chatHandleServerLine(line);
    EXPECT_TRUE(psi->isVisible());
    EXPECT_EQ(psi->getShownCount(), 3);
    EXPECT_EQ(psi->getWidth(), 310);
    // By skill, as the window starts with its sort switch ticked.
    EXPECT_EQ(psi->getRows()[1].actionLabel->getText(), "Evasive Turn");
    // The skill's name counts before its level, and levels compare as numbers: Beam 5, Beam 12,
    // Bolt 2. Compared as text, 12 would come before 5.
    EXPECT_EQ(psi->getRows()[2].actionLabel->getText(), "Calm Mind");
    EXPECT_EQ(psi->getRows()[3].actionLabel->getText(), "Barrel Roll");
    // A row past the last entry has an empty label.
    EXPECT_EQ(psi->getRows()[4].actionLabel->getText(), "");
    // A listing while it shows refills it and hides it.
    for (const char* line : {"Psion List:", "Psion: Evasive Turn [Beam 5] 3 Cost", "-End Transmission-"})
        chatHandleServerLine(line);
    EXPECT_FALSE(psi->isVisible());
    // One, not four: a new listing replaces the earlier entries instead of adding to them. The
    // refill happens even though the toggle hides the window.
    EXPECT_EQ(psi->getShownCount(), 1);
    GuiLoader::Unload();
    resetChatServerLinesForTesting();
}

TEST_F(GuiLoaderTest, MenusAndTheProfilerAreAlignedBeforeTheirBuild)
{
    GuiLoader::Load();
    struct Row {
        GuiWindow* window;
        AlignmentHorizontal horizontal;
        int x;
        AlignmentVertical vertical;
        int y;
    };
    // Each row pairs an edge with an offset from it; from the right or bottom edge a negative
    // offset moves the window inwards.
    for (const Row& row : {Row{Gui::Profiler, AlignmentHorizontal::Right, -5, AlignmentVertical::Bottom, -5},
                           Row{Gui::MenuQuick, AlignmentHorizontal::Right, -5, AlignmentVertical::Bottom, -90},
                           Row{Gui::MenuPet, AlignmentHorizontal::Right, -70, AlignmentVertical::Top, 20}}) {
        EXPECT_EQ(row.window->getAlignmentHorizontal(), std::make_pair(row.horizontal, row.x)) << row.window->getName();
        EXPECT_EQ(row.window->getAlignmentVertical(), std::make_pair(row.vertical, row.y)) << row.window->getName();
    }
    // Traces the quick menu's offsets with round sizes: x is 1024 - 32 - 5 = 987 and y is 704 - 32
    // - 90 = 582.
    Gui::setSize(1024, 704);
    Gui::MenuQuick->setSize(32, 32);
    Gui::MenuQuick->align();
    EXPECT_EQ(Gui::MenuQuick->getX(), 987);
    EXPECT_EQ(Gui::MenuQuick->getY(), 582);
}

TEST_F(GuiLoaderTest, MainMenuShowsTitleAndVersion)
{
    ClientVersion version;
    version.update = 41; // what the environment step reads from the "version" file
    ClientVersion* saved = clientVersion;
    clientVersion = &version;
    GuiLoader::Load();
    // Restored before the checks, because the global would otherwise point to a local object after
    // the test. The footer still shows 41, so its text was made during the load.
    clientVersion = saved;
    EXPECT_EQ(Gui::MenuMain->getFooterForTesting(), "0.5 Beta (35.1714 @ 41)");
    EXPECT_EQ(Gui::MenuMain->getHeaderForTesting(), "Corvessa");
}

TEST_F(GuiLoaderTest, AccountWindowGetsPlaceholdersAndRememberedLogin)
{
    struct Row {
        bool rememberPassword;
        const char* password;
    };
    for (const Row& row : {Row{false, ""}, Row{true, "Pw1"}}) {
        SCOPED_TRACE(row.rememberPassword);
        // A second load on the same root builds no window again, so each row starts with a fresh
        // root.
        Gui::shutdown();
        Gui::initialize(host_);
        Settings::account::rememberUsername.set(true);
        Settings::account::username.set("pilot");
        Settings::account::rememberPassword.set(row.rememberPassword);
        // Stored in both rows. With the switch off the box must stay empty although a password is
        // there, so the load goes by the switch and not by the stored text.
        Settings::account::password.set("Pw1");
        GuiLoader::Load();
        EXPECT_EQ(GuiWindowAccount::clientChangelog(), "Loading...");
        EXPECT_EQ(GuiWindowAccount::serverChangelog(), "Loading...");
        EXPECT_TRUE(GuiWindowAccount::rememberUsername());
        EXPECT_EQ(GuiWindowAccount::rememberPassword(), row.rememberPassword);
        EXPECT_EQ(GuiWindowAccount::username(), "pilot");
        EXPECT_EQ(GuiWindowAccount::password(), row.password);
        for (const auto& callback :
             {GuiWindowAccount::getOnLoginForTesting(), GuiWindowAccount::getOnPasswordResetForTesting(), GuiWindowAccount::getOnRegisterForTesting(),
              GuiWindowAccount::getOnAccountManagementForTesting(), GuiWindowAccount::getOnForumForTesting(),
              GuiWindowAccount::getOnConnectForTesting(), GuiWindowAccount::getOnCrashUploadForTesting(), GuiWindowAccount::getOnOptionsForTesting(),
              GuiWindowAccount::getOnAboutForTesting(), GuiWindowAccount::getOnQuitForTesting()})
            EXPECT_TRUE(callback);
        EXPECT_TRUE(GuiWindowAccount::getOnServerSelectForTesting());
        EXPECT_TRUE(GuiWindowAccount::getOnCharacterSelectForTesting());
    }
    // The settings are global and would fill the account boxes of later tests.
    Settings::account::rememberUsername.set(false);
    Settings::account::rememberPassword.set(false);
    Settings::account::username.set("");
    Settings::account::password.set("");
}

// Stored texts the boxes' patterns refuse leave the boxes empty.
TEST_F(GuiLoaderTest, AccountBoxesStayEmptyForTextsTheyRefuse)
{
    struct Row {
        std::string username;
        std::string password;
    };
    // Each text breaks a rule in its own way: the user names by length, an underscore and a space,
    // the passwords by a percent sign, a line break and a byte outside ASCII.
    for (const Row& row : {Row{std::string(300, 'a'), "a%b"}, Row{"a_b", "a\nb"}, Row{"a b", "\xE9"}}) {
        SCOPED_TRACE(row.username.substr(0, 8));
        Gui::shutdown();
        Gui::initialize(host_);
        Settings::account::rememberUsername.set(true);
        Settings::account::username.set(row.username);
        // Both remember switches are on, so an empty box can only come from the refused text.
        Settings::account::rememberPassword.set(true);
        Settings::account::password.set(row.password);
        GuiLoader::Load();
        EXPECT_EQ(GuiWindowAccount::username(), "");
        EXPECT_EQ(GuiWindowAccount::password(), "");
    }
    Settings::account::rememberUsername.set(false);
    Settings::account::rememberPassword.set(false);
    Settings::account::username.set("");
    Settings::account::password.set("");
}

// The account module's login shows its dialogs on the loaded account
// window; after the unload it shows nothing again.
TEST_F(GuiLoaderTest, TheAccountLoginShowsItsErrorOnTheLoadedWindow)
{
    GuiLoader::Load();
    Gui::Account->show();
    // A port nothing listens on: the request fails at once.
    setAccountServiceBaseForTesting("https://127.0.0.1:1");
    EXPECT_FALSE(loginWithPassword("pilot", "Pw1"));
    // No answer arrived, hence the code 0 and the empty message between the quotes.
    EXPECT_EQ(guitest::shownDialog(), "API Error #0: '' | Error | account");
    EXPECT_TRUE(Gui::Account->isOwnVisible());
    EXPECT_EQ(Current::active, Gui::Dialog);
    GuiLoader::Unload();
    // With the windows gone the login must still fail in the ordinary way, without touching the
    // destroyed account window or dialog.
    EXPECT_FALSE(loginWithPassword("pilot", "Pw1"));
    setAccountServiceBaseForTesting("https://invalid.invalid");
    // The unload took the root away; this makes one again, as the test found it.
    Gui::initialize(host_);
}

// The About window's change log is what a new version opens (the welcome
// runs GuiWindowAbout::getOnChangelog); the unload takes it away.
TEST_F(GuiLoaderTest, TheChangelogOfANewVersionComesAndGoesWithTheLoad)
{
    EXPECT_FALSE(GuiWindowAbout::getOnChangelog());
    GuiLoader::Load();
    const GuiWindowAbout::Callback changelog = GuiWindowAbout::getOnChangelog();
    ASSERT_TRUE(changelog);
    // Hidden first, so that its being visible afterwards is due to the callback.
    Gui::Launcher->hide();
    GuiEvent event;
    changelog(nullptr, event);
    EXPECT_TRUE(Gui::Launcher->isVisible());
    EXPECT_EQ(Gui::Launcher->getTabs()->getSelectedTab()->getName(), "tabClientChanges");
    GuiLoader::Unload();
    EXPECT_FALSE(GuiWindowAbout::getOnChangelog());
    Gui::initialize(host_);
}

// The account window's button has something to do exactly when there is a
// dump to send, on the built-in endpoint as on a configured one. The
// launcher's is left as built: the launcher's wait decides it.
TEST_F(GuiLoaderTest, AccountCrashUploadIsEnabledExactlyWithADump)
{
    // An output stream does not create missing folders, so without this the dump would silently
    // not be written.
    std::filesystem::create_directories(folder_ / "Data");
    struct Row {
        bool dump;
        const char* endpoint; // the Services.ini crash report address; "" for none
        bool enabled;
    };
    // The expected state equals the dump column in every row; the address varies only to show that
    // it has no influence.
    const Row rows[] = {
        {false, "", false},
        {true, "", true},
        {false, "http://127.0.0.1:9/crash/", false},
        {true, "http://127.0.0.1:9/crash/", true},
        {true, "http://crash.example/", true},
        {false, "http://crash.example/", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.dump ? "a dump, " : "no dump, ") + row.endpoint);
        // Clears what the previous row left. Removing a file that is not there is no error, so the
        // first row passes as well.
        std::filesystem::remove(folder_ / "Data/NOVA_0.5.35.1714_20231225_140307.dmp");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the load looks for it.
        if (row.dump)
            std::ofstream(folder_ / "Data/NOVA_0.5.35.1714_20231225_140307.dmp") << "x";
        std::filesystem::remove(folder_ / "Services.ini");
        if (*row.endpoint != '\0')
            std::ofstream(folder_ / "Services.ini") << "[crashReport]\nurl=" << row.endpoint << "\n";
        // Comes after the change to Services.ini and before the load, so that the load sees this
        // row's address and not the previous one.
        CVAClient::Services::reload();
        Gui::shutdown();
        Gui::initialize(host_);
        GuiLoader::Load();
        GuiWidget* account = Gui::findWidget(Gui::Account, "btnCrashUpload");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->isOwnEnabled(), row.enabled);
        GuiWidget* launcher = Gui::findWidget(Gui::Launcher, "btnCrashUpload");
        ASSERT_NE(launcher, nullptr);
        EXPECT_TRUE(launcher->isOwnEnabled());
    }
    // Deleting the file is not enough: the reload drops the address already read from it.
    std::filesystem::remove(folder_ / "Services.ini");
    CVAClient::Services::reload();
}

// A character stored without a password is listed too: the launcher asks
// for one when it is picked.
TEST_F(GuiLoaderTest, LauncherGetsEveryStoredCharacterAndTheLastOne)
{
    Configurator::addCharacter("Alba", "abcd1");
    Configurator::addCharacter("Brom", "");
    // Written in lower case on purpose: the match with the stored "Alba" ignores case, and the
    // window shows the stored spelling.
    Settings::client::lastCharacter.set("alba");
    GuiLoader::Load();
    EXPECT_EQ(Gui::Launcher->getStoredCharacters(),
              (GuiWindowLauncher::Characters{{"Alba", "abcd1"}, {"Brom", ""}}));
    EXPECT_EQ(Gui::Launcher->characterName(), "Alba");
    EXPECT_EQ(Gui::Launcher->clientChangelog(), "Loading...");
    EXPECT_EQ(Gui::Launcher->serverChangelog(), "Loading...");
    EXPECT_TRUE(GuiWindowLauncher::getOnLoginForTesting());
    // Characters are kept in the configuration, not in the window, and would be listed in later
    // tests.
    Configurator::removeCharacter("Alba");
    Configurator::removeCharacter("Brom");
    Settings::client::lastCharacter.set("");
}

TEST_F(GuiLoaderTest, LauncherIsShownOnlyWhileTheLauncherRuns)
{
    for (const bool running : {false, true}) {
        Gui::shutdown();
        Gui::initialize(host_);
        Launcher::create();
        // Set before the load, which decides on the window's visibility. Launcher here is the
        // running launcher, Gui::Launcher its window.
        Launcher::setRunning(running);
        GuiLoader::Load();
        EXPECT_EQ(Gui::Launcher->isVisible(), running);
        Launcher::destroy();
    }
}

TEST_F(GuiLoaderTest, ReloadThenLoadBuildsNothing)
{
    EXPECT_TRUE(GuiLoader::Reload());
    // Reload only leaves a mark as far as building goes. The next Load takes the mark away and
    // returns true without running its steps, so no window call is recorded.
    EXPECT_TRUE(GuiLoader::isReloadPending());
    EXPECT_TRUE(GuiLoader::Load());
    EXPECT_FALSE(GuiLoader::isReloadPending());
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(Gui::About->isBuilt());
}

TEST_F(GuiLoaderTest, ReloadSizesTheLayersToAtLeastTheMinimum)
{
    // Remembered because the cursor layer is the one layer that the reload does not resize.
    const int cursorWidth = Gui::layer(4)->getWidth();
    Gui::setSize(100, 100);
    // The host is smaller than the minimum in both directions, so the result is the minimum, 1024
    // x 704, and not 800 x 600.
    GuiLoader::Reload(); // the host is 800 x 600
    EXPECT_EQ(Gui::getSize(), sf::Vector2i(1024, 704));
    for (unsigned index = 0; index < 4; ++index) {
        EXPECT_EQ(Gui::layer(index)->getWidth(), 1024) << index;
        EXPECT_EQ(Gui::layer(index)->getHeight(), 704) << index;
    }
    EXPECT_EQ(Gui::layer(4)->getWidth(), cursorWidth);
}

TEST_F(GuiLoaderTest, ReloadPlacesOnlyTopLevelWindows)
{
    GuiWindow* outer = makeWindow("outer", 5000, 5000, 100, 80);
    // A window moved into another one's list of children.
    GuiWindow* inner = makeWindow("inner", 3000, 4, 10, 10);
    // Taken out of the layer's list before it is added to the other window; left in both, it would
    // still count as a top-level window and be moved.
    std::vector<GuiWidget*>& windows = Gui::layer(1)->getCollectable()->getChildren();
    windows.erase(std::find(windows.begin(), windows.end(), inner));
    outer->getCollectable()->add(inner);
    GuiLoader::Reload();
    // The outer window started at 5000, 5000 and is brought back inside the new size. The inner
    // one keeps x = 3000, although that is also outside.
    EXPECT_LT(outer->getX(), 1024);
    EXPECT_LT(outer->getY(), 704);
    EXPECT_EQ(inner->getX(), 3000);
    EXPECT_EQ(inner->getY(), 4);
}

TEST_F(GuiLoaderTest, UnloadDestroysEverythingTheLoadMade)
{
    // The counts are taken with no root at all, so the load has to make its own and the unload has
    // to remove that too.
    Gui::shutdown();
    const auto before = std::make_tuple(Gui::countAll, Gui::countWidgets, Gui::countWindows);
    ASSERT_TRUE(GuiLoader::Load());
    ASSERT_NE(Gui::instance(), nullptr);
    EXPECT_TRUE(GuiLoader::Unload());
    EXPECT_EQ(Gui::instance(), nullptr);
    EXPECT_EQ(std::make_tuple(Gui::countAll, Gui::countWidgets, Gui::countWindows), before);
    // A second unload finds nothing to destroy and still reports success.
    EXPECT_TRUE(GuiLoader::Unload());
    EXPECT_EQ(Gui::instance(), nullptr);
}

TEST_F(GuiLoaderTest, OddCallOrdersSurvive)
{
    Gui::shutdown();
    EXPECT_TRUE(GuiLoader::Reload()); // no root yet
    EXPECT_TRUE(GuiLoader::Load());   // the pending reload makes it a no-op
    // Still no root, which shows that the load really did nothing: a full load makes one when it
    // is missing.
    EXPECT_EQ(Gui::instance(), nullptr);
    // The mark is used up, so this load runs in full.
    EXPECT_TRUE(GuiLoader::Load());
    EXPECT_TRUE(GuiLoader::Load()); // builds nothing twice
    // Counts over both loads, as calls_ is not cleared between them.
    for (const GuiWindow* window : allWindows())
        EXPECT_LE(count(window, "build"), 1) << window->getName();
    // There is nothing to compare; the test only asks that the call returns.
    GuiLoader::showLoadingText("no window");
}

} // namespace
