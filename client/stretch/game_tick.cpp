/*
 * Runs one pass of the client's main loop through updateGame: network input and timers first, then
 * movement, the drawn frame, and last the work that follows the frame. Game timers in game_tick
 * run at a fixed interval fed by an accumulator, while movement takes the elapsed seconds
 * directly. Slower work is spread over passes by toggle and phase in the single GameTickState that
 * gameTick returns, which also holds the radar sweep, the traffic samples and the cargo values
 * last shown. The GameTickHooks members, where set, replace the real sends, the frame and the
 * speed rating.
 */
#include "client/stretch/game_tick.h"

#include "client/audio/audio.h"
#include "client/audio/play_sound.h"
#include "client/chat/chat_input_line.h"
#include "client/chat/chat_output.h"
#include "client/net/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui.h"
#include "client/gui/gui_frame_requests.h"
#include "client/gui/percent_text.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_keyboard.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/net/msgsin.h"
#include "client/net/msgsin_ships.h"
#include "client/net/network.h"
#include "client/world/parsefile.h"
#include "client/runtime/log.h"
#include "client/world/starnet.h"
#include "client/world/starnet_input.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick_steps.h"
#include "client/stretch/game_window.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/world_draws.h"
#include "client/world/starnet_movement.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "platform/random_draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// A function-local static is built on first use, so the clock can be set or read at any point of
// start-up. It stays empty until a test installs one, and tick_clock_ms then falls back to the
// real clock.
std::function<std::uint64_t()>& tickClock()
{
    static std::function<std::uint64_t()> clock;
    return clock;
}

// second_countdown runs out first; progress_countdown stands still until it is 0.
void player_countdowns()
{
    if (second_countdown != 0) {
        --second_countdown;
    } else if (progress_countdown >= -99) {
        // The count passes through 0 and stops at -100. The message goes out just on the step from
        // 1 to 0, so a count that already stands at 0 or below sends nothing.
        --progress_countdown;
        if (progress_countdown == 0)
            send_client_misc(34, 0, 0, 0);
    }
}

// Slot 0 is skipped here, as in the other loops over the ship table. sync_a waits for sync_c: with
// sync_c 2 and sync_a 5, two ticks bring sync_c to 0 and the third lowers sync_a to 4.
void ship_counters()
{
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (ship.resync_a != 0)
            --ship.resync_a;
        if (ship.resync_b != 0)
            --ship.resync_b;
        if (ship.sync_c != 0)
            --ship.sync_c;
        else if (ship.sync_a > 0)
            --ship.sync_a;
        // An effect nobody but this list holds any more is dropped.
        std::erase_if(ship.attached_effects, [](const std::shared_ptr<CVClient::ParticleSystem>& system) {
            // A use count of 1 is the list's own reference.
            return system == nullptr || system.use_count() <= 1;
        });
    }
}

// A record whose frame reaches or passes its count ends, so a count of 0 or
// less from a handler ends at once.
void age_shield_animations(GameTickState& tick)
{
    auto& list = tick.shieldAnimations;
    // Ageing comes before the removal, so a record at frame 0 with a count of 3 outlasts two ticks
    // and goes on the third.
    for (auto& record : list)
        ++record.frame;
    std::erase_if(list, [](const ShieldAnimation& record) { return record.frame >= record.frameCount; });
}

