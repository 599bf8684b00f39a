/*
 * Takes the client from cleared state into the running game. init_fields empties the player slot,
 * effects, bolts and quick slots and connects the chat. enter_game then marks the player as
 * entered, sends the opening requests and channel settings and shows the interface.
 * note_area_entered ends the loading screen only once entry, a player ship and a loaded area have
 * come together, whichever is last. ready_weapons separately fills empty weapon slots from the
 * cargo.
 */
#include "client/world/game_entry.h"

#include "client/asset/loading_screen.h"
#include "client/world/bolts.h"
#include "client/world/game_core.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_event.h"
#include "client/gui/window/gui_window_about.h"
#include "client/gui/window/gui_window_info_quick.h"
#include "client/gui/window/gui_window_launcher.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/legacyui/hud_items.h"
#include "client/world/map.h"
#include "client/world/parsefile.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/changelog.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "trellum/format.h"

#include <SFML/Graphics/Color.hpp>

#include <algorithm>

namespace {

constexpr float dotFrameFactor = 0.03125f;
constexpr std::size_t firstDotColumn = 12;
constexpr std::int32_t subTickStart = 100;
constexpr std::int32_t nearTheEdge = 20;
constexpr std::int32_t weaponType = 1;
constexpr std::int32_t mostReadiedWeapons = 2;
constexpr std::int32_t quickReferenceLevel = 5;

// A set frame hook replaces updateFrame entirely, so the dots can be drawn without the real frame
// code.
void redraw()
{
    if (GameEntryHooks::frame)
        GameEntryHooks::frame(dotFrameFactor);
    else
        updateFrame(dotFrameFactor);
}

// A progress dot in the newest line of the text log, then a redraw.
void progress_dot(std::size_t column)
{
    // Writes in place, so the newest log line must already reach the column; init_fields uses
    // columns 12 to 15.
    text_log.chars(textLogLines - 1)[column] = '.';
    redraw();
}

// Leaves gid at 0, which keeps note_area_entered from starting the game until the slot holds a
// real ship again.
void reset_player_slot()
{
    Ship& player = ships[playerSlot];
    player.gid = 0;
    player.con = 0;
    player.level = 0;
    player.detail_state = 0;
    player.x = 0;
    player.y = 0;
    player.px = 0.0f;
    player.py = 0.0f;
    player.heading = 1;
    player.tint = sf::Color::White;
    player.resync_a = 0;
    player.resync_b = 0;
    player.chat_text.clear();
    player.class_name.clear();
    player.name.clear();
    player.detail_text.clear();
    player.extra_text.clear();
}

void send_channel(const char* channel, const CVAClient::ConfigurationPropertyBool& setting)
{
    // With the shout setting on, this sends "/CHAN SHOUT ON".
    out_input(Trellum::format("/CHAN %s %s", channel, setting.get() ? "ON" : "OFF"));
}

} // namespace

void init_fields()
{
    init_distance_tables();
    reset_player_slot();
    angle_scale = 256.0 / std::numbers::pi;
    for (std::size_t column = firstDotColumn; column < firstDotColumn + 3; ++column)
        progress_dot(column);
    // A default Effect has kind 0, the mark of a free entry.
    effects.fill(Effect{});
    effects_present = 0;
    request_cycle = subTickStart;
    progress_dot(firstDotColumn + 3);

    // Must follow the last progress dot, which is written into this log.
    clear_text_log();
    for (std::string& name : quick_slot_names)
        name.clear();
    quick_slot_table_a.fill(0);
    quick_slot_table_b.fill(0);
    modified_skills.fill(0);
    skill_potentials.fill(0);
    CVAClient::chatInputLine().historyIndex = CVAClient::chatHistoryRows - 1;
    free_bolts();

    CVAClient::chatSetCallbacks([](std::string text, sf::Color colour) { print_string_color(text, colour); },
                                [](std::string text) { out_input(text); });
}

