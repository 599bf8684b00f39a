/*
 * Runs one pass of the older game screen: it takes in the server's segments, advances the game
 * tick, sends the periodic messages, and draws and presents a frame. updateGame drives the rest:
 * game_tick at most once, then keepalive, then draw_frame, which by default calls updateFrame, and
 * that ends in updateWindow. They share the state that gameTick returns, so the fps counted in
 * updateWindow goes out with a later keepalive, and updateFrame reads the end stamps that
 * updateWindow has just set.
 */
#include "client/stretch.h"

#include "client/chat/screenshot_request.h"
#include "client/clientmsgs.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/palette.h"
#include "client/msgsin.h"
#include "client/network.h"
#include "client/runtime/log.h"
#include "client/starnet.h"
#include "client/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "client/textlog.h"
#include "client/world.h"
#include "platform/random_draw.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// Empty until setTickClock fills it, so it has to be tested before it is called.
std::function<std::uint64_t()>& tickClock()
{
    static std::function<std::uint64_t()> clock;
    return clock;
}

// The time of a pass as the tick uses it: NaN, infinite and negative times
// count as 0 (a NaN accumulator would never run a game tick again).
float usable_seconds(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

void send_client_misc(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (GameTickHooks::clientMisc) {
        GameTickHooks::clientMisc(kind, a, b, c);
    } else {
        out_client_misc(kind, a, b, c);
    }
}

void send_input(const char* text)
{
    if (GameTickHooks::input) {
        GameTickHooks::input(text);
    } else {
        out_input(text);
    }
}

void debug_line(const char* text)
{
    if (CVAClient::Settings::client::debug.get()) {
        CVAClient::Log::write(text, CVAClient::Log::ChannelMessage, CVAClient::Log::LevelDebug);
    }
}

// A gid of 0 marks an empty slot.
bool player_exists() { return ships[playerSlot].gid != 0; }

std::int32_t whole_milliseconds(double value)
{
    // NaN would pass through clamp, and casting it to an integer is undefined, so it becomes 0;
    // infinities do too.
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The traffic graph's newest sample: what the input thread received since
// the last one, taken and cleared in one step.
void sample_traffic(GameTickState& tick, std::uint64_t now)
{
    // The subtraction is unsigned: if the clock went back it wraps to a huge number and passes the
    // first test, so the second one catches that case.
    if (now - tick.samplingTime <= 60 || now < tick.samplingTime) {
        return;
    }
    // The oldest sample moves to the back, where the newest overwrites it.
    std::rotate(tick.traffic.begin(), tick.traffic.begin() + 1, tick.traffic.end());
    const std::int32_t activity = network_receive_activity();
    network_reset_receive_activity();
    tick.traffic.back() = std::min(activity, 256);
    tick.samplingTime = now;
}

void player_countdowns()
{
    // progress_countdown moves only in ticks that find second_countdown at 0. The message goes out
    // on its step from 1 to 0; after that it runs on to -100 and rests there, so one run sends one
    // message.
    if (second_countdown != 0) {
        --second_countdown;
    } else if (progress_countdown >= -99) {
        --progress_countdown;
        if (progress_countdown == 0) {
            send_client_misc(34, 0, 0, 0);
        }
    }
}

void ship_counters()
{
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        Ship& ship = ships[slot];
        if (ship.resync_a != 0) {
            --ship.resync_a;
        }
        if (ship.resync_b != 0) {
            --ship.resync_b;
        }
        // sync_a waits until sync_c has run out: with sync_c at 2 and sync_a at 5, the third tick
        // is the first to lower sync_a.
        if (ship.sync_c != 0) {
            --ship.sync_c;
        } else if (ship.sync_a > 0) {
            --ship.sync_a;
        }
    }
}

// A record whose frame reaches or passes its count ends, so a count of 0 or
// less from a handler ends at once.
void age_shield_animations(GameTickState& tick)
{
    auto& list = tick.shieldAnimations;
    // Ageing comes before the removal, so a record that starts at frame 0 with a frameCount of 3
    // survives two ticks and goes in the third.
    for (auto& record : list) {
        ++record.frame;
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const ShieldAnimation& record) { return record.frame >= record.frameCount; }),
               list.end());
}

// Every buff loses one unit of time; one that falls below 1 is unlinked and
// freed. The link to the next record is read before a record is freed.
void buff_pass()
{
    for (std::size_t slot = 1; slot < shipTableSize; ++slot) {
        // link is the address of the pointer that leads to the current buff: the ship's list head
        // or the next field of the buff before. Unlinking the first buff therefore needs no
        // special case, and after a removal link stays where it is, since it already leads to the
        // following buff.
        ShipBuf** link = &ships[slot].buffs;
        while (*link != nullptr) {
            ShipBuf* buff = *link;
            --buff->time;
            if (buff->time < 1) {
                *link = buff->next;
                delete buff;
            } else {
                link = &buff->next;
            }
        }
    }
}

