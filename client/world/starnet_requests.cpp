/*
 * Runs the game screen's bookkeeping for one world step: it turns the animation counters, sends a
 * limited number of requests to the server, and works out what the player can see. update_requests
 * drives it, advancing the slow counters first because ship_counters uses request_cycle to pick
 * which slots to recompute. The passes keep their waiting time in the records themselves, as clock
 * stamps for ships and as countdown values for items, tile definitions, planets and psion records,
 * so a request that brings no answer is repeated later. Visibility for ships, piles and planets
 * rests on line_of_sight, measured from the player's slot.
 */
#include "client/world/starnet_requests.h"

#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/world/blink_phase.h"
#include "client/world/db.h"
#include "client/world/item_requests.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/game_core.h"
#include "client/legacyui/text_helpers.h"
#include "client/world/map.h"
#include "client/net/msgsin.h"
#include "client/runtime/log.h"
#include "client/world/solid_map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_menu.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t subTickCount = 8;
constexpr std::int32_t slowCounterCount = 12;
constexpr std::int32_t tipInterval = 900;
constexpr std::int32_t pulseLow = 61;
constexpr std::int32_t pulseHigh = 194;
constexpr std::int32_t nearShip = 127;
constexpr std::int64_t detailRepeatMs = 3000;
constexpr std::int64_t moveQueryMs = 6000;
constexpr std::int32_t moveQuery = 30;
constexpr std::int32_t playerVisibility = 20;
constexpr std::int32_t sightReach = 61;
constexpr std::int32_t requestedAgain = 32;
constexpr std::int32_t budgetExhausted = 5;
constexpr std::int32_t pileRequestAge = 256;
constexpr std::int32_t pileRemoveAge = 300;
constexpr std::int32_t planetDeselect = 20;
constexpr std::int32_t pileForget = 12;
constexpr std::int32_t longestSight = 120;
constexpr std::int32_t sightSpeed = 17;
constexpr std::int32_t mostTranslucentSteps = 3;

bool in_range(std::int32_t code, std::int32_t low, std::int32_t high) { return code >= low && code <= high; }

// Whether a stamp of the ship clock lies more than limit milliseconds back;
// a stamp ahead of the clock (a clock that went back) is not.
bool older_than(std::uint64_t now, std::uint64_t stamp, std::int64_t limit)
{
    return now > stamp && static_cast<std::int64_t>(now - stamp) > limit;
}

// request_cycle and blinkPhase run 1 to 8, and a value outside that range restarts at 1. The
// slower counters hang off request_cycle: phaseB and player_draw_countdown move once in 8 ticks,
// phaseA once in 12 x 8 = 96 ticks, and counter8 at cycles 1 and 5, so once in 4 ticks.
void advance_slow_counters()
{
    request_cycle = request_cycle >= subTickCount || request_cycle < 1 ? 1 : request_cycle + 1;
    blinkPhase = blinkPhase >= subTickCount || blinkPhase < 1 ? 1 : blinkPhase + 1;
    if (request_cycle == 1) {
        if (++request_tick_counter > slowCounterCount) {
            request_tick_counter = 1;
            RequestCounters::phaseA = (RequestCounters::phaseA + 1) % 3;
        }
        RequestCounters::phaseB = (RequestCounters::phaseB + 1) % 3;
        if (player_draw_countdown > 0)
            --player_draw_countdown;
    }
    if (request_cycle == 1 || request_cycle == 5)
        RequestCounters::counter8 = RequestCounters::counter8 >= subTickCount ? 1 : RequestCounters::counter8 + 1;
}

// The step turns round only after a bound has been passed, and the value is not clamped. From 61
// with step 5 it climbs to 191, then 196, turns, and comes down to 56 before rising again. The
// next step must bring the value back inside the bounds, or the sign would flip again.
void pulse(std::int32_t& value, std::int32_t& step)
{
    value += step;
    if (value > pulseHigh || value < pulseLow)
        step = -step;
}

// A quarter degree per tick makes a full turn in 1440 ticks, an eighth in 2880. Both steps are
// exact in binary floating point, so no rounding error builds up. rotationC runs downwards and
// jumps from 0 to 360.
void advance_rotations()
{
    starbaseAngle += 0.25f;
    if (starbaseAngle >= 360.0f)
        starbaseAngle = 0.0f;
    RequestCounters::rotationB += 0.125f;
    if (RequestCounters::rotationB >= 360.0f)
        RequestCounters::rotationB = 0.0f;
    RequestCounters::rotationC -= 0.25f;
    if (RequestCounters::rotationC <= 0.0f)
        RequestCounters::rotationC = 360.0f;
    pulse(RequestCounters::pulseA, RequestCounters::pulseAStep);
    pulse(RequestCounters::pulseB, RequestCounters::pulseBStep);
}

