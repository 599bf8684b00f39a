/*
 * Builds the widget tree of the in-game HUD. build_hud creates the root, registry and window
 * manager first, because the long text windows take them from widgetRegistry. It then adds the
 * gauges, the bottom panel with its left pages and right panel, the cursor and the remaining
 * windows. Many widgets are given the addresses of game state, such as the player's ship, the
 * skill table and the scan window's strings, so those objects must stay in place while the HUD
 * exists. Widgets that other code fills or shows later are given a name. The panel ends up hidden
 * below the screen.
 */
#include "client/legacyui/hud.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_provider.h"
#include "client/asset/graphic_slots.h"
#include "client/world/description_tables.h"
#include "client/legacyui/gui_widget_button.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_container_image.h"
#include "client/legacyui/gui_widget_container_paged.h"
#include "client/legacyui/gui_widget_container_scrollable.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/gui_widget_image.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/legacyui/gui_widget_label_var.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_stack.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/hud_buttons.h"
#include "client/legacyui/hud_builders.h"
#include "client/legacyui/hud_controls.h"
#include "client/legacyui/hud_hooks.h"
#include "client/legacyui/hud_slot_callbacks.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/local_map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/parsefile.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace {

using namespace HudBuild;
using CVClient::GuiWidgetContainer;

// The HUD's own yellow and grey (the windows use a warmer yellow).
const sf::Color yellow(255, 255, 0);
const sf::Color grey(64, 64, 64);
const sf::Color experienceFill(220, 220, 110);
// The experience bars show skill 45, 0 .. 1024 in a level.
constexpr std::size_t experienceSkill = 45;
// The upper end of the range for both experience bars.
constexpr unsigned experienceMaximum = 1024;
// The bottom panel is 1024 wide and 160 high.
constexpr int panelWidth = 1024;
// Used for the panel's resting place and for the initial panel offset, which have to agree.
constexpr int panelHeight = 160;
// The HUD's sized buttons: 64 + 16 wide, 15 high.
constexpr int panelButtonWidth = 64;
constexpr int panelButtonHeight = 15;
// The player's ship.
constexpr std::size_t playerSlot = 1;

const unsigned* experienceProgress()
{
    // The skill table's int read as the bar's unsigned value.
    return reinterpret_cast<const unsigned*>(&skills[experienceSkill]);
}

// Both experience bars, the one at the top of the screen and the one on the info page, come from
// here, so they share one range, source and colour.
CVClient::GuiWidgetProgressBar* experienceBar(int x, int y, int w, int h)
{
    return new CVClient::GuiWidgetProgressBar(graphic_bar, x, y, w, h, 0, experienceMaximum, 0, experienceProgress(),
                                              experienceFill, white, 0, nullptr);
}

// Builds a window bound to a string that stays with its owner; the string must outlive the window,
// and the owner has to have it wrapped again after a change. Both scroll buttons share one
// callback and differ in the value they pass, 1 for up and -1 for down.
CVClient::GuiWindowTextLong* longTextWindow(const char* windowName, const std::string* text, const char* title,
                                            ClickCallback onClose, ClickCallback onScroll, const char* upName,
                                            const char* downName)
{
    // A wrap width of 400 and 25 lines make a window of 412 by 338 pixels that shows 24 rows; the
    // buttons at y 318 sit in its bottom 20 pixels. The manager and the root are handed to the
    // constructor, and no addChild follows here.
    auto* window = new CVClient::GuiWindowTextLong(graphic_frame_big, 250, 200, text, 400, 25,
                                                   widgetRegistry->windowManager, widgetRegistry->root, title);
    name(window, windowName);
    textButton(*window, 200, 318, "Close", onClose, 0);
    iconButton(*window, 330, 318, 48, onScroll, 1, true, nullptr, upName);
    iconButton(*window, 360, 318, 45, onScroll, -1, true, nullptr, downName);
    return window;
}