void game_tick(GameTickState& tick)
{
    // Counts from 320 down to 0 and starts over, 321 ticks in all. Buff passes fall on 320, 310
    // and so on down to 10; 0 is left out because the very next tick is 320 and has its own pass.
    tick.buffCycle = tick.buffCycle == 0 ? 320 : tick.buffCycle - 1;
    tick.accumulator = static_cast<float>(static_cast<double>(tick.accumulator) - tick_interval);
    player_countdowns();
    ship_counters();
    age_shield_animations(tick);
    if (tick.buffCycle != 0 && tick.buffCycle % 10 == 0) {
        buff_pass();
    }
}

void keepalive(GameTickState& tick, std::uint64_t now)
{
    // The order is tested before the unsigned subtraction, which would wrap if the clock went
    // back. keepaliveTime stays as it is on an early return, so time spent in states 0 to 3 counts
    // toward the 2000 ms.
    if (now <= tick.keepaliveTime || now - tick.keepaliveTime <= 2000 || connection_state <= 3) {
        return;
    }
    send_client_misc(28, whole_milliseconds(latency), tick.fps, 0);
    tick.keepaliveTime = now;
    // In state 4 the logon is repeated at the pace of the keepalive, so more than 2000 ms lie
    // between two tries.
    if (connection_state == 4) {
        if (GameTickHooks::logonAgain) {
            GameTickHooks::logonAgain();
        } else {
            resend_logon();
        }
    }
}

void step_counter(std::int32_t& counter)
{
    // Runs from 1 to 32 and back to 1; a counter that starts at 0 does not return to it.
    counter = counter >= 32 ? 1 : counter + 1;
}

void draw_frame(float seconds)
{
    if (GameTickHooks::frame) {
        GameTickHooks::frame(seconds);
    } else {
        updateFrame(seconds);
    }
}

} // namespace

GameTickState& gameTick()
{
    static GameTickState state;
    return state;
}

