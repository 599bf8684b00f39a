#pragma once
// The older game core's shared state: the process-wide game values that the
// network handlers, the movement, the requests, the HUD and the windows read
// and write, the lookup tables built once at start-up, and the small helpers
// that many of them call.
//
// Everything here belongs to the main thread; the network threads never touch
// it. There are no locks.
//
// The item list lives in client/world/starnet_items.h, the ship table in
// client/world/starnet_ships.h, the game text log in client/world/textlog.h.

#include "client/asset/loading_screen.h"
#include "client/world/world_objects.h"

#include <SFML/Graphics/Color.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

struct AreaRecord;
struct Door;
struct Field;
struct ItemStructure;
struct Missile;
struct Pile;
struct Planet;
struct PlayerAction;
struct ShipBuf;
struct ShipDetail;
struct Spark;
struct Thing;
struct TileDefinition;
struct TilePlacement;

// --- Sizes ---------------------------------------------------------------------

inline constexpr std::size_t currentFunctionSize = 100;
inline constexpr std::size_t noticeBufferSize = 100;
inline constexpr std::size_t groupSize = 20;
inline constexpr std::size_t quadrantCount = 32; // per axis of the galaxy
inline constexpr std::size_t weaponSlotCount = 4;
inline constexpr std::size_t systemSlotCount = 8;
inline constexpr std::size_t cargoSlotCount = 18;
inline constexpr std::size_t lockerSlotCount = 40;
inline constexpr std::size_t skillCount = 60;
inline constexpr std::size_t optionLineCount = 36;
inline constexpr std::size_t optionLineSize = 33;
inline constexpr std::size_t quickSlotCount = 30;
inline constexpr std::size_t angleCount = 256; // angles per turn: 0 up, 64 right, 128 down, 192 left
inline constexpr std::size_t directionSpeeds = 128;
inline constexpr std::size_t effectDirectionSpeeds = 25;
inline constexpr std::size_t longDirectionSpeeds = 512;
inline constexpr std::size_t glyphCodeCount = 291; // character codes 0..290
inline constexpr std::size_t starPointsPerSector = 16;

// --- Game-state values (main thread only) ----------------------------------------
// One instance each, for the whole run. The start-up routine gives most of
// them their first values; the rest start at what is written here.

