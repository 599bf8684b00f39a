#include "client/legacyui/gui_window_popup.h"

#include "client/asset/graphic_slots.h"
#include "client/config/settings_schema.h"
#include "client/environment.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/runtime/fatal_error.h"
#include "client/folders/pending_actions.h"
#include "client/stretch/vudavir_evod.h"

#include <algorithm>

namespace CVClient {

namespace {

constexpr int popupWrapWidth = 370;
constexpr int popupLines = 4;
// The most of the error text the address carries.
constexpr std::size_t helpTextLimit = 199;
// The client state of a client that is closing.
constexpr std::int32_t closingState = 5;

struct PopupButton {
    const char* caption;
    int x;
    int value;
    const char* tooltip;
};

// In the order they are created; the row reads Quit, Help, Restart,
// Reconnect, Launcher from the left.
constexpr PopupButton popupButtons[] = {
    {"Quit", 23, 0, "Quits the game"},
    {"Restart", 120, 1, "Restarts client"},
    {"Help", 72, 2, "Open help page on current error"},
    {"Reconnect", 190, 3, "Reconnect with current character"},
    {"Launcher", 276, 4, "Go back to launcher"},
};
constexpr int buttonRow = 66;

GuiWindowManager* registryManager() { return widgetRegistry ? widgetRegistry->windowManager : nullptr; }

// The bytes the help address carries as they are. A space becomes "+"; every
// other byte is written as "%XX": carried raw, an "&" or "#" in the server's
// text would cut the error query short, a "+" would come back as a space and
// a control or non-ASCII byte would make an address the browser refuses.
bool keptInAddress(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

void openHelpPage()
{
    const auto* popup = find_widget<GuiWindowPopup>("PopupWindow");
    const std::string address =
        popupHelpAddress(CVAClient::Settings::client::errorURL.get(), popup ? popup->getErrorText() : std::string());
    const bool opened = popupUrlOpener ? popupUrlOpener(address) : CVAClient::shellOpen(address);
    if (!opened)
        CVAClient::fatalError("Web launch error!", popupSourceName, true);
}

} // namespace

GuiWindowPopup::GuiWindowPopup()
    : GuiWindowTextLong("Error", "", popupWrapWidth, popupLines, registryManager(), nullptr)
{
    type = T_WINDOW_POPUP;
    draggable = false;
    // It answers for the connection under every window: behind another
    // window the player could not read it nor press its buttons.
    onTop = true;
    buttonCallback = popup_button_clicked;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const PopupButton& row = popupButtons[i];
        buttons[i] = new GuiWidgetButton(GuiWidgetButton::Text{}, graphic_frame_small, row.x, buttonRow, row.caption,
                                         buttonCallback, row.value);
        addChildWithTooltip(buttons[i], row.tooltip);
    }
}

GuiWindowPopup::~GuiWindowPopup()
{
    childList.clear();
    for (GuiWidgetButton*& button : buttons) {
        delete_widget(button);
        button = nullptr;
    }
}

void GuiWindowPopup::setMessage(std::string text)
{
    setText(text);
    wrapLines();
    errorText = std::move(text);
}

std::string popupHelpAddress(const std::string& errorURL, const std::string& errorText)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    const std::size_t length = std::min(errorText.size(), helpTextLimit);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(errorText[i]);
        if (keptInAddress(c)) {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0f];
        }
    }
    return errorURL + "?error=" + encoded;
}

void popup_button_clicked(int value)
{
    switch (value) {
    case 0:
        clientState = closingState;
        exitPending = true;
        break;
    case 1:
        clientState = closingState;
        restartPending = true;
        break;
    case 2:
        openHelpPage();
        break;
    case 3:
        reconnectRequested = true;
        break;
    case 4:
        disconnectRequested = true;
        launcherWindowRequested = true;
        break;
    default:
        return;
    }
    if (auto* popup = find_widget<GuiWindow>("PopupWindow"))
        popup->close();
}

} // namespace CVClient