// Every buff loses one unit of time; one that falls below 1 is unlinked and
// freed, then the panels that show that ship's list are rebuilt. The link
// to the next record is read before a record is freed. Both panels then get
// their lists again, with the times counted down.
void buff_pass()
{
    // Either panel may be absent, so each use below tests its pointer.
    auto* ownPanel = find_widget<CVClient::GuiWindowShipBufs>("client_buf");
    auto* scanPanel = CVClient::scan_buff_stack();
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        // link points at the pointer that leads to the current record, be it the list head or a
        // next field, so unlinking needs no special case for the first buff. After a removal link
        // stays put, and the loop goes on with the record that moved up.
        ShipBuf** link = &ship.buffs;
        while (*link != nullptr) {
            ShipBuf* buff = *link;
            --buff->time;
            if (buff->time >= 1) {
                link = &buff->next;
                continue;
            }
            *link = buff->next;
            delete buff;
            if (slot == playerSlot && ownPanel != nullptr)
                ownPanel->setBuffs(ship.buffs);
            // The gid test keeps an empty slot from matching when no target is set and both ids
            // are 0.
            if (ship.gid != 0 && ship.gid == target_id && scanPanel != nullptr)
                scanPanel->setBuffs(ship.buffs);
        }
    }
    // The panels keep copies of the lists: hand them the times just counted.
    if (ownPanel != nullptr)
        ownPanel->setBuffs(ships[playerSlot].buffs);
    if (scanPanel != nullptr && target_id != 0) {
        const std::int32_t slot = find_gid(target_id);
        if (slot > 0 && static_cast<std::size_t>(slot) < shipTableSize)
            scanPanel->setBuffs(ships[slot].buffs);
    }
}

// One fixed-length game tick, run by updateGame when the accumulator holds more than
// tick_interval.
void game_tick(GameTickState& tick)
{
    // The cycle counts 320 down to 0, which is 321 ticks. buff_pass runs at 320, 310 and so on to
    // 10 but not at 0, so a unit of buff time is ten ticks, and eleven across the wrap.
    tick.buffCycle = tick.buffCycle == 0 ? 320 : tick.buffCycle - 1;
    // One interval is taken off rather than the whole sum, so a backlog is worked off over later
    // calls.
    tick.accumulator = static_cast<float>(static_cast<double>(tick.accumulator) - tick_interval);
    player_countdowns();
    ship_counters();
    age_shield_animations(tick);
    if (tick.buffCycle != 0 && tick.buffCycle % 10 == 0)
        buff_pass();
}

// Sends the latency and frame rate when more than 2000 ms have passed since the last time and
// connection_state is above 3. While the state is still 4, each such message is followed by
// another logon.
void keepalive(GameTickState& tick, std::uint64_t now)
{
    // The times are unsigned: without the first test, a clock reading before keepaliveTime would
    // make the difference wrap to a huge value and send at once.
    if (now <= tick.keepaliveTime || now - tick.keepaliveTime <= 2000 || connection_state <= 3)
        return;
    send_client_misc(28, whole_milliseconds(latency), tick.fps, 0);
    // This message is the ping: its answer (misc 29) measures from here.
    ping_sent_time = static_cast<double>(now);
    tick.keepaliveTime = now;
    if (connection_state == 4) {
        if (GameTickHooks::logonAgain)
            GameTickHooks::logonAgain();
        else
            resend_logon();
    }
}

void age_fields()
{
    // An ended field stays in the list with kind 0, which the loop passes over. A field with age 1
    // ends on this step.
    for (Field* field = fields; field != nullptr; field = field->next) {
        if (field->kind <= 0)
            continue;
        --field->age;
        if (field->age < 1)
            field->kind = 0;
    }
}

// Whether a sweep of radius r (previous radius p) crosses a contact dx, dy away.
bool sweep_crosses(std::int64_t dx, std::int64_t dy, std::int64_t r, std::int64_t p)
{
    // The sweep is a square ring, not a circle: one axis distance must lie above p and up to r,
    // the other below r. With r 10 and p 9, a contact at dx 10, dy 3 is crossed, and one at dx 9,
    // dy 3 is not. When r equals p nothing is crossed.
    return (dx <= r && dx > p && dy < r) || (dy <= r && dy > p && dx < r);
}

