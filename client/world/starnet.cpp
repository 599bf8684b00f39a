/*
 * Sets up, resets and releases the game-wide state that the rest of the client reads through
 * globals, and holds a few small helpers for levels, angles, chat, logging and closing.
 * init_game_variables gives the globals their starting values and builds the direction, glyph,
 * star and colour tables. free_game_lists passes the release of the lists to the functions that
 * own them, and reset_game_values_for_testing restores plain values without rebuilding tables.
 * calc_angle numbers its directions the same way round as the direction tables, starting at
 * negative y.
 */
#include "client/world/starnet.h"

#include "client/world/bolts.h"
#include "client/chat/chat_factory.h"
#include "client/environment.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/hud_state.h"
#include "client/world/map.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_window.h"
#include "client/runtime/log.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "platform/random_draw.h"
#include "trellum/format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The glyphs of the game text font whose width is not 7.
struct GlyphWidth {
    // Unsigned, so that it can index glyph_width directly.
    unsigned char code;
    std::int32_t width;
};
constexpr GlyphWidth glyphWidthExceptions[] = {
    {' ', 5}, {'#', 9}, {'%', 10}, {'&', 9}, {',', 4}, {'-', 10}, {'.', 4}, {'4', 8}, {'@', 11},
    {'A', 8}, {'B', 8}, {'C', 9},  {'D', 9}, {'G', 9}, {'H', 8},  {'I', 5}, {'K', 8}, {'M', 9},
    {'N', 8}, {'O', 9}, {'Q', 9},  {'R', 8}, {'S', 8}, {'T', 9},  {'U', 8}, {'V', 8}, {'W', 9},
    {'X', 8}, {'Y', 9}, {'Z', 9},  {'^', 9}, {'_', 9}, {'f', 5},  {'i', 4}, {'j', 5}, {'l', 3},
    {'m', 9}, {'r', 6}, {'t', 6},  {'w', 9}, {'z', 6}, {'~', 10},
};
constexpr std::int32_t defaultGlyphWidth = 7;
// The first character code of the font; the bitmap font's table starts one
// code earlier.
constexpr std::size_t firstGlyphCode = 32;

// Fills, for each speed and angle, the step along x and y. Angle 0 points to negative y and a
// quarter of the angles later the step points to positive x. The integer tables drop the fraction:
// speed 10 at an eighth of a turn moves 7.07, stored as 7, while dir_fx and dir_fy keep it.
void build_direction_tables()
{
    const double step = 2.0 * std::numbers::pi / static_cast<double>(angleCount);
    // Starting at a quarter turn makes the cosine 0 and the sine 1 for index 0; with the minus
    // signs below that gives no x step and a y step of -speed.
    double t = std::numbers::pi / 2.0;
    for (std::size_t a = 0; a < angleCount; ++a) {
        const double c = std::cos(t);
        const double s = std::sin(t);
        for (std::size_t v = 0; v < directionSpeeds; ++v) {
            const double speed = static_cast<double>(v);
            dir_x[v][a] = -static_cast<std::int32_t>(speed * c);
            dir_y[v][a] = -static_cast<std::int32_t>(speed * s);
            dir_fx[v][a] = static_cast<float>(-(speed * c));
            dir_fy[v][a] = static_cast<float>(-(speed * s));
        }
        for (std::size_t v = 0; v < effectDirectionSpeeds; ++v) {
            const double speed = static_cast<double>(v);
            // Five times the step, with y also shortened to 0.85. The product is cut only at the
            // end: speed 10 at angle 0 gives -42.5 for y, stored as -42.
            effect_dir_x[v][a] = static_cast<std::int32_t>(speed * c * -5.0);
            effect_dir_y[v][a] = static_cast<std::int32_t>(speed * s * -5.0 * 0.85);
        }
        for (std::size_t v = 0; v < longDirectionSpeeds; ++v) {
            const double speed = static_cast<double>(v);
            // The same step as dir_x, for this table's own range of speeds; y is shortened to
            // 0.85, so speed 10 at angle 0 gives -8.
            long_dir_x[v][a] = -static_cast<std::int32_t>(speed * c);
            long_dir_y[v][a] = static_cast<std::int32_t>(speed * s * -0.85);
        }
        t += step;
        // Keeps the angle within one turn; sine and cosine repeat, so the tables do not depend on
        // it beyond rounding.
        if (t > 2.0 * std::numbers::pi)
            t -= 2.0 * std::numbers::pi;
    }
}

void build_glyph_widths()
{
    // Control codes get width 0 and the rest the default; the exceptions must come after this, or
    // they would be overwritten.
    for (std::size_t code = 0; code < glyphCodeCount; ++code)
        glyph_width[code] = code < firstGlyphCode ? 0 : defaultGlyphWidth;
    for (const GlyphWidth& glyph : glyphWidthExceptions)
        glyph_width[glyph.code] = glyph.width;
    // The bitmap font's table holds codes 31 to 290, code 31 first.
    for (std::size_t entry = 0; entry < static_cast<std::size_t>(glyphWidthCount); ++entry)
        glyphWidths[entry] = glyph_width[firstGlyphCode - 1 + entry];
}