// The routine that is running, as a breadcrumb for diagnostics ("find_gid").
inline char current_function[currentFunctionSize] = {};
// 0 not connected; 1 logon sent; 4 server still booting; 9 in game.
inline std::int32_t connection_state = 0;
// 1 asks the frame update to log on once; the logon sets it back to 0.
inline std::int32_t connect_pending = 0;
// The selected ship, the attacked ship and the third tracked ship (ids).
inline std::int32_t target_id = 0;
inline std::int32_t attack_target_id = 0;
inline std::int32_t requested_target_id = 0;
// The attack target the server confirmed last.
inline std::int32_t last_attack_target = 0;
// Pixel-precise steering: a flag and the target point in half-tiles.
inline std::int32_t steering_active = 0;
inline std::int32_t steering_x = 0;
inline std::int32_t steering_y = 0;
// The shared status text that draw_status_text shows: the status line the
// loading screen writes and shows.
inline std::string& status_text = loadingStatusText;
// The open page of the bottom panel: 0 none, 1 to 7.
inline std::int32_t bottom_panel_page = 0;
// 1 while the bottom panel shows the option lines.
inline std::int32_t options_menu = 0;
// The full view over the game (0 the game, 23 the help screen, 24 the galaxy
// map) is the in-game dialog mode, dialogMode of client/legacyui/hud_state.h.
// Set by the galaxy map when its own key closed it, so that the key's
// release runs no map command as well.
inline std::int32_t mapKeyConsumed = 0;
// The map marker in half-tiles that the galaxy map and the radar set; -1
// for none.
struct MapPoint {
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool operator==(const MapPoint&) const = default;
};
inline MapPoint markerPosition;
// The player's level, from the player's own ship detail.
inline std::int32_t player_level = 0;
// The player's effective level in parentheses, or "(infinite)".
inline std::string player_level_text;
inline std::int32_t money = 0;
inline std::string money_text;
inline std::string class_text;
// The character's race and the highest item level it may use (as shown);
// the info page shows them. No segment the client reads carries them, so
// they keep their starting values. The character's tier is the rank of the
// player's own ship (Ship::rank), from its ship detail.
inline std::string race_text;
inline std::string max_item_level_text;
// The logged-on character's clan ("" without one); its name is the logon's
// user name (logonUserName).
inline std::string clan_name;
// The loaded fighters and missiles (null when none): the first of each kind
// in the supply slots, as the cargo and item detail segments leave them; the
// status window shows them. The player's player-versus-player points are the
// own ship's PvP value (Ship::pvp).
inline ItemStructure* fighter_item = nullptr;
inline ItemStructure* missile_item = nullptr;
// A countdown in game ticks and its start value (the HUD's progress fill).
inline std::int32_t progress_countdown = 0;
inline std::int32_t progress_total = 0;
// Counted down instead of the progress countdown while above 0.
inline std::int32_t second_countdown = 0;
// 1 while a time synchronisation with the server is under way.
inline std::uint8_t sync_pending = 0;
// Length of one game tick in seconds.
inline double tick_interval = 0.1024746276;
// Millisecond time of the last ping, and the last measured latency.
inline double ping_sent_time = 0.0;
inline double latency = 0.0;
// 1 when player-versus-player combat is on for the player.
inline std::int32_t pvp_flag = 0;
inline std::int32_t notice_flag = 0;
inline char notice_buffer[noticeBufferSize] = {};
// 1 while the player is in a group.
inline std::int32_t group_flag = 0;
// The group, by group slot 0..19.
inline std::array<std::int32_t, groupSize> group_member_id{};
inline std::array<std::int32_t, groupSize> group_hull_max{};
inline std::array<std::int32_t, groupSize> group_hull{};
inline std::array<ShipDetail*, groupSize> group_detail{};
inline std::array<std::int32_t, groupSize> group_member_value{};
inline std::array<std::int32_t, groupSize> group_member_x{}; // half-tiles, while the ship is not in the table
inline std::array<std::int32_t, groupSize> group_member_y{};
// Empties the group: no member, no flag.
void clear_group();
// Category of each galaxy quadrant, [quadrant x][quadrant y].
inline std::int32_t quadrant_category[quadrantCount][quadrantCount] = {};
// The action that waits for a target click; "" for none.
inline std::string pending_action_name;
// 0, 1 or 2: how many lines the text log shows.
inline std::int32_t text_log_display_size = 1;
// The cargo in use and the cargo capacity as the server's cargo text told
// them; -1 before the HUD's cargo bar is built.
inline std::int32_t cargo_used = -1;
inline std::int32_t cargo_capacity = -1;
// Items may not be dropped while this is above 0; the game tick lowers it.
inline std::int32_t item_drop_delay = 0;
// 1 once the game has been entered ("!LOADDONE!").
inline std::int32_t game_entered = 0;
// The request tick's 1-to-12 counter.
inline std::int32_t request_tick_counter = 1;
// The field-of-view refresh counter and the tile of the last computation.
inline std::int32_t fov_refresh_counter = 0;
inline std::int32_t fov_last_x = 0;
inline std::int32_t fov_last_y = 0;
// Per-frame values of the drawing: the player drawing's countdown (the
// request tick's slow countdown, lowered to 0 as its sub-tick counter comes
// round) and the ship drawing's animation step (2 to 6).
inline std::int32_t player_draw_countdown = 10;
inline std::int32_t ship_animation_step = 2;
// Turns an atan2 result into the 256-step angle scale: 256 / pi.
inline double angle_scale = 256.0 / std::numbers::pi;