// Moves two sweeps outward and refreshes the contacts they cross. With the radar switch off the
// radii stand still, so no contact is refreshed, yet contacts go on fading until they are removed.
void radar_sweep(GameTickState& tick)
{
    if (tick.toggle == 1 && Hud::radarSwitch > 0) {
        // Sweep A runs 0 to 160, and its wrap asks the server for a new scan.
        if (++tick.sweepA > 160) {
            tick.sweepA = 0;
            send_input("#SCAN");
            play_sound(11, 0, 0);
            tick.sweepPicture = (tick.sweepPicture + 1) % 3;
        }
        if (++tick.sweepB > 160)
            tick.sweepB = 0;
        // These two corrections hold sweep B 80 steps from A, half a lap. For A from 30 to 90 B
        // runs on by itself: at A 80 it is 160, at 81 it wraps to 0, and at 91 it is set to 11.
        if (tick.sweepA > 90)
            tick.sweepB = tick.sweepA - 80;
        if (tick.sweepA < 30)
            tick.sweepB = tick.sweepA + 80;
    }
    // Radii run from 6 to 166, so a sweep starts a little away from the centre.
    tick.radiusA = tick.sweepA + 6;
    tick.radiusB = tick.sweepB + 6;
    // A radius smaller than the previous one means the sweep has wrapped. Starting again from 0
    // lets the first step cover the distances from 1 to 6.
    if (tick.previousRadiusA > tick.radiusA)
        tick.previousRadiusA = 0;
    if (tick.previousRadiusB > tick.radiusB)
        tick.previousRadiusB = 0;

    if (tick.toggle == 1) {
        const Ship& player = ships[playerSlot];
        ScanContact* contact = scan_contacts;
        while (contact != nullptr) {
            ScanContact* next = contact->next; // the contact may be removed below
            --contact->ping;
            // The subtraction is done in 64 bits because the difference of two 32-bit coordinates
            // may not fit in 32.
            const std::int64_t dx = std::llabs(static_cast<std::int64_t>(contact->x) - player.x);
            const std::int64_t dy = std::llabs(static_cast<std::int64_t>(contact->y) - player.y);
            const std::pair<std::int32_t, std::int32_t> sweeps[] = {{tick.radiusA, tick.previousRadiusA},
                                                                    {tick.radiusB, tick.previousRadiusB}};
            for (const auto& [radius, previous] : sweeps) {
                if (!sweep_crosses(dx, dy, radius, previous))
                    continue;
                // The shown position follows the real one just when a sweep passes, so between
                // sweeps a moving contact stays where it was last caught.
                contact->shown_x = contact->x;
                contact->shown_y = contact->y;
                contact->fade = contact->fresh;
                // A contact with fresh above 15 lights up fully and sounds; an older one just gets
                // its fresh value back as brightness.
                if (contact->fresh > 15) {
                    contact->fade = 31;
                    contact->ping = 20;
                    play_sound(9, contact->x, contact->y);
                }
            }
            // A contact swept with fresh at 12 gets fade 12, and five of these steps bring it to
            // 7, which removes it unless a sweep catches it again.
            if (request_cycle == 1) {
                --contact->fade;
                --contact->fresh;
                if (contact->fade < 8)
                    remove_scan_contact(contact);
            }
            contact = next;
        }
    }
    debug_line("U[3]");
    // Stored on every call, whatever toggle is, so the next call compares against the radius
    // already handled.
    tick.previousRadiusA = tick.radiusA;
    tick.previousRadiusB = tick.radiusB;
}

// Cycles 1 to 32; a value of 32 or more starts again at 1.
void step_counter(std::int32_t& counter) { counter = counter >= 32 ? 1 : counter + 1; }

void lower_action_cooldowns(GameTickState& tick, std::uint64_t now)
{
    // One step per action after more than 1200 ms of clock time, however many passes went by. As
    // in keepalive, the first test guards the unsigned difference.
    if (now <= tick.cooldownTime || now - tick.cooldownTime <= 1200)
        return;
    tick.cooldownTime = now;
    for (PlayerAction* action = playerActions; action != nullptr; action = action->next) {
        if (action->cooldown > 0)
            --action->cooldown;
    }
}