void build_star_points()
{
    for (auto& column : star_points)
        for (auto& sector : column)
            for (StarPoint& point : sector) {
                // Both coordinates are whole numbers from 2 to 29: a draw of 27 gives 29, and 28
                // starts again at 2.
                point.x = static_cast<float>(platform::randomDraw15() % 28 + 2);
                point.y = static_cast<float>(platform::randomDraw15() % 28 + 2);
            }
}

void build_particle_colors()
{
    // Emptied first, so that a second initialisation does not double the list.
    particle_colors.clear();
    // The first colour is entered three times, so an even draw over the eight entries would give
    // it three times in eight.
    for (int i = 0; i < 3; ++i)
        particle_colors.emplace_back(20, 6, 93);
    particle_colors.emplace_back(62, 45, 164);
    particle_colors.emplace_back(140, 122, 243);
    particle_colors.emplace_back(103, 86, 202);
    particle_colors.emplace_back(199, 188, 254);
    particle_colors.emplace_back(225, 221, 250);
}

} // namespace

// The list pointers are only set to null here, and nothing is released; a list still in use has to
// go through free_game_lists before this runs again.
void init_game_variables()
{
    // The lists, selections and per-frame values.
    area_records = nullptr;
    ship_details = nullptr;
    piles = nullptr;
    item_list = nullptr;
    planets = nullptr;
    missiles = nullptr;
    doors = nullptr;
    tile_definitions = nullptr;
    tile_placements = nullptr;
    buff_definitions = nullptr;
    playerActions = nullptr;
    pet_actions_flag = 0;
    fields = nullptr;
    things = nullptr;
    sparks = nullptr;
    selected_planet = nullptr;
    hovered_pile = nullptr;
    options_menu = 0;
    bottom_panel_page = 0;
    dialogMode = 0;
    connection_state = 0;
    game_entered = 0;
    fov_refresh_counter = 0;
    fov_last_x = 0;
    fov_last_y = 0;
    request_tick_counter = 1;
    text_log_display_size = 1;
    player_draw_countdown = 10;
    ship_animation_step = 2;

    pending_action_name.clear();

    // The option line buffers are made once and kept for the run.
    for (char*& line : option_lines) {
        // A later call finds the buffers in place and only zeroes them, so pointers to the lines
        // stay valid.
        if (line == nullptr)
            line = new char[optionLineSize];
        std::memset(line, 0, optionLineSize);
    }

    shields_active = 0;
    cloak_active = 0;
    shield_points_asked = 0;
    cloak_points_asked = 0;
    weapon_active.fill(0);

    build_direction_tables();
    init_distance_tables();
    build_glyph_widths();
    std::memset(quadrant_category, 0, sizeof quadrant_category);
    build_star_points();
    build_particle_colors();
}

void free_game_lists()
{
    free_world_objects();
    free_map_records();
    clear_doors();
    free_projectiles();
    free_item_list();
    free_ship_details();
    free_buff_definitions();
    free_sparks();
}

// The entries of group_detail are only set to null; the details they pointed to are not released
// here.
void clear_group()
{
    group_flag = 0;
    group_member_id.fill(0);
    group_hull_max.fill(0);
    group_hull.fill(0);
    group_detail.fill(nullptr);
    group_member_value.fill(0);
    group_member_x.fill(0);
    group_member_y.fill(0);
}

// Unlike init_game_variables it leaves the list pointers and the lookup tables alone, so records
// already loaded stay reachable. It also clears the character's own values, such as slots, skills,
// money and texts.
void reset_game_values_for_testing()
{
    std::memset(current_function, 0, sizeof current_function);
    connection_state = 0;
    connect_pending = 0;
    target_id = 0;
    attack_target_id = 0;
    requested_target_id = 0;
    last_attack_target = 0;
    selected_planet = nullptr;
    steering_active = 0;
    steering_x = 0;
    steering_y = 0;
    hovered_pile = nullptr;
    bottom_panel_page = 0;
    options_menu = 0;
    dialogMode = 0;
    mapKeyConsumed = 0;
    markerPosition = MapPoint();
    player_level = 0;
    player_level_text.clear();
    money = 0;
    money_text.clear();
    class_text.clear();
    race_text.clear();
    max_item_level_text.clear();
    clan_name.clear();
    progress_countdown = 0;
    progress_total = 0;
    second_countdown = 0;
    sync_pending = 0;
    tick_interval = 0.1024746276;
    ping_sent_time = 0.0;
    latency = 0.0;
    pvp_flag = 0;
    notice_flag = 0;
    std::memset(notice_buffer, 0, sizeof notice_buffer);
    clear_group();
    std::memset(quadrant_category, 0, sizeof quadrant_category);
    pending_action_name.clear();
    text_log_display_size = 1;
    // The cargo figures start at -1 rather than 0, so they differ from an empty hold.
    cargo_used = -1;
    cargo_capacity = -1;
    item_drop_delay = 0;
    game_entered = 0;
    request_tick_counter = 1;
    fov_refresh_counter = 0;
    fov_last_x = 0;
    fov_last_y = 0;
    player_draw_countdown = 10;
    ship_animation_step = 2;
    // calc_angle needs exactly this scale: it turns half a circle into 256 units, and the 128 and
    // 512 there count in those units.
    angle_scale = 256.0 / std::numbers::pi;

    weapon_slots.fill(nullptr);
    weapon_damage_time.fill(0);
    weapon_active.fill(0);
    system_slots.fill(nullptr);
    system_damage_time.fill(0);
    shields_active = 0;
    cloak_active = 0;
    shield_points_asked = 0;
    cloak_points_asked = 0;
    cargo_slots.fill(nullptr);
    cargo_quantity.fill(0);
    locker_slots.fill(nullptr);
    locker_quantity.fill(0);
    combine_items.fill(nullptr);
    combine_quantities.fill(0);
    item_exchange_mode = 0;

    skills.fill(0);
    modified_skills.fill(0);
    skill_potentials.fill(0);

    for (std::string& text : option_texts)
        text.clear();
    // The buffers are made by init_game_variables; if that has not run yet they are null and are
    // passed over.
    for (char* line : option_lines)
        if (line != nullptr)
            std::memset(line, 0, optionLineSize);
    for (std::string& name : quick_slot_names)
        name.clear();
    quick_slot_table_a.fill(0);
    quick_slot_table_b.fill(0);
}