// Equipment of the player.
inline std::array<ItemStructure*, weaponSlotCount> weapon_slots{};
inline std::array<std::int32_t, weaponSlotCount> weapon_damage_time{};
inline std::array<std::int32_t, weaponSlotCount> weapon_active{};
inline std::array<ItemStructure*, systemSlotCount> system_slots{};
inline std::array<std::int32_t, systemSlotCount> system_damage_time{};
// The damage countdowns under the names the HUD's item slots read them by.
inline auto& weaponDamageTimers = weapon_damage_time;
inline auto& componentDamageTimers = system_damage_time;
inline std::int32_t shields_active = 0;
inline std::int32_t cloak_active = 0;
// Point requests the module switches ask for on entering the game: the
// shields' ("#MPTS") and the cloak's ("#MPTC"); above 0 sends one.
inline std::int32_t shield_point_requests = 0;
inline std::int32_t cloak_point_requests = 0;
// 1 once this entry has sent "#MPTS", and "#MPTC": each entry clears both,
// so a kind is asked for once per entry, at the entry or when the details of
// a fitted module come after it.
inline std::int32_t shield_points_asked = 0;
inline std::int32_t cloak_points_asked = 0;
// Slots 1 to 15 are the hold, 16 to 18 the supply.
inline std::array<ItemStructure*, cargoSlotCount> cargo_slots{};
inline std::array<std::int32_t, cargoSlotCount> cargo_quantity{};
inline std::array<ItemStructure*, lockerSlotCount> locker_slots{};
inline std::array<std::int32_t, lockerSlotCount> locker_quantity{};
// The nine combine positions of the fabrication screens, as the server's
// combine segment sent them; a quantity of 0 marks an empty position.
inline std::array<ItemStructure*, 9> combine_items{};
inline std::array<std::int32_t, 9> combine_quantities{};
// One side of a trade: its nine items and quantities, money and agreement
// (2 agreed).
struct TradeSide {
    std::array<ItemStructure*, 9> items{};
    std::array<std::int32_t, 9> quantities{};
    std::int32_t money = 0;
    std::int32_t agree = 0;
};
inline TradeSide trade_own;
inline TradeSide trade_partner;
inline std::int32_t trade_partner_ship = 0;
// 0 none, 1 locker open, 4 trading, 22 combining.
inline std::int32_t item_exchange_mode = 0;

// Skills by skill kind.
inline std::array<std::int32_t, skillCount> skills{};
inline std::array<std::int32_t, skillCount> modified_skills{};
inline std::array<std::int32_t, skillCount> skill_potentials{};

// The world lists (newest first); the world objects' planets, piles and
// things are in client/world/world_objects.h. Their records belong to the
// modules that fill them; the start-up only empties the heads.
inline AreaRecord* area_records = nullptr;
inline ShipDetail* ship_details = nullptr;
inline ItemStructure* item_list = nullptr;
inline Missile* missiles = nullptr;
inline Door* doors = nullptr;
inline TileDefinition* tile_definitions = nullptr;
inline TilePlacement* tile_placements = nullptr;
inline ShipBuf* buff_definitions = nullptr;
inline Field* fields = nullptr;
inline Spark* sparks = nullptr;

// Unlinks record from the list at head; false when it is not there. The
// caller still owns it.
template <typename Record>
bool unlink_record(Record*& head, const Record* record)
{
    for (Record** link = &head; *link != nullptr; link = &(*link)->next)
        if (*link == record) {
            *link = record->next;
            return true;
        }
    return false;
}

// Frees every record of the list at head and leaves it empty.
template <typename Record>
void free_records(Record*& head)
{
    while (head != nullptr) {
        Record* next = head->next;
        delete head;
        head = next;
    }
}

// Frees the records of every world list above through the modules that own
// them (the world objects, the map's records and doors, the projectiles) or
// directly (items, ship details, buff definitions, sparks) and leaves the
// heads empty. Whatever still points at an item (the ship table, the
// equipment tables) must be reset after it.
void free_game_lists();

