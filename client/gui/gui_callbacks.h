#pragma once
// The function objects that give the windows of the newer interface their
// behaviour in the rest of the client, installed once by the loader:
// the About window (gui_callbacks_about.cpp), account and launcher
// (gui_callbacks_account.cpp), the menus and the help
// window (gui_callbacks_menus.cpp), the quit and group windows
// (gui_callbacks_quit_group.cpp).
//
// Where the client stands: "starting" while the start-up route runs (route
// dialog, account window), "at the launcher" while the launcher stage runs,
// "in game" when neither. Errors go to the shared message dialog titled
// "Error" (type Error, default buttons, no time-out). Passwords never reach
// a log, a message or the clipboard.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace CVAClient {

class GuiWidget;
class GuiWindowAbout;
class GuiWindowAccount;
class GuiWindowGroupInvitation;
class GuiWindowInfoHelp;
class GuiWindowInfoStatus;
class GuiWindowLauncher;
class GuiWindowMenuMain;
class GuiWindowMenuPet;
class GuiWindowMenuQuick;
class GuiWindowQuit;
class GuiWindow;
enum class DialogType : std::int32_t;
struct AccountCharacter;
struct AccountServer;

namespace GuiCallbacks {

// Each installs the window's slots; nothing for null.
void installAbout(GuiWindowAbout* window);
void installAccount(GuiWindowAccount* window);
void installLauncher(GuiWindowLauncher* window);
void installMenuMain(GuiWindowMenuMain* window);
void installMenuPet(GuiWindowMenuPet* window);
void installMenuQuick(GuiWindowMenuQuick* window);
void installInfoHelp(GuiWindowInfoHelp* window);
// The chat's help hooks (exists, open a page).
void installInfoHelpChat(GuiWindowInfoHelp* window);
// The chat's status hooks (exists, take the reply's values, visible, show).
void installInfoStatus(GuiWindowInfoStatus* window);
void installQuit(GuiWindowQuit* window);
void installGroupInvitation(GuiWindowGroupInvitation* window);

// Where the callbacks reach the rest of the client. Each empty member takes
// the real service; tests set recorders. reset() empties them all.
struct Services {
    std::function<void(const std::string& text, const std::string& title, DialogType type, GuiWidget* owner)>
        showMessage;
    std::function<bool(const std::string& address)> shellOpen;
    // The account module: the login's outcome, the lookups and the hand-over.
    std::function<bool(const std::string& username, const std::string& password)> login;
    std::function<AccountServer(const std::string& text)> findServerByText;
    std::function<AccountCharacter(std::uint64_t serverId, const std::string& name)> findCharacter;
    std::function<void(std::uint16_t port, const std::vector<std::string>& actions, const std::string& address,
                       const std::string& character, const std::string& password)>
        connect;
    std::function<void()> uploadCrashDumps;
    std::function<void()> openItemEditor;

    void reset() { *this = Services(); }
};
Services& services();

// The phases as the callbacks see them.
bool isStarting();
bool isAtLauncher();
bool isInGame();

// About or Options opened by a button of the launcher or the account
// window: its show (a toggle), and when that showed it, it becomes the
// active window. Those two windows activate themselves when shown and are
// drawn last: with the toggle alone, About stood behind the launcher and
// the button seemed to do nothing. Every other show (chat commands, /gui,
// the menus, the hot keys) is the window's own: at the launcher it comes up
// in front of the start window all the same (GuiWindow::show); in the game
// it makes the window active only when the window asks for it, so the game
// keeps the keys and Return opens the chat line. Nothing for null.
void showOverStartWindow(GuiWindow* window);

// The shared message dialog (default buttons, no time-out), or the seam.
void showMessage(const std::string& text, const std::string& title, DialogType type, GuiWidget* owner);
// The shared message dialog with the title "Error" and type Error.
void showError(const std::string& text, GuiWidget* owner);

// The address in the default browser; "Failed to open URL in your default
// browser!" when the shell refuses it.
void openPage(const std::string& address);
// The address in the default browser; whether the shell took it.
bool shellOpenPage(const std::string& address);

// The About window's texts. The copyright notice runs from its first year
// to the year of the local date, or names the first year alone without a
// date; the no-argument form reads the local date now.
std::string aboutCopyright(const std::tm* localDate);
std::string aboutCopyright();
// The nine library lines, in the order of the window's labels.
std::array<std::string, 9> aboutDependencies();
// The game site's address, shown as the link.
std::string aboutWebsite();

} // namespace GuiCallbacks
} // namespace CVAClient
