/*
 * Drives updateGame and updateWindow by hand and checks what one call changes. Time comes from two
 * sources: the frame time passed in feeds the accumulator behind the game tick, while nowMs, the
 * injected clock, decides when keepalives and traffic samples are due. The fixture's hooks collect
 * frames, outgoing messages and logons in its members, which the tests compare with exact
 * sequences. Much of the state is global, so a test that changes something the fixture does not
 * reset puts it back itself.
 */
#include "client/chat/chat_output.h"
#include "client/chat/screenshot_request.h"
#include "client/config/key_bindings.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_window.h"
#include "client/stretch/player_input.h"
#include "client/stretch/render_target.h"
#include "client/stretch/tileset_table.h"
#include "client/world/textlog.h"
#include "client/world/world.h"
#include "client/world/blink_phase.h"
#include "client/world/starnet_requests.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/asset_drawing.h"
#include "client/asset/asset_loader.h"
#include "client/asset/loading_screen.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "game_tick_fixture.h"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using gametest::GameTick;
using gametest::Misc;

TEST_F(GameTick, SpeedClassesDrawTheirShareOfFrames)
{
    // Classes 0 to 3 draw 64, 32, 16 and 8 of 64 calls, halving each time, and class 4 draws none.
    // The skipped calls run at class 4, so the counted window begins at a different offset for
    // each class.
    const std::array<int, 5> expected = {64, 32, 16, 8, 0};
    for (int speed = 0; speed < 5; ++speed) {
        // Any 64 consecutive calls: start from an odd place in the schedule.
        for (int skip = 0; skip < 5 + speed; ++skip)
            updateGame(0.0f);
        GameScreen::systemSpeed = speed;
        frames = 0;
        for (int call = 0; call < 64; ++call)
            updateGame(0.0f);
        EXPECT_EQ(frames, expected[static_cast<std::size_t>(speed)]) << "speed class " << speed;
        GameScreen::systemSpeed = 4;
    }
}

TEST_F(GameTick, ChatPrintsFromOtherThreadsReachTheLogInTheTick)
{
    CVAClient::chatSetCallbacks(print_string_color, {});
    std::thread worker([] { CVAClient::chatPrintInfo("from %s", "a worker"); });
    // Joining before the next post fixes the order: the worker's line is queued first, so it ends
    // up one line older than "posted" in the log.
    worker.join();
    CVAClient::chatPostToMainThread([] { CVAClient::chatPrint("posted", sf::Color::Green); });
    // Nothing may be printed before updateGame runs, even for a post made on this thread.
    EXPECT_NE(gametest::logLine(), "posted");
    updateGame(0.0f);
    EXPECT_EQ(gametest::logLine(1), "from a worker");
    EXPECT_EQ(gametest::logLine(), "posted");
    CVAClient::chatSetCallbacks({}, {});
}

TEST_F(GameTick, AtMostOneGameTickPerCall)
{
    tick_interval = 0.1;
    // The first call takes one interval from 0.25 and leaves 0.15, enough for another tick that
    // must wait. The second makes that 0.40, takes 0.1 again and leaves 0.3.
    updateGame(0.25f);
    EXPECT_EQ(gameTick().buffCycle, 320);
    updateGame(0.25f);
    EXPECT_EQ(gameTick().buffCycle, 319);
    EXPECT_NEAR(gameTick().accumulator, 0.3, 1e-5);
}

// Every call flies with the held keys; every second call steps the speed
// back toward 0, so a released key lets the ship coast to a stop.
TEST_F(GameTick, KeyboardFlightRunsOnEveryCallAndTheSpeedFallsBack)
{
    // The fake backend supplies both focus and held keys, so the flight code reads the keyboard
    // without a real window.
    FakeWindowBackend* backend = installFocusedFakeWindowBackend();
    const std::int32_t savedForward = CVAClient::Configurator::actionKey(0, false);
    CVAClient::Configurator::setActionKey(0, sf::Keyboard::W);
    ships[playerSlot].max_speed = 10;

    backend->heldKeys = {sf::Keyboard::W};
    std::vector<std::int32_t> speeds;
    for (int call = 0; call < 9; ++call) {
        updateGame(0.01f);
        speeds.push_back(PlayerInput::forward);
    }
    // A call gains 2 and the odd calls then lose 1: 0+2-1=1, 1+2=3, 3+2-1=4. Near max_speed the
    // gain shrinks, so call 8 overshoots to 11 and call 9 falls back to 10.
    EXPECT_EQ(speeds, (std::vector<std::int32_t>{1, 3, 4, 6, 7, 9, 10, 11, 10}));
    backend->heldKeys.clear();
    // Calls 10 to 29 include ten odd ones, just enough to bring the speed from 10 to 0 at one step
    // each. Fewer calls would leave the ship moving.
    for (int call = 0; call < 20; ++call)
        updateGame(0.01f);
    EXPECT_EQ(PlayerInput::forward, 0);

    // Key binding, backend and flight input are globals that the GameTick fixture does not restore
    // itself, so later tests would inherit them.
    CVAClient::Configurator::setActionKey(0, savedForward);
    setWindowBackend(nullptr);
    PlayerInput::forward = PlayerInput::strafe = 0;
}