// The lines of the bottom panel's menus, as texts and as 33-byte buffers
// (allocated by the first start-up, kept for the run).
inline std::array<std::string, optionLineCount> option_texts{};
inline std::array<char*, optionLineCount> option_lines{};
// The quick-slot action names, and the two tables of numbers beside them.
inline std::array<std::string, quickSlotCount> quick_slot_names{};
inline std::array<std::int32_t, quickSlotCount> quick_slot_table_a{};
inline std::array<std::int32_t, quickSlotCount> quick_slot_table_b{};

// --- Lookup tables (built by init_game_variables) --------------------------------
// The direction tables give the x and y step of a move of length v at angle a,
// stored [v][a].

inline std::int32_t dir_x[directionSpeeds][angleCount] = {};
inline std::int32_t dir_y[directionSpeeds][angleCount] = {};
inline float dir_fx[directionSpeeds][angleCount] = {};
inline float dir_fy[directionSpeeds][angleCount] = {};
// Scaled by 5, the vertical step flattened by 0.85 (sparks, effects).
inline std::int32_t effect_dir_x[effectDirectionSpeeds][angleCount] = {};
inline std::int32_t effect_dir_y[effectDirectionSpeeds][angleCount] = {};
// The vertical step flattened by 0.85 (the drawing).
inline std::int32_t long_dir_x[longDirectionSpeeds][angleCount] = {};
inline std::int32_t long_dir_y[longDirectionSpeeds][angleCount] = {};
// Pixel width of each character code of the game text font; 0 below 32.
inline std::int32_t glyph_width[glyphCodeCount] = {};
// Offsets inside a 32-pixel galaxy map sector, 2 to 29: [sector x][sector y][point].
struct StarPoint {
    float x = 0.0f;
    float y = 0.0f;
};
inline StarPoint star_points[quadrantCount][quadrantCount][starPointsPerSector] = {};
// The colours of the particle system.
inline std::vector<sf::Color> particle_colors;

// --- Operations --------------------------------------------------------------------

// Gives the game state its start values and builds the lookup tables. Runs at
// start-up before the window and any connection exist; may run again.
void init_game_variables();
// Puts every game-state value above back to the start value written beside
// it: selections, texts, counters, the group, the equipment and skill
// tables (their item pointers cleared, the items stay in the item list),
// the quick slots and the option lines (the buffers kept, zeroed). The
// world lists and the lookup tables are left alone: each list has its own
// free, and the tables never change after init_game_variables.
void reset_game_values_for_testing();

// How many level bands b lies above (positive) or below (negative, at most 3)
// the reference level a.
std::int32_t level_difference(std::int32_t a, std::int32_t b);

// The heading 0..255 from the first point toward the second (0 up, 64 right,
// 128 down, 192 left; y grows downward). Identical points give 64.
std::int32_t calc_angle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// Runs a text as if the player had typed it into the chat input.
void chatExecute(const char* text);
// Takes chatExecute's texts instead of the chat when set (tests).
namespace ChatExecuteHook {
inline std::function<void(const char*)> call;
}

// Ends the client with a logged reason: stops the network threads, sets the
// exit flag and leaves through the exit routine.
void close_game(const char* reason);

// Writes the breadcrumb of the running routine into current_function: the
// name cut to the buffer, always ended (as snprintf with "%s" would). A name
// the compiler knows (a literal) that fits is one fixed-size copy.
void set_current_function_text(const char* name);
inline void set_current_function(const char* name)
{
    if (__builtin_constant_p(name != nullptr && __builtin_strlen(name) < currentFunctionSize)
        && name != nullptr && __builtin_strlen(name) < currentFunctionSize) {
        __builtin_memcpy(current_function, name, __builtin_strlen(name) + 1);
        return;
    }
    set_current_function_text(name);
}

// A text at Debug on the Message channel.
void log_message_debug(const char* text);
// printf-style formatting into a buffer of size bytes, never past its end
// (nothing happens for a null buffer or size 0).
void format_into(char* buffer, std::size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
