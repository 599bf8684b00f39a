/*
 * Handles clicks on the older HUD's buttons by looking up the target widget by its registered
 * name, or by testing a window pointer, and then acting on it. Nothing found is cached, so the
 * handlers keep working after the HUD tree is destroyed and built again. Small helpers hold the
 * shared lookups for paging, scrolling and closing, and chat commands go through Hud::runChatLine.
 * The radar handler also changes state in Hud, which outlives any one radar widget.
 */
#include "client/legacyui/hud_buttons.h"

#include "client/net/clientmsgs.h"
#include "client/gui/gui.h"
#include "client/gui/window/gui_window_action_settings.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/gui/window/gui_window_options.h"
#include "client/gui/window/gui_window_quit.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_hooks.h"
#include "client/legacyui/hud_state.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/stretch/game_window.h"
#include "client/world/world_objects.h"

#include <string>

namespace {

// A click moves a long text by this many lines and a list by this many
// pixels.
constexpr int scrollStep = 4;
// The radar's zoom levels cycle through 2 .. 4.
constexpr int radarZoomLow = 2;
constexpr int radarZoomHigh = 4;
// The action bars the settings window can show.
constexpr int actionBarCount = 5;

void showPage(int page)
{
    auto* pages = find_widget<CVClient::GuiWidgetContainerPaged>("lpage_controller");
    // Page numbers start at 0, so page 2 needs at least three children; with two, the click is
    // ignored. Only the upper bound is tested, so callers must pass a page of 0 or more.
    if (pages && static_cast<int>(pages->childList.size()) > page)
        pages->setPage(page);
}

void scrollText(const char* name, int value)
{
    // The button's value gives the direction: 1 scrolls by 4 and -1 by -4. The step is widened
    // first, so the product is computed as long long.
    if (auto* window = find_widget<CVClient::GuiWindowTextLong>(name))
        window->scrollBy(static_cast<long long>(scrollStep) * value);
}

void scrollList(const char* name, int value)
{
    if (auto* list = find_widget<CVClient::GuiWidgetContainerScrollable>(name))
        list->scrollBy(scrollStep * value);
}

void closeWindow(const char* name)
{
    if (auto* window = find_widget<CVClient::GuiWindow>(name))
        window->close();
}

} // namespace

namespace Hud {
void runChatLine(const std::string& line)
{
    // Inside Hud the plain name means the hook, which takes the line when it is set. The leading
    // :: is needed to reach the global function of the same name, which takes a C string.
    if (chatExecute)
        chatExecute(line);
    else
        ::chatExecute(line.c_str());
}
} // namespace Hud

void ship_page_clicked(int) { showPage(0); }
void info_page_clicked(int) { showPage(1); }
void actions_page_clicked(int) { showPage(2); }

void options_button_clicked(int value)
{
    if (value == 1 && CVAClient::Gui::Options)
        CVAClient::Gui::Options->show();
}

void quit_button_clicked(int)
{
    if (CVAClient::Gui::Quit)
        CVAClient::Gui::Quit->showModal();
}

void train_button_clicked(int)
{
    auto* train = find_widget<CVClient::GuiWindow>("train");
    if (!train)
        return;
    // The position is worked out at each click, so it follows the current screen size: a 400 wide
    // window on a 1280 wide screen gets x = 640 - 200 = 440. Without the flag the window keeps its
    // position.
    if (train->center) {
        train->x = GameScreen::screenWidth / 2 - train->w / 2;
        train->y = GameScreen::screenHeight / 2 - train->h / 2;
    }
    if (train->manager)
        train->manager->open(train->getWindowId());
}

void captain_close_clicked(int) { closeWindow("captain"); }

void changelog_close_clicked(int)
{
    closeWindow("changelog");
    // The launcher window returns only while the launcher is running; at other times closing the
    // changelog is all that happens.
    if (CVAClient::Launcher::isRunning() && CVAClient::Gui::Launcher)
        CVAClient::Gui::Launcher->show();
}

void captain_scroll_clicked(int value) { scrollText("captain", value); }
void changelog_scroll_clicked(int value) { scrollText("changelog", value); }
void skills_scroll_clicked(int value) { scrollList("skills_list", value); }
void actions_scroll_clicked(int value) { scrollList("action_list", value); }

void psi_list_clicked(int) { Hud::runChatLine("/PSI"); }

void action_settings_clicked(int)
{
    CVAClient::GuiWindowActionSettings* settings = CVAClient::Gui::ActionSettings;
    if (!settings)
        return;
    int bar = settings->barIndex();
    // Only 0 to 4 are accepted as a bar; any other index, such as -1 or 5, opens the settings on
    // bar 0.
    if (bar < 0 || bar >= actionBarCount)
        bar = 0;
    settings->openSettings(bar);
}

void portrait_clicked(int value)
{
    if (value == 0)
        Hud::runChatLine("/STATUS");
}

void radar_button_clicked(int value)
{
    // One zoom value: the frame copies Hud::radarZoom into the radar before
    // it draws, so the buttons step that value (and the radar's, in step).
    auto* radar = find_widget<CVClient::GuiWindowRadar>("radar");
    switch (value) {
    case 0:
        Hud::radarZoom += 1;
        // Steps past the top wrap to the bottom: 2, 3, 4, then 2 again. The lower test also brings
        // a value from outside the range back in, so 0 becomes 1 and then 2.
        if (Hud::radarZoom > radarZoomHigh || Hud::radarZoom < radarZoomLow)
            Hud::radarZoom = radarZoomLow;
        if (radar)
            radar->zoom = Hud::radarZoom;
        break;
    case 1:
        if (radar)
            radar->beacon = !radar->beacon;
        // This switch flips even when no radar widget is registered, and any value other than 0
        // turns to 0.
        Hud::radarSwitch = Hud::radarSwitch == 0 ? 1 : 0;
        break;
    case 2:
        Hud::radarZoom -= 1;
        // The same cycle backwards: 4, 3, 2, then 1 is below the range and becomes 4.
        if (Hud::radarZoom < radarZoomLow || Hud::radarZoom > radarZoomHigh)
            Hud::radarZoom = radarZoomHigh;
        if (radar)
            radar->zoom = Hud::radarZoom;
        break;
    default:
        break;
    }
}

void ship_talk_clicked(int) { out_quest_keyword("CLICK"); }

void buy_sell_clicked(int)
{
    // Reset before the call, so the planet options start with options_menu at 0 whatever an
    // earlier menu left there.
    options_menu = 0;
    show_planet_options(selected_planet);
}