TEST_F(GameTick, ANewLogEntryNoticeSettlesAtOne)
{
    // The notice loses one per call: 16 becomes 15 on the first call and 1 on the fifteenth, where
    // it stays. A value of 0, set further down, must remain 0 and not rise to the resting value 1.
    captain_log_notice = 16;
    std::vector<std::int32_t> seen;
    for (int call = 0; call < 20; ++call) {
        updateGame(0.01f);
        seen.push_back(captain_log_notice);
    }
    EXPECT_EQ(seen[0], 15);
    EXPECT_EQ(seen[14], 1);
    EXPECT_EQ(captain_log_notice, 1);
    captain_log_notice = 0;
    updateGame(0.01f);
    EXPECT_EQ(captain_log_notice, 0);
}

TEST_F(GameTick, UnusableFrameTimesCountAsZero)
{
    tick_interval = 0.1;
    // Zero, negative, NaN and infinite times add nothing. 1e30 is finite and is accepted, leaving
    // so much in the accumulator that the tiny 1e-30 call ticks as well.
    const float values[] = {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e30f, 1e-30f};
    int ticks = 0;
    for (float seconds : values) {
        const int before = gameTick().buffCycle;
        updateGame(seconds);
        // A changed buffCycle is the sign that a game tick ran, since it moves by one per tick.
        ticks += gameTick().buffCycle != before ? 1 : 0;
        // A NaN would spoil the accumulator for good: sums with it stay NaN and its comparisons
        // with the interval are false, so ticks would stop.
        EXPECT_FALSE(std::isnan(gameTick().accumulator));
    }
    EXPECT_EQ(ticks, 2); // 1e30, and the rest it leaves
}

TEST_F(GameTick, LongCountdownSendsOnceOnReachingZero)
{
    // Each call passes two intervals' worth of time, so each is sure to run one game tick.
    tick_interval = 0.01;
    second_countdown = 0;
    progress_countdown = 3;
    for (int call = 0; call < 3; ++call) {
        // Checked before each call, this shows that the steps to 2 and 1 send nothing and that the
        // message belongs to the step from 1 to 0.
        EXPECT_TRUE(misc.empty());
        updateGame(0.02f);
    }
    EXPECT_EQ(misc, (std::vector<Misc>{{34, 0, 0, 0}}));
    for (int call = 0; call < 200; ++call)
        updateGame(0.02f);
    // The countdown runs on below zero but halts at -100. Without that floor the 200 further calls
    // would take it to -200.
    EXPECT_EQ(progress_countdown, -100);
    EXPECT_EQ(misc.size(), 1u);
}

TEST_F(GameTick, ShortCountdownGoesFirst)
{
    tick_interval = 0.01;
    // A second_countdown other than 0, here even a negative one, is stepped in place of
    // progress_countdown. The test above sets it to 0 to let the long one run.
    second_countdown = -2;
    progress_countdown = 5;
    updateGame(0.02f);
    EXPECT_EQ(second_countdown, -3);
    EXPECT_EQ(progress_countdown, 5);
}

