#include "client/legacyui/window_buttons.h"

#include "client/chat/chat_factory.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_controls.h"
#include "client/world/starnet.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The server's colour numbers are the palette indices + 10.
constexpr int paintColorOffset = 10;

void closeWindow(const char* name)
{
    if (auto* window = find_widget<CVClient::GuiWindow>(name))
        window->close();
}

// The windows of an exchange with the server, and the text each one's Close
// sends (null for none).
struct ExchangeWindow {
    const char* name;
    const char* closeText;
};
constexpr ExchangeWindow exchangeWindows[] = {
    {"locker_window", nullptr},      {"trade", "/CANCEL"},
    {"fabricate", nullptr},          {"conduit_select", nullptr},
    {"bioex_select", nullptr},       {"combine", "#CLOSECOMBINE"},
    {"salvage", "#CLOSECOMBINE"},    {"enchant", "#CLOSECOMBINE"},
    {"upgrade", "#CLOSECOMBINE"},    {"weap_cond", "#CLOSECOMBINE"},
    {"sys_cond", "#CLOSECOMBINE"},   {"bioex_graft_window", "#CLOSECOMBINE"},
    {"bioex_insert_window", "#CLOSECOMBINE"}, {"bioex_combine_window", "#CLOSECOMBINE"},
};

const ExchangeWindow* exchangeWindow(std::string_view name)
{
    for (const ExchangeWindow& window : exchangeWindows)
        if (name == window.name)
            return &window;
    return nullptr;
}

// Open in its manager and not already on its way out in this frame.
bool openAndStaying(const CVClient::GuiWindow& window)
{
    const CVClient::GuiWindowManager* manager = window.manager;
    if (manager == nullptr || !manager->isOpen(window.getWindowId()))
        return false;
    return std::find(manager->closeQueue.begin(), manager->closeQueue.end(), &window) == manager->closeQueue.end();
}

// The portraits the player can choose, numbered from 1.
constexpr int portraitCount = 20;

// A page left outside 0 .. 19 by a fault elsewhere comes back into range
// before it is stepped.
void clampLockerPage() { locker_page = std::clamp(locker_page, 0, lockerPageCount - 1); }

} // namespace

bool closeExchangeWindows(const std::vector<const char*>& names)
{
    bool anyOpen = false;
    std::vector<std::string_view> told;
    for (const char* name : names) {
        auto* window = find_widget<CVClient::GuiWindow>(name);
        const bool open = window != nullptr && openAndStaying(*window);
        anyOpen = anyOpen || open;
        if (const ExchangeWindow* exchange = exchangeWindow(name)) {
            const bool ends = open || window == nullptr;
            const bool tells = exchange->closeText != nullptr && (ends || std::string_view(name) == "combine");
            if (tells && std::find(told.begin(), told.end(), exchange->closeText) == told.end()) {
                out_input(exchange->closeText);
                told.emplace_back(exchange->closeText);
            }
            if (ends)
                item_exchange_mode = 0;
        }
        if (open)
            window->close();
    }
    return anyOpen;
}

void trade_button_clicked(int value)
{
    if (value == 0)
        closeExchangeWindows({"trade"});
    else
        out_input("#TRADE");
}

void trade_credits_clicked(int value)
{
    if (value < 0 || value > 3)
        return;
    const CVAClient::KeyboardModifiers keys = CVAClient::GuiKeyboard::modifiers();
    const bool large = value == 1 || value == 3;
    int amount = large ? 1000 : 1;
    // Shift first, Ctrl after it: with both the small buttons give 100; the
    // large ones do not look at Ctrl.
    if (keys.shift)
        amount = large ? 10000 : 10;
    if (keys.control && !large)
        amount = 100;
    out_inputf(value < 2 ? "#ADDTRADE %d" : "#SUBTRADE %d", amount);
}

void locker_button_clicked(int value)
{
    switch (value) {
    case 0:
        closeExchangeWindows({"locker_window"});
        break;
    case 1:
        clampLockerPage();
        locker_page = locker_page == 0 ? lockerPageCount - 1 : locker_page - 1;
        out_request_locker_page(locker_page);
        break;
    case 2:
        clampLockerPage();
        locker_page = locker_page + 1 == lockerPageCount ? 0 : locker_page + 1;
        out_request_locker_page(locker_page);
        break;
    case 3:
        out_inputf("/sortlocker %d", locker_page + 1);
        break;
    case 4:
        out_input("/sortlockers");
        break;
    default:
        break;
    }
}

void portrait_button_clicked(int value)
{
    auto* window = find_widget<CVClient::GuiWindow>("portrait");
    if (!window)
        return;
    int& number = Hud::portrait_number;
    switch (value) {
    case 0:
        window->close();
        out_inputf("#GEN|LIST|%d|", number);
        break;
    case 1:
        number = number - 1 < 1 || number - 1 > portraitCount ? portraitCount : number - 1;
        refreshImageWatch(window);
        break;
    case 2:
        number = number + 1 > portraitCount || number + 1 < 1 ? 1 : number + 1;
        refreshImageWatch(window);
        break;
    default:
        break;
    }
}

void paint_button_clicked(int value)
{
    auto* paint = find_widget<CVClient::GuiWindowShopPaint>("paint");
    if (value == 1) {
        if (paint)
            out_inputf("#COLOR %d %d 1", paint->hullColor + paintColorOffset, paint->driveColor + paintColorOffset);
        closeWindow("paint");
    } else if (value == 0) {
        closeWindow("paint");
    }
}

void map_close_clicked(int)
{
    if (auto* map = find_widget<CVClient::GuiWindow>("WindowMap")) {
        map->visible = false;
        map->close();
    }
}

namespace CVClient {

void option_button_clicked(std::string text)
{
    if (text != "Cancel") {
        if (text == "Paint Shop")
            text = "shop paint";
        // The option texts are the server's: run as the player's own line,
        // a text such as "browser ..." or "exit" would let the server open
        // an address of its choosing or quit the client. As a line built
        // from server text, it reaches the server and the commands cleared
        // for such lines (the shop among them) only.
        CVAClient::ChatFactory::execute("/" + text, CVAClient::ChatOrigin::Server);
    }
    options_menu = 0;
}

} // namespace CVClient