// Moves the offset one step nearer 0 and sends the position when it arrives. From 2 it goes to 1
// and then 0, with one message; an offset already at 0 sends nothing.
void step_toward_zero(std::int32_t& offset)
{
    if (offset == 0)
        return;
    offset += offset > 0 ? -1 : 1;
    if (offset == 0)
        send_pixel_coords();
}

void alternate_ship_counters()
{
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        const ItemStructure* hull = ship.hull_item;
        // The mark is set here but not taken back when the hull changes to another kind.
        if (hull != nullptr && is_station_hull(*hull))
            ship.station = 1;
        const bool moving = ship.px != ship.target_px || ship.py != ship.target_py;
        // A moving ship steps its engine picture each time. One at rest does so when a random draw
        // divides by 200, and that draw is made just for ships at rest.
        if (moving || platform::randomDraw15() % 200 == 0)
            ship.engine_frame = (ship.engine_frame + 1) % 4;
        // The four weapon delays that a shot starts and the ship drawing
        // shows as arcs run down here.
        for (float& timer : ship.weapon_cooldown) {
            // A delay may end a little below 0 and then stays there: 2.0 goes to 0.67 and then to
            // -0.66. Readers should test for above 0, not for equal to 0.
            if (timer > 0.0f)
                timer -= 1.33f;
        }
    }
}

} // namespace

// --- Shared with the frame ---------------------------------------------------------------

float usable_seconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

void send_client_misc(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (GameTickHooks::clientMisc)
        GameTickHooks::clientMisc(kind, a, b, c);
    else
        out_client_misc(kind, a, b, c);
}

void send_input(const char* text)
{
    if (GameTickHooks::input)
        GameTickHooks::input(text);
    else
        out_input(text);
}

// Shares the input hook, which gets the function's name as its text, so a recorder sees the
// position message in order with the other input.
void send_pixel_coords()
{
    if (GameTickHooks::input)
        GameTickHooks::input("out_pixel_coords");
    else
        out_pixel_coords();
}

void debug_line(const char* text)
{
    if (CVAClient::Settings::client::debug.get())
        CVAClient::Log::write(text, CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);
}