// State 2 means asked and not yet answered; apply_ship_detail turns it to 1. The stamp holds back
// a repeat for detailRepeatMs.
void request_type_and_detail(Ship& ship, std::uint64_t now)
{
    out_request_type(ship.gid);
    out_request_detail(ship.gid);
    ship.detail_state = 2;
    ship.request_tick = now;
}

// A ship that add_ship filled from a cached detail is already in state 1, but copy_detail brings
// no crew or hull, so both being zero still counts as lacking.
bool lacks_detail(const Ship& ship)
{
    return ship.detail_state == 0 || (ship.crew == 0 && ship.hull == 0);
}

bool destroyed(const Ship& ship) { return (ship.state & shipStateDestroyed) != 0; }

// Must run once per tick for each slot, since the timers count ticks; they run down in empty slots
// too. Visibility comes after them, behind the early returns.
void ship_counters(std::size_t slot, Ship& ship, const Ship& player)
{
    if (ship.attack_timer > 0)
        --ship.attack_timer;
    if (ship.shake > 0)
        --ship.shake;
    if (ship.boost > 0)
        --ship.boost;
    // Hits set the hit timer, and without this tick nothing ever lowered it:
    // once hit, a ship kept its status bars drawn and its group row showed
    // it under fire for the rest of the session.
    if (ship.hit_timer > 0)
        --ship.hit_timer;
    if (slot == static_cast<std::size_t>(playerSlot)) {
        ship.visibility = playerVisibility;
        return;
    }
    if (ship.gid == 0)
        return;
    if (ship.z != player.z) {
        ship.visibility = 0;
        return;
    }
    // Odd slots are recomputed on odd cycles and even slots on even ones, which halves the sight
    // tests per tick. The wrap from 8 to 1 keeps the alternation.
    if ((request_cycle & 1) != static_cast<std::int32_t>(slot & 1))
        return;
    // In sight, distance sets the value: 1 gives (61 - 1) / 6 = 10 and 25 gives 6. Out of sight it
    // fades by one per recompute, so a ship at 10 takes 20 ticks to reach 0.
    if (line_of_sight(player.x, player.y, ship.x, ship.y) != 0)
        ship.visibility = (sightReach - calc_distance(player.x, player.y, ship.x, ship.y)) / 6;
    else if (ship.visibility > 0)
        --ship.visibility;
}

// At most one ship request goes out per tick, shared by all the loops through sent. Their order is
// therefore the priority: missing details close by, movement queries, missing details anywhere,
// repeats of unanswered detail requests, and last the ships whose state has not been seen.
void ship_pass()
{
    const std::uint64_t now = ship_clock_ms();
    const Ship& player = ships[playerSlot];
    bool sent = false;

    for (std::size_t slot = 1; slot < shipTableSize && !sent; ++slot) {
        Ship& ship = ships[slot];
        const bool near = std::abs(ship.x - player.x) <= nearShip || std::abs(ship.y - player.y) <= nearShip;
        if (near && ship.gid > 0 && lacks_detail(ship) && !destroyed(ship)
            && older_than(now, ship.request_tick, detailRepeatMs)) {
            request_type_and_detail(ship, now);
            sent = true;
        }
    }
    for (std::size_t slot = 2; slot < shipTableSize && !sent; ++slot) {
        Ship& ship = ships[slot];
        if (ship.gid > 0 && (ship.state & shipStateNoPoll) == 0 && older_than(now, ship.move_tick, moveQueryMs)) {
            out_client_misc(moveQuery, ship.gid, ship.x, ship.y);
            ship.move_tick = now;
            sent = true;
        }
    }
    // Unlike its neighbours this loop must not stop once something is sent, because ship_counters
    // has to reach the remaining slots; sent is tested inside instead.
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (!sent && ship.gid > 0 && ship.detail_state == 0 && !destroyed(ship)
            && older_than(now, ship.request_tick, detailRepeatMs)) {
            request_type_and_detail(ship, now);
            sent = true;
        }
        ship_counters(slot, ship, player);
    }
    for (std::size_t slot = 1; slot < shipTableSize && !sent; ++slot) {
        Ship& ship = ships[slot];
        if (ship.detail_state == 2 && !destroyed(ship) && older_than(now, ship.request_tick, detailRepeatMs)) {
            request_type_and_detail(ship, now);
            sent = true;
        }
    }
    for (std::size_t slot = 1; slot < shipTableSize && !sent; ++slot)
        if (ships[slot].gid > 0 && ships[slot].state_seen == 0) {
            out_request_ship_pos(ships[slot].gid);
            sent = true;
        }
}

