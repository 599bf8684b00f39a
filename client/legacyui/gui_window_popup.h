#pragma once
// The older interface's error box ("PopupWindow"): a long text window titled
// "Error" with one message and five buttons, Quit, Help, Restart, Reconnect
// and Launcher. The welcome handler and the frame's network-error path set
// its message and open it; any of its buttons closes it.
//
// Main thread only.

#include "client/legacyui/gui_window_text_long.h"

#include <array>
#include <functional>
#include <string>

namespace CVClient {

class GuiWidgetButton;

// The fatal error's source name of a help page that could not be opened.
inline constexpr const char* popupSourceName = "gui\\window\\GuiWindowPopup";

class GuiWindowPopup : public GuiWindowTextLong {
public:
    // 382 x 86, not draggable, with the registry's window manager (none
    // without a registry) and no parent.
    GuiWindowPopup();
    // Takes the buttons out of the child list and deletes them through
    // delete_widget.
    ~GuiWindowPopup() override;

    // Shows the text and keeps it for the help page.
    void setMessage(std::string text);
    const std::string& getErrorText() const { return errorText; }

    std::string errorText;
    void (*buttonCallback)(int value) = nullptr;
    // Quit, Restart, Help, Reconnect, Launcher.
    std::array<GuiWidgetButton*, 5> buttons{};
};

// The popup's buttons: 0 quits, 1 restarts, 2 opens the help page about the
// error, 3 reconnects, 4 goes back to the launcher; each then closes
// "PopupWindow". Other values do nothing.
void popup_button_clicked(int value);

// The help page's address: "errorURL" + "?error=" + the first 199 bytes of
// the error text, letters, digits and "-_.~" kept, a blank as "+", every
// other byte as "%" and two upper-case hex digits.
std::string popupHelpAddress(const std::string& errorURL, const std::string& errorText);

// Opens the help page; shellOpen unless a test set another. False when
// nothing was opened.
inline std::function<bool(const std::string& address)> popupUrlOpener;

} // namespace CVClient