// Fills the column at the right edge: the portrait first, then one bar for each row of the table.
// The order of the table is the order in which the bars are added to the stack.
void gauges(CVClient::GuiWidgetStack& stack)
{
    // The portrait gets the address of Hud::portrait_number, not its present value, so the number
    // may be set after the HUD is built.
    auto* portrait =
        new CVClient::GuiWidgetImageWatch(0, 1, 62, 62, nullptr, 20, false, nullptr, &Hud::portrait_number);
    portrait->portraitMode = true;
    portrait->setClickValueZero();
    Hud::portraitClick = portrait_clicked;
    portrait->onClick = Hud::portraitClick;
    portrait->refresh();
    name(portrait, "player_portrait");
    stack.addChild(portrait);
    // The table takes the addresses of this ship's fields, so it must refer to the entry in ships
    // itself; a local copy would be gone when the function returns.
    Ship& player = ships[playerSlot];
    struct Gauge {
        int icon;
        int* maximum;
        int* current;
        sf::Color colour;
    };
    // Each row is the icon, the maximum, the current value and the bar's colour. Maximum and
    // current are both int pointers, so swapping them would still compile.
    const Gauge rows[] = {{103, &player.max_power, &player.power, sf::Color(85, 0, 255)},
                          {105, &player.max_psi, &player.psi, sf::Color(115, 20, 82)},
                          {124, &player.max_crew, &player.crew, sf::Color(148, 150, 16)},
                          {126, &player.max_hull, &player.hull, sf::Color(107, 0, 16)},
                          {101, &player.max_shields, &player.shield, sf::Color(120, 120, 245)},
                          {102, &player.max_cloak, &player.cloak, sf::Color(25, 128, 25)}};
    for (const Gauge& row : rows)
        stack.addChild(new CVClient::GuiWidgetIconBar(row.icon, row.maximum, row.current, row.colour));
}

// Builds the ship page with its weapon, system, cargo and supply slots. The page is made without a
// parent and handed back; build_hud attaches it to the page controller.
CVClient::GuiWidgetContainerImage* shipPage()
{
    auto* page = new CVClient::GuiWidgetContainerImage(0, 0, graphic_panel6, nullptr);
    auto* weapons = new CVClient::GuiWidgetItemSlotCollection(&ships[playerSlot]);
    name(weapons, "weap_slots");
    page->addChild(weapons);
    slots(*page, 25, 42, 3, 1, CVClient::SLOTS_SYS_ROW_1, 18, system_slot_press, system_slot_release, "sys_row_1");
    slots(*page, 25, 83, 2, 1, CVClient::SLOTS_SYS_ROW_2, 68, system_slot_press, system_slot_release, "sys_row_2");
    slots(*page, 25, 124, 3, 1, CVClient::SLOTS_SYS_ROW_3, 18, system_slot_press, system_slot_release, "sys_row_3");
    // Both start at -1, a value no real cargo load has, until they are set. They must be assigned
    // before the bar below is made, as it reads the capacity at once.
    cargo_used = -1;
    cargo_capacity = -1;
    // The capacity goes in as a plain number, and -1 converts to 4294967295 as the maximum. The
    // used amount goes in by address. A later change of cargo_capacity therefore does not reach
    // the bar by itself and has to be set on it, which is what its name is for.
    auto* cargoBar = new CVClient::GuiWidgetProgressBar(
        graphic_bar, 217, 6, 169, 7, 0, static_cast<unsigned>(cargo_capacity), 0,
        reinterpret_cast<const unsigned*>(&cargo_used), sf::Color(255, 0, 0), sf::Color(15, 15, 15), 0, page);
    cargoBar->tooltipMaxWidth = 500;
    name(cargoBar, "cargobar");
    page->addChild(cargoBar);
    // Placed over the bar and left empty here; its name lets other code find it and fill it in.
    auto* cargoText = new CVClient::GuiWidgetText(217, 7, "", white, page);
    cargoText->h = 8;
    name(cargoText, "cargotext");
    page->addChild(cargoText);
    // The cargo hold is 5 by 3, so 15 slots, and the supply slots are 1 by 3. Each grid has its
    // own pair of press and release callbacks.
    slots(*page, 216, 22, 5, 3, CVClient::SLOTS_CARGO, 3, cargo_slot_press, cargo_slot_release, "cargo");
    slots(*page, 170, 30, 1, 3, CVClient::SLOTS_SUPPLY, 3, supply_slot_press, supply_slot_release, "supply");
    sizedButton(*page, 217, 140, panelButtonWidth, panelButtonHeight, "Activate", activate_selected_item, 0,
                "Activates the selected item.");
    sizedButton(*page, 302, 140, panelButtonWidth, panelButtonHeight, "Jettison", jettison_selected_item, 0,
                "Jettisons and destroys the selected item.");
    // The ship drawing takes two callbacks, so a press on the hull and a press on the drive are
    // handled apart.
    auto* view = new CVClient::GuiWidgetDrawShip(59, 65);
    view->onHullClick = ship_view_hull_pressed;
    view->onDriveClick = ship_view_drive_pressed;
    page->addChild(view);
    return page;
}