// detail is a countdown: 1 means due now, larger values wait, and 0 or less is left alone. A sent
// request sets 32 and comes due again 31 ticks later. With 100 items due at once, 40 are asked for
// now, 40 more after 4 ticks and the last 20 after another 4.
void item_pass()
{
    std::int32_t requests = 0;
    for (ItemStructure* item = item_list; item != nullptr; item = item->next) {
        if (item->detail > 1)
            --item->detail;
        if (item->detail != 1)
            continue;
        if (requests < itemRequestBudget) {
            out_request_item(item->id);
            item->detail = requestedAgain;
            ++requests;
        } else {
            item->detail = budgetExhausted;
        }
    }
}

void pile_pass()
{
    const Ship& player = ships[playerSlot];
    for (Pile* pile = piles; pile != nullptr;) {
        // The successor is read before the pile can be removed, as pile must not be touched after
        // remove_pile.
        Pile* next = pile->next;
        // Testing for equality sends a single request as the age passes 256. If nothing lowers the
        // age, the pile is removed at 301, which leaves 45 ticks for an answer.
        if (++pile->age == pileRequestAge)
            out_request_pile(pile->x, pile->y);
        if (pile->age > pileRemoveAge)
            remove_pile(pile);
        else
            pile->visible = pile->z == player.z ? line_of_sight(player.x, player.y, pile->x, pile->y) : 0;
        pile = next;
    }
    if (hovered_pile != nullptr
        && (std::abs(player.x - hovered_pile->x) > pileForget || std::abs(player.y - hovered_pile->y) > pileForget))
        hovered_pile = nullptr;
}

// Works like item_pass, except that counting down and asking fall in separate ticks, so a value of
// 32 is asked for again after 32 ticks rather than 31.
void tile_definition_pass()
{
    std::int32_t requests = 0;
    for (TileDefinition* definition = tile_definitions; definition != nullptr; definition = definition->next) {
        if (definition->state > 1) {
            --definition->state;
        } else if (definition->state == 1) {
            if (requests < tileRequestBudget) {
                out_client_misc(2, definition->id, 0, 0);
                definition->state = requestedAgain;
                ++requests;
            } else {
                definition->state = budgetExhausted;
            }
        }
    }
}

// Negative kinds count the ticks since the last request: -1 is just asked, and on reaching -21 the
// planet is asked for again on the following tick. When the budget runs out the loop ends, so
// planets further down the list keep their countdown and visibility unchanged for this tick.
void planet_pass()
{
    const Ship& player = ships[playerSlot];
    std::int32_t requests = 0;
    for (Planet* planet = planets; planet != nullptr && requests < planetRequestBudget; planet = planet->next) {
        if (planet->kind == 0 || planet->kind < -20) {
            out_request_planet(planet->id);
            planet->kind = -1;
            ++requests;
        } else if (planet->kind < 0) {
            --planet->kind;
        }
        if (planet->z != player.z)
            planet->visible = 0;
        else if (planet->kind >= 3)
            planet->visible = line_of_sight(player.x, player.y, planet->x + 1, planet->y + 1);
        else
            planet->visible = 1;
    }
}

// Sends one description request per tick. Records that come due together get differing random
// delays, which spreads them out instead of letting them collide again; a value of 0 is not
// waiting for anything.
void psion_pass()
{
    bool sent = false;
    for (auto& [name, record] : psionDescriptions) {
        if (!record)
            continue;
        if (record->randomValue > 1) {
            --record->randomValue;
        } else if (record->randomValue == 1) {
            if (!sent) {
                out_inputf("#INFO?%s", name.c_str());
                record->randomValue = 14 + game_draw15() % 20;
                sent = true;
            } else {
                record->randomValue = 5 + game_draw15() % 20;
            }
        }
    }
}

} // namespace

