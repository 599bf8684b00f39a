// The callbacks the loader installs: the account window (with a fake
// account module), the menus, the help window and the group invitation.

#include "gui_test_support.h"

#include "client/net/account.h"
#include "client/net/account_register.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/world/parsefile.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_collectable.h"
#include "client/gui/gui_callbacks.h"
#include "client/gui/gui_profiler.h"
#include "client/gui/gui_watcher.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_text_box.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/widget/gui_widget_tab_control.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_dialog_progress.h"
#include "client/gui/window/gui_windows.h"
#include "client/net/network.h"
#include "client/environment.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/folders/pending_actions.h"
#include "client/runtime/services.h"
#include "client/world/starnet.h"
#include "client/world/world.h"
#include "client/gui/window/help_macros.h"
#include "client/world/world_objects.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/debug_output.h"
#include "support/client_log_capture.h"
#include "support/fake_game_server.h"
#include "support/fake_http_server.h"
#include "support/fake_tls_server.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"
#include "support/file_size_limit.h"
#include "support/wire_bytes.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CVAClient;
namespace account = CVAClient::Settings::account;

// One call of the showMessage seam. Owners are compared by address, so a test also settles which
// window or button the dialog belongs to.
struct ShownMessage {
    std::string text;
    std::string title;
    DialogType type;
    const GuiWidget* owner;
    bool operator==(const ShownMessage&) const = default;
};

// Lets a failed comparison print the message in words. A dialog without an owner prints "(none)"
// instead of following a null pointer.
std::ostream& operator<<(std::ostream& out, const ShownMessage& message)
{
    return out << '"' << message.text << "\" \"" << message.title << "\" " << static_cast<int>(message.type) << " "
               << (message.owner != nullptr ? message.owner->getName() : "(none)");
}

// The arguments of one call of the connect seam, in the order the seam receives them, so that a
// whole hand-over can be compared at once.
struct Connection {
    std::uint16_t port;
    std::vector<std::string> actions;
    std::string address;
    std::string character;
    std::string password;
    bool operator==(const Connection&) const = default;
};

// Fills in only the id, address and port. An AccountServer that was not filled in has the id 0,
// which the tests read as "no server".
AccountServer serverAt(std::uint64_t id, const std::string& address, std::uint16_t port)
{
    AccountServer server;
    server.id = id;
    server.address = address;
    server.port = port;
    return server;
}

// A character with thirty equal actions. The closing 5 matches the id of the server that
// serverAt(5, ...) makes, so the two belong together in the account lists.
AccountCharacter characterOf(std::uint64_t id, const std::string& name, const std::string& password)
{
    return AccountCharacter(std::vector<std::string>(30, "a"), name, id, password, 5);
}

// Runs the action with every log channel at All, to its files and the
// console, then writes a control line; gives what reached the log files
// below the folder, the standard streams and the debugger output. Failures
// inside the action are reported after it.
std::string everythingWrittenBy(const std::function<void()>& action, const std::string& folder)
{
    // Collects the debugger lines while the action runs. They go through a local vector, and for
    // that reason the hook is taken out again before the function returns.
    std::vector<std::string> debugger;
    platform::setDebugCaptureHook([&debugger](const std::string& text) { debugger.push_back(text); });
    std::string written;
    {
        // Lives in a block of its own, so full logging ends before the files are read below.
        // Output capture starts inside it and therefore also holds what the console channel
        // prints.
        guitest::EverythingLogged everything;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        action();
        // Shows that the capture works. Callers check that a password is absent from the result,
        // and an empty result would pass such a check without meaning anything.
        Log::write("control line", Log::ChannelGui, Log::LevelWarning);
        written += ::testing::internal::GetCapturedStderr();
        written += ::testing::internal::GetCapturedStdout();
    }
    platform::setDebugCaptureHook({});
    for (const std::string& line : debugger)
        written += line;
    // Reads just the files with "/Log" in their path. Others below the folder, such as
    // Configuration/characters.ini, hold passwords by design and would spoil the callers' search.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().string().find("/Log") != std::string::npos)
            written += testsupport::readBytes(entry.path().string());
    EXPECT_NE(written.find("control line"), std::string::npos);
    return written;
}

// Replaces what the callbacks reach outside the interface (dialogs, browser, login, lookups,
// connection, crash upload, item editor, chat) with functions that record the call. A test presses
// a control and then reads the records, the settings and the windows. shellWorks_ and loginWorks_
// are read at each call, so a test can change the answer halfway.
class GuiCallbacksTest : public guitest::GuiFixture {
public:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The folder has to be set before the configurator and the services are reset below, as
        // both work with files under it.
        setWorkingDirectories(folder_.path(), folder_.path());
        // Saves go to this test's own folder, prepared anew.
        Configurator::resetForTesting();
        CVAClient::Services::reload();
        GuiCallbacks::Services& seams = GuiCallbacks::services();
        seams.reset();
        // Besides the message itself, notes whether Cora was already stored at that moment. This
        // is how a later test proves that saving comes before the success dialog.
        seams.showMessage = [this](const std::string& text, const std::string& title, DialogType type,
                                   GuiWidget* owner) {
            messages_.push_back({text, title, type, owner});
            coraStoredAtMessage_.push_back(Configurator::hasCharacter("Cora"));
        };
        seams.shellOpen = [this](const std::string& address) {
            opened_.push_back(address);
            return shellWorks_;
        };
        seams.login = [this](const std::string& username, const std::string& password) {
            logins_.push_back(username + "/" + password);
            return loginWorks_;
        };
        seams.findServerByText = [](const std::string& text) {
            return text == "1.2.3.4:4000" ? serverAt(5, "1.2.3.4", 4000) : AccountServer();
        };
        // Compares the name exactly, so "alba" finds nothing, and wants the id of the server found
        // before it.
        seams.findCharacter = [](std::uint64_t serverId, const std::string& name) {
            return serverId == 5 && name == "Alba" ? characterOf(9, "Alba", "game1") : AccountCharacter();
        };
        seams.connect = [this](std::uint16_t port, const std::vector<std::string>& actions, const std::string& address,
                               const std::string& character, const std::string& password) {
            connections_.push_back({port, actions, address, character, password});
        };
        // Visibility has to be read during the upload, because the callbacks show their window
        // again as soon as it ends.
        seams.uploadCrashDumps = [this] {
            ++uploads_;
            accountVisibleDuringUpload_ = Gui::Account->isOwnVisible();
            launcherVisibleDuringUpload_ = Gui::Launcher->isOwnVisible();
        };
        seams.openItemEditor = [this] { ++editors_; };
        ChatExecuteHook::call = [this](const char* line) { chat_.emplace_back(line); };
        Launcher::create();
        // The account window logs in and connects only during the start, so this is the phase the
        // tests begin in.
        setPhase(true, false);
        // What a login leaves in the account module: the server and the
        // character the lookups above find.
        setAccountListsForTesting({characterOf(9, "Alba", "game1")}, {serverAt(5, "1.2.3.4", 4000)});
        account_ = Gui::Account;
        // The window is built before its callbacks are installed and shown last, as a player would
        // first meet it.
        account_->build();
        GuiCallbacks::installAccount(account_);
        account_->show();
    }
    // The settings, the seams, the chat hook and the phase are global and would reach the next
    // test. The seams and the hook also hold a pointer to this fixture, so they are cleared while
    // it still exists.
    void TearDown() override
    {
        resetAccountForTesting();
        setPhase(false, false);
        Launcher::destroy();
        Configurator::resetForTesting();
        GuiCallbacks::services().reset();
        ChatExecuteHook::call = {};
        for (auto* text : {&account::username, &account::password, &account::server, &account::character})
            text->set("");
        account::rememberUsername.set(false);
        account::rememberPassword.set(false);
        CVAClient::Services::reload();
        GuiFixture::TearDown();
    }

    // Runs a slot by name without mouse events. invokeSlot answers false when the window has no
    // such slot, so a misspelt or uninstalled name stops here instead of passing quietly.
    void press(GuiWindowSlots& window, const std::string& slot, GuiWidget* widget = nullptr)
    {
        GuiEvent event{sf::Event()};
        ASSERT_TRUE(window.invokeSlot(slot, widget, event)) << slot;
    }
    // The account window's button or list of that name, pressed through the
    // callback the loader installed.
    void press(GuiWindowAccount&, const std::string& name)
    {
        GuiEvent event{sf::Event()};
        // Each name leads to the getter of the callback that is installed for it. The window
        // argument of this overload is not used; it only selects the overload, and the widget is
        // looked up in Gui::Account.
        const std::map<std::string, GuiWindowAccount::ButtonCallback (*)()> buttons = {
            {"tabLoginBtnAccountLogin", &GuiWindowAccount::getOnLoginForTesting},
            {"tabActionsBtnAccountPassword", &GuiWindowAccount::getOnPasswordResetForTesting},
            {"tabActionsBtnAccountRegister", &GuiWindowAccount::getOnRegisterForTesting},
            {"tabActionsBtnVisitAccountManagement", &GuiWindowAccount::getOnAccountManagementForTesting},
            {"tabActionsBtnVisitForum", &GuiWindowAccount::getOnForumForTesting},
            {"tabConnectBtnConnect", &GuiWindowAccount::getOnConnectForTesting},
            {"btnCrashUpload", &GuiWindowAccount::getOnCrashUploadForTesting},
            {"btnOptions", &GuiWindowAccount::getOnOptionsForTesting},
            {"btnAbout", &GuiWindowAccount::getOnAboutForTesting},
            {"btnQuit", &GuiWindowAccount::getOnQuitForTesting}};
        const std::map<std::string, GuiWindowAccount::ListCallback (*)()> lists = {
            {"tabConnectLstServers", &GuiWindowAccount::getOnServerSelectForTesting},
            {"tabConnectLstCharacters", &GuiWindowAccount::getOnCharacterSelectForTesting}};
        if (const auto button = buttons.find(name); button != buttons.end()) {
            const GuiWindowAccount::ButtonCallback callback = button->second();
            // Calling an empty std::function would throw, so a callback that was not installed is
            // reported by name instead.
            ASSERT_TRUE(callback) << name;
            callback(Gui::cast<GuiWidgetButton>(Gui::findWidget(Gui::Account, name)), event);
            return;
        }
        const auto list = lists.find(name);
        ASSERT_NE(list, lists.end()) << name;
        const GuiWindowAccount::ListCallback callback = list->second();
        ASSERT_TRUE(callback) << name;
        callback(Gui::cast<GuiWidgetListBox>(Gui::findWidget(Gui::Account, name)), event);
    }

    // Starting (the start-up route runs), at the launcher, or in game with
    // neither.
    static void setPhase(bool starting, bool atLauncher)
    {
        // The two flags make three phases: starting (true, false), at the launcher (false, true)
        // and in game (false, false).
        startupRouteRunning = starting;
        Launcher::setRunning(atLauncher);
    }

    // Fills the login form through the window's own setters; nothing is sent or stored until a
    // test presses Login.
    void typeLogin(const std::string& name, const std::string& password, bool keepName, bool keepPassword)
    {
        GuiWindowAccount::setUsername(name);
        GuiWindowAccount::setPassword(password);
        GuiWindowAccount::setRememberUsername(keepName);
        GuiWindowAccount::setRememberPassword(keepPassword);
    }

    testsupport::TempFolder folder_;
    GuiWindowAccount* account_ = nullptr;
    std::vector<ShownMessage> messages_;
    std::vector<std::string> opened_;
    std::vector<std::string> logins_;
    std::vector<Connection> connections_;
    std::vector<std::string> chat_;
    bool shellWorks_ = true;
    bool loginWorks_ = true;
    int uploads_ = 0;
    int editors_ = 0;
    // Both start as true, so a test that wants false fails when the upload did not run at all.
    bool accountVisibleDuringUpload_ = true;
    bool launcherVisibleDuringUpload_ = true;
    std::vector<bool> coraStoredAtMessage_;
};