// A label with a value 40 pixels to its right, label white, value green.
template <class Value>
CVClient::GuiWidgetLabelVar* statLabel(GuiWidgetContainer& page, const char* label, int y, const Value* value)
{
    // The constructor for a string value takes one more argument. With an ordinary if both calls
    // would have to compile for every value type; if constexpr drops the one that does not apply.
    // The page is passed as the parent, but adding the label to it is left to the caller.
    if constexpr (std::is_same_v<Value, std::string>)
        return new CVClient::GuiWidgetLabelVar(label, 12, y, value, 40, white, green, &page, false);
    else
        return new CVClient::GuiWidgetLabelVar(label, 12, y, value, 40, white, green, &page);
}

// Adds the widget with the stat's description as its tooltip (delays 50).
void addWithStat(GuiWidgetContainer& page, CVClient::GuiWidget* widget, const char* stat)
{
    page.addChildWithTooltip(widget, getStatDescription(stat));
}

// Adds the widget and sets the stat's description on it directly (delays 0),
// wrapped at the width when one is given.
void addStatTooltip(GuiWidgetContainer& page, CVClient::GuiWidget* widget, const char* stat, int width = 0)
{
    // Unlike addWithStat, this sets the tooltip on the widget itself, which also allows a maximum
    // width. A width of 0 leaves the widget's own setting alone.
    page.addChild(widget);
    widget->setTooltipText(getStatDescription(stat));
    if (width > 0)
        widget->tooltipMaxWidth = width;
}

// Builds the captain's page. The stat lines are 11 pixels apart, from y 18 for the name to y 106
// for dexterity; a new line has to keep to that grid or move the experience bar at y 122. The
// skill list is added later by infoPageLists.
GuiWidgetContainer* infoPage()
{
    auto* page = new GuiWidgetContainer(0, 0);
    text(*page, 60, 5, "Stats", white);
    addWithStat(*page, statLabel(*page, "Name", 18, &logonUserName), "Name");
    addStatTooltip(*page, statLabel(*page, "Class", 29, &class_text), "Class");
    addStatTooltip(*page, statLabel(*page, "Level", 40, &player_level), "Level");
    // Shares the row of the level at y 40: the level's value starts at x 52, and this text follows
    // at x 75.
    addStatTooltip(*page, new CVClient::GuiWidgetText(75, 40, &max_item_level_text, green, page), "MaxItemLevel", 500);
    addStatTooltip(*page, statLabel(*page, "Tier", 51, &ships[playerSlot].rank), "Tier", 500);
    addWithStat(*page, statLabel(*page, "Race", 62, &race_text), "Race");
    // Made of two separate texts because its caption is yellow, while statLabel draws captions in
    // white.
    addStatTooltip(*page, new CVClient::GuiWidgetText(12, 73, "Wealth", yellow, page), "Wealth", 500);
    page->addChild(new CVClient::GuiWidgetText(57, 73, &money_text, green, page));
    // Strength, intelligence and dexterity are read from entries 47 to 49 of the skills table, the
    // same entries the training window raises.
    addStatTooltip(*page, statLabel(*page, "Str", 84, &skills[47]), "Strength", 500);
    addStatTooltip(*page, statLabel(*page, "Int", 95, &skills[48]), "Intelligence", 500);
    addStatTooltip(*page, statLabel(*page, "Dex", 106, &skills[49]), "Dexterity", 500);
    auto* train = sizedButton(*page, 300, 140, panelButtonWidth, panelButtonHeight, "Train", train_button_clicked, 0,
                              nullptr, "train_but");
    // The button was made with no tooltip text, so the text is set here directly, without the
    // delays of the helper's tooltips.
    train->setTooltipText("This panel allows you to upgrade your skills using points awarded by level.");
    auto* bar = experienceBar(12, 122, 128, 8);
    name(bar, "info_exp");
    page->addChildWithTooltip(bar, "Progress to next level.");
    // Lies over the experience bar and starts empty; it is filled in through its name.
    text(*page, 60, 122, "", white, "info_exp_text");
    page->addChild(new CVClient::GuiWidgetContainerImage(140, 3, graphic_panel7, page));
    iconButton(*page, 250, 140, 48, skills_scroll_clicked, 1, true, "Scrolls skills up.", "info_up");
    iconButton(*page, 230, 140, 45, skills_scroll_clicked, -1, true, "Scrolls skills down.", "info_dn");
    return page;
}

