#pragma once
// The account window: the player logs in to the account service with an
// account name (or e-mail) and a password, picks one of the account's
// servers and one of its characters on that server, and Connect hands the
// choice to the game connection. Its other buttons open the account site's
// pages and the forum, upload crash dumps and toggle About, Options and
// Quit; two tabs show the client's and the server's change logs.
//
// The window never talks to the network or the configuration: the account
// module owns the server and character lists, and every button runs a
// callback the loader installs through the class-wide setters. The window
// keeps copies of the selected server and character.
//
// The password box is obfuscated: it draws no character, copies nothing to
// the clipboard and its debug text carries no content. The window logs
// nothing about either box; password() is the only reader.

#include "client/net/account.h"
#include "client/gui/window/gui_window.h"

#include <functional>
#include <memory>
#include <string>

namespace CVAClient {

class GuiTextPattern;
class GuiWidgetButton;
class GuiWidgetCheckBox;
class GuiWidgetGroupBox;
class GuiWidgetLabel;
class GuiWidgetListBox;
class GuiWidgetScrollBar;
class GuiWidgetTabControl;
class GuiWidgetTabItem;
class GuiWidgetTextBlock;
class GuiWidgetTextBox;

// The fatal-error source of the window (an account without servers).
inline constexpr const char* kAccountWindowSource = "Client\\trunk\\gui\\window\\gui_window_account";

class GuiWindowAccount : public GuiWindow {
public:
    using ButtonCallback = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    using ListCallback = std::function<void(GuiWidgetListBox*, GuiEvent&)>;

    // The most characters either box takes.
    static constexpr std::uint32_t inputMaximum = 255;

    explicit GuiWindowAccount(const std::string& name);
    ~GuiWindowAccount() override;

    // Once: 413 x 300, centred, titled "Account", with the tabs Login,
    // Connect, Client changes and Server changes and the four buttons along
    // the bottom; ends logged out on the Login tab.
    void build() override;

    // The patterns of the two boxes, compiled once and shared.
    static std::shared_ptr<const GuiTextPattern> usernamePattern();
    static std::shared_ptr<const GuiTextPattern> passwordPattern();

    // --- Selection (id 0: none); the setters replace every field.
    AccountServer selectedServer() const { return selectedServer_; }
    void setSelectedServer(const AccountServer& server) { selectedServer_ = server; }
    AccountCharacter selectedCharacter() const { return selectedCharacter_; }
    void setSelectedCharacter(const AccountCharacter& character) { selectedCharacter_ = character; }

    // Logged out: only Login and the change logs can be chosen, both lists
    // empty, Connect disabled. Logged in: every server of the account
    // module listed once, the characters of the selected server, both
    // selections restored without callbacks, the Connect tab shown, Connect
    // enabled when a character is listed. An empty server list is fatal.
    // Nothing before the build.
    void updateLoginState(const bool& loggedIn);

    // --- The interface's one account window (Gui::Account); without it the
    // getters give "" or false and the setters do nothing.
    // The box setters are refused by the box's pattern like typed text.
    static std::string username();
    static void setUsername(const std::string& text);
    static std::string password();
    static void setPassword(const std::string& text);
    static bool rememberUsername();
    static void setRememberUsername(const bool& checked);
    static bool rememberPassword();
    static void setRememberPassword(const bool& checked);
    // Kept also before the build; the setters re-attach the scroll bar.
    static std::string clientChangelog();
    static void setClientChangelog(const std::string& text);
    static std::string serverChangelog();
    static void setServerChangelog(const std::string& text);

    // --- Callbacks, installed by the loader; a getter gives a copy.
    static void setOnAbout(ButtonCallback callback);
    static void setOnAccountManagement(ButtonCallback callback);
    static void setOnCharacterSelect(ListCallback callback);
    static void setOnConnect(ButtonCallback callback);
    static void setOnCrashUpload(ButtonCallback callback);
    static void setOnForum(ButtonCallback callback);
    static void setOnLogin(ButtonCallback callback);
    static void setOnOptions(ButtonCallback callback);
    static void setOnPasswordReset(ButtonCallback callback);
    static void setOnQuit(ButtonCallback callback);
    static void setOnRegister(ButtonCallback callback);
    static void setOnServerSelect(ListCallback callback);
    static ButtonCallback getOnAboutForTesting();
    static ButtonCallback getOnAccountManagementForTesting();
    static ListCallback getOnCharacterSelectForTesting();
    static ButtonCallback getOnConnectForTesting();
    static ButtonCallback getOnCrashUploadForTesting();
    static ButtonCallback getOnForumForTesting();
    static ButtonCallback getOnLoginForTesting();
    static ButtonCallback getOnOptionsForTesting();
    static ButtonCallback getOnPasswordResetForTesting();
    static ButtonCallback getOnQuitForTesting();
    static ButtonCallback getOnRegisterForTesting();
    static ListCallback getOnServerSelectForTesting();