std::uint64_t tick_clock_ms()
{
    if (tickClock()) {
        return tickClock()();
    }
    // The steady clock does not jump when the system time is set, and the elapsed times in
    // keepalive and sample_traffic depend on that.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void setTickClock(std::function<std::uint64_t()> clock) { tickClock() = std::move(clock); }

bool frame_allowed(std::int32_t speedClass, std::int32_t phase)
{
    // A class outside 0 to 3 draws no frame, and the check also keeps the shift below in range.
    if (speedClass < 0 || speedClass > 3) {
        return false;
    }
    // Class 2 gives 4, so phases 0, 4, 8 and on to 28 draw. A phase lasts two calls of updateGame,
    // and both of them draw.
    const std::int32_t every = 1 << speedClass; // 1, 2, 4, 8 phases
    return speedClass == 0 || phase % every == 0;
}

bool request_queue_allowed(std::int32_t phase) { return phase % 4 == 0; }

void updateGame(float seconds)
{
    GameTickState& tick = gameTick();
    seconds = usable_seconds(seconds);

    // Segments are drained before the tick and the frame, so both work on what has arrived.
    if (connection_state != 0) {
        drain_segments();
    }
    const std::uint64_t sampleNow = tick_clock_ms();
    sample_traffic(tick, sampleNow);

    // At most one game tick per call; the rest stays in the accumulator.
    tick.accumulator += seconds;
    if (static_cast<double>(tick.accumulator) > tick_interval) {
        game_tick(tick);
    }

    // The cap follows the accumulator, which has taken the full time: a pass of 3 seconds adds 3
    // there, but the frame is given 0.5.
    seconds = std::min(seconds, 0.5f);
    const std::uint64_t now = tick_clock_ms();
    debug_line("U[1]");
    keepalive(tick, now);

    // The phase advances on every second call, so a round of 32 phases takes 64 calls.
    if (tick.toggle == 0) {
        tick.toggle = 1;
    } else {
        tick.toggle = 0;
        tick.phase = (tick.phase + 1) % 32;
    }
    // This holds for both calls of such a phase, so the tiles step twice in eight calls.
    if (tick.phase % 4 == 0) {
        tick.tileAnimationCounter = (tick.tileAnimationCounter + 1) % 32;
        advance_tile_animations();
    }
    debug_line("U[2]");
    debug_line("U[3]");

    step_counter(draw_counter_a);
    step_counter(draw_counter_b);
    step_counter(draw_counter_c);

    if (frame_allowed(GameScreen::systemSpeed, tick.phase)) {
        draw_frame(seconds);
    }
    debug_line("U[4]");
    if (tick.phase == 0 && platform::randomDraw15() % 4 == 0) {
        if (GameTickHooks::rateSpeed) {
            GameTickHooks::rateSpeed();
        } else {
            rate_system_speed();
        }
    }
    if (pile_move_cooldown > 0) {
        --pile_move_cooldown;
    }
    debug_line("U[5]");
    // While throttle_count is 32 or more the request waits; go_pending stays set, so a later call
    // can send it.
    if (go_pending != 0 && throttle_count < 32) {
        send_input("#GO#");
        go_pending = 0;
    }
    debug_line("U[6]");
    // The first tick of a connection: the client runs.
    if (clientState == 3) {
        clientState = 4;
    }
}

void updateFrame(float seconds)
{
    seconds = usable_seconds(seconds);
    GameTickState& tick = gameTick();

    // Dropping to 0 also stops the draining and the keepalives in updateGame.
    if (connection_state == 9 && network_lost()) {
        connection_state = 0;
    }

    set_current_function("updateFrame");
    update_view_window();
    tick.frameStart = tick_clock_ms();

    const Ship& player = ships[playerSlot];
    if (player_exists() && player.x > 0 && game_in_progress != 0) {
        drawToWindow = false;
        if (sceneTexture) {
            sceneTexture->clear(sf::Color(0, 0, 0, 255));
        }
        debug_line("UF[1]");
        debug_line("UF[2]");
        debug_line("UF[3]");
        debug_line("UF[4]");
        debug_line("UF[5]");
        debug_line("UF[5] A");
        debug_line("UF[5] B");
        debug_line("UF[5] C");
        debug_line("UF[6]");
        debug_line("UF[7]");
        if (sceneTexture) {
            sceneTexture->display();
        }
    }
    // Set on every frame, so a world frame does not leave the flag false for the presentation.
    drawToWindow = true;
    // Until the player is in the world the window shows the loading screen.
    if (!(player_exists() && player.x > 0 && game_in_progress != 0)) {
        drawLoadingScreen();
    }

    updateWindow(seconds);

    // updateWindow has set both end stamps by now. A frame that ends in the millisecond it began
    // in adds neither time nor count here.
    if (tick.frameEndA > tick.frameStart && player_exists()) {
        GameScreen::frameTimeSum += tick.frameEndB - tick.frameStart;
        ++GameScreen::frameTimeCount;
    }
    // This runs for untimed frames as well: class 2 adds 16, and a negative class adds 0.
    GameScreen::frameTimeCount += static_cast<std::uint64_t>(8 * std::max(GameScreen::systemSpeed, 0));
}

void updateWindow(float seconds)
{
    seconds = usable_seconds(seconds);
    GameTickState& tick = gameTick();
    set_current_function("updateWindow");

    if (GameTickHooks::olderInterface) {
        ++tick.frameCounter;
        tick.fpsTime += seconds;
        // fps is the number of calls it took to gather a full second; the time beyond it is
        // dropped. At 0.25 seconds a call, the fourth sets fps to 4.
        if (tick.fpsTime >= 1.0f) {
            tick.fps = tick.frameCounter;
            tick.frameCounter = 0;
            tick.fpsTime = 0.0f;
        }
    }

    // Without a window there is nothing to present or clear.
    WindowBackend& backend = windowBackend();
    const bool window = backend.isOpen();
    if (window) {
        backend.display();
    }

    if (screenshotPending) {
        // The flag is cleared before the capture, so a failure is reported once and not retried.
        // The capture runs before the clear below wipes the window.
        screenshotPending = false;
        const std::string fileName = GameTickHooks::screenshot ? GameTickHooks::screenshot() : takeScreenshot();
        if (!fileName.empty()) {
            const std::string line = "Screenshot has been captured and saved to file '" + fileName + "'!";
            print_text_color(line.c_str(), colorPureGreen);
        } else {
            print_text_color("Failed to capture or save screenshot!", colorPureRed);
        }
    }

    if (window) {
        backend.clear(sf::Color(0, 0, 0, 255));
    }

    // Hands over this frame's totals and restarts the counts; anything counted later belongs to
    // the next frame.
    lastDrawCalls = std::exchange(drawCalls, 0);
    lastEffectPasses = std::exchange(effectPasses, 0);
    lastSystemsDrawn = std::exchange(systemsDrawn, 0);
    lastParticlesDrawn = std::exchange(particlesDrawn, 0);

    tick.frameEndA = tick_clock_ms();
    tick.frameEndB = tick_clock_ms();
}
