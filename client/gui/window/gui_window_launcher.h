#pragma once
// The launcher window: where the player picks a stored character and a game
// server before the client connects. It shows the servers the launcher stage
// found with their status, the stored characters, an editor for them (name
// and game password), the client's and the server's change logs, and the
// buttons crash upload, about, options and quit.
//
// The window never talks to the network or the configuration. It keeps the
// server list and the stored characters, keeps its two server lists and its
// two character lists in step, checks the editor's input, and hands every
// decision to the callbacks the loader installs. The operations that the
// launcher stage and the loader call act on the interface's one instance.
//
// The stored passwords stay in memory as the configuration gives them; the
// window shows them only masked in the password box and never logs them.

#include "client/gui/window/gui_window.h"
#include "client/runtime/launcher.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace CVAClient {

class GuiWidgetButton;
class GuiWidgetGroupBox;
class GuiWidgetLabel;
class GuiWidgetListBox;
class GuiWidgetScrollBar;
class GuiWidgetTabControl;
class GuiWidgetTabItem;
class GuiWidgetTextBlock;
class GuiWidgetTextBox;

class GuiWindowLauncher : public GuiWindow {
public:
    using ButtonCallback = std::function<void(GuiWidgetButton*, GuiEvent&)>;
    using ListCallback = std::function<void(GuiWidgetListBox*, GuiEvent&)>;
    // Stored characters: name to game password, in byte order of the names.
    using Characters = std::map<std::string, std::string>;

    // The editor's limits, in characters.
    static constexpr std::size_t nameMinimum = 4;
    static constexpr std::size_t nameMaximum = 14;
    static constexpr std::size_t passwordMinimum = 4;
    static constexpr std::size_t passwordMaximum = 12;

    explicit GuiWindowLauncher(const std::string& name);
    ~GuiWindowLauncher() override;

    // Once: 413 x 300, centred, titled "Corvessa Launcher", with the tabs
    // Login, Characters, Client changes and Server changes and the four
    // buttons along the bottom; "(new)" selected, the Login tab shown.
    void build() override;
    // The base update while the window is enabled through its chain; a
    // resize of the game window places it again.
    void update(const float& elapsed, GuiEvent& event) override;

    // --- Servers
    // Replaces the server list and refills both server lists in the order
    // given; a name given twice keeps its first row. Each Login-tab row
    // reads name, status word and "@address:port", coloured by status. The
    // selection and serverName are left alone.
    void setServers(const Launcher::ServerList& servers);
    // The servers in row order, under their row index.
    const Launcher::ServerList& getServers() const { return servers_; }
    // The server of that name; null when the list has none.
    const Launcher::Server* findServer(const std::string& name) const;
    // Selects the server in the Login tab's list (an unknown name leaves the
    // selection) and runs the server handler on that list.
    void selectServer(const std::string& name);
    std::string serverName() const { return selectedServer_; }

    // --- Characters
    // Replaces the stored characters and refills both character lists in
    // name order, "(new)" first in the Characters tab's list. The selection
    // and characterName are left alone.
    void setStoredCharacters(const Characters& characters);
    const Characters& getStoredCharacters() const { return storedCharacters_; }
    // Normalised (first letter upper case, the rest lower case), selected in
    // the Login tab's list (an unknown name leaves the selection), then the
    // character handler runs on that list.
    void selectCharacter(const std::string& name);
    // The selected stored character; "" while "(new)" or nothing is.
    std::string characterName() const { return selectedCharacter_; }
    // The editor's normalised name and its password.
    std::pair<std::string, std::string> credentials() const;
    // The save handler without a button, as after a registration.
    void saveInput();

    // --- Change logs
    void setClientChangelog(const std::string& text);
    void setServerChangelog(const std::string& text);
    std::string clientChangelog() const;
    std::string serverChangelog() const;

    // --- Login flag: set by the login callback once the logon credentials
    // are handed on; the launcher stage waits for it. The window never
    // clears it; the connection loop does after a plain disconnect.
    bool isLoginRequested() const { return loginRequested_; }
    void setLoginRequested(const bool& requested) { loginRequested_ = requested; }

    // --- Callbacks, installed by the loader. Class-wide: they act on the
    // interface's one launcher window (Gui::Launcher); without it a setter
    // does nothing and a getter gives an empty callback.
    static void setOnAbout(ButtonCallback callback);
    static void setOnCharacterSelect(ListCallback callback);
    static void setOnCrashUpload(ButtonCallback callback);
    static void setOnDelete(ButtonCallback callback);
    static void setOnLogin(ButtonCallback callback);
    static void setOnOptions(ButtonCallback callback);
    static void setOnQuit(ButtonCallback callback);
    static void setOnRegister(ButtonCallback callback);
    static void setOnSave(ButtonCallback callback);
    static void setOnServerSelect(ListCallback callback);
    static ButtonCallback getOnAboutForTesting();
    static ListCallback getOnCharacterSelectForTesting();
    static ButtonCallback getOnCrashUploadForTesting();
    static ButtonCallback getOnDeleteForTesting();
    static ButtonCallback getOnLoginForTesting();
    static ButtonCallback getOnOptionsForTesting();
    static ButtonCallback getOnQuitForTesting();
    static ButtonCallback getOnRegisterForTesting();
    static ButtonCallback getOnSaveForTesting();
    static ListCallback getOnServerSelectForTesting();

