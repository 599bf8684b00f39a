/*
 * Carries out the chat commands that show, hide or switch windows. The execute() methods toggle or
 * open a window themselves, write the shared dialogMode, or send a request on its way. Widgets of
 * the older interface are looked up by name on every run and no pointer is kept between runs, so
 * each lookup needs its own null test. Besides dialogMode, the commands share locker_page, which
 * outlives a command and is clamped before use, and selected_planet, which decides whether a shop
 * command may go ahead.
 */
#include "client/chat/chat_window_commands.h"

#include "client/chat/chat_help.h"
#include "client/chat/chat_input.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_map.h"
#include "client/gui/window/gui_window_options.h"
#include "client/world/item_requests.h"
#include "client/legacyui/fabrication.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/gui_window_locker.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <algorithm>
#include <array>
#include <climits>

namespace CVAClient {

namespace {

// The warning for a page that is too high spells out "#20" in its text, so a new count here needs
// that text changed as well.
constexpr std::int32_t lockerPageCount = 20;

// Planet kinds of the shops.
constexpr std::int32_t starbaseKind = 3;
// The paint shop is the one shop with a kind of its own; armory, shipyard and storage all ask for
// starbaseKind.
constexpr std::int32_t paintShopKind = 7;

// Dialog modes the shop and map commands set.
constexpr std::int32_t sellingMode = 7;
constexpr std::int32_t buyingMode = 8;
constexpr std::int32_t armoryMode = 9;
constexpr std::int32_t shipyardMode = 10;
constexpr std::int32_t storageMode = 17;
constexpr std::int32_t galaxyMapMode = 24;

// Each name here is required: ChatCommandFabricate gives up at the first one it can't find, so
// adding a window that isn't registered would stop the command from opening anything.
const std::array<const char*, 8> fabricationWindows = {
    "fabricate", "combine", "conduit_select", "enchant", "salvage", "upgrade", "bioex_graft_window",
    "bioex_combine_window"};

struct FabricateMode {
    const char* word;
    int mode;
};

// The mode can't be derived from the position in the table: "gamble" is the seventh entry but has
// mode 8, and no word has mode 7.
const FabricateMode fabricateModes[] = {{"combine", 1}, {"salvage", 2}, {"upgrade", 3}, {"conduit", 4},
                                        {"enchant", 5}, {"bio-ex", 6},  {"gamble", 8}};

// Closes an older window through its manager, whether open or not.
void closeLegacyWindow(CVClient::GuiWindow& window)
{
    if (window.manager != nullptr)
        window.manager->close(window.getWindowId());
}

// A window without a manager counts as closed.
bool legacyWindowOpen(const CVClient::GuiWindow& window)
{
    return window.manager != nullptr && window.manager->isOpen(window.getWindowId());
}

void toggleBottomPanel()
{
    if (auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel"))
        panel->toggle();
}

// The shop window for buying or selling: the mode picks what the window
// lists and its title before it opens.
void showShop(std::int32_t mode)
{
    // Set before the window is looked up, so the mode stays changed even when the shop window is
    // missing and only the red line appears.
    dialogMode = mode;
    if (auto* shop = find_widget<CVClient::GuiWindowShop>("shop")) {
        // True for mode 7 and false for mode 8; it must be set before show() so that the window
        // opens on the right side of the trade.
        shop->selling = mode == sellingMode;
        shop->show();
    }
    else
        chatPrint("Shop window not found!", ChatColor::Red);
}

} // namespace

// Both the stored page and a typed one pass through here. The range is zero-based and the warnings
// are one-based: -1 is reported as #0 and gives 0, 24 is reported as #25 and gives 19.
std::int32_t clampLockerPage(std::int32_t page)
{
    if (page < 0) {
        chatPrintWarning("Locker page #%d does not exist, selecting page #1.", page + 1);
        return 0;
    }
    if (page >= lockerPageCount) {
        // In 64 bits: the page may be the largest int.
        chatPrintWarning("Locker page #%lld does not exist, selecting page #20.", static_cast<long long>(page) + 1);
        return lockerPageCount - 1;
    }
    return page;
}

void ChatCommandComputer::execute()
{
    toggleBottomPanel();
}

std::vector<std::string> ChatCommandComputer::help() const
{
    return {"'%s' toggles ship panels."};
}

void ChatCommandInventory::execute()
{
    auto* panel = find_widget<CVClient::GuiWidgetContainerAnimate>("bottom_panel");
    if (panel == nullptr)
        return;
    panel->toggle();
    // Page 0 is selected after every toggle, whichever way the panel went. An empty container is
    // left alone, as it has no page 0 to select.
    auto* pages = find_widget<CVClient::GuiWidgetContainerPaged>("lpage_controller");
    if (pages != nullptr && !pages->children().empty())
        pages->setPage(0);
}

std::vector<std::string> ChatCommandInventory::help() const
{
    return {"'%s' toggles ship panels and selects ship page."};
}

void ChatCommandFabricate::execute()
{
    // Sent before any window is looked up, so it goes out even if a missing window ends the
    // command below.
    chatSend("#CLOSECOMBINE");
    for (const char* name : fabricationWindows) {
        auto* window = find_widget<CVClient::GuiWindow>(name);
        // Ends the whole command, not just this step: windows earlier in the list are already
        // closed, and none is opened.
        if (window == nullptr)
            return;
        closeLegacyWindow(*window);
    }
    // The screens leave now: from a newer window's button no update of the
    // older windows may follow for a while, and the mode opened below (the
    // same one again, too) must not share the screen with the last.
    for (const char* name : fabricationWindows) {
        auto* window = find_widget<CVClient::GuiWindow>(name);
        if (window != nullptr && window->manager != nullptr)
            window->manager->takeClosedOffScreen();
    }
    // A known word goes to fabricate_menu_clicked and returns; an empty or unknown word falls
    // through to the plain "fabricate" window.
    const std::string word = loweredWord(input_->param1());
    for (const FabricateMode& entry : fabricateModes)
        if (word == entry.word) {
            fabricate_menu_clicked(entry.mode);
            return;
        }
    if (auto* window = find_widget<CVClient::GuiWindow>("fabricate"))
        window->open();
}

std::vector<std::string> ChatCommandFabricate::help() const
{
    return {"'%s' opens fabricate window.",
            "'%s combine' opens fabricate window for combine.",
            "'%s conduit' opens fabricate window for conduit.",
            "'%s enchant' opens fabricate window for enchant.",
            "'%s salvage' opens fabricate window for salvage.",
            "'%s upgrade' opens fabricate window for upgrade."};
}

void ChatCommandItem::execute()
{
    const std::string& id = input_->param1();
    if (id.empty()) {
        chatPrint("No item ID!", ChatColor::Red);
        chatPrintCommandHelp(input_->prefix(), input_->command(), this);
        return;
    }
    // Must come before the conversion below, which relies on text that fits a 32-bit integer.
    if (!Trellum::isInt32(id)) {
        chatPrint("The item ID must be a number!", ChatColor::Red);
        return;
    }
    // The content of the second parameter doesn't matter, only that there is one: "/item 12 x"
    // sends "/item 12" as chat text, while "/item 12" calls requestItem(12).
    if (!input_->param2().empty())
        chatSendFormat("/item %s", id.c_str());
    else
        requestItem(Trellum::convert<int>(id));
}

std::vector<std::string> ChatCommandItem::help() const
{
    return {"'%s ID [anything]' shows an item info window by given ID.",
            "If you pass anything as second parameter, it will use the command response from server."};
}

void ChatCommandLocker::execute()
{
    // Done first, so even a refused command word leaves locker_page within 0..19.
    locker_page = clampLockerPage(locker_page);
    const std::string& word = input_->command();
    if (word != "locker") {
        // Skips the six letters of "locker": "locker12" gives "12". A command word shorter than
        // six characters would make substr throw, so this row's words must all be at least that
        // long.
        const std::string number = word.substr(6);
        chatPrintError("Command '%s' no longer supported, use '/locker %s' instead.", word.c_str(), number.c_str());
        return;
    }
    std::int32_t page = locker_page;
    const std::string& typed = input_->param1();
    // Text that isn't a 32-bit number is ignored and the current page is requested again. "5"
    // becomes page 4; "0" becomes -1, which is clamped to page 0 with a warning.
    if (!typed.empty() && Trellum::isInt32(typed)) {
        // In 64 bits: the typed number may be the smallest int.
        const long long wanted = static_cast<long long>(Trellum::convert<int>(typed)) - 1;
        page = clampLockerPage(static_cast<std::int32_t>(std::max<long long>(wanted, INT32_MIN)));
    }
    // Stored before the request, so a later "/locker" without a number asks for the same page.
    locker_page = page;
    out_request_locker_page(page);
}

std::vector<std::string> ChatCommandLocker::help() const
{
    return {"'/locker' opens current locker page.", "'/locker #' opens locker page number #.",
            Trellum::format("# = Page number between 1 and %d.", lockerPageCount)};
}

void ChatCommandMap::execute()
{
    // The z of the player's own ship picks the interface: above 0 the older "WindowMap" is
    // switched open or closed, otherwise the newer map window is shown.
    if (ships[playerSlot].z > 0) {
        auto* map = find_widget<CVClient::GuiWindow>("WindowMap");
        if (map == nullptr)
            return;
        // Its Close button and the step that closes it out of the local map
        // clear its visible flag: opening sets it again.
        if (!legacyWindowOpen(*map)) {
            map->visible = true;
            map->open();
        } else {
            closeLegacyWindow(*map);
            map->visible = false;
        }
        return;
    }
    if (Gui::Map != nullptr)
        Gui::Map->show();
}

std::vector<std::string> ChatCommandMap::help() const
{
    return {"'%s' shows/hides map."};
}

void ChatCommandWizMap::execute()
{
    if (isWizard())
        dialogMode = galaxyMapMode;
    else
        chatPrint("Wizmap forbidden for normal players!", ChatColor::Red);
}

std::vector<std::string> ChatCommandWizMap::help() const
{
    return {"'%s' shows wizmap (only admins)."};
}

void ChatCommandOptions::execute()
{
    if (Gui::Options != nullptr)
        Gui::Options->show();
}

std::vector<std::string> ChatCommandOptions::help() const
{
    return {"'%s' shows options window."};
}

void ChatCommandQuickReference::execute()
{
    if (Gui::InfoQuick != nullptr)
        Gui::InfoQuick->show();
    else
        chatPrint("Failed to toggle quick reference window", ChatColor::Red);
}

std::vector<std::string> ChatCommandQuickReference::help() const
{
    return {"'%s' toggle quick reference window to explain basic game controls."};
}

void ChatCommandShop::execute()
{
    const std::string& word = input_->command();
    // Words other than "shop", such as "buy" and "sell", are the choice themselves. After "shop"
    // only the four listed types pass, so "/shop buy" is refused.
    std::string choice = word;
    if (word == "shop") {
        choice = loweredWord(input_->param1());
        if (choice != "armory" && choice != "shipyard" && choice != "storage" && choice != "paint") {
            chatPrint("You must specify a shop type!", ChatColor::Red);
            return;
        }
    }
    if (selected_planet == nullptr) {
        chatPrint("You must select a shop target!", ChatColor::Red);
        return;
    }
    // Buying and selling need a selected planet but don't look at its kind; the other choices do.
    const std::int32_t kind = selected_planet->kind;
    if (choice == "buy") {
        showShop(buyingMode);
    } else if (choice == "sell") {
        showShop(sellingMode);
    } else if (choice == "paint") {
        if (kind != paintShopKind) {
            chatPrint("Your target is not a paint shop!", ChatColor::Red);
        } else if (auto* paint = find_widget<CVClient::GuiWindow>("paint")) {
            // Shown anew, the paint shop starts from the ship's own colours:
            // its visible flag's setter drops the choice of the last showing.
            if (!legacyWindowOpen(*paint))
                paint->setVisible(true);
            // Called for an open window too, but without the setter above, so repeating the
            // command doesn't drop the colours being chosen.
            paint->open();
        } else {
            chatPrint("Paint shop window not found!", ChatColor::Red);
        }
    } else if (kind != starbaseKind) {
        chatPrint(choice == "armory"     ? "Your target is not an armory!"
                  : choice == "shipyard" ? "Your target is not a shipyard!"
                                         : "Your target is not a storage depot!",
                  ChatColor::Red);
    } else {
        // Only armory, shipyard and storage are meant to get this far, and storage is the
        // fallback: "/shop armory" at a planet of kind 3 sets dialogMode to 9. A new choice needs
        // its own branch above, or it would open as storage.
        dialogMode = choice == "armory" ? armoryMode : choice == "shipyard" ? shipyardMode : storageMode;
    }
}

std::vector<std::string> ChatCommandShop::help() const
{
    return {"'/shop armory|paint|shipyard|storage' opens window for selected armory/paint/shipyard/storage shop.",
            "'/sell' sells to a selected target.", "'/buy' buys from a selected target."};
}

} // namespace CVAClient