// Adds the skill list and its headings to the page made by infoPage. The list is empty at this
// point and is found by its name when there are skills to show.
void infoPageLists(GuiWidgetContainer& page)
{
    auto* list = new CVClient::GuiWidgetContainerScrollable(170, 220);
    name(list, "skills_list");
    page.addChild(list);
    text(page, 247, 8, "Skills", white);
    page.addChildWithTooltip(new CVClient::GuiWidgetText(320, 8, "Cur", grey, &page), "Current skill level.");
    page.addChildWithTooltip(new CVClient::GuiWidgetText(360, 8, "Pot", grey, &page),
                             "Potential maximum skill level.");
}

void actionsPageWidgets(GuiWidgetContainer& page)
{
    iconButton(page, 180, 140, 48, actions_scroll_clicked, 1, true, "Scrolls action menu up.");
    iconButton(page, 160, 140, 45, actions_scroll_clicked, -1, true, "Scrolls action menu down.");
    textButton(page, 116, 140, "List", psi_list_clicked, 0, "Show psion list.");
    textButton(page, 200, 140, "Settings", action_settings_clicked, 0, "Show action bar settings.");
    // setRowCallback takes no argument, so the callback is stored in the global before the list is
    // told to use it.
    CVClient::actionRowCallback = action_list_item_clicked;
    auto* list = new CVClient::GuiWidgetContainerScrollable(20, 340);
    list->setRowCallback();
    name(list, "action_list");
    page.addChild(list);
    // Each pair is a caption and its x position; the captions share y 8, above the list.
    const std::pair<const char*, int> headers[] = {{"Type", 20}, {"Name", 70}, {"Cost", 270}, {"Key", 330}};
    for (const auto& header : headers)
        text(page, header.second, 8, header.first, white);
}