    // --- Handlers of the lists and buttons
    void doCharacterSelect(GuiWidgetListBox* list, GuiEvent& event);
    void doServerSelect(GuiWidgetListBox* list, GuiEvent& event);
    void doLogin(GuiWidgetButton* button, GuiEvent& event);
    void doSave(GuiWidgetButton* button, GuiEvent& event);
    void doRegister(GuiWidgetButton* button, GuiEvent& event);
    void doDelete(GuiWidgetButton* button, GuiEvent& event);
    void doDeleteConfirmed(GuiWidgetButton* button, GuiEvent& event);
    void doCrashUpload(GuiWidgetButton* button, GuiEvent& event);
    void doAbout(GuiWidgetButton* button, GuiEvent& event);
    void doOptions(GuiWidgetButton* button, GuiEvent& event);
    void doQuit(GuiWidgetButton* button, GuiEvent& event);

    // --- Widgets, null until the build
    GuiWidgetTabControl* getTabs() const { return tabs_; }
    GuiWidgetListBox* getLoginCharacters() const { return tabLoginLstCharacters_; }
    GuiWidgetListBox* getLoginServers() const { return tabLoginLstServers_; }
    GuiWidgetButton* getLoginButton() const { return tabLoginBtnLogin_; }
    GuiWidgetTextBox* getNameBox() const { return tabCharacterInpUsername_; }
    GuiWidgetTextBox* getPasswordBox() const { return tabCharactersInpPassword_; }
    GuiWidgetListBox* getCharacterServers() const { return tabCharactersLstServers_; }
    GuiWidgetListBox* getStoredList() const { return tabCharactersLstCharacters_; }
    GuiWidgetButton* getSaveButton() const { return tabCharactersBtnSave_; }
    GuiWidgetButton* getRegisterButton() const { return tabCharactersBtnRegister_; }
    GuiWidgetButton* getDeleteButton() const { return tabCharactersBtnDelete_; }
    GuiWidgetButton* getCrashUploadButton() const { return btnCrashUpload_; }
    GuiWidgetButton* getAboutButton() const { return btnAbout_; }
    GuiWidgetButton* getOptionsButton() const { return btnOptions_; }
    GuiWidgetButton* getQuitButton() const { return btnQuit_; }

private:
    // The class-wide callback setters and getters on the interface's window.
    template <typename Callback>
    static void storeCallback(Callback GuiWindowLauncher::*member, Callback callback);
    template <typename Callback>
    static Callback readCallback(Callback GuiWindowLauncher::*member);
    // A forwarding button: its callback, or the "Button not assigned!"
    // warning owned by the given window.
    void forward(GuiWidgetButton* button, GuiEvent& event, const ButtonCallback& callback, GuiWidget* owner);
    // The editor's stored-character or new-character state.
    void enterCharacterState(const std::string& name);
    void enterNewCharacterState();

    std::string selectedCharacter_;
    Characters storedCharacters_;
    bool loginRequested_ = false;
    ButtonCallback onAbout_;
    ListCallback onCharacterSelect_;
    ButtonCallback onCrashUpload_;
    ButtonCallback onDelete_;
    ButtonCallback onLogin_;
    ButtonCallback onOptions_;
    ButtonCallback onQuit_;
    ButtonCallback onRegister_;
    ButtonCallback onSave_;
    ListCallback onServerSelect_;
    std::string selectedServer_;
    Launcher::ServerList servers_;
    // The change logs as last set, also before the build.
    std::string clientChangelog_;
    std::string serverChangelog_;

    GuiWidgetTabControl* tabs_ = nullptr;
    GuiWidgetTabItem* tabLogin_ = nullptr;
    GuiWidgetGroupBox* tabLoginFldCharacters_ = nullptr;
    GuiWidgetListBox* tabLoginLstCharacters_ = nullptr;
    GuiWidgetScrollBar* tabLoginScbCharacters_ = nullptr;
    GuiWidgetGroupBox* tabLoginFldServers_ = nullptr;
    GuiWidgetListBox* tabLoginLstServers_ = nullptr;
    GuiWidgetButton* tabLoginBtnLogin_ = nullptr;
    GuiWidgetTabItem* tabCharacters_ = nullptr;
    GuiWidgetGroupBox* tabCharactersFldAuthentication_ = nullptr;
    GuiWidgetLabel* tabCharactersLblUsername_ = nullptr;
    GuiWidgetTextBox* tabCharacterInpUsername_ = nullptr;
    GuiWidgetLabel* tabCharactersLblPassword_ = nullptr;
    GuiWidgetTextBox* tabCharactersInpPassword_ = nullptr;
    GuiWidgetLabel* tabCharactersLblServer_ = nullptr;
    GuiWidgetListBox* tabCharactersLstServers_ = nullptr;
    GuiWidgetGroupBox* tabCharactersFldCharacters_ = nullptr;
    GuiWidgetListBox* tabCharactersLstCharacters_ = nullptr;
    GuiWidgetScrollBar* tabCharactersScbCharacters_ = nullptr;
    GuiWidgetButton* tabCharactersBtnSave_ = nullptr;
    GuiWidgetButton* tabCharactersBtnRegister_ = nullptr;
    GuiWidgetButton* tabCharactersBtnDelete_ = nullptr;
    GuiWidgetTabItem* tabClientChanges_ = nullptr;
    GuiWidgetTextBlock* tabClientChangesTxtChangelog_ = nullptr;
    GuiWidgetScrollBar* tabClientChangesScbChangelog_ = nullptr;
    GuiWidgetTabItem* tabServerChanges_ = nullptr;
    GuiWidgetTextBlock* tabServerChangesTxtChangelog_ = nullptr;
    GuiWidgetScrollBar* tabServerChangesScbChangelog_ = nullptr;
    GuiWidgetButton* btnCrashUpload_ = nullptr;
    GuiWidgetButton* btnAbout_ = nullptr;
    GuiWidgetButton* btnOptions_ = nullptr;
    GuiWidgetButton* btnQuit_ = nullptr;
};

} // namespace CVAClient