std::int32_t line_of_sight(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // Widening to 64 bits before subtracting keeps far-apart coordinates from overflowing.
    if (std::llabs(static_cast<std::int64_t>(x1) - x0) > longestSight
        || std::llabs(static_cast<std::int64_t>(y1) - y0) > longestSight)
        return 0;
    // Walking from the smaller x makes the result the same from either end when the x values
    // differ, since rounding along the way then matches.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::int32_t a = calc_angle(x0, y0, x1, y1) & 0xff;
    const std::int32_t n = calc_distance(x0, y0, x1, y1);
    if (n <= 0)
        return 1;
    // The walk uses units of 1/32 of a position, so slanted steps keep their fraction; px / 32
    // gives the position back.
    const std::int64_t endX = static_cast<std::int64_t>(x1) * 32;
    const std::int64_t endY = static_cast<std::int64_t>(y1) * 32;
    std::int64_t px = static_cast<std::int64_t>(x0) * 32;
    std::int64_t py = static_cast<std::int64_t>(y0) * 32;
    std::int32_t translucent = 0;
    for (std::int32_t step = 0; step < n; ++step) {
        px += 2 * dir_x[sightSpeed][a];
        py += 2 * dir_y[sightSpeed][a];
        const TouchedCells c = touched_cells(px / 32, py / 32);
        if (!inside_window(c.x0, c.y0) || !inside_window(c.x1, c.y1))
            return 0;
        const std::int32_t first = layer_code(0, c.x0, c.y0);
        const std::int32_t second = layer_code(0, c.x1, c.y0);
        const std::int32_t third = layer_code(0, c.x0, c.y1);
        const std::int32_t last = layer_code(0, c.x1, c.y1);
        // Codes 48 to 79 block in any of the four touched cells, while the ranges below count only
        // in the first and last, which are opposite corners.
        for (const std::int32_t code : {first, second, third, last})
            if (in_range(code, 48, 79))
                return 0;
        for (const std::int32_t code : {first, last})
            if (in_range(code, 96, 99) || in_range(code, 145, 160))
                return 0;
        // Counted once per step even when both corners match: three such steps are let through and
        // the fourth blocks.
        if (in_range(first, 16, 47) || in_range(last, 16, 47))
            if (++translucent > mostTranslucentSteps)
                return 0;
        // Within one position of the end on both axes counts as arrived, because a step need not
        // land exactly on it. Using up all n steps unblocked also counts as in sight.
        if (std::llabs(px - endX) <= 32 && std::llabs(py - endY) <= 32)
            break;
    }
    return 1;
}

// request_cycle, blinkPhase, request_tick_counter and starbaseAngle are not part of this reset, so
// a test that depends on them must set them itself.
void reset_request_counters_for_testing()
{
    RequestCounters::phaseA = 0;
    RequestCounters::phaseB = 0;
    RequestCounters::counter8 = 1;
    RequestCounters::rotationB = 0.0f;
    RequestCounters::rotationC = 360.0f;
    RequestCounters::pulseA = 61;
    RequestCounters::pulseAStep = 5;
    RequestCounters::pulseB = 194;
    RequestCounters::pulseBStep = -5;
    RequestCounters::tipCountdown = 900;
}

void update_requests()
{
    if (WorldTrace::call)
        WorldTrace::call("update_requests");
    if (throttle_count > 0)
        --throttle_count;
    advance_slow_counters();
    // The throttle and the slow counters above run without a connection too; everything from here
    // on needs one.
    if (connection_state == 0)
        return;

    advance_rotations();
    pollItemRequests();

    // The countdown sits behind the setting, so it stands still while tips are off and resumes
    // where it stopped.
    if (CVAClient::Settings::gameplay::helpTips.get() && --RequestCounters::tipCountdown < 1) {
        RequestCounters::tipCountdown = tipInterval;
        showHelpTip();
    }
    if (CVAClient::Settings::client::debug.get())
        CVAClient::Log::write("UG[3] Queue", CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);

    ship_pass();
    if (game_entered != 0)
        item_pass();
    pile_pass();
    if (game_entered != 0)
        tile_definition_pass();
    planet_pass();
    if (game_entered != 0)
        psion_pass();
    update_doors();

    const Ship& player = ships[playerSlot];
    if (selected_planet != nullptr
        && (std::abs(player.x - selected_planet->x) > planetDeselect
            || std::abs(player.y - selected_planet->y) > planetDeselect))
        selected_planet = nullptr;

    // The solid map is rebuilt once, on the tick the countdown reaches 0. Setting the countdown
    // again before then postpones the rebuild, so several map changes can share one.
    if (map_changed_countdown != 0 && --map_changed_countdown == 0 && solid_map != nullptr)
        solid_map->populate();
}
