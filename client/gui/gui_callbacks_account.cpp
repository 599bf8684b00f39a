// The callbacks of the account window and of the launcher window, and what
// every callback family shares: where the client stands and the error
// message.

#include "client/gui/gui_callbacks.h"

#include "client/net/account.h"
#include "client/net/account_register.h"
#include "client/config/configurator.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/widget/gui_widget_check_box.h"
#include "client/gui/widget/gui_widget_list_box.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_account.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/runtime/launcher.h"
#include "client/runtime/log.h"
#include "client/runtime/services.h"
#include "client/stretch/vudavir_evod.h"
#include "trellum/format.h"

namespace CVAClient::GuiCallbacks {

// --- Shared ----------------------------------------------------------------------------------

Services& services()
{
    // Built on the first call and shared by the whole client from then on. The callbacks test a
    // member before they call it, so an empty one means that the client's own function runs in its
    // place.
    static Services seams;
    return seams;
}

bool isStarting() { return isStartupRouteRunning(); }

bool isAtLauncher() { return Launcher::isRunning(); }

// There is no flag for being in game: it is what remains when neither the startup route nor the
// launcher runs, so a change to either test moves this one too.
bool isInGame() { return !isStarting() && !isAtLauncher(); }

// An installed seam replaces the dialog entirely; without one the dialog gets its default buttons.
// The owner may be null, as openPage passes it for a message that belongs to no window.
void showMessage(const std::string& text, const std::string& title, DialogType type, GuiWidget* owner)
{
    if (services().showMessage)
        services().showMessage(text, title, type, owner);
    else
        GuiWindowDialog::showMessage(text, title, type, DialogButtons::Default, owner, 0.0f);
}

void showError(const std::string& text, GuiWidget* owner) { showMessage(text, "Error", DialogType::Error, owner); }

// Shows nothing itself: false means that the page did not open, and openPage turns that into the
// message for the player.
bool shellOpenPage(const std::string& address)
{
    return services().shellOpen ? services().shellOpen(address) : shellOpen(address);
}

void openPage(const std::string& address)
{
    if (!shellOpenPage(address))
        showError("Failed to open URL in your default browser!", nullptr);
}

// Takes null because the button callbacks pass Gui::Options and Gui::About as they stand at the
// press, when the window may not exist.
void showOverStartWindow(GuiWindow* window)
{
    if (window != nullptr)
        window->showInFront();
}

namespace {

// Both crash upload callbacks take their window off the screen before this call and bring it back
// once it returns.
void uploadDumps()
{
    if (services().uploadCrashDumps)
        services().uploadCrashDumps();
    else
        uploadCrashDumps();
}

// --- Account window ------------------------------------------------------------------------

bool accountLogin(const std::string& username, const std::string& password)
{
    return services().login ? services().login(username, password) : loginWithPassword(username, password);
}

AccountServer accountServerByText(const std::string& text)
{
    return services().findServerByText ? services().findServerByText(text) : findAccountServerByText(text);
}

AccountCharacter accountCharacter(std::uint64_t serverId, const std::string& name)
{
    return services().findCharacter ? services().findCharacter(serverId, name) : findAccountCharacter(serverId, name);
}

// The logon comes first, since the remembered server and character are looked up after it
// succeeds. The window hears of the result either way, but a failed logon returns before the
// settings are written, so what was remembered earlier survives a mistyped password.
void onAccountLogin(GuiWindowAccount* window)
{
    if (!isStarting()) {
        showError("You are already ingame!", window);
        return;
    }
    const std::string username = GuiWindowAccount::username();
    const std::string password = GuiWindowAccount::password();
    const bool loggedIn = accountLogin(username, password);
    if (loggedIn) {
        // The setting holds the "address:port" text that onAccountListSelect wrote. An id of 0
        // means that nothing was found, and the window's own selection is then left alone.
        const AccountServer server = accountServerByText(Settings::account::server.get());
        if (server.id != 0)
            window->setSelectedServer(server);
        const AccountCharacter character = accountCharacter(server.id, Settings::account::character.get());
        if (character.id != 0)
            window->setSelectedCharacter(character);
    }
    window->updateLoginState(loggedIn);
    if (!loggedIn)
        return;
    // A cleared box stores an empty string rather than skipping the write, so a name or password
    // kept by an earlier logon is wiped from the settings.
    const bool keepUsername = GuiWindowAccount::rememberUsername();
    Settings::account::rememberUsername.set(keepUsername);
    Settings::account::username.set(keepUsername ? username : std::string());
    const bool keepPassword = GuiWindowAccount::rememberPassword();
    Settings::account::rememberPassword.set(keepPassword);
    Settings::account::password.set(keepPassword ? password : std::string());
}

// Checks run from the outside in: window still open, client still starting, server chosen,
// character chosen, name and password present. The first that fails ends the call, and after the
// visibility test each failure has its own message.
void onAccountConnect(GuiWindowAccount* window)
{
    // A second press queued in the same frame finds the window hidden: it
    // handed the same credentials to the connection twice and copied the
    // actions again over a logon already under way.
    if (!window->isOwnVisible())
        return;
    if (!isStarting()) {
        showError("You are already ingame!", window);
        return;
    }
    const AccountServer server = window->selectedServer();
    if (server.id == 0) {
        showError("Invalid server selection!", window);
        return;
    }
    const AccountCharacter character = window->selectedCharacter();
    if (character.id == 0) {
        showError("Invalid character selection!", window);
        return;
    }
    // The hand-over ends the client for an empty name or password, and the
    // character comes from a web reply: refuse those here.
    if (character.character.empty()) {
        showError("Login aborted, username is empty!", window);
        return;
    }
    if (character.password.empty()) {
        showError("Login aborted, password is empty!", window);
        return;
    }
    // Hidden before the hand-over, because the visibility test at the top relies on it to drop a
    // second press.
    window->hide();
    if (services().connect)
        services().connect(server.port, character.actions, server.address, character.character, character.password);
    else
        connectWithCharacter(server.port, character.actions, server.address, character.character,
                             character.password);
}

// Serves both lists, so the two settings are written together whichever list was clicked. Server
// "host" with port 7000 is stored as "host:7000", the form that onAccountLogin hands to the server
// lookup at the next logon.
void onAccountListSelect(GuiWindowAccount* window)
{
    const AccountServer server = window->selectedServer();
    Settings::account::character.set(window->selectedCharacter().character);
    Settings::account::server.set(server.address + ":" + std::to_string(server.port));
}

void onAccountCrashUpload(GuiWindowAccount* window)
{
    if (!isStarting()) {
        showError("No ingame support yet!", Gui::Launcher);
        return;
    }
    // Hidden through setVisible and brought back the same way after the upload. The window is made
    // active again separately, and not while a modal window is open, which would otherwise lose
    // its place to this one.
    window->setVisible(false, false);
    uploadDumps();
    window->setVisible(true, false);
    if (Current::modal == nullptr)
        window->setActive(true);
}

// During startup the button asks through the quit window. Once the startup route is over it merely
// closes the account window and the client goes on.
void onAccountQuit(GuiWindowAccount* window)
{
    if (!isStarting()) {
        window->hide();
        return;
    }
    if (Gui::Quit != nullptr)
        Gui::Quit->showModal();
}

// --- Launcher window ------------------------------------------------------------------------


// The login table's checks 1 to 4: the launcher runs and a listed server is
// selected. The server, or null after its message.
const Launcher::Server* checkedServer(GuiWindowLauncher* window)
{
    // The three failures are told apart for the player: an empty list, no selection, and a
    // selected name that the list does not hold. Callers have nothing to add and just return on
    // null.
    if (window->getServers().empty()) {
        showError("No servers available!", window);
        return nullptr;
    }
    const std::string name = window->serverName();
    if (name.empty()) {
        showError("No server selected!", window);
        return nullptr;
    }
    const Launcher::Server* server = window->findServer(name);
    if (server == nullptr)
        showError("Invalid server!", window);
    return server;
}

// Makes no connection itself. It checks the selection, leaves the credentials and the last-used
// settings behind, and raises the window's login request for others to act on.
void onLauncherLogin(GuiWindowLauncher* window, GuiWidgetButton* button)
{
    if (!isAtLauncher()) {
        showError("You are already logged in!", window);
        return;
    }
    if (button == nullptr)
        return;
    const Launcher::Server* server = checkedServer(window);
    if (server == nullptr)
        return;
    // Maps character name to password. The password for the logon comes from here, not from an
    // input field, so a character has to be stored before it can log in.
    const GuiWindowLauncher::Characters& characters = window->getStoredCharacters();
    if (characters.empty()) {
        showError("No characters available!", window);
        return;
    }
    const std::string name = window->characterName();
    if (name.empty()) {
        showError("No character selected!", window);
        return;
    }
    const auto stored = characters.find(name);
    if (stored == characters.end()) {
        showError("Invalid character!", window);
        return;
    }
    // Remembered before the password is checked: a character with an empty password is still the
    // last one chosen, although the login stops below.
    Settings::client::lastCharacter.set(name);
    const std::string password = stored->second;
    if (name.empty()) {
        showError("Login aborted, username is empty!", window);
        return;
    }
    if (password.empty()) {
        showError("Login aborted, password is empty!", window);
        return;
    }
    // The password stands before the name here, while the account window's hand-over passes the
    // name first. Both are strings, so a swap would compile without complaint.
    setLogonCredentials(0, server->port, server->address, password, name);
    Settings::client::lastAddress.set(server->address);
    Settings::client::lastPort.set(static_cast<std::uint32_t>(server->port));
    // The request is raised last, when the credentials and settings are in place and the window is
    // hidden and disabled.
    window->hide();
    window->setEnabled(false, false);
    window->setLoginRequested(true);
}

// Direct to a game server on this machine, else through the web API.
std::int32_t registrationMode(const std::string& address)
{
    // rfind with position 0 matches at the start of the text and nowhere else, so this is a prefix
    // test. "localhost" gives 2; "mylocal" gives 1, and so does "Localhost", since case counts.
    return address.rfind("127.", 0) == 0 || address.rfind("local", 0) == 0 ? 2 : 1;
}

// Takes name and password from the window's input, unlike the login, which uses stored characters.
// The result is a status number: 0 is success, and any other value is turned into text for the
// error message.
void onLauncherRegister(GuiWindowLauncher* window)
{
    if (!isAtLauncher()) {
        showError("You are already logged in!", window);
        return;
    }
    const Launcher::Server* server = checkedServer(window);
    if (server == nullptr)
        return;
    const auto [username, password] = window->credentials();
    // Copied before the request runs, so the success message does not depend on the server pointer
    // still being good afterwards.
    const std::string serverName = server->name;
    Register request;
    request.mode = registrationMode(server->address);
    request.address = server->address;
    request.port = server->port;
    request.shipname = "UNKNOWN";
    request.username = username;
    request.password = password;
    const std::int32_t status = request.run();
    if (status != 0) {
        showError(registrationStatusText(status), window);
        return;
    }
    // Reached after a status of 0, so the input of a refused registration is not saved.
    window->saveInput();
    showMessage(Trellum::format("Player '%s' successfully created on server '%s'!", username.c_str(),
                                serverName.c_str()),
                registrationStatusText(0), DialogType::OK, window);
}

// Stays silent where checkedServer would show a message: a selection that names no server simply
// leaves the last address and port as they were.
void onLauncherServerSelect(GuiWindowLauncher* window)
{
    if (!isAtLauncher() || window->getServers().empty())
        return;
    const std::string name = window->serverName();
    const Launcher::Server* server = name.empty() ? nullptr : window->findServer(name);
    if (server == nullptr)
        return;
    Settings::client::lastAddress.set(server->address);
    Settings::client::lastPort.set(static_cast<std::uint32_t>(server->port));
}

// The name for a log line: control bytes become "?".
std::string printable(std::string text)
{
    // The cast matters where char is signed: byte 0xC3 of a UTF-8 name would be -61, count as
    // below 0x20 and become "?". As unsigned it is 195 and stays. A line break (0x0A) is replaced,
    // so a name cannot split the log line.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

// The characters on disk; a failed write (a full disk, a read-only folder)
// is told to the player, whose change would otherwise be gone at the next
// start. The dialog names a write the system refused (the log may be on the
// same full disk), the log names any other reason.
void saveCharacters(GuiWindowLauncher* window)
{
    if (Configurator::saveGroup("characters"))
        return;
    // Asked for right after the failed save, while the text still belongs to it. Empty means that
    // the system refused nothing and the cause lies elsewhere.
    const std::string refusal = Configurator::writeRefusalText();
    showError(refusal.empty() ? "Failed to save your characters! The log names the reason." : refusal, window);
}

// A known name gets its password replaced and any other is added. The password comes from the
// window's stored characters; a name not found there is saved with an empty one. An empty name
// skips the first branch and goes to addCharacter, whose refusal is logged.
void onLauncherSave(GuiWindowLauncher* window)
{
    const std::string name = window->characterName();
    const auto stored = window->getStoredCharacters().find(name);
    const std::string password = stored != window->getStoredCharacters().end() ? stored->second : std::string();
    if (!name.empty() && Configurator::hasCharacter(name))
        Configurator::setCharacterPassword(name, password);
    else if (!Configurator::addCharacter(name, password))
        Log::write("The character \"" + printable(name) + "\" cannot be stored.", Log::ChannelGui,
                   Log::LevelWarning);
    Settings::client::lastCharacter.set(name);
    // On disk at once: a client that dies later keeps what the player saved.
    saveCharacters(window);
}

// Deletes the character named in the setting, not the one the window shows as selected. The two
// agree because the character list's callback writes the setting at each selection.
void onLauncherDelete(GuiWindowLauncher* window)
{
    const std::string name = Settings::client::lastCharacter.get();
    Configurator::removeCharacter(name);
    // Cleared so that the setting does not go on naming a character that is gone.
    Settings::client::lastCharacter.set("");
    saveCharacters(window);
}

void onLauncherCrashUpload(GuiWindowLauncher* window)
{
    if (!isAtLauncher()) {
        showError("No ingame support yet!", window);
        return;
    }
    // show is a toggle, so the window has to be hidden first for the call after the upload to
    // bring it back.
    window->hide();
    uploadDumps();
    window->show();
}

void onLauncherQuit(GuiWindowLauncher* window)
{
    if (!isAtLauncher()) {
        window->hide();
        return;
    }
    if (Gui::Quit != nullptr)
        Gui::Quit->showModal();
}

} // namespace

// The setters are static, so the callbacks belong to the window class, and installing for another
// window replaces them. A null window leaves them untouched.
void installAccount(GuiWindowAccount* window)
{
    if (window == nullptr)
        return;
    // The window outlives its callbacks: both die with the root.
    const auto bind = [window](void (*action)(GuiWindowAccount*)) {
        // Holds copies of the window pointer and the function pointer, so nothing refers back to
        // this function's locals once it has returned.
        return [window, action](GuiWidgetButton*, GuiEvent&) { action(window); };
    };
    const auto page = [](std::string (*site)(), const char* path) {
        // The site is asked for at the press, not at installation, so a changed web address is
        // followed. The path is appended as it is: "/register" goes straight behind the account
        // site, and "" opens the site itself.
        return [site, path](GuiWidgetButton*, GuiEvent&) { openPage(site() + path); };
    };
    // These two must stay without captures: only then do they convert to the plain function
    // pointer that page takes.
    const auto accountSite = [] { return CVAClient::Services::webPages().account; };
    const auto gameSite = [] { return CVAClient::Services::webPages().site; };
    GuiWindowAccount::setOnLogin(bind(onAccountLogin));
    GuiWindowAccount::setOnPasswordReset(page(accountSite, "/password"));
    GuiWindowAccount::setOnRegister(page(accountSite, "/register"));
    GuiWindowAccount::setOnAccountManagement(page(accountSite, ""));
    GuiWindowAccount::setOnForum(page(gameSite, "/forum"));
    const GuiWindowAccount::ListCallback listSelect = [window](GuiWidgetListBox*, GuiEvent&) {
        onAccountListSelect(window);
    };
    GuiWindowAccount::setOnServerSelect(listSelect);
    GuiWindowAccount::setOnCharacterSelect(listSelect);
    GuiWindowAccount::setOnConnect(bind(onAccountConnect));
    GuiWindowAccount::setOnCrashUpload(bind(onAccountCrashUpload));
    GuiWindowAccount::setOnOptions([](GuiWidgetButton*, GuiEvent&) { showOverStartWindow(Gui::Options); });
    GuiWindowAccount::setOnAbout([](GuiWidgetButton*, GuiEvent&) { showOverStartWindow(Gui::About); });
    GuiWindowAccount::setOnQuit(bind(onAccountQuit));
}

// Static setters as for the account window. The callbacks that act on the launcher carry its
// pointer, while Options and About are looked up at the press, so they may be created later.
void installLauncher(GuiWindowLauncher* window)
{
    if (window == nullptr)
        return;
    // The window outlives its callbacks: both die with the root.
    GuiWindowLauncher::setOnLogin([window](GuiWidgetButton* button, GuiEvent&) { onLauncherLogin(window, button); });
    GuiWindowLauncher::setOnRegister([window](GuiWidgetButton*, GuiEvent&) { onLauncherRegister(window); });
    GuiWindowLauncher::setOnServerSelect([window](GuiWidgetListBox*, GuiEvent&) { onLauncherServerSelect(window); });
    // Keeps the setting in step with the list, which onLauncherDelete depends on to remove the
    // right character.
    GuiWindowLauncher::setOnCharacterSelect([window](GuiWidgetListBox*, GuiEvent&) {
        Settings::client::lastCharacter.set(window->characterName());
    });
    GuiWindowLauncher::setOnSave([window](GuiWidgetButton*, GuiEvent&) { onLauncherSave(window); });
    GuiWindowLauncher::setOnDelete([window](GuiWidgetButton*, GuiEvent&) { onLauncherDelete(window); });
    GuiWindowLauncher::setOnCrashUpload([window](GuiWidgetButton*, GuiEvent&) { onLauncherCrashUpload(window); });
    GuiWindowLauncher::setOnOptions([](GuiWidgetButton*, GuiEvent&) { showOverStartWindow(Gui::Options); });
    GuiWindowLauncher::setOnAbout([](GuiWidgetButton*, GuiEvent&) { showOverStartWindow(Gui::About); });
    GuiWindowLauncher::setOnQuit([window](GuiWidgetButton*, GuiEvent&) { onLauncherQuit(window); });
}

} // namespace CVAClient::GuiCallbacks