// --- Account window --------------------------------------------------------------------------

TEST_F(GuiCallbacksTest, AccountLoginAndConnectRefuseOutsideTheStart)
{
    // In game both buttons must answer with the same dialog and go no further: no login is tried
    // and no connection is made.
    setPhase(false, false);
    press(*account_, "tabLoginBtnAccountLogin");
    press(*account_, "tabConnectBtnConnect");
    const ShownMessage ingame{"You are already ingame!", "Error", DialogType::Error, account_};
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{ingame, ingame}));
    EXPECT_TRUE(logins_.empty());
    EXPECT_TRUE(connections_.empty());
    // Still logged out: the Login tab is shown.
    EXPECT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabLogin");
}

// The settings hold "stored" and "someone" before each login. A ticked box must overwrite its
// setting with the typed value, and an unticked one must empty it instead of leaving the old value
// behind.
TEST_F(GuiCallbacksTest, AccountLoginRemembersWhatIsTicked)
{
    struct Row {
        bool keepName;
        bool keepPassword;
        std::string name;
        std::string password;
    };
    for (const Row& row : {Row{true, false, "pilot", ""}, Row{false, true, "", "pw1"}, Row{true, true, "pilot", "pw1"}}) {
        account::password.set("stored");
        account::username.set("someone");
        typeLogin("pilot", "pw1", row.keepName, row.keepPassword);
        press(*account_, "tabLoginBtnAccountLogin");
        EXPECT_EQ(account::rememberUsername.get(), row.keepName);
        EXPECT_EQ(account::username.get(), row.name);
        EXPECT_EQ(account::rememberPassword.get(), row.keepPassword);
        EXPECT_EQ(account::password.get(), row.password);
    }
    // What was typed goes to the login in all three rounds, whatever the boxes say.
    EXPECT_EQ(logins_, std::vector<std::string>(3, "pilot/pw1"));
    EXPECT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabConnect");
    EXPECT_TRUE(messages_.empty());
}

// After a login the stored texts are looked up again. "alba" still finds the server but no
// character, and a text that names no server leaves both ids at 0, even though "Alba" exists.
TEST_F(GuiCallbacksTest, AccountLoginSelectsTheRememberedServerAndCharacter)
{
    struct Row {
        const char* server;
        const char* character;
        std::uint64_t serverId;
        std::uint64_t characterId;
    };
    for (const Row& row : {Row{"1.2.3.4:4000", "Alba", 5, 9}, Row{"1.2.3.4:4000", "alba", 5, 0},
                           Row{"1.2.3.4", "Alba", 0, 0}, Row{":", "Alba", 0, 0}, Row{"", "", 0, 0}}) {
        SCOPED_TRACE(row.server);
        // Clears the choice of the row before, which would otherwise pass for a result of this
        // one.
        account_->setSelectedServer({});
        account_->setSelectedCharacter({});
        account::server.set(row.server);
        account::character.set(row.character);
        press(*account_, "tabLoginBtnAccountLogin");
        EXPECT_EQ(account_->selectedServer().id, row.serverId);
        EXPECT_EQ(account_->selectedCharacter().id, row.characterId);
    }
}

// A failed login after a successful one keeps what the first remembered.
TEST_F(GuiCallbacksTest, AFailedSecondLoginChangesNoSetting)
{
    typeLogin("pilot", "pw1", true, true);
    press(*account_, "tabLoginBtnAccountLogin");
    loginWorks_ = false;
    typeLogin("other", "pw2", false, false);
    // Both texts would name a known server and character, so the id 0 at the end shows that a
    // failed login does not go on to select them.
    account::server.set("1.2.3.4:4000");
    account::character.set("Alba");
    press(*account_, "tabLoginBtnAccountLogin");
    EXPECT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabLogin");
    EXPECT_TRUE(account::rememberUsername.get());
    EXPECT_EQ(account::username.get(), "pilot");
    EXPECT_TRUE(account::rememberPassword.get());
    EXPECT_EQ(account::password.get(), "pw1");
    EXPECT_EQ(account_->selectedServer().id, 0u);
}

// Each row breaks one choice: server, character, name, then password. The window must stay open
// behind each message so that the player can choose again.
TEST_F(GuiCallbacksTest, AccountConnectChecksItsChoices)
{
    struct Row {
        AccountServer server;
        AccountCharacter character;
        const char* message;
    };
    const AccountServer server = serverAt(5, "1.2.3.4", 4000);
    for (const Row& row : {Row{AccountServer(), characterOf(9, "Alba", "game1"), "Invalid server selection!"},
                           Row{server, AccountCharacter(), "Invalid character selection!"},
                           Row{server, characterOf(9, "", "game1"), "Login aborted, username is empty!"},
                           Row{server, characterOf(9, "Alba", ""), "Login aborted, password is empty!"}}) {
        messages_.clear();
        account_->setSelectedServer(row.server);
        account_->setSelectedCharacter(row.character);
        press(*account_, "tabConnectBtnConnect");
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{row.message, "Error", DialogType::Error, account_}}));
        EXPECT_TRUE(account_->isOwnVisible());
    }
    EXPECT_TRUE(connections_.empty());
}

// The second press stands for a double click. The first one has hidden the window, and a hidden
// window must not connect again, so one connection is recorded.
TEST_F(GuiCallbacksTest, AccountConnectHandsOverOnce)
{
    account_->setSelectedServer(serverAt(5, "1.2.3.4", 4000));
    account_->setSelectedCharacter(characterOf(9, "Alba", "game1"));
    press(*account_, "tabConnectBtnConnect");
    press(*account_, "tabConnectBtnConnect"); // the window is hidden by now
    EXPECT_FALSE(account_->isOwnVisible());
    EXPECT_EQ(connections_, (std::vector<Connection>{{4000, std::vector<std::string>(30, "a"), "1.2.3.4", "Alba",
                                                       "game1"}}));
    EXPECT_TRUE(messages_.empty());
}

// Selecting in either list stores the server and the character together. Both settings are emptied
// before each press, so neither list can lean on what the other stored.
TEST_F(GuiCallbacksTest, AccountListSelectionIsRemembered)
{
    account_->setSelectedServer(serverAt(5, "1.2.3.4", 4000));
    account_->setSelectedCharacter(characterOf(9, "Alba", "game1"));
    for (const char* list : {"tabConnectLstServers", "tabConnectLstCharacters"}) {
        account::server.set("");
        account::character.set("");
        press(*account_, list);
        EXPECT_EQ(account::server.get(), "1.2.3.4:4000");
        EXPECT_EQ(account::character.get(), "Alba");
    }
}

TEST_F(GuiCallbacksTest, AccountLinksOpenTheConfiguredSites)
{
    const std::vector<const char*> links = {"tabActionsBtnAccountPassword", "tabActionsBtnAccountRegister",
                                            "tabActionsBtnVisitAccountManagement", "tabActionsBtnVisitForum"};
    for (const char* link : links)
        press(*account_, link);
    EXPECT_EQ(opened_, (std::vector<std::string>{
                           "https://account.corvessa.invalid/password", "https://account.corvessa.invalid/register",
                           "https://account.corvessa.invalid", "https://www.corvessa.invalid/forum"}));

    // The slash after the account address must not be doubled in the links. The site is given with
    // plain http and is not taken, so the forum link stays on the built-in https address.
    std::ofstream(folder_ / "Services.ini") << "[web]\naccount = https://acc.example/\nsite = http://plain.example\n";
    CVAClient::Services::reload();
    opened_.clear();
    for (const char* link : links)
        press(*account_, link);
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://acc.example/password", "https://acc.example/register",
                                                 "https://acc.example", "https://www.corvessa.invalid/forum"}));
    EXPECT_TRUE(messages_.empty());

    // Only the answer of the browser changes here. The failure is shown without an owner, hence
    // the null pointer.
    shellWorks_ = false;
    press(*account_, links.front());
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"Failed to open URL in your default browser!", "Error",
                                                DialogType::Error, nullptr}}));
}