// Fills the scan window with its five pages. The order of the addChild calls on scan fixes the
// page numbers, so a new page belongs at the end unless the code that selects pages changes too.
// The texts are bound to members of scan, which has to live as long as the widgets do.
void scanPages(CVClient::GuiWindowScan& scan)
{
    // Page 0: the scanned ship.
    auto* ship = new CVClient::GuiWidgetContainerImage(95, 38, graphic_scanner, nullptr);
    auto* talk = sizedButton(*ship, 50, -50, 30, 20, "Talk", ship_talk_clicked, 0,
                             "Starts a conversation with this NPC.", "ship_talk");
    // Hidden at first; the name "ship_talk" lets other code show it when a conversation is
    // possible.
    talk->visible = false;
    text(*ship, 59, -31, "Scan", white);
    // Both tuples must have the same type for this list to compile, so shipName and shipType have
    // to be of one type.
    for (const auto& [x, y, title] : {std::tuple{64, -20, &scan.shipName}, std::tuple{65, -10, &scan.shipType}}) {
        auto* line = new CVClient::GuiWidgetLabelVar(x, y, title, green, 0);
        line->setCentered(true);
        ship->addChild(line);
    }
    struct Number {
        const char* caption;
        int x;
        int y;
        const float* value;
        int valueX;
        int valueY;
    };
    // Each row holds the caption's position, then the value's position. They are given separately
    // because the offset between them differs: hull is straight below its caption, crew is 6
    // pixels further right, psi 2 pixels further left.
    const Number numbers[] = {{"Hull", 122, 71, &scan.hull, 122, 82},
                              {"Crew", 8, 71, &scan.crew, 14, 82},
                              {"Power", 7, 9, &scan.power, 14, 20},
                              {"Shields", 112, 9, &scan.shields, 122, 20},
                              {"Psi", 70, 76, &scan.psi, 68, 86}};
    for (const Number& n : numbers) {
        text(*ship, n.x, n.y, n.caption, green);
        ship->addChild(new CVClient::GuiWidgetLabelVar(n.valueX, n.valueY, n.value, green, 0, 0));
    }
    ship->addChild(new CVClient::GuiWidgetText(66, 104, &scan.shipStatus, green, ship));
    scan.addChild(ship);

    // Page 1: the scanned item.
    auto* item = new GuiWidgetContainer(102, 38);
    text(*item, 52, -31, "Scan", white);
    item->addChild(new CVClient::GuiWidgetText(23, -10, &scan.itemName, green, item));
    item->addChild(new CVClient::GuiWidgetText(23, 0, &scan.itemKind, green, item));
    // Rows are 11 pixels apart from y 17, so row 3 is at y 50. The value's colour is passed by
    // address, which lets each row be recoloured without touching its widget.
    for (int i = 0; i < CVClient::GuiWindowScan::itemRows; ++i)
        item->addChild(new CVClient::GuiWidgetLabelVar(&scan.rowLabels[i], -3, 17 + 11 * i, 90, &scan.rowValues[i],
                                                       &green, &scan.rowColors[i], 0, false));
    item->addChild(new CVClient::GuiWidgetText(-3, 105, &scan.itemIdLine, green, item));
    scan.addChild(item);

    // Page 2: the scanned planet.
    auto* planet = new GuiWidgetContainer(102, 38);
    planet->addChild(new CVClient::GuiWidgetText(30, -10, &scan.planetName, green, planet));
    // The planet rows use the same grid as the item rows, 17 + 11 * i, with label and value both
    // taken from scan.
    for (int i = 0; i < CVClient::GuiWindowScan::planetRows; ++i)
        planet->addChild(new CVClient::GuiWidgetLabelVar(&scan.planetLabels[i], 0, 17 + 11 * i, 0,
                                                         &scan.planetValues[i], green, 0, 0, 0));
    auto* interact = sizedButton(*planet, 20, 90, 90, 40, "Interact", buy_sell_clicked, 0, nullptr, "buy_sell");
    // Hidden like the talk button, and reached by its name "buy_sell".
    interact->visible = false;
    scan.addChild(planet);

    // Page 3: the planet's options.
    auto* options = new GuiWidgetContainer(102, 38);
    text(*options, 45, -30, "Actions", white);
    for (int i = 0; i < 8; ++i) {
        // The options use entries 1 to 8 of option_texts; entry 0 has no row here. The rows are 12
        // pixels apart, so the last one is at y 84.
        std::string* option = &option_texts[static_cast<std::size_t>(i) + 1];
        options->addChild(new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::CommandRow{}, 12 * i, option,
                                                        green, option));
    }
    scan.addChild(options);

    // Page 4: empty.
    scan.addChild(new GuiWidgetContainer(102, 38));
}