TEST_F(GameTick, ShipCountersAndShieldAnimationsAge)
{
    tick_interval = 0.01;
    ships[3].resync_a = 2;
    ships[3].resync_b = -1;
    ships[3].sync_c = 1;
    // Slot 3 keeps its sync_a at 5 although sync_c reaches 0 in this very tick: the tick goes by
    // the value sync_c had before. Slot 4999 has no sync_c running, so its sync_a falls at once.
    ships[3].sync_a = 5;
    ships[4999].sync_a = 5;
    // The last number is the frame count. 2 drops to 1 and stays, 1 drops to 0 and is removed, and
    // entries already at 0 or below go too.
    gameTick().shieldAnimations = {{3, 0, 0, 2}, {4, 0, 0, 0}, {5, 0, 0, -3}, {6, 0, 0, 1}};
    updateGame(0.02f);
    EXPECT_EQ(ships[3].resync_a, 1);
    EXPECT_EQ(ships[3].resync_b, -2);
    EXPECT_EQ(ships[3].sync_c, 0);
    EXPECT_EQ(ships[3].sync_a, 5);
    EXPECT_EQ(ships[4999].sync_a, 4);
    ASSERT_EQ(gameTick().shieldAnimations.size(), 1u);
    EXPECT_EQ(gameTick().shieldAnimations[0].slot, 3);
    EXPECT_EQ(gameTick().shieldAnimations[0].frame, 1);
}

// Each row in its own slot, one game tick: resync_a, resync_b and sync_c fall
// by one unless 0; sync_a falls only while sync_c is 0 and it is above 0.
TEST_F(GameTick, ShipCountersTable)
{
    struct Counters {
        std::int32_t resync_a, resync_b, sync_c, sync_a;
        bool operator==(const Counters&) const = default;
    };
    struct Row {
        std::size_t slot;
        Counters before;
        Counters after;
    };
    // Slot 6 holds the unusual case: sync_c is -1, which is not 0, so it moves on to -2 and still
    // holds sync_a at 7. Slot 5 shows that a negative sync_a is left alone.
    const Row rows[] = {
        {2, {2, -1, 1, 5}, {1, -2, 0, 5}},  {3, {0, 0, 0, 5}, {0, 0, 0, 4}},
        {4, {0, 0, 0, 0}, {0, 0, 0, 0}},    {5, {0, 0, 0, -3}, {0, 0, 0, -3}},
        {6, {1, 1, -1, 7}, {0, 0, -2, 7}},  {4999, {9, 0, 0, 1}, {8, 0, 0, 0}},
    };
    // The rows are all filled in before the single tick, because a tick per row would age the
    // earlier slots again.
    for (const Row& row : rows) {
        Ship& ship = ships[row.slot];
        ship.resync_a = row.before.resync_a;
        ship.resync_b = row.before.resync_b;
        ship.sync_c = row.before.sync_c;
        ship.sync_a = row.before.sync_a;
    }
    tick_interval = 0.01;
    updateGame(0.02f);
    for (const Row& row : rows) {
        const Ship& ship = ships[row.slot];
        EXPECT_EQ((Counters{ship.resync_a, ship.resync_b, ship.sync_c, ship.sync_a}), row.after) << "slot " << row.slot;
    }
}

TEST_F(GameTick, BuffPassFreesExpiredBuffsAnywhereInTheList)
{
    tick_interval = 0.01;
    // times 1, 5, 1, 1: the first and the last two expire in one pass.
    const int times[] = {1, 5, 1, 1};
    // link points at the pointer to be filled next, first the ship's head and then each node's
    // next, so the list is built in order without a special case for the head.
    ShipBuf** link = &ships[1].buffs;
    for (int time : times) {
        *link = new ShipBuf;
        (*link)->time = time;
        link = &(*link)->next;
    }
    gameTick().buffCycle = 11; // the game tick makes it 10
    updateGame(0.02f);
    // ASSERT stops the test here if the list came back empty, since the next lines dereference the
    // head.
    ASSERT_NE(ships[1].buffs, nullptr);
    EXPECT_EQ(ships[1].buffs->time, 4);
    EXPECT_EQ(ships[1].buffs->next, nullptr);
    // The surviving node is freed by hand and the head cleared, because the ship record outlives
    // this test.
    delete ships[1].buffs;
    ships[1].buffs = nullptr;
}