    // --- Handlers of the lists and buttons
    void doServerSelect(GuiWidgetListBox* list, GuiEvent& event);
    void doCharacterSelect(GuiWidgetListBox* list, GuiEvent& event);
    void doAbout(GuiWidgetButton* button, GuiEvent& event);
    void doAccountManagement(GuiWidgetButton* button, GuiEvent& event);
    void doConnect(GuiWidgetButton* button, GuiEvent& event);
    void doCrashUpload(GuiWidgetButton* button, GuiEvent& event);
    void doForum(GuiWidgetButton* button, GuiEvent& event);
    void doLogin(GuiWidgetButton* button, GuiEvent& event);
    void doOptions(GuiWidgetButton* button, GuiEvent& event);
    void doPasswordReset(GuiWidgetButton* button, GuiEvent& event);
    void doQuit(GuiWidgetButton* button, GuiEvent& event);
    void doRegister(GuiWidgetButton* button, GuiEvent& event);

    // --- Widgets, null until the build
    GuiWidgetTabControl* getTabs() const { return tabs_; }
    GuiWidgetTextBox* getUsernameBox() const { return tabLoginInpUsername_; }
    GuiWidgetTextBox* getPasswordBox() const { return tabLoginInpPassword_; }
    GuiWidgetListBox* getServerList() const { return tabConnectLstServers_; }
    GuiWidgetListBox* getCharacterList() const { return tabConnectLstCharacters_; }
    GuiWidgetButton* getConnectButton() const { return tabConnectBtnConnect_; }

private:
    template <typename Callback>
    static void storeCallback(Callback GuiWindowAccount::*member, Callback callback);
    template <typename Callback>
    static Callback readCallback(Callback GuiWindowAccount::*member);
    // The button's callback, or the "Button not assigned!" warning owned by
    // this window.
    void forward(GuiWidgetButton* button, GuiEvent& event, const ButtonCallback& callback);
    void addServerItem(const AccountServer& server);
    void addCharacterItem(const AccountCharacter& character);

    AccountServer selectedServer_;
    AccountCharacter selectedCharacter_;
    std::string clientChangelog_;
    std::string serverChangelog_;

    ButtonCallback onAbout_;
    ButtonCallback onAccountManagement_;
    ListCallback onCharacterSelect_;
    ButtonCallback onConnect_;
    ButtonCallback onCrashUpload_;
    ButtonCallback onForum_;
    ButtonCallback onLogin_;
    ButtonCallback onOptions_;
    ButtonCallback onPasswordReset_;
    ButtonCallback onQuit_;
    ButtonCallback onRegister_;
    ListCallback onServerSelect_;

    GuiWidgetTabControl* tabs_ = nullptr;
    GuiWidgetTabItem* tabLogin_ = nullptr;
    GuiWidgetTabItem* tabConnect_ = nullptr;
    GuiWidgetTabItem* tabClientChanges_ = nullptr;
    GuiWidgetTabItem* tabServerChanges_ = nullptr;
    GuiWidgetTextBox* tabLoginInpUsername_ = nullptr;
    GuiWidgetTextBox* tabLoginInpPassword_ = nullptr;
    GuiWidgetCheckBox* tabLoginChkRememberUsername_ = nullptr;
    GuiWidgetCheckBox* tabLoginCheckRememberPassword_ = nullptr;
    GuiWidgetListBox* tabConnectLstServers_ = nullptr;
    GuiWidgetListBox* tabConnectLstCharacters_ = nullptr;
    GuiWidgetScrollBar* tabConnectScbCharacters_ = nullptr;
    GuiWidgetButton* tabConnectBtnConnect_ = nullptr;
    GuiWidgetTextBlock* tabClientChangesTxtChangelog_ = nullptr;
    GuiWidgetScrollBar* tabClientChangesScbChangelog_ = nullptr;
    GuiWidgetTextBlock* tabServerChangesTxtChangelog_ = nullptr;
    GuiWidgetScrollBar* tabServerChangesScbChangelog_ = nullptr;
};

// What the account module's login shows, on the account window: hidden
// while the request runs, a separate waiting dialog, the module's errors
// owned by the window, then shown again (and active unless a window is
// modal). The loader installs it with setAccountLoginInterface.
std::unique_ptr<AccountLoginInterface> makeAccountWindowLoginInterface();

} // namespace CVAClient