std::int32_t whole_milliseconds(double value)
{
    // Converting a double outside the 32-bit range, or one that is not a number, is undefined, so
    // such values become 0 or are clamped before the cast.
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

void sample_traffic(GameTickState& tick, std::uint64_t now)
{
    // At most one sample is taken per call, and at least 61 ms lie between two.
    if (now < tick.samplingTime || now - tick.samplingTime <= 60)
        return;
    // The oldest sample rotates to the back and is overwritten there, so the samples run from
    // oldest to newest. Each is capped at 256.
    std::rotate(tick.traffic.begin(), tick.traffic.begin() + 1, tick.traffic.end());
    tick.traffic.back() = std::min(network_take_receive_activity(), 256);
    tick.samplingTime = now;
}

// --- The tick ------------------------------------------------------------------------------

GameTickState& gameTick()
{
    static GameTickState state;
    return state;
}

std::uint64_t tick_clock_ms()
{
    if (tickClock())
        return tickClock()();
    // The steady clock does not jump when the system time is changed. Its zero point is arbitrary,
    // so just differences between readings mean anything.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Passing an empty function brings the steady clock back.
void setTickClockForTesting(std::function<std::uint64_t()> clock) { tickClock() = std::move(clock); }

// Class 0 draws in each phase, 1 in every second, 2 in every fourth and 3 in every eighth. A class
// outside 0 to 3 draws nothing.
bool frame_allowed(std::int32_t speedClass, std::int32_t phase)
{
    if (speedClass < 0 || speedClass > 3)
        return false;
    return phase % (1 << speedClass) == 0;
}

bool request_queue_allowed(std::int32_t phase) { return phase % 4 == 0; }

void updateGame(float seconds)
{
    GameTickState& tick = gameTick();
    // From here seconds is finite and not negative, so a bad value cannot spoil the accumulator,
    // which lasts from call to call.
    seconds = usable_seconds(seconds);

    if (connection_state != 0)
        drain_segments();
    sample_traffic(tick, tick_clock_ms());

    // At most one game tick per call; the rest stays in the accumulator.
    tick.accumulator += seconds;
    if (static_cast<double>(tick.accumulator) > tick_interval)
        game_tick(tick);

    // The cap comes after the accumulator has taken the full time. After a stall of 3 seconds the
    // ticks still catch up one per call, while ships and shots move by half a second at most.
    seconds = std::min(seconds, 0.5f);
    const std::uint64_t now = tick_clock_ms();
    CVAClient::Audio::update();
    debug_line("U[1]");
    keepalive(tick, now);

    // toggle flips on each call and phase steps when it returns to 0, so a phase lasts two calls
    // and all 32 take 64. Work tied to phase alone therefore runs in both calls of a matching
    // phase; a test for toggle 1 as well makes it once.
    if (tick.toggle == 0) {
        tick.toggle = 1;
    } else {
        tick.toggle = 0;
        tick.phase = (tick.phase + 1) % 32;
    }
    if (tick.phase % 4 == 0) {
        tick.tileAnimationCounter = (tick.tileAnimationCounter + 1) % 32;
        advance_tile_animations();
        advance_animation_counters();
    }
    show_welcome_texts();
    if (tick.phase % 4 == 0)
        age_fields();
    debug_line("U[2]");
    radar_sweep(tick);
    if (tick.toggle == 1 && request_queue_allowed(tick.phase))
        update_requests();
    fly_with_keys(seconds);
    // A new Captain's Log entry fades to the resting notice.
    if (captain_log_notice > 1)
        --captain_log_notice;
    // Mode 0 moves the player's ship before the frame is drawn; mode 1 moves it after the frame,
    // further down.
    if (navigation_mode == 0)
        move_player_ship(seconds);
    update_ships(seconds);
    update_bolts(seconds);
    update_missiles(seconds);
    update_bullets(seconds);
    step_counter(draw_counter_a);
    step_counter(draw_counter_b);
    step_counter(draw_counter_c);
    update_cargo_bar();
    // What other threads handed to the chat reaches the text log before
    // the frame draws.
    CVAClient::chatPump();

    if (frame_allowed(GameScreen::systemSpeed, tick.phase)) {
        // This frame answers every frame asked for so far; what its
        // animations ask for while it draws is for the next one.
        CVAClient::FrameRequests::takeFrame();
        if (GameTickHooks::frame)
            GameTickHooks::frame(seconds);
        else
            updateFrame(seconds);
    }
    // Runs on every second call whether or not a frame was drawn, so these counters do not depend
    // on the drawing rate.
    if (tick.toggle == 1)
        update_alternate_tick();
    debug_line("U[4]");
    if (navigation_mode == 1)
        move_ship_towards_nav_point(seconds);
    if (tick.phase == 0 && platform::randomDraw15() % 4 == 0) {
        if (GameTickHooks::rateSpeed)
            GameTickHooks::rateSpeed();
        else
            rate_system_speed();
    }
    if (item_drop_delay > 0)
        --item_drop_delay;
    debug_line("U[5]");
    emit_field_particles();
    lower_action_cooldowns(tick, tick_clock_ms());
    debug_line("U[6]");
    CVAClient::Gui::tick(seconds);
    // Done last, so the whole pass that began in state 3 still saw 3.
    if (clientState == 3)
        clientState = 4;
}

void update_cargo_bar()
{
    GameTickState& tick = gameTick();
    auto* bar = find_widget<CVClient::GuiWidgetProgressBar>("cargobar");
    auto* text = find_widget<CVClient::GuiWidgetText>("cargotext");
    bool changed = false;
    const Ship& player = ships[playerSlot];
    // A difference is just the signal to recompute: the hull's own capacity replaces both values,
    // whatever was in cargo_capacity. Without a hull the shown capacity stays as it is.
    if (player.hull_item != nullptr && tick.shownCapacity != cargo_capacity) {
        tick.shownCapacity = hull_cargo_capacity(*player.hull_item);
        cargo_capacity = tick.shownCapacity;
        changed = true;
    }
    if (tick.shownLoad != cargo_used) {
        tick.shownLoad = cargo_used;
        changed = true;
    }
    const std::int32_t load = tick.shownLoad;
    const std::int32_t capacity = tick.shownCapacity;
    // While overloaded, bar and text swap yellow and red every two steps of request_cycle, whether
    // or not the numbers changed. Steps outside 1 to 8 leave the colours alone.
    if (load > capacity) {
        const std::int32_t step = request_cycle;
        const bool yellowBar = step == 1 || step == 2 || step == 5 || step == 6;
        const bool redBar = step == 3 || step == 4 || step == 7 || step == 8;
        if (yellowBar || redBar) {
            if (bar != nullptr)
                bar->fillColor = yellowBar ? sf::Color(colorPureYellow) : sf::Color(colorPureRed);
            if (text != nullptr)
                text->color = yellowBar ? sf::Color(colorPureRed) : sf::Color(colorPureYellow);
        }
    }
    // A change resets the colours below, which also ends the blinking once the load fits again.
    if (!changed)
        return;
    if (bar != nullptr) {
        // A negative capacity would turn into a huge unsigned maximum.
        bar->setMax(static_cast<unsigned>(std::max<std::int32_t>(capacity, 0)));
        // A load of 50 in a capacity of 200 gives 0.25, a quarter of the way from green to red.
        // Zero capacity is kept out of the division, and an overload gives a share above 1.
        const float share = capacity == 0 ? 0.0f : static_cast<float>(load) / static_cast<float>(capacity);
        bar->fillColor = lerpColor(share, colorPureGreen, colorPureRed);
        bar->setTooltipText("Cargo: " + std::to_string(load) + " kt / " + std::to_string(capacity) + " kt (" +
                            CVAClient::percentText(load, capacity) + ")");
    }
    if (text != nullptr) {
        text->text = std::to_string(load) + "?:?" + std::to_string(capacity);
        text->color = colorWhite;
        if (bar != nullptr)
            text->x = bar->x + bar->w / 2;
    }
}

void update_alternate_tick()
{
    // 0 and 3 are resting states. 1 runs over 2 to 3 and 4 runs over 5 to 0, so other code starts
    // a slide by writing 1 or 4.
    const auto slide = [](auto& state) {
        if (state != 0 && state != 3)
            state = state >= 5 ? 0 : state + 1;
    };
    slide(GameScreen::menuSlideState);
    slide(CVAClient::chatInputLine().inputState);
    for (std::int32_t& state : slide_states)
        slide(state);
    // After its first lap the step cycles 2 to 6.
    ship_animation_step = ship_animation_step >= 6 ? 2 : ship_animation_step + 1;
    if (Hud::rightHeld == 1)
        ++mouse_hold_counter;
    step_toward_zero(Hud::steerTurn);
    step_toward_zero(Hud::steerSpeed);
    alternate_ship_counters();
    for (auto& record : world_countdowns) {
        for (std::int32_t& countdown : record) {
            if (countdown > 0)
                --countdown;
        }
    }
    for (Spark* spark = sparks; spark != nullptr; spark = spark->next) {
        --spark->life;
        // In its last 30 steps a spark slows down. The cast drops the fraction, so even a speed of
        // 1 becomes 0 instead of lingering.
        if (spark->life < 30) {
            spark->vx = static_cast<std::int32_t>(spark->vx * 0.91);
            spark->vy = static_cast<std::int32_t>(spark->vy * 0.91);
        }
        // Speeds are in tenths of a position unit, and the integer division means a speed between
        // -9 and 9 does not move the spark.
        spark->x += spark->vx / 10;
        spark->y += spark->vy / 10;
    }
}