TEST_F(GameTick, KeepaliveAfterTwoSeconds)
{
    latency = 42.7;
    struct Row {
        std::int32_t state;
        bool sends;
        int logons;
    };
    // States 0, 1 and 3 stay silent, 4 sends and asks for a new logon, and 9 only sends.
    const Row rows[] = {{0, false, 0}, {1, false, 0}, {3, false, 0}, {4, true, 1}, {9, true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // The reset clears the keepalive time. Otherwise the row for state 9 would start from the
        // 2001 left by the row for state 4.
        gameTick().reset();
        misc.clear();
        logons = 0;
        connection_state = row.state;
        nowMs = 2000;
        updateGame(0.0f);
        EXPECT_TRUE(misc.empty());
        // The limit is exclusive: at 2000 ms nothing goes out, at 2001 ms the ping does. It
        // carries the latency cut to a whole number, 42 for 42.7.
        nowMs = 2001;
        updateGame(0.0f);
        if (row.sends) {
            EXPECT_EQ(misc, (std::vector<Misc>{{28, 42, 0, 0}}));
            EXPECT_EQ(gameTick().keepaliveTime, 2001u);
        } else {
            EXPECT_TRUE(misc.empty());
        }
        EXPECT_EQ(logons, row.logons);
    }
}

TEST_F(GameTick, TheLatencyCountsFromTheLastPingSent)
{
    // Game entry long ago: the figure must not count from there.
    ping_sent_time = 5.0;
    latency = 0.0;
    connection_state = 9;
    nowMs = 600000;
    updateGame(0.0f);
    ASSERT_EQ(misc, (std::vector<Misc>{{28, 0, 0, 0}}));
    // The answer, 40 ms later: misc sub-code 29.
    nowMs = 600040;
    const std::uint8_t answer[] = {29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SegmentReader reader(answer, sizeof answer);
    // The answer is handed straight to the message handler, which reads the same injected clock:
    // 600040 - 600000 = 40. Counting from the old ping_sent_time would give almost 600000.
    in_misc(reader);
    EXPECT_EQ(latency, 40.0);
    // The next ping carries the figure.
    misc.clear();
    // 2041 ms after the last ping, so the two-second limit has passed again.
    nowMs = 602041;
    updateGame(0.0f);
    EXPECT_EQ(misc, (std::vector<Misc>{{28, 40, 0, 0}}));
}

TEST_F(GameTick, TheItemDropDelayRunsDownOneATick)
{
    // The delay counts calls to updateGame, not elapsed time: it falls even with a frame time of
    // 0, and it stops at 0.
    item_drop_delay = 2;
    updateGame(0.0f);
    EXPECT_EQ(item_drop_delay, 1);
    updateGame(0.0f);
    EXPECT_EQ(item_drop_delay, 0);
    updateGame(0.0f);
    EXPECT_EQ(item_drop_delay, 0);
}

TEST_F(GameTick, RunStateThreeBecomesFour)
{
    for (std::int32_t state : {0, 2, 3, 4, 5}) {
        // Each state gets a single call, so 3 is seen becoming 4 while the others hold.
        clientState = state;
        updateGame(0.0f);
        EXPECT_EQ(clientState, state == 3 ? 4 : state);
    }
}

TEST_F(GameTick, TrafficSamplesAfterSixtyMilliseconds)
{
    nowMs = 60;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().traffic.back(), 0);
    // The 7 marks the newest place. When the sample is taken at 61 ms it moves to index 62 and the
    // new sample, 0, takes its place.
    gameTick().traffic.back() = 7;
    nowMs = 61;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().traffic.back(), 0);
    EXPECT_EQ(gameTick().traffic[62], 7);
    EXPECT_EQ(gameTick().samplingTime, 61u);
}

TEST_F(GameTick, TileAnimationsStepOnEveryCallOfAFourthPhase)
{
    // The calls are counted from the reset in SetUp. An extra updateGame before these two would
    // shift the toggle and phase noted beside them.
    add_tile_animation(120, 4);
    updateGame(0.0f); // toggle 1, phase 0
    EXPECT_EQ(tile_animation_frame(120), 1);
    updateGame(0.0f); // toggle 0, phase 1
    EXPECT_EQ(tile_animation_frame(120), 1);
}