// Needs the player's slot filled beforehand: the gid, position, rank and level are all read from
// it here.
void enter_game()
{
    const CVAClient::GuiWindowLauncher* launcher = CVAClient::Gui::Launcher;
    const std::string character = launcher != nullptr ? launcher->characterName() : std::string();
    add_captain_log(Trellum::format("Connected %s.", character.c_str()));
    game_entered = 1;
    out_of_world = 0;
    dialogMode = 0;

    Ship& player = ships[playerSlot];
    out_target(player.gid, 0);
    // One low axis is enough: 19, 300 starts a transition, while 20, 20 does not.
    if (player.x < nearTheEdge || player.y < nearTheEdge) {
        player.nav_x = 0;
        player.nav_y = 0;
        out_ship_transition();
    }

    text_log_display_size = 1;
    game_start_time = tick_clock_ms();
    game_entry_time = game_start_time;
    if (CVAClient::Settings::client::debug.get())
        print_text("Client Debug Logging ON");

    toggle_game_menu();
    // The module switches come back on for the modules fitted now.
    count_point_requests();
    send_point_requests();
    // The in-game interface: the HUD's bottom parts and the quick and pet
    // menus.
    setHudPanelVisible(true);
    ping_sent_time = static_cast<double>(tick_clock_ms());
    init_standard_actions();
    actionsReady = 1;

    out_input("/ANON");
    out_input("/ANON");
    namespace channels = CVAClient::Settings::channels;
    send_channel("SHOUT", channels::shout);
    send_channel("AUCTION", channels::auction);
    send_channel("CONNECT", channels::connection);
    send_channel("CAST", channels::cast);
    send_channel("HELP", channels::help);

    // A version new to this installation shows its change log: the About
    // window's Changelog button, as if the player had pressed it.
    if (CVAClient::isNewClientVersion()) {
        // The callback may be unset, in which case a new version opens nothing here.
        if (const CVAClient::GuiWindowAbout::Callback openChangelog = CVAClient::GuiWindowAbout::getOnChangelog()) {
            CVAClient::GuiEvent event;
            openChangelog(nullptr, event);
        }
    }

    // The setting asks for one showing and is cleared by it. A rank 0 player up to level 5 gets
    // the window on every entry regardless; at level 6 only the setting brings it up.
    if (CVAClient::Gui::InfoQuick != nullptr
        && (CVAClient::Settings::client::infoQuick.get() || (player.rank == 0 && player.level <= quickReferenceLevel))) {
        CVAClient::Settings::client::infoQuick.set(false);
        CVAClient::Gui::InfoQuick->show();
    }

    CVAClient::Gui::Event::doIngameEntered();
    // Finishes the entry at once if the area is already loaded. Otherwise this call does nothing,
    // and a later one has to end the loading screen. It relies on game_entered having been set
    // above.
    note_area_entered();
}

// Can be called repeatedly and at any stage: it changes nothing until all three conditions hold,
// and after that it only writes the same values again.
void note_area_entered()
{
    if (game_entered != 1 || ships[playerSlot].gid == 0 || !area_loaded_for_player())
        return;
    game_in_progress = 1;
    splash_screen = 0;
    loadingScreen = false;
}

void ready_weapons()
{
    // A single occupied weapon slot stops everything, so a loadout the player already has is left
    // as it is.
    if (std::any_of(weapon_slots.begin(), weapon_slots.end(), [](const ItemStructure* item) { return item != nullptr; }))
        return;
    std::int32_t moved = 0;
    for (std::size_t slot = 0; slot < cargo_slots.size() && moved < mostReadiedWeapons; ++slot) {
        const ItemStructure* item = cargo_slots[slot];
        if (item == nullptr || item->type != weaponType)
            continue;
        // Done only once a weapon is found, so a drag in progress survives when the cargo has
        // none.
        cancel_item_drag();
        // The running count is also the target position: weapons in cargo slots 4 and 9 go out
        // with 0 and 1.
        out_move_pile(2, static_cast<std::int32_t>(slot), 99, 3, moved, 99, 1);
        ++moved;
    }
}