// During the start the upload runs with the account window hidden, and the window is active again
// afterwards. In game the upload is refused, and Quit merely closes the window instead of opening
// the modal quit window.
TEST_F(GuiCallbacksTest, AccountCrashUploadQuitAndOtherWindows)
{
    press(*account_, "btnCrashUpload");
    EXPECT_EQ(uploads_, 1);
    EXPECT_FALSE(accountVisibleDuringUpload_);
    EXPECT_TRUE(account_->isOwnVisible());
    EXPECT_EQ(Current::active, account_);

    press(*account_, "btnQuit");
    EXPECT_EQ(Current::modal, Gui::Quit);
    // The modal window has to go before the next presses, since windows do not open while another
    // one is modal.
    Gui::Quit->hide();

    press(*account_, "btnOptions");
    EXPECT_TRUE(Gui::Options->isVisible());
    press(*account_, "btnAbout");
    EXPECT_TRUE(Gui::About->isVisible());

    setPhase(false, false);
    press(*account_, "btnCrashUpload");
    EXPECT_EQ(uploads_, 1);
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"No ingame support yet!", "Error", DialogType::Error, Gui::Launcher}}));
    press(*account_, "btnQuit");
    EXPECT_FALSE(account_->isOwnVisible());
    EXPECT_EQ(Current::modal, nullptr);
}

// The login dialogs without the game's frames.
class QuietLogin : public AccountLoginInterface {
public:
    // A login runs this while it waits for its reply. Left empty, it keeps the game's own frames
    // out of the test.
    void runGameTick() override {}
};

// The account window's own login dialogs, without the game's frames.
class QuietWindowLogin : public AccountLoginInterface {
public:
    // The calls overridden here go on to the real interface in window_, so the dialogs a test sees
    // are the account window's own. Only the game's tick is dropped.
    void hideAccountWindow() override { window_->hideAccountWindow(); }
    void showAccountWindow() override { window_->showAccountWindow(); }
    void focusAccountWindow() override { window_->focusAccountWindow(); }
    bool isModalWindowOpen() override { return window_->isModalWindowOpen(); }
    int showDialog(const std::string& title, const std::string& text, int type, int buttons, bool owned) override
    {
        return window_->showDialog(title, text, type, buttons, owned);
    }
    void closeDialog(int dialog) override { window_->closeDialog(dialog); }
    void showMessage(const std::string& text, const std::string& title) override { window_->showMessage(text, title); }
    void runGameTick() override {}

private:
    // The interface the client itself uses for the account window; it is owned here and lives as
    // long as this wrapper.
    std::unique_ptr<AccountLoginInterface> window_ = makeAccountWindowLoginInterface();
};

// A login reply with the servers Alpha (1, 10.0.0.1:4000) and Beta (2,
// 10.0.0.2:4001) and the character Nova (5) on Alpha.
std::string accountLoginReply(const std::string& gamePassword)
{
    // Builds the list "a0","a1" up to "a29", with a comma before each entry but the first, since
    // JSON allows none at the end.
    std::string actions;
    for (int i = 0; i < 30; ++i)
        actions += std::string(i == 0 ? "" : ",") + "\"a" + std::to_string(i) + "\"";
    // The pieces are raw strings joined by the compiler, with the actions and the game password
    // put in between. The password goes in as it is, so it must not hold a quote or a backslash.
    return R"({"endpoint":"/api/v1/client/auth/login","error":"","payload":{"account":{"account":"acc","email":)"
           R"("e@x.invalid","id":12,"registered":1700000000},"characters":{"count":1,"data":[{"actions":[)"
           + actions + R"(],"character":"Nova","id":5,"password":")" + gamePassword
           + R"(","server_id":1}]},"servers":{"count":2,"data":[)"
             R"({"address":"10.0.0.1","id":1,"name":"Alpha","port":4000},)"
             R"({"address":"10.0.0.2","id":2,"name":"Beta","port":4001}]}},"runtime":0.01,"status":200,"version":1})";
}

// The status and the error text are the two parts that the dialog repeats as "API Error #401:
// 'Wrong password'".
const char* const accountRefusal =
    R"({"endpoint":"/api/v1/client/auth/login","error":"Wrong password","payload":{},"runtime":0,"status":401,)"
    R"("version":1})";

// The account service over TLS: the client trusts the certificate of the
// server named by trustedName through Services.ini.
class AccountServiceTest : public GuiCallbacksTest {
public:
    // Takes out the base fixture's fake login and lookups, so the callbacks go to the real account
    // module, and empties the lists the base put there. Fatal errors are recorded instead of
    // ending the process.
    void SetUp() override
    {
        GuiCallbacksTest::SetUp();
        GuiCallbacks::Services& seams = GuiCallbacks::services();
        seams.login = {};
        seams.findServerByText = {};
        seams.findCharacter = {};
        resetAccountForTesting();
        setFatalErrorHandler([this](const std::string& message, const std::string&, bool) { fatal_.push_back(message); });
    }
    // Undoes this class's own changes before the base fixture takes the interface down. The error
    // handler holds a pointer to this fixture, and the login interface works on the window, so
    // both must go first.
    void TearDown() override
    {
        setFatalErrorHandler({});
        setAccountLoginInterface(nullptr);
        setAccountServiceBaseForTesting("https://invalid.invalid");
        resetAccountForTesting();
        GuiCallbacksTest::TearDown();
    }

    // The service at the server's address, its certificate trusted.
    void useService(const testsupport::FakeTlsServer& server)
    {
        // The certificate has to be on disk, and Services.ini has to name it, before the reload;
        // the request that follows then trusts this server alone through caFile.
        testsupport::writeBytes(folder_ / "account-ca.pem", server.certificatePem());
        std::ofstream(folder_ / "Services.ini") << "[api]\ncaFile = account-ca.pem\n";
        CVAClient::Services::reload();
        setAccountServiceBaseForTesting(server.url(""));
    }

    // A click on the Login button through the interface's frames.
    void clickLogin()
    {
        // Tests call this repeatedly. An earlier login may have left the window hidden or on
        // tabConnect, where the Login button cannot be clicked.
        if (!account_->isVisible())
            account_->show();
        account_->getTabs()->selectByName("tabLogin");
        GuiWidget* login = Gui::findWidget(account_, "tabLoginBtnAccountLogin");
        // getX(true) gives the position on the screen, which mouse events use; half the width and
        // height lead to the middle of the button.
        const int x = login->getX(true) + login->getWidth() / 2;
        const int y = login->getY(true) + login->getHeight() / 2;
        // Press and release go through separate frames, as a player's click does, and so pass the
        // interface's own routing instead of calling the callback.
        frame(testsupport::events::press(x, y));
        frame(testsupport::events::release(x, y));
    }

    std::vector<std::string> fatal_;
};

// The waiting dialog and the error are the window's; the window is hidden
// while the request runs.
TEST_F(AccountServiceTest, ARefusedLoginShowsItsDialogsOnTheAccountWindow)
{
    struct Seen {
        bool accountVisible = true;
        std::vector<std::string> dialogs;
    };
    // Filled by the server's handler while the request is being answered and read by the test
    // afterwards. Sharing it keeps it alive for both sides.
    auto seen = std::make_shared<Seen>();
    testsupport::FakeTlsServer server([seen](const testsupport::ReceivedRequest&) {
        // The main thread waits in the request meanwhile.
        seen->accountVisible = Gui::Account->isOwnVisible();
        for (GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren()) {
            // Windows of other kinds and hidden dialogs are left out. The name is cut after its
            // first seven characters, "dialog_", because what follows is not fixed.
            auto* dialog = dynamic_cast<GuiWindowDialog*>(window);
            if (dialog != nullptr && dialog->isOwnVisible())
                seen->dialogs.push_back(dialog->getName().substr(0, 7) + " | " + dialog->getTitle() + " | "
                                        + dialog->getLabel()->getText());
        }
        testsupport::ScriptedReply reply;
        reply.status = 401;
        reply.body = accountRefusal;
        return reply;
    });
    useService(server);
    setAccountLoginInterface(std::make_unique<QuietWindowLogin>());
    typeLogin("pilot", "Pw1", true, false);

    // Calls the account module directly. The dialogs therefore come from the login interface and
    // not from the callback of the Login button.
    EXPECT_FALSE(loginWithPassword("pilot", "Pw1"));

    EXPECT_FALSE(seen->accountVisible);
    EXPECT_EQ(seen->dialogs,
              (std::vector<std::string>{"dialog_ | Login | Authentication with username and password..."}));
    // The error dialog names the account window as its owner, and that window is visible again
    // once the request has ended.
    EXPECT_EQ(guitest::shownDialog(), "API Error #401: 'Wrong password' | Error | account");
    EXPECT_TRUE(account_->isOwnVisible());
    // The waiting dialog is gone.
    for (GuiWidget* window : Gui::layer(1)->getCollectable()->getChildren())
        EXPECT_FALSE(window->getName().rfind("dialog_", 0) == 0 && window->isOwnVisible()) << window->getName();
}