// Builds the right part of the bottom panel: the radar, the menu buttons, the radar buttons and
// the scan window. The panel is attached to bottom at once, so the caller need not use the
// returned pointer.
GuiWidgetContainer* rightPanel(CVClient::GuiWidgetContainer& bottom)
{
    auto* panel = new CVClient::GuiWidgetContainerImage(392, 0, graphic_panel8, &bottom);
    bottom.addChild(panel);
    auto* radar = new CVClient::GuiWindowRadar(panel);
    name(radar, "radar");
    radar->markerSheet = graphic_text;
    // The radar gets pointers into the game tick's state and the map data, not copies, so it
    // follows them without being told. gameTick() must therefore keep returning the same object.
    radar->pulse1 = &gameTick().sweepA;
    radar->pulse2 = &gameTick().sweepB;
    radar->layer0 = local_tiles[0];
    radar->layer1 = local_tiles[1];
    radar->explored = explored_map;
    radar->animationCounter = &gameTick().phase;
    radar->planets = &planets;
    radar->contacts = &scan_contacts;
    radar->piles = &piles;
    radar->fields = &fields;
    panel->addChild(radar);

    // Positions in a group are relative to it. This one is at (0, 0), so its buttons use panel
    // coordinates; the radar group further down is at (316, 140), which puts its Scan button at x
    // 338.
    auto* menu = new CVClient::GuiWidgetButtonGroup(0, 0, panel);
    struct MenuButton {
        const char* caption;
        int y;
        ClickCallback onClick;
        int value;
        const char* tooltip;
    };
    // The buttons are 18 pixels apart from y 23 to 95; with a height of 15 that leaves a gap of 3.
    // Options is the one entry that passes 1 to its callback.
    const MenuButton buttons[] = {{"Ship", 23, ship_page_clicked, 0, "Displays main cargo and systems."},
                                  {"Info", 41, info_page_clicked, 0, "Contains skill information and captain stats."},
                                  {"Actions", 59, actions_page_clicked, 0, "Contains abilities available to you."},
                                  {"Options", 77, options_button_clicked, 1, "Modify game options."},
                                  {"Quit", 95, quit_button_clicked, 0, "Quits the game."}};
    for (const MenuButton& b : buttons)
        menu->addButtonWithTooltip(new CVClient::GuiWidgetButton(5, b.y, panelButtonWidth, panelButtonHeight,
                                                                 b.caption, b.onClick, b.value, menu),
                                   b.tooltip);
    panel->addChild(menu);

    auto* radarButtons = new CVClient::GuiWidgetButtonGroup(316, 140, panel);
    // The three radar buttons share one callback and are told apart by value: 0 zooms in, 1
    // switches the scan beacon and 2 zooms out.
    name(radarButtons, "radar_buttons");
    radarButtons->addButtonWithTooltip(new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Icon{},
                                                                     graphic_frame_small, 0, 0, 5,
                                                                     radar_button_clicked, 0),
                                       "Zoom in.");
    radarButtons->addButtonWithTooltip(new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Text{},
                                                                     graphic_frame_small, 22, 0, "Scan",
                                                                     radar_button_clicked, 1),
                                       "Enable/Disable scan beacon.");
    radarButtons->addButtonWithTooltip(new CVClient::GuiWidgetButton(CVClient::GuiWidgetButton::Icon{},
                                                                     graphic_frame_small, 74, 0, 12,
                                                                     radar_button_clicked, 2),
                                       "Zoom out.");
    panel->addChild(radarButtons);

    auto* scan = new CVClient::GuiWindowScan();
    name(scan, "scan_gui");
    panel->addChild(scan);
    // The pages are filled in after the scan window has joined the panel.
    scanPages(*scan);
    return panel;
}

} // namespace