// From program main's start values, sixteen animation steps take the
// animation counter twice round 1 .. 8 and the slow one on by four.
TEST_F(GameTick, AnimationStepsAdvanceTheStarCounters)
{
    animation_counter = 1;
    slow_animation_counter = 1;
    std::vector<std::int32_t> seen;
    std::int32_t tileCounter = gameTick().tileAnimationCounter;
    for (int call = 0; call < 1000 && seen.size() < 16; ++call) {
        updateGame(0.0f);
        // tileAnimationCounter changes when an animation step runs, so only those calls are
        // sampled. The limit of 1000 calls ends the loop if no step comes.
        if (gameTick().tileAnimationCounter != tileCounter) {
            tileCounter = gameTick().tileAnimationCounter;
            seen.push_back(animation_counter);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_EQ(slow_animation_counter, 5);
    animation_counter = 1;
    slow_animation_counter = 1;
}

// The drawing blink counter takes one step per world step of the tick, round
// 1 .. 8; the request tick's slow counter one step per four of them.
TEST_F(GameTick, TheBlinkCounterStepsOncePerWorldStep)
{
    blinkPhase = 1;
    reset_request_counters_for_testing();
    int worldSteps = 0;
    WorldTrace::call = [&worldSteps](const char* what) {
        // what is a C string, so it is wrapped in std::string to compare text and not addresses.
        if (std::string(what) == "update_requests")
            ++worldSteps;
    };
    std::vector<std::int32_t> phases;
    std::vector<std::int32_t> slow;
    for (int call = 0; call < 1000 && worldSteps < 16; ++call) {
        const int before = worldSteps;
        updateGame(0.0f);
        if (worldSteps != before) {
            phases.push_back(blinkPhase);
            slow.push_back(RequestCounters::counter8);
        }
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1}));
    // The slow counter moves on world steps 4, 8, 12 and 16, so it starts with three 1s and ends
    // at 1 + 4 = 5.
    EXPECT_EQ(slow, (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5}));
    // The hook refers to the local worldSteps and must be gone before the test returns.
    WorldTrace::call = {};
    blinkPhase = 1;
    reset_request_counters_for_testing();
}

TEST_F(GameTick, WindowCountsFramesAndRollsCounters)
{
    makeRegistry();
    // Four calls of 0.25 add up to exactly one second, as 0.25 has no rounding error in binary, so
    // the count of 4 becomes the fps figure.
    for (int call = 0; call < 4; ++call)
        updateWindow(0.25f);
    EXPECT_EQ(gameTick().fps, 4);
    drawCalls = 7;
    updateWindow(0.0f);
    EXPECT_EQ(lastDrawCalls, 7);
    EXPECT_EQ(drawCalls, 0);
}

TEST_F(GameTick, PendingScreenshotIsAnsweredInTheTextLog)
{
    struct Row {
        std::string answer;
        std::string line;
        sf::Color colour;
    };
    const Row rows[] = {
        {"Screenshot_20260305_140709.png",
         "Screenshot has been captured and saved to file 'Screenshot_20260305_140709.png'!", sf::Color(0, 255, 0)},
        {"", "Failed to capture or save screenshot!", sf::Color(255, 0, 0)},
    };
    for (const Row& row : rows) {
        GameTickHooks::screenshot = [&row] { return row.answer; };
        screenshotPending = true;
        updateWindow(0.0f);
        // The request is dropped whether the capture worked or failed, so one request gives one
        // line in the log.
        EXPECT_FALSE(screenshotPending);
        EXPECT_EQ(gametest::logLine(), row.line);
        EXPECT_EQ(gametest::logColor(0, 0), row.colour);
    }
}

} // namespace

namespace {

// An older-interface widget that counts its draws.
struct DrawCounter : CVClient::GuiWidget {
    DrawCounter() : CVClient::GuiWidget(0, 0) {}
    void draw(float, int, int) override { ++draws; }
    void update(float, CVClient::GuiMouseState*, int, int) override {}
    int draws = 0;
};

} // namespace

// The loading screen is presented through the window update: the older
// interface, when it stands already (as while the newer interface loads),
// is drawn over it, the frame is counted and the draw counters roll.
TEST_F(GameTick, TheLoadingScreenIsPresentedThroughTheWindowUpdate)
{
    installAssetDrawing();
    // With pictureDue emptied, each showStatus call below is presented, which the draw counts of 1
    // and 2 rely on.
    CVAClient::AssetLoader::drawing().pictureDue = {};
    makeRegistry();
    auto* counter = new DrawCounter();
    widgetRegistry->root->addChild(counter);
    const bool savedScreen = loadingScreen;
    loadingScreen = true;
    drawCalls = 5;
    CVAClient::AssetLoader::showStatus("Loading GUI (Core)...");
    EXPECT_EQ(counter->draws, 1);
    EXPECT_EQ(drawCalls, 0);
    // Presenting the loading screen may add draw calls of its own to the 5 before the counter
    // rolls, hence at least 5.
    EXPECT_GE(lastDrawCalls, 5);
    CVAClient::AssetLoader::showStatus("");
    EXPECT_EQ(counter->draws, 2);
    loadingScreen = savedScreen;
    CVAClient::AssetLoader::drawing() = {};
}