TEST_F(AccountServiceTest, ALoginOverTlsShowsTheServersAndForgetsAnUntickedPassword)
{
    testsupport::FakeTlsServer server([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = accountLoginReply("Gm1");
        return reply;
    });
    useService(server);
    setAccountLoginInterface(std::make_unique<QuietWindowLogin>());
    // Stands for a password remembered earlier. With the box unticked, the successful login has to
    // erase it while the ticked name is stored.
    account::password.set("stored");
    typeLogin("pilot", "Pw1", true, false);

    clickLogin();

    const std::vector<testsupport::ReceivedRequest> requests = server.requests();
    // Stops here unless exactly one request came, since the lines below read the first one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path(), "/api/v1/client/auth/login");
    EXPECT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabConnect");
    GuiWidgetListBox* servers = account_->getServerList();
    ASSERT_EQ(servers->getItemCount(), 2u);
    // The list shows the name, then the address with its port after an "@", in the order of the
    // reply.
    EXPECT_EQ(servers->getItemByIndex(0)->getText(), "Alpha    @10.0.0.1:4000");
    EXPECT_EQ(servers->getItemByIndex(1)->getText(), "Beta    @10.0.0.2:4001");
    EXPECT_EQ(account::password.get(), "");
    EXPECT_EQ(account::username.get(), "pilot");
    EXPECT_TRUE(fatal_.empty());
}

// A reply that comes while another window is modal shows the account window
// again without making it active.
TEST_F(AccountServiceTest, ALoginEndingUnderAModalWindowLeavesItInFront)
{
    testsupport::FakeTlsServer server([](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = accountLoginReply("Gm1");
        return reply;
    });
    useService(server);
    setAccountLoginInterface(std::make_unique<QuietWindowLogin>());
    // Put up before the login starts, so the reply arrives while Quit is modal and focusing the
    // account window would pull it in front.
    Gui::Quit->build();
    Gui::Quit->showModal();
    ASSERT_EQ(Current::modal, Gui::Quit);

    EXPECT_TRUE(loginWithPassword("pilot", "Pw1"));

    EXPECT_TRUE(account_->isOwnVisible());
    EXPECT_EQ(Current::modal, Gui::Quit);
    EXPECT_NE(Current::active, account_);
}

TEST_F(AccountServiceTest, AServerWithTheWrongCertificateGetsNoPassword)
{
    // The certificate is made out to other.invalid. The client trusts its issuer but not that
    // name, so the connection ends before anything is sent.
    testsupport::FakeTlsServer server(
        [](const testsupport::ReceivedRequest&) {
            testsupport::ScriptedReply reply;
            reply.body = accountLoginReply("Gm1");
            return reply;
        },
        "DNS:other.invalid");
    useService(server);
    setAccountLoginInterface(std::make_unique<QuietWindowLogin>());
    account::password.set("stored");
    account::username.set("someone");
    typeLogin("pilot", "Pw1", false, false);

    clickLogin();

    // No request reached the server, and so neither did the password. The dialog shows status 0
    // because there was no HTTP reply, and the stored name and password stay although both boxes
    // are unticked.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(guitest::shownDialog(), "API Error #0: '' | Error | account");
    EXPECT_EQ(account_->getTabs()->getSelectedTab()->getName(), "tabLogin");
    EXPECT_EQ(account_->getServerList()->getItemCount(), 0u);
    EXPECT_EQ(account::password.get(), "stored");
    EXPECT_EQ(account::username.get(), "someone");
    EXPECT_FALSE(isAccountLoggedInForTesting());
}

// Neither password reaches a log, a standard stream, the debugger output or
// the clipboard on the road from login to Connect.
TEST_F(AccountServiceTest, LoginAndConnectKeepBothPasswordsOutOfLogsAndClipboard)
{
    // Two different, unusual texts, so that a hit in the output can only be a password and also
    // tells which of the two got out.
    const std::string accountPassword = "Pw!Mark3r#7";
    const std::string gamePassword = "Gm!Mark3r#9";
    testsupport::FakeTlsServer server([&gamePassword](const testsupport::ReceivedRequest&) {
        testsupport::ScriptedReply reply;
        reply.body = accountLoginReply(gamePassword);
        return reply;
    });
    useService(server);
    setAccountLoginInterface(std::make_unique<QuietLogin>());
    // With an empty seam the real connect runs and fills the logon variables that are checked
    // below.
    GuiCallbacks::services().connect = {};
    // Copies are added to one another, so a password copied early cannot be hidden by a later
    // copy.
    std::string clipboard;
    Gui::setClipboardSeamForTesting([&clipboard](const std::string& text) { clipboard += text; },
                          [&clipboard] { return clipboard; });
    // The remembered server texts; only the last one names a server.
    const std::vector<std::string> texts = {"1.2.3.4", ":", "1.2.3.4:x", "1.2.3.4:5:6", "10.0.0.1:99999", "",
                                            "10.0.0.1:4000"};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> selected;
    const std::string written = everythingWrittenBy(
        [&] {
            // Logs in once for each remembered text and notes which server and character were
            // selected. The choices are cleared first, so a malformed text cannot profit from the
            // round before.
            for (const std::string& text : texts) {
                account_->setSelectedServer({});
                account_->setSelectedCharacter({});
                account::server.set(text);
                account::character.set("Nova");
                typeLogin("pilot", accountPassword, true, true);
                clickLogin();
                selected.emplace_back(account_->selectedServer().id, account_->selectedCharacter().id);
            }
            // The window's own copy of itself.
            account_->setActive(true);
            account_->setFocus(true);
            // The shortcut is announced twice, in the fixture's key state and in the event's own
            // control flag, so the window sees Ctrl+C whichever of them it asks.
            keys_.control = true;
            frame(testsupport::events::key(sf::Event::KeyPressed, sf::Keyboard::C, {true}));
            frame(testsupport::events::key(sf::Event::KeyReleased, sf::Keyboard::C, {true}));
            keys_.control = false;
            // Pressed after the last round, whose text selected Alpha and Nova, so a real
            // hand-over takes place with the logging still on.
            press(*account_, "tabConnectBtnConnect");
        },
        folder_.path());
    // The seam holds references to the local clipboard string and must be gone before the test
    // ends.
    Gui::setClipboardSeamForTesting({}, {});
    // Six of the seven texts select nothing: a missing or non-numeric port, a third part, a port
    // above 65535, an empty text or a bare colon. The last one gives server 1 and character 5.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> expected(texts.size() - 1, {0, 0});
    expected.emplace_back(1, 5);
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(logonServerAddress, "10.0.0.1");
    EXPECT_EQ(logonPort, 4000);
    EXPECT_EQ(logonPassword, gamePassword);
    // The window and the connection still hold their passwords, so their absence from the output
    // does not come from their having been lost on the way.
    EXPECT_EQ(GuiWindowAccount::password(), accountPassword);
    EXPECT_EQ(account_->getPasswordBox()->getDebugText(), "{textbox:tabLoginInpPassword:obfuscated}");
    // The copy was made, without either password.
    EXPECT_NE(clipboard.find("tabLoginInpPassword"), std::string::npos);
    for (const std::string& marker : {accountPassword, gamePassword}) {
        EXPECT_EQ(written.find(marker), std::string::npos) << marker;
        EXPECT_EQ(clipboard.find(marker), std::string::npos) << marker;
    }
}

// --- Menus, help and group ---------------------------------------------------------------------

struct MenuRow {
    // A row names a slot and its one effect: a chat command, a window shown, a modal window or the
    // item editor. A null chat and empty functions mean that this effect must be absent.
    const char* slot;
    const char* chat;
    std::function<GuiWindow*()> shown;
    std::function<GuiWindow*()> modal;
    int editors;
};

// Found by GoogleTest through the argument's type; without it a failing row would be printed as
// raw bytes.
void PrintTo(const MenuRow& row, std::ostream* out) { *out << row.slot; }

class GuiQuickMenu : public GuiCallbacksTest, public ::testing::WithParamInterface<MenuRow> {};

// Checks the one effect of a button and also the absence of all others, by comparing the complete
// chat record and the complete list of visible windows.
TEST_P(GuiQuickMenu, EachButtonDoesItsOneThing)
{
    // The watcher window opens only while the watcher is enabled, which its own row needs.
    GuiWatcher::setEnabled(true);
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    const MenuRow& row = GetParam();
    // The fixture left this window open; it would otherwise turn up in the list of visible
    // windows.
    account_->hide();
    // A player with a pet action, for whom the pet menu shows.
    const std::int32_t savedPetFlag = pet_actions_flag;
    pet_actions_flag = 1;
    press(*Gui::MenuQuick, row.slot);
    // Put back at once, before the checks, because the flag is global.
    pet_actions_flag = savedPetFlag;
    EXPECT_EQ(chat_, row.chat != nullptr ? std::vector<std::string>{row.chat} : std::vector<std::string>{});
    std::vector<const GuiWidget*> visible;
    for (GuiWidget* child : Gui::layer(1)->getCollectable()->getChildren())
        if (child->isVisible())
            visible.push_back(child);
    std::vector<const GuiWidget*> expected;
    if (row.shown)
        expected.push_back(row.shown());
    if (row.modal)
        expected.push_back(row.modal());
    EXPECT_EQ(visible, expected);
    EXPECT_EQ(Current::modal, row.modal ? row.modal() : nullptr);
    EXPECT_EQ(editors_, row.editors);
    EXPECT_TRUE(messages_.empty());
}

// Keeps a reference to the global window pointer and reads it when the row is checked. The table
// is built before a test has set up the interface, so a copy of the pointer taken then would not
// be the window of the running test.
template <typename Window>
std::function<GuiWindow*()> windowOf(Window* const& window)
{
    return [&window] { return static_cast<GuiWindow*>(window); };
}