// Builds the whole HUD and leaves it hidden. The order matters in several places: the registry and
// the manager come before anything that uses them, and pages and stacks take their order from
// their addChild calls.
void build_hud()
{
    // The caller destroys the older tree first. Should one still exist, it
    // goes here: built over, the whole older tree with every window it holds
    // would be leaked, its windows still registered with the older manager.
    if (widgetRegistry) {
        delete widgetRegistry;
        // Cleared so that the pointer does not refer to the deleted registry while the new root is
        // being made.
        widgetRegistry = nullptr;
    }
    const int W = GameScreen::screenWidth;
    const int H = GameScreen::screenHeight;
    auto* root = new GuiWidgetContainer(0, 0);
    // Set before the windows are built, because longTextWindow takes both the root and the window
    // manager from this global.
    widgetRegistry = new GuiWidgetRegistry(root);
    auto* manager = new CVClient::GuiWindowManager(root);
    widgetRegistry->windowManager = manager;
    root->addChild(manager);
    root->w = W - 1;
    root->h = H - 1;

    auto* target = new CVClient::GuiWidgetTooltipTarget();
    root->addChild(target);
    // Kept in a global as well, so that the tooltip code can reach the target without searching
    // the tree.
    CVClient::tooltipTarget = target;

    // The stack begins 64 pixels from the right edge, which leaves room for the 62-pixel portrait.
    auto* stack = new CVClient::GuiWidgetStack(W - 64, 0, 0, 0, 0);
    root->addChild(stack);

    auto* buffs = new GuiWidgetContainer(8, 8);
    root->addChild(buffs);
    auto* clientBuf = new CVClient::GuiWindowShipBufs(graphic_bufs_big, 15, 0, H - 180, 32, 75, buffs);
    name(clientBuf, "client_buf");
    buffs->addChild(clientBuf);
    clientBuf->ySpacing = 1;

    // On a screen 1280 wide the bar runs from x 768 to 1024, and its text starts at x 880, inside
    // it. The text is hidden until something shows it.
    auto* mainExp = experienceBar(W / 2 + 128, 8, 256, 10);
    name(mainExp, "main_exp");
    root->addChildWithTooltip(mainExp, "Progress to next level.");
    auto* mainExpText = new CVClient::GuiWidgetText(W / 2 + 240, 9, "", white, root);
    name(mainExpText, "main_exp_text");
    root->addChild(mainExpText);
    mainExpText->visible = false;

    longTextWindow("captain", &captainsLog, "Captain's Log", captain_close_clicked, captain_scroll_clicked, "cpt_up",
                   "cpt_dn");
    longTextWindow("changelog", &clientChangelogText, "Client changelog", changelog_close_clicked,
                   changelog_scroll_clicked, "clog_up", "clog_dn");

    gauges(*stack);

    // Centres the panel: a width of 1280 gives 128, and 1024 gives 0. On a narrower screen the
    // result is negative and the panel sticks out equally on both sides.
    const int panelX = (W - panelWidth) / 2;
    auto* bottom = new CVClient::GuiWidgetContainerAnimate(panelX, H - panelHeight, panelX);
    bottom->x = panelX;
    // The constructor was given H - 160 as the panel's height on the screen; moving it to H parks
    // it just below the bottom edge, ready to slide in.
    bottom->y = H;
    bottom->atRest = 1;
    bottom->direction = 1;
    name(bottom, "bottom_panel");
    root->addChild(bottom);

    // The cursor's image may be registered as a strip or as a single image,
    // as every sheet of the graphics table.
    CVAClient::AssetImage* cursorAsset = CVAClient::AssetProvider::get<CVAClient::AssetImageStrip>("graphic_cursor");
    if (cursorAsset == nullptr)
        cursorAsset = CVAClient::AssetProvider::get<CVAClient::AssetImageSingle>("graphic_cursor");
    // Without a cursor image, or without a sheet in it, no cursor widget is made and the rest of
    // the HUD is still built.
    if (cursorAsset != nullptr) {
        if (SpriteSheet* sheet = cursorAsset->getSpriteSheet()) {
            auto* cursor = new CVClient::GuiWidgetCursor(sheet);
            widgetRegistry->cursor = cursor;
            root->addChild(cursor);
        }
    }

    auto* left = new CVClient::GuiWidgetContainerImage(0, 0, graphic_panel4, bottom);
    name(left, "left_panel");
    bottom->addChild(left);
    auto* pages = new CVClient::GuiWidgetContainerPaged(0, 3);
    left->addChild(pages);
    // The info page is built before the ship page but added after it: the addChild calls below
    // make ship page 0, info page 1 and actions page 2.
    GuiWidgetContainer* info = infoPage();
    GuiWidgetContainer* ship = shipPage();
    name(pages, "lpage_controller");
    auto* actions = new GuiWidgetContainer(0, 0);
    pages->addChild(ship);
    pages->addChild(info);
    pages->addChild(actions);

    rightPanel(*bottom);
    infoPageLists(*info);
    actionsPageWidgets(*actions);
    // Added after the gauges, so the group's display follows them in the stack.
    auto* group = new CVClient::GuiWindowGroup();
    name(group, "group_gui");
    stack->addChild(group);

    // Comes after the tree is complete, so the windows made there can rely on the registry, the
    // manager and the panel.
    build_hud_windows();

    bottom->visible = false;
    // The full panel height, matching the panel's start at H, which is 160 pixels below its place
    // at H - 160.
    GameScreen::panelOffset = panelHeight;
    // From now on each frame draws the game cursor over the play area.
    // Nothing else ever turns this switch on: left off, the move cursor over
    // the play area and the dragged item's picture on the pointer would
    // never show.
    Hud::gameCursor = 1;
}