// Tells how many level bands b lies above (positive) or below (negative) a. The band grows with a,
// from 1 level below 8 to 6 levels above 60. For a = 20 the band is 3: b = 22 gives 0, b = 30
// gives 10 / 3 = 3, and b = 5 gives -5, raised to -3. Only the lower side has a limit.
std::int32_t level_difference(std::int32_t a, std::int32_t b)
{
    std::int32_t band = 2;
    if (a > 60)
        band = 6;
    else if (a >= 46)
        band = 5;
    else if (a >= 31)
        band = 4;
    else if (a >= 16)
        band = 3;
    else if (a < 8)
        band = 1;

    // Taken in 64 bits, since the difference of two 32-bit values may not fit in 32.
    const std::int64_t difference = static_cast<std::int64_t>(b) - a;
    if (std::llabs(difference) < band)
        return 0;
    const std::int64_t bands = difference / band;
    if (bands < -3)
        return -3;
    return static_cast<std::int32_t>(bands);
}

// The direction from the first point to the second as 0 to 255: 0 is negative y, 64 positive x,
// 128 positive y and 192 negative x. Two equal points give 64, since atan2 of two zeros is 0.
std::int32_t calc_angle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const float dx = static_cast<float>(static_cast<std::int64_t>(x1) - x0);
    const float dy = static_cast<float>(static_cast<std::int64_t>(y1) - y0);
    const float direction = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    std::int32_t e = static_cast<std::int32_t>(static_cast<double>(direction) * angle_scale);
    // Turns the signed angle into 0 to 512 units counted against the sense of atan2. Straight
    // along positive x, e goes from 0 to 512, f is 128 - 512 = -384, then 128 after the wrap, and
    // the result is 64.
    e = e < 0 ? -e : 512 - e;
    std::int32_t f = 128 - e;
    // f is never below -384, so adding one full turn is enough.
    if (f < 0)
        f += 512;
    // Halving brings the 512 units down to 256 directions.
    return (f >> 1) & 0xff;
}

void chatExecute(const char* text)
{
    if (text == nullptr)
        return;
    // A hook that is set takes the text instead of the chat factory, which then does not see it.
    if (ChatExecuteHook::call) {
        ChatExecuteHook::call(text);
        return;
    }
    CVAClient::ChatFactory::execute(std::string(text));
}

// The order matters: the reason is logged first, and the threads are finished before the exit is
// flagged and exitClient is called. A null reason is logged as an empty one.
void close_game(const char* reason)
{
    log_message_debug((std::string("Closing game: ") + (reason != nullptr ? reason : "")).c_str());
    finish_threads();
    exitPending = true;
    CVAClient::exitClient();
}

void set_current_function_text(const char* name)
{
    // As snprintf with "%s" would, without its formatting: cut to the
    // buffer, always ended.
    const char* text = name != nullptr ? name : "";
    // The search for the end stops at the buffer's limit, so a longer name is cut and one byte is
    // left for the terminator.
    const std::size_t length = strnlen(text, sizeof current_function - 1);
    // memcpy does not allow overlap, so name must not point into current_function itself.
    std::memcpy(current_function, text, length);
    current_function[length] = '\0';
}

void log_message_debug(const char* text)
{
    if (text != nullptr)
        CVAClient::Log::write(text, CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);
}

// Text that does not fit is cut, and the result is still ended with a zero. The arguments must
// match fmt as for printf.
void format_into(char* buffer, std::size_t size, const char* fmt, ...)
{
    // In these cases nothing is written, so a buffer that was passed keeps its old contents.
    if (buffer == nullptr || size == 0 || fmt == nullptr)
        return;
    TRELLUM_FORWARD_ARGS(fmt, args, std::vsnprintf(buffer, size, fmt, args));
}