// The last number counts openings of the item editor: one in the first row, none elsewhere.
// btnPlayerTrain is the row in which nothing at all may happen.
INSTANTIATE_TEST_SUITE_P(
    Table, GuiQuickMenu,
    ::testing::Values(MenuRow{"btnDeveloperEditorItem", nullptr, {}, {}, 1},
                      MenuRow{"btnDeveloperFPS", nullptr, windowOf(Gui::FPS), {}, 0},
                      MenuRow{"btnDeveloperPerformance", nullptr, windowOf(Gui::Performance), {}, 0},
                      MenuRow{"btnDeveloperWatcher", nullptr, windowOf(Gui::Watcher), {}, 0},
                      MenuRow{"btnFabricate", "/fabricate", {}, {}, 0},
                      MenuRow{"btnFabricateCombine", "/fabricate combine", {}, {}, 0},
                      MenuRow{"btnFabricateConduit", "/fabricate conduit", {}, {}, 0},
                      MenuRow{"btnFabricateEnchant", "/fabricate enchant", {}, {}, 0},
                      MenuRow{"btnFabricateSalvage", "/fabricate salvage", {}, {}, 0},
                      MenuRow{"btnFabricateUpgrade", "/fabricate upgrade", {}, {}, 0},
                      MenuRow{"btnPlayerLocker", "/locker", {}, {}, 0},
                      MenuRow{"btnPlayerMap", "/map", {}, {}, 0},
                      MenuRow{"btnPlayerPet", nullptr, windowOf(Gui::MenuPet), {}, 0},
                      MenuRow{"btnPlayerPsi", "/psi", {}, {}, 0},
                      MenuRow{"btnPlayerStatus", "/status", {}, {}, 0},
                      MenuRow{"btnPlayerTrain", nullptr, {}, {}, 0}, // no older interface
                      MenuRow{"btnToolCalculator_", nullptr, windowOf(Gui::Calculator), {}, 0},
                      MenuRow{"btnSystemHelp", nullptr, windowOf(Gui::InfoHelp), {}, 0},
                      MenuRow{"btnSystemLauncher", nullptr, windowOf(Gui::Launcher), {}, 0},
                      MenuRow{"btnSystemMenuMain", nullptr, {}, windowOf(Gui::MenuMain), 0},
                      MenuRow{"btnSystemOptions", nullptr, windowOf(Gui::Options), {}, 0},
                      MenuRow{"btnSystemQuickref", nullptr, windowOf(Gui::InfoQuick), {}, 0},
                      MenuRow{"btnSystemQuit", nullptr, {}, windowOf(Gui::Quit), 0},
                      MenuRow{"onAbout", nullptr, windowOf(Gui::About), {}, 0}),
    [](const ::testing::TestParamInfo<MenuRow>& info) { return std::string(info.param.slot); });

// Without the profiler the slot exists and can be pressed, but the window stays hidden; enabling
// the profiler is enough, and the menu is not installed anew.
TEST_F(GuiCallbacksTest, QuickMenuProfilerSlotNeedsTheProfiler)
{
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    press(*Gui::MenuQuick, "onProfiler");
    EXPECT_FALSE(Gui::Profiler->isVisible());
    GuiProfiler::setEnabled(true);
    press(*Gui::MenuQuick, "onProfiler");
    EXPECT_TRUE(Gui::Profiler->isVisible());
}

// Quit would be a second modal window and Help a toggled one. Both presses must be dropped while
// the main menu is modal, not carried out behind it.
TEST_F(GuiCallbacksTest, ModalShowsAndTogglesWaitWhileAnotherWindowIsModal)
{
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    Gui::MenuMain->showModal();
    press(*Gui::MenuQuick, "btnSystemQuit");
    press(*Gui::MenuQuick, "btnSystemHelp");
    EXPECT_EQ(Current::modal, Gui::MenuMain);
    EXPECT_FALSE(Gui::Quit->isVisible());
    EXPECT_FALSE(Gui::InfoHelp->isVisible());
}

// The same button opens and closes the window. Opening it also leaves a refresh pending, by which
// the window asks for its pages.
TEST_F(GuiCallbacksTest, HelpOpensAndClosesAndAsksForItsPages)
{
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    GuiCallbacks::installInfoHelp(Gui::InfoHelp);
    Gui::InfoHelp->build();
    press(*Gui::MenuQuick, "btnSystemHelp");
    EXPECT_TRUE(Gui::InfoHelp->isVisible());
    EXPECT_TRUE(Gui::InfoHelp->isRefreshPending());
    press(*Gui::MenuQuick, "btnSystemHelp");
    EXPECT_FALSE(Gui::InfoHelp->isVisible());

    GuiEvent event{sf::Event()};
    auto* quick = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(Gui::InfoHelp, "_nodesQuickReference"));
    ASSERT_NE(quick, nullptr);
    // The handler is called directly with the button the window built, which shows that it brings
    // up the quick reference as the active window.
    GuiWindowInfoHelp::onQuickReferenceButton(quick, event);
    EXPECT_TRUE(Gui::InfoQuick->isVisible());
    EXPECT_EQ(Current::active, Gui::InfoQuick);
}

// A watch added while the watcher is off is kept waiting, and the button then neither builds nor
// shows the window. Enabling builds it and adds the waiting entry, after which the same button
// shows it.
TEST_F(GuiCallbacksTest, WatcherButtonBuildsAndShowsOnlyWhenEnabled)
{
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    int value = 3;
    GuiWatcher::watch(&value, "v", "T");
    press(*Gui::MenuQuick, "btnDeveloperWatcher");
    EXPECT_FALSE(Gui::Watcher->isBuilt());
    EXPECT_FALSE(Gui::Watcher->isVisible());
    GuiWatcher::setEnabled(true); // builds and applies the waiting watch
    EXPECT_TRUE(GuiWatcher::hasEntry("v", "T"));
    press(*Gui::MenuQuick, "btnDeveloperWatcher");
    EXPECT_TRUE(Gui::Watcher->isVisible());
}

TEST_F(GuiCallbacksTest, MainMenu)
{
    GuiCallbacks::installMenuMain(Gui::MenuMain);
    struct EditorRow {
        bool starting;
        bool launcher;
        int editors;
    };
    // The item editor opens in game alone; during the start and at the launcher the press is
    // ignored.
    for (const EditorRow& row : {EditorRow{true, false, 0}, EditorRow{false, true, 0}, EditorRow{false, false, 1}}) {
        editors_ = 0;
        setPhase(row.starting, row.launcher);
        press(*Gui::MenuMain, "btnEditorItem");
        EXPECT_EQ(editors_, row.editors);
    }
    press(*Gui::MenuMain, "btnDiscord");
    EXPECT_EQ(chat_, std::vector<std::string>{"/discord"});
    for (const auto& [slot, window] : std::vector<std::pair<const char*, GuiWindow*>>{
             {"btnOptions", Gui::Options}, {"btnAbout", Gui::About}, {"btnHelp", Gui::InfoHelp},
             {"onQuickReference", Gui::InfoQuick}}) {
        press(*Gui::MenuMain, slot);
        EXPECT_TRUE(window->isVisible()) << slot;
    }
    // Installing the menu gives these two buttons no slot.
    EXPECT_FALSE(Gui::MenuMain->hasSlot("btnContinue"));
    EXPECT_FALSE(Gui::MenuMain->hasSlot("btnQuit"));
}

// The main menu's About over a start window: at the launcher, with the
// launcher or the account window up, About becomes the active window and is
// drawn last, in front; in the game, or with no start window up, it stays
// inactive where it stands in the windows layer.
TEST_F(GuiCallbacksTest, TheMainMenusAboutComesInFrontOfAShownStartWindowOnly)
{
    Gui::MenuMain->build();
    GuiCallbacks::installMenuMain(Gui::MenuMain);
    Gui::Launcher->build();
    struct Row {
        const char* name;
        bool starting;
        bool launcher;
        GuiWindow* start; // shown before the menu, or none
        bool inFront;
    };
    for (const Row& row : {Row{"launcher", false, true, Gui::Launcher, true},
                           Row{"account window", true, false, Gui::Account, true},
                           Row{"in the game", false, false, Gui::Launcher, false},
                           Row{"no start window", false, true, nullptr, false}}) {
        SCOPED_TRACE(row.name);
        // Clears away the windows of the row before, so that the active window and the order in
        // the layer come from this row.
        for (GuiWindow* window : {static_cast<GuiWindow*>(Gui::About), static_cast<GuiWindow*>(Gui::Account),
                                  static_cast<GuiWindow*>(Gui::Launcher)})
            window->hide();
        setPhase(row.starting, row.launcher);
        if (row.start != nullptr) {
            row.start->show();
            // The start window must really be active; otherwise About would have nothing to come
            // in front of and the row would prove little.
            ASSERT_EQ(Current::active, row.start);
        }
        Gui::beginFrame();
        Gui::MenuMain->showModal();
        ASSERT_EQ(Current::modal, Gui::MenuMain);
        auto* about = Gui::cast<GuiWidgetButton>(Gui::findWidget(Gui::MenuMain, "btnAbout"));
        ASSERT_NE(about, nullptr);
        GuiEvent event{sf::Event()};
        // Goes through the window's own handler, which closes the modal menu as well; pressing the
        // slot would leave that part out.
        Gui::MenuMain->doAbout(about, event);
        EXPECT_FALSE(Gui::MenuMain->isVisible());
        ASSERT_TRUE(Gui::About->isVisible());
        // Compares two truth values, so the row fails both when About stays behind although it
        // should be in front and when it pushes forward although it should not.
        EXPECT_EQ(Current::active == Gui::About, row.inFront);
        Gui::beginFrame();
        EXPECT_EQ(Gui::layer(1)->getCollectable()->back() == Gui::About, row.inFront);
    }
}

TEST_F(GuiCallbacksTest, PetMenuRunsItsCommands)
{
    GuiCallbacks::installMenuPet(Gui::MenuPet);
    for (const char* slot : {"btnGuard", "btnKill", "btnStay"})
        press(*Gui::MenuPet, slot);
    EXPECT_EQ(chat_, (std::vector<std::string>{"/guard", "/kill", "/stay"}));
}

// Both answers must first make the inviting player the target and then send the chat command. The
// target is taken from the gid of the player's own ship.
TEST_F(GuiCallbacksTest, GroupInvitationTargetsThePlayerThenAnswers)
{
    GuiCallbacks::installGroupInvitation(Gui::GroupInvitation);
    const std::int32_t savedGid = ships[playerSlot].gid;
    // Four different bytes, so the order in which they go into the package can be read from the
    // result.
    ships[playerSlot].gid = 0x01020304;
    // Empties the queue, so the packages counted below were sent by the press.
    take_outgoing_packages_for_testing();
    for (const auto& [slot, line] : {std::pair{"btnAccept", "/group"}, std::pair{"btnDecline", "/disband"}}) {
        chat_.clear();
        target_id = 0;
        // A target request and a pending action left over from before must be replaced and
        // cleared, or they could still act on the new target.
        requested_target_id = 55;
        pending_target_action = 3;
        pending_target_param1 = 4;
        pending_target_param2 = 5;
        press(*Gui::GroupInvitation, slot);
        EXPECT_EQ(target_id, 0x01020304);
        EXPECT_EQ(requested_target_id, 0x01020304);
        EXPECT_EQ(pending_target_action, 0);
        EXPECT_EQ(pending_target_param1, 0);
        EXPECT_EQ(pending_target_param2, 0);
        EXPECT_EQ(chat_, std::vector<std::string>{line});
        std::vector<std::string> sent;
        for (const Package& package : take_outgoing_packages_for_testing())
            sent.push_back(testsupport::wire::hex(std::string(package.bytes.begin(), package.bytes.end())));
        // The third to sixth bytes are the gid 0x01020304, highest byte first. One package for
        // each answer is all that may be sent.
        EXPECT_EQ(sent, std::vector<std::string>{"6A 05 01 02 03 04 00"});
    }
    ships[playerSlot].gid = savedGid;
    target_id = requested_target_id = 0;
}

TEST_F(GuiCallbacksTest, TrainWithoutItsWindowSaysSo)
{
    GuiCallbacks::installMenuQuick(Gui::MenuQuick);
    auto* button = Gui::create<GuiWidgetButton>("btnPlayerTrain", Gui::layer(0));
    press(*Gui::MenuQuick, "btnPlayerTrain", button); // no older interface: nothing
    EXPECT_TRUE(messages_.empty());
}

// --- Launcher window ---------------------------------------------------------------------------

class GuiLauncherCallbacks : public GuiCallbacksTest {
public:
    // Builds on the account fixture but moves to the launcher's phase and shows that window with
    // its callbacks. Registration is replaced by a function that writes down the request and
    // answers with status_, so no connection is made.
    void SetUp() override
    {
        GuiCallbacksTest::SetUp();
        setPhase(false, true);
        launcher_ = Gui::Launcher;
        launcher_->build();
        GuiCallbacks::installLauncher(launcher_);
        launcher_->show();
        button_ = Gui::create<GuiWidgetButton>("btnPressed", Gui::layer(0));
        Register::setRunnerForTesting([this](const Register& request) {
            registrations_.push_back(std::to_string(request.mode) + " " + request.address + ":"
                                     + std::to_string(request.port) + " " + request.shipname + " "
                                     + request.username + " " + request.password);
            return status_;
        });
    }
    // Stored characters and the last choices are global and would show up in the next test's
    // launcher, so they are removed before the base fixture closes.
    void TearDown() override
    {
        Register::setRunnerForTesting({});
        for (const std::string& name : Configurator::characterNames())
            Configurator::removeCharacter(name);
        Settings::client::lastCharacter.set("");
        Settings::client::lastAddress.set("");
        Settings::client::lastPort.set(0);
        GuiCallbacksTest::TearDown();
    }

    // ASSERT_TRUE leaves this function when the callback is empty, which keeps the empty function
    // from being called.
    static void run(const GuiWindowLauncher::ButtonCallback& callback, GuiWidgetButton* button)
    {
        ASSERT_TRUE(callback);
        GuiEvent event;
        callback(button, event);
    }
    void login(GuiWidgetButton* button) { run(GuiWindowLauncher::getOnLoginForTesting(), button); }
    void registerCharacter() { run(GuiWindowLauncher::getOnRegisterForTesting(), button_); }

    // The "Test" server selected and the stored characters given.
    void ready(const GuiWindowLauncher::Characters& characters, const std::string& address = "127.0.0.1")
    {
        // The server must be in the list before it can be selected by name. Selecting it also
        // stores its address and port as the last ones, on which several tests rely.
        launcher_->setServers({{0, Launcher::Server(address, 1, "Test", 4005, 1)}});
        launcher_->selectServer("Test");
        launcher_->setStoredCharacters(characters);
    }
    void typeCharacter(const std::string& name, const std::string& password)
    {
        launcher_->getNameBox()->setText(name);
        launcher_->getPasswordBox()->setText(password);
    }
    ShownMessage error(const std::string& text) const { return {text, "Error", DialogType::Error, launcher_}; }

    // Alba ("abcd1") on Test (127.0.0.1:4005) went to the connection and was
    // remembered, and the launcher stepped aside.
    void expectAlbaHandedOver() const
    {
        // Looks at the whole result of a login: the logon variables, the remembered choice and the
        // launcher, which must be hidden and disabled with its login request raised.
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(logonNumber, 0);
        EXPECT_EQ(logonPort, 4005);
        EXPECT_EQ(logonServerAddress, "127.0.0.1");
        EXPECT_EQ(logonPassword, "abcd1");
        EXPECT_EQ(logonUserName, "Alba");
        // The character logged on is the one the help pages and the status
        // window name.
        EXPECT_EQ(expandHelpMacros("Pilot {characterName}.", HelpMacroNode{}), "Pilot Alba.");
        EXPECT_EQ(Settings::client::lastAddress.get(), "127.0.0.1");
        EXPECT_EQ(Settings::client::lastPort.get(), 4005u);
        EXPECT_EQ(Settings::client::lastCharacter.get(), "Alba");
        EXPECT_FALSE(launcher_->isOwnVisible());
        EXPECT_FALSE(launcher_->isOwnEnabled());
        EXPECT_TRUE(launcher_->isLoginRequested());
    }

    GuiWindowLauncher* launcher_ = nullptr;
    GuiWidgetButton* button_ = nullptr;
    std::vector<std::string> registrations_;
    std::int32_t status_ = 0;
};

// The rows stand in the order in which the login makes its checks. Each one satisfies the checks
// before it and breaks its own, so a changed order gives another message.
TEST_F(GuiLauncherCallbacks, LoginChecksInOrder)
{
    struct Row {
        const char* message;
        std::function<void(GuiLauncherCallbacks&)> prepare;
    };
    const Row rows[] = {
        {"You are already logged in!", [](GuiLauncherCallbacks&) { setPhase(false, false); }},
        {"You are already logged in!", [](GuiLauncherCallbacks&) { setPhase(true, false); }},
        {"No servers available!", [](GuiLauncherCallbacks&) {}},
        {"No server selected!",
         [](GuiLauncherCallbacks& t) { t.launcher_->setServers({{0, Launcher::Server("1.1.1.1", 1, "Test", 1, 1)}}); }},
        {"Invalid server!",
         [](GuiLauncherCallbacks& t) {
             // Selects Test and then swaps the list for one without it. The selection stays behind
             // and names a server that is gone.
             t.ready({});
             t.launcher_->setServers({{0, Launcher::Server("1.1.1.1", 1, "Other", 1, 1)}});
         }},
        {"No characters available!", [](GuiLauncherCallbacks& t) { t.ready({}); }},
        {"No character selected!", [](GuiLauncherCallbacks& t) { t.ready({{"Alba", "abcd1"}}); }},
        {"Invalid character!",
         [](GuiLauncherCallbacks& t) {
             // The same for characters: Alba is selected and then missing from the new list.
             t.ready({{"Alba", "abcd1"}});
             t.launcher_->selectCharacter("Alba");
             t.launcher_->setStoredCharacters({{"Brom", "brom1"}});
         }},
        {"Login aborted, password is empty!",
         [](GuiLauncherCallbacks& t) {
             t.ready({{"Bare", ""}});
             t.launcher_->selectCharacter("Bare");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // Starts each row with a new interface, so no selection is carried over. The old windows
        // are gone with it, which is why the launcher is fetched, built and given its callbacks
        // again.
        Gui::shutdown();
        Gui::initialize(host_);
        launcher_ = Gui::Launcher;
        launcher_->build();
        GuiCallbacks::installLauncher(launcher_);
        // The first two rows change the phase, so it is set back before the row makes its own
        // changes.
        setPhase(false, true);
        messages_.clear();
        row.prepare(*this);
        // The button belongs to the interface that was just made; the one from SetUp went away
        // with the old one.
        login(button_ = Gui::create<GuiWidgetButton>("btnPressed", Gui::layer(0)));
        EXPECT_EQ(messages_, std::vector<ShownMessage>{error(row.message)});
        EXPECT_FALSE(launcher_->isLoginRequested());
    }
    // Check 9 comes after the character is remembered.
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Bare");

    messages_.clear();
    login(nullptr); // no button while the launcher runs: nothing
    EXPECT_TRUE(messages_.empty());
}

// Selecting "alba" finds the stored "Alba", and the stored spelling is what goes to the server and
// into the settings.
TEST_F(GuiLauncherCallbacks, LoginHandsOverTheCredentials)
{
    ready({{"Alba", "abcd1"}, {"Brom", "brom1"}});
    launcher_->selectCharacter("alba");
    login(button_);
    expectAlbaHandedOver();
}

// The player's road: the last character selected as at start, then a click
// on the Login button through the interface's event stage.
TEST_F(GuiLauncherCallbacks, AClickOnLoginHandsTheLastCharacterToTheConnection)
{
    namespace events = testsupport::events;
    ready({{"Alba", "abcd1"}});
    Settings::client::lastCharacter.set("Alba");
    launcher_->selectCharacter(Settings::client::lastCharacter.get());
    // Emptied again after the selection, as are the logon variables, so that the values checked at
    // the end must come from the click.
    Settings::client::lastCharacter.set("");
    logonPassword.clear();
    logonUserName.clear();
    GuiWidgetButton* loginButton = launcher_->getLoginButton();
    ASSERT_TRUE(loginButton->isEnabled());
    const int x = loginButton->getX(true) + loginButton->getWidth() / 2;
    const int y = loginButton->getY(true) + loginButton->getHeight() / 2;

    frame(events::press(x, y));
    // A press alone must not log in; the release completes the click.
    EXPECT_FALSE(launcher_->isLoginRequested());
    frame(events::release(x, y));

    expectAlbaHandedOver();
}

TEST_F(GuiLauncherCallbacks, RegisterPicksTheModeByAddress)
{
    for (const auto& [address, mode] : std::vector<std::pair<std::string, int>>{
             {"127.0.0.1", 2}, {"localhost", 2}, {"10.0.0.1", 1}, {"mylocal.example", 1}}) {
        registrations_.clear();
        ready({}, address);
        typeCharacter("cORA", "pw12");
        // A failing status, so nothing is stored and the next address can register the same name
        // again.
        status_ = 8;
        registerCharacter();
        EXPECT_EQ(registrations_,
                  std::vector<std::string>{std::to_string(mode) + " " + address + ":4005 UNKNOWN Cora pw12"});
    }
}

// Known statuses have a text of their own, 99 among them; a number outside the table, such as
// 12345, is shown as it is. The texts are compared letter for letter, so they must match the
// client's spelling.
TEST_F(GuiLauncherCallbacks, RegisterFailuresShowTheirStatusAndSaveNothing)
{
    for (const auto& [status, text] : std::vector<std::pair<int, std::string>>{
             {8, "Player does already exist!"},
             {-4, "Direct connection timeout!"},
             {-1, "API connection failed!"},
             {3, "Username to long, he needs to be maximally 14 characters long and must not contain numbers!"},
             {99, "Unknown server status!"},
             {12345, "Unkown status #12345!"}}) {
        messages_.clear();
        ready({});
        typeCharacter("Cora", "pw12");
        status_ = status;
        registerCharacter();
        EXPECT_EQ(messages_, std::vector<ShownMessage>{error(text)});
        EXPECT_FALSE(Configurator::hasCharacter("Cora"));
        EXPECT_EQ(launcher_->getStoredCharacters().count("Cora"), 0u);
    }
    messages_.clear();
    // With no server in the list the registration stops before the runner is asked, with the same
    // message as the login.
    launcher_->setServers({});
    registerCharacter();
    EXPECT_EQ(messages_, std::vector<ShownMessage>{error("No servers available!")});
}

TEST_F(GuiLauncherCallbacks, RegisteredCharacterIsSavedBeforeTheSuccessMessage)
{
    ready({});
    typeCharacter("Cora", "pw12");
    status_ = 0;
    registerCharacter();
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"Player 'Cora' successfully created on server 'Test'!",
                                                "Player successfully created!", DialogType::OK, launcher_}}));
    // One message was shown, and at that moment Cora was already stored. A client closed while the
    // dialog is open therefore keeps the new character.
    EXPECT_EQ(coraStoredAtMessage_, std::vector<bool>{true});
    EXPECT_EQ(Configurator::getCharacterPassword("Cora"), "pw12");
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Cora");
}

TEST_F(GuiLauncherCallbacks, RegisterOnALocalServerCreatesThePlayer)
{
    // An empty runner lets the real registration run, here against a game server on this machine.
    Register::setRunnerForTesting({});
    testsupport::FakeGameServer server;
    // Plays the server's side on its own thread, because the registration keeps the main thread
    // busy. It answers after the first segment with a text and then "#CC".
    std::thread peer([&] {
        if (server.waitForSegments(1))
            server.sendChunks({testsupport::wire::frame(testsupport::wire::segment(2, "Account created.") +
                                                        testsupport::wire::segment(2, "#CC"))});
    });
    // Every frame of the run sees the dialog as the modal window; the frame's
    // own routing is left out, the interface's tick is kept.
    std::vector<std::string> frames;
    Register::Seams seams;
    seams.events = [&](float) {
        GuiWidget* found = Gui::findWidget(Gui::layer(1), "dlgProgressCheckServers");
        // A missing widget gives a null pointer here and is noted as "none", so a frame without
        // the dialog makes the comparison below fail.
        auto* dialog = dynamic_cast<GuiWindowDialogProgress*>(found);
        frames.push_back(dialog == nullptr ? "none"
                                           : dialog->getTitle() + " " + dialog->getLabel()->getText() + " " +
                                                 (dialog->isVisible() && dialog->isModal() ? "modal" : "not modal"));
    };
    seams.tick = [](float seconds) { Gui::tick(seconds); };
    Register::setSeamsForTesting(seams);
    launcher_->setServers({{0, Launcher::Server("127.0.0.1", 1, "Localhost", server.port(), 1)}});
    launcher_->selectServer("Localhost");
    typeCharacter("Newbie", "abc123");
    registerCharacter();
    // Waits for the thread before the server's segments are read, and before the objects it refers
    // to go out of scope.
    peer.join();
    Register::setSeamsForTesting({});

    ASSERT_FALSE(frames.empty());
    // The number of frames depends on timing, so the list is compared with one of its own length.
    // The check for an empty list above keeps two empty lists from passing as equal.
    EXPECT_EQ(frames, std::vector<std::string>(frames.size(), "Register Registration... modal"));
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"Player 'Newbie' successfully created on server 'Localhost'!",
                                                "Player successfully created!", DialogType::OK, launcher_}}));
    ASSERT_EQ(server.segments().size(), 1u);
    EXPECT_EQ(server.segments()[0].data, "#Create?Newbie|abc123|0|UNKNOWN|");
    // The dialog is taken away at the next tick, not inside the registration, so it can be looked
    // for only after one.
    Gui::tick(0.0f);
    EXPECT_EQ(Gui::findWidget(Gui::layer(1), "dlgProgressCheckServers"), nullptr);
}

// Saving a new name adds a character, and saving an existing one changes its password. Either way
// the saved name becomes the last character.
TEST_F(GuiLauncherCallbacks, SaveCreatesOrUpdatesTheCharacter)
{
    Configurator::addCharacter("Alba", "old1");
    ready({{"Alba", "old1"}});
    typeCharacter("Cora", "pw12");
    launcher_->saveInput();
    EXPECT_EQ(Configurator::getCharacterPassword("Cora"), "pw12");
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Cora");
    // On disk at once, owner-only: a client killed now keeps Cora.
    const std::string file = folder_ / "Configuration/characters.ini";
    // The entry is looked for with its \r\n line ends, just as the file stores it.
    EXPECT_NE(testsupport::readBytes(file).find("[character.Cora]\r\npassword=pw12\r\n"), std::string::npos);
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask leaves only the permission bits: 0600 lets the owner read and write and gives
    // others nothing, as the file holds passwords.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    launcher_->selectCharacter("Alba");
    typeCharacter("Alba", "new12");
    launcher_->saveInput();
    EXPECT_EQ(Configurator::getCharacterPassword("Alba"), "new12");
    // Still two names after the second save, so Alba was updated and not added a second time.
    EXPECT_EQ(Configurator::characterNames(), (std::vector<std::string>{"Alba", "Cora"}));
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Alba");
}

TEST_F(GuiLauncherCallbacks, SaveOfANameTheConfigurationRefusesWarnsWithoutThePassword)
{
    testsupport::ClientLogCapture capture(&Log::guiLogger);
    // The window's own editor refuses such a name; a stored list may hold one.
    ready({{"Al.ba", "pw12"}});
    launcher_->selectCharacter("Al.ba");
    ASSERT_EQ(launcher_->characterName(), "Al.ba");
    run(GuiWindowLauncher::getOnSaveForTesting(), nullptr);
    EXPECT_FALSE(Configurator::hasCharacter("Al.ba"));
    // The name is still remembered as the last character, although it could not be stored.
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Al.ba");
    std::vector<testsupport::CapturedLine> lines;
    for (const testsupport::CapturedLine& line : capture.lines())
        if (line.level <= Log::LevelWarning)
            lines.push_back(line);
    // Lines of a less serious level have been filtered out above, so the refusal must be exactly
    // one warning, with the name and without the password.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().level, Log::LevelWarning);
    EXPECT_NE(lines.front().text.find("Al.ba"), std::string::npos);
    EXPECT_EQ(lines.front().text.find("pw12"), std::string::npos);
}

// A character save that cannot reach the disk (here: the process's file
// size limit, which ends writes as a full disk does) tells the player in a
// dialog on the launcher, for Save and Delete alike.
TEST_F(GuiLauncherCallbacks, ASaveThatCannotBeWrittenIsShown)
{
    // A first save succeeds and creates the file, so the failures below come from the limit and
    // not from a missing folder.
    ready({});
    typeCharacter("Cora", "pw12");
    launcher_->saveInput();
    ASSERT_TRUE(messages_.empty());
    {
        // Writes past 8 bytes fail while this object lives. The block ends the limit before the
        // checks and the teardown write again.
        const testsupport::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        typeCharacter("Dara", "pw34");
        launcher_->saveInput();
        // Delete works on the last character, so Cora is named here to give it something to
        // remove.
        Settings::client::lastCharacter.set("Cora");
        run(GuiWindowLauncher::getOnDeleteForTesting(), nullptr);
    }
    // The refusal is named on screen: the log may be on the same disk.
    const ShownMessage failed = error("Your settings and characters cannot be saved in '" + getDataWorkingDirectory()
                                      + "' (" + std::strerror(EFBIG) + ")!");
    EXPECT_EQ(messages_, (std::vector<ShownMessage>{failed, failed}));
}

// Delete removes the character named as the last one. With an empty name it removes nothing; with
// Alba the character, the setting and the entry in the file all go.
TEST_F(GuiLauncherCallbacks, DeleteDropsTheLastCharacter)
{
    Configurator::addCharacter("Alba", "abcd1");
    Configurator::addCharacter("Brom", "brom1");
    Settings::client::lastCharacter.set("");
    run(GuiWindowLauncher::getOnDeleteForTesting(), nullptr);
    EXPECT_EQ(Configurator::characterNames(), (std::vector<std::string>{"Alba", "Brom"}));
    Settings::client::lastCharacter.set("Alba");
    run(GuiWindowLauncher::getOnDeleteForTesting(), nullptr);
    EXPECT_EQ(Configurator::characterNames(), std::vector<std::string>{"Brom"});
    EXPECT_EQ(Settings::client::lastCharacter.get(), "");
    const std::string saved = testsupport::readBytes(folder_ / "Configuration/characters.ini");
    EXPECT_EQ(saved.find("Alba"), std::string::npos);
    EXPECT_NE(saved.find("[character.Brom]"), std::string::npos);

    // The only one left: the file keeps neither it nor its password.
    Settings::client::lastCharacter.set("Brom");
    run(GuiWindowLauncher::getOnDeleteForTesting(), nullptr);
    EXPECT_TRUE(Configurator::characterNames().empty());
    const std::string emptied = testsupport::readBytes(folder_ / "Configuration/characters.ini");
    EXPECT_EQ(emptied.find("Brom"), std::string::npos) << emptied;
    EXPECT_EQ(emptied.find("brom1"), std::string::npos) << emptied;
    EXPECT_TRUE(messages_.empty());
}

// ready() has already selected Test, which is why its address and port are stored before anything
// else happens. In game a selection leaves the remembered server as it was.
TEST_F(GuiLauncherCallbacks, SelectionsAreRemembered)
{
    ready({{"Alba", "abcd1"}});
    EXPECT_EQ(Settings::client::lastAddress.get(), "127.0.0.1");
    EXPECT_EQ(Settings::client::lastPort.get(), 4005u);
    launcher_->selectCharacter("Alba");
    EXPECT_EQ(Settings::client::lastCharacter.get(), "Alba");

    setPhase(false, false);
    launcher_->setServers({{0, Launcher::Server("10.9.9.9", 1, "Far", 4100, 1)}});
    launcher_->selectServer("Far");
    EXPECT_EQ(Settings::client::lastAddress.get(), "127.0.0.1");
    EXPECT_EQ(Settings::client::lastPort.get(), 4005u);
}

// At the launcher the window is hidden only during the upload, and Quit opens the modal quit
// window. In game the upload is refused with a message, and Quit closes just the launcher.
TEST_F(GuiLauncherCallbacks, QuitAndCrashUpload)
{
    run(GuiWindowLauncher::getOnCrashUploadForTesting(), button_);
    EXPECT_EQ(uploads_, 1);
    EXPECT_FALSE(launcherVisibleDuringUpload_);
    EXPECT_TRUE(launcher_->isVisible());
    run(GuiWindowLauncher::getOnQuitForTesting(), button_);
    EXPECT_EQ(Current::modal, Gui::Quit);
    Gui::Quit->hide();

    setPhase(false, false);
    run(GuiWindowLauncher::getOnCrashUploadForTesting(), button_);
    EXPECT_EQ(uploads_, 1);
    EXPECT_EQ(messages_, std::vector<ShownMessage>{error("No ingame support yet!")});
    run(GuiWindowLauncher::getOnQuitForTesting(), button_);
    EXPECT_FALSE(launcher_->isOwnVisible());
    EXPECT_EQ(Current::modal, nullptr);
}

// Sends one password through registration and saving and another through the login, with all
// logging on, and then searches the output for both.
TEST_F(GuiLauncherCallbacks, NeitherPasswordReachesALogOrTheConsole)
{
    const std::string written = everythingWrittenBy(
        [this] {
            ready({{"Alba", "abcd1"}});
            typeCharacter("Cora", "pw12");
            status_ = 0;
            registerCharacter();
            launcher_->selectCharacter("Alba");
            login(button_);
        },
        folder_.path());
    // These two lines prove that the login and the save took place; without them, missing
    // passwords would say nothing.
    EXPECT_TRUE(launcher_->isLoginRequested());
    EXPECT_EQ(Configurator::getCharacterPassword("Cora"), "pw12");
    EXPECT_EQ(written.find("abcd1"), std::string::npos);
    EXPECT_EQ(written.find("pw12"), std::string::npos);
}

// --- Quit window ----------------------------------------------------------------------------

TEST_F(GuiCallbacksTest, QuitWindowRaisesTheRequests)
{
    // The actions only raise requests in global variables, so the test saves clientState and
    // clears each flag itself before the next action.
    GuiCallbacks::installQuit(Gui::Quit);
    auto* button = Gui::create<GuiWidgetButton>("btnDisconnect", Gui::layer(0));
    const auto run = [button](const GuiWindowQuit::Action& action) {
        ASSERT_TRUE(action);
        GuiEvent event;
        action(button, event);
    };
    const std::int32_t savedState = clientState;
    run(GuiWindowQuit::getOnQuitForTesting());
    EXPECT_EQ(clientState, 5);
    EXPECT_TRUE(exitPending);
    exitPending = false;
    clientState = savedState;
    run(GuiWindowQuit::getOnRestartForTesting());
    EXPECT_EQ(clientState, 5);
    EXPECT_TRUE(restartPending);
    restartPending = false;
    clientState = savedState;

    // At the launcher and during the start there is no connection to end. Both actions must say so
    // over the pressed button and leave their flags down.
    for (const bool atLauncher : {true, false}) {
        setPhase(!atLauncher, atLauncher);
        run(GuiWindowQuit::getOnDisconnectForTesting());
        run(GuiWindowQuit::getOnReconnectForTesting());
        const ShownMessage notConnected{"You are not connected!", "Error", DialogType::Error, button};
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{notConnected, notConnected}));
        EXPECT_FALSE(disconnectRequested);
        EXPECT_FALSE(reconnectRequested);
        messages_.clear();
    }
    setPhase(false, false);
    run(GuiWindowQuit::getOnDisconnectForTesting());
    EXPECT_TRUE(disconnectRequested);
    run(GuiWindowQuit::getOnReconnectForTesting());
    EXPECT_TRUE(reconnectRequested);
    EXPECT_TRUE(messages_.empty());
    // Installing gives Cancel no callback.
    EXPECT_FALSE(GuiWindowQuit::getOnCancelForTesting());
    disconnectRequested = false;
    reconnectRequested = false;
}

// The quit window's keys with the loader's actions: Q ends the client, and
// D and S at the launcher hide the window and answer over its own buttons
// that there is no connection, however long they are held.
TEST_F(GuiCallbacksTest, QuitWindowKeysRunTheLoadersActions)
{
    namespace events = testsupport::events;
    // The keys go through the interface's frames, so the windows have to be built before they can
    // receive them.
    Gui::Dialog->build();
    Gui::Quit->build();
    GuiCallbacks::installQuit(Gui::Quit);
    const std::int32_t savedState = clientState;

    setPhase(false, true);
    // D belongs to the disconnect button and S to the reconnect button; the message must be owned
    // by the matching one.
    for (const sf::Keyboard::Key key : {sf::Keyboard::D, sf::Keyboard::S}) {
        Gui::Quit->showModal();
        GuiWidgetButton* button =
            key == sf::Keyboard::D ? Gui::Quit->getDisconnectButton() : Gui::Quit->getReconnectButton();
        EXPECT_TRUE(button->isEnabled());
        // Held: presses repeat, one release at the end.
        for (int repeat = 0; repeat < 30; ++repeat)
            frame(events::keyPressed(key));
        frame(events::keyReleased(key));
        EXPECT_FALSE(Gui::Quit->isOwnVisible());
        EXPECT_FALSE(disconnectRequested);
        EXPECT_FALSE(reconnectRequested);
        // One message for thirty presses and a single release, so holding a key does not pile up
        // dialogs.
        EXPECT_EQ(messages_, (std::vector<ShownMessage>{{"You are not connected!", "Error", DialogType::Error,
                                                         button}}));
        messages_.clear();
    }

    Gui::Quit->showModal();
    // A release alone is enough, which shows that the window acts when a key comes up.
    frame(events::keyReleased(sf::Keyboard::Q));
    EXPECT_FALSE(Gui::Quit->isOwnVisible());
    EXPECT_EQ(clientState, 5);
    EXPECT_TRUE(exitPending);
    exitPending = false;
    clientState = savedState;
}

} // namespace
