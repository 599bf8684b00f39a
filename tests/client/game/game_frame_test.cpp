// The game tick's slower steps and the frame, headless: no window exists, so
// every draw is a no-op and only the values, the messages and the order of
// the drawing steps show.
#include "client/audio/audio_hooks.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/gui_widget_progress_bar.h"
#include "client/legacyui/ingamewindows.h"
#include "client/legacyui/captain_log_notice.h"
#include "support/segment_delivery.h"
#include "support/bottom_panel.h"
#include "client/legacyui/gui_widget_text.h"
#include "client/legacyui/gui_window_manager.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_window.h"
#include "client/gui/gui_host.h"
#include "client/gui/window/gui_window_calculator.h"
#include "client/gui/gui.h"
#include "client/legacyui/gui_widget_cursor.h"
#include "client/legacyui/gui_window_popup.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_windows.h"
#include "client/legacyui/gui_window_ship_bufs.h"
#include "client/legacyui/palette.h"
#include "client/net/msgsin.h"
#include "client/net/network.h"
#include "client/stretch/stretch_ship.h"
#include "client/world/bolts.h"
#include "client/world/parsefile.h"
#include "client/world/starnet_items.h"
#include "client/stretch/game_screen_keys.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "client/world/world_objects.h"
#include "game_test_support.h"
#include "game_tick_fixture.h"

#include <SFML/Graphics/VertexArray.hpp>

#include "support/canvas_recorder.h"
#include "support/buff_panel_times.h"
#include "support/fake_game_server.h"
#include "support/gui_events.h"
#include "support/outgoing_messages.h"
#include "support/wire_bytes.h"
#include "support/still_gui_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using gametest::GameTick;

struct Sound {
    std::int32_t id, x, y;
    bool operator==(const Sound&) const = default;
};

struct Text {
    int x, y;
    sf::Color colour;
    bool shadow;
    std::string text;
    bool operator==(const Text&) const = default;
};

class GameFrame : public GameTick {
protected:
    void SetUp() override
    {
        GameTick::SetUp();
        CVAClient::AudioHooks::setObserverForTesting([this](const CVAClient::AudioHooks::Call& call) {
            if (call.entry == "play_sound")
                sounds.push_back({std::int32_t(call.numbers[0]), std::int32_t(call.numbers[1]),
                                  std::int32_t(call.numbers[2])});
        });
        GameTickHooks::text = [this](int x, int y, const sf::Color& colour, bool shadow, const std::string& text) {
            texts.push_back({x, y, colour, shadow, text});
        };
        const auto record = [this](const char* name) {
            calls.emplace_back(name);
            if (calls.back() == "show_piles")
                pileMouseRow = GameScreen::mouseY;
            if (calls.back() == "show_bolts")
                boltMouseRow = GameScreen::mouseY;
        };
        FrameTrace::call = record;
        WorldTrace::call = record;
        Hud::trace = record;
    }

    void TearDown() override
    {
        CVAClient::AudioHooks::setObserverForTesting({});
        gametest::resetConnection();
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 704;
        GameTick::TearDown();
    }

    // The player's ship in slot 1 at a tile position on a map layer.
    static void placePlayer(std::int32_t x, std::int32_t y, std::int32_t z)
    {
        ships[playerSlot].gid = 1;
        ships[playerSlot].x = x;
        ships[playerSlot].y = y;
        ships[playerSlot].z = z;
        // Standing on its pixel target, so the frame update leaves it there.
        ships[playerSlot].px = ships[playerSlot].target_px = static_cast<float>(x * 32);
        ships[playerSlot].py = ships[playerSlot].target_py = static_cast<float>(y * 32);
    }

    std::vector<Sound> sounds;
    std::vector<Text> texts;
    std::vector<std::string> calls;
    std::int32_t pileMouseRow = -1;
    std::int32_t boltMouseRow = -1;
};

TEST_F(GameFrame, DebugLinesOfTheTickAndTheFrameInOrder)
{
    GameTickHooks::frame = {};
    FrameTrace::call = {};
    WorldTrace::call = {};
    Hud::trace = {};
    GameScreen::systemSpeed = 0;
    connection_state = 9;
    placePlayer(10, 10, 0);
    // The player's ship lacks nothing the request tick would ask for.
    Ship& player = ships[playerSlot];
    player.detail_state = 1;
    player.crew = 1;
    player.hull = 1;
    player.state_seen = 1;
    game_in_progress = 1;
    for (const bool debug : {true, false}) {
        player.request_tick = ship_clock_ms();
        SCOPED_TRACE(debug);
        gameTick().reset();
        CVAClient::Settings::client::debug.set(debug);
        gametest::LogRecorder log;
        updateGame(0.016f);
        CVAClient::Settings::client::debug.set(false);
        const std::vector<std::string> expected = {"U[1]",  "U[2]",    "U[3]",    "UG[3] Queue", "UF[1]", "UF[2]", "UF[3]",
                                                   "UF[4]", "UF[5]",   "UF[5] A", "UF[5] B", "UF[5] C", "UF[6]",
                                                   "UF[7]", "U[4]",    "U[5]",    "U[6]"};
        EXPECT_EQ(log.texts("Message"), debug ? expected : std::vector<std::string>{});
    }
}

TEST_F(GameFrame, RadarSweepScansShowsAndFadesContacts)
{
    placePlayer(100, 100, 0);
    Hud::radarSwitch = 1;
    gameTick().sweepA = 160;
    gameTick().previousRadiusB = 50;
    const auto add = [](std::int32_t x, std::int32_t y, std::int32_t fade, std::int32_t fresh) {
        auto* contact = new ScanContact;
        contact->x = x;
        contact->y = y;
        contact->fade = fade;
        contact->fresh = fresh;
        contact->next = scan_contacts;
        scan_contacts = contact;
        return contact;
    };
    ScanContact* atPlayer = add(100, 100, 20, 20);
    add(400, 400, 8, 8); // fades out and goes
    ScanContact* weak = add(100, 160, 20, 10);
    ScanContact* strong = add(104, 100, 12, 20);

    updateGame(0.0f);

    EXPECT_EQ(gameTick().sweepA, 0);
    EXPECT_EQ(gameTick().sweepB, 80);
    EXPECT_EQ(gameTick().sweepPicture, 1);
    EXPECT_EQ(inputs, (std::vector<std::string>{"#SCAN"}));
    EXPECT_EQ(sounds, (std::vector<Sound>{{11, 0, 0}, {9, 104, 100}}));
    // The first sweep (radius 6, before 0) crosses the strong contact, the
    // second (radius 86, before 50) the weak one; both lose one step of
    // brightness on request step 1.
    EXPECT_EQ(strong->fade, 30);
    EXPECT_EQ(strong->ping, 20);
    EXPECT_EQ(strong->shown_x, 104);
    EXPECT_EQ(weak->fade, 9);
    EXPECT_EQ(weak->fresh, 9);
    EXPECT_EQ(weak->shown_y, 160);
    EXPECT_EQ(atPlayer->fade, 19);
    EXPECT_EQ(atPlayer->shown_x, 0);
    int count = 0;
    for (ScanContact* contact = scan_contacts; contact != nullptr; contact = contact->next)
        ++count;
    EXPECT_EQ(count, 3);
}

TEST_F(GameFrame, RadarSweepWaitsForTheRadarSwitch)
{
    gameTick().sweepA = 160;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().sweepA, 160);
    EXPECT_TRUE(inputs.empty());
    EXPECT_EQ(gameTick().radiusA, 166);
}

class CargoGauge : public GameFrame {
protected:
    void SetUp() override
    {
        GameFrame::SetUp();
        hull.num4 = 100;
        hull.num5 = 48;
        ships[playerSlot].hull_item = &hull;
        makeRegistry();
        widgetRegistry->add(&bar, "cargobar");
        widgetRegistry->add(&text, "cargotext");
    }

    ItemStructure hull;
    CVClient::GuiWidgetProgressBar bar{nullptr, 200, 10, 100, 8, 0, 0, 0, nullptr, sf::Color::White, sf::Color::Black, 0, nullptr};
    CVClient::GuiWidgetText text{0, 10, "", sf::Color::White, nullptr};
};

TEST_F(CargoGauge, ShowsLoadAgainstTheHullsCapacity)
{
    cargo_capacity = 50;
    cargo_used = 20;
    update_cargo_bar();
    EXPECT_EQ(cargo_capacity, 103);
    EXPECT_EQ(bar.max, 103u);
    EXPECT_EQ(bar.tooltip->getText(), "Cargo: 20 kt / 103 kt (19.42%)");
    EXPECT_EQ(bar.fillColor, lerpColor(20.0f / 103.0f, colorPureGreen, colorPureRed));
    EXPECT_EQ(text.text, "20?:?103");
    EXPECT_EQ(text.color, sf::Color(colorWhite));
    EXPECT_EQ(text.x, 250);

    cargo_used = 120;
    update_cargo_bar();
    struct Row {
        std::int32_t step;
        sf::Color bar, text;
    };
    const Row rows[] = {{1, colorPureYellow, colorPureRed}, {6, colorPureYellow, colorPureRed},
                        {3, colorPureRed, colorPureYellow}, {8, colorPureRed, colorPureYellow}};
    for (const Row& row : rows) {
        request_cycle = row.step;
        update_cargo_bar();
        EXPECT_EQ(bar.fillColor, row.bar) << row.step;
        EXPECT_EQ(text.color, row.text) << row.step;
    }
}

TEST_F(CargoGauge, EmptyHullIsGreenAndMissingWidgetsAreSkipped)
{
    hull.num4 = 0;
    hull.num5 = 0;
    cargo_capacity = 7;
    cargo_used = 5;
    update_cargo_bar();
    EXPECT_EQ(bar.max, 0u);
    EXPECT_EQ(bar.fillColor, sf::Color(colorPureGreen));
    EXPECT_EQ(bar.tooltip->getText(), "Cargo: 5 kt / 0 kt (0%)");

    widgetRegistry->remove("cargobar", false);
    cargo_used = 9;
    update_cargo_bar();
    EXPECT_EQ(text.text, "9?:?0");
    EXPECT_EQ(text.x, 250); // no bar to centre on: kept
}

// The player's hull as the server describes it: the ship detail names hull
// 2501, the item detail gives its hold (num4 480 kt plus num5 320 sixteenths),
// and the server's cargo line the load; the frames show the hull's capacity
// without blinking, and blink once the load is over it.
TEST_F(CargoGauge, TheHullsDetailsAndTheCargoLineSetTheBarOverSixtyFrames)
{
    namespace wire = testsupport::wire;
    placePlayer(100, 100, 0);
    connection_state = 9;
    std::string name = "pilot";
    name.resize(32, '\0');
    testsupport::dispatchSegment(18, wire::u16(1) + wire::u32(2501) + wire::u32(0) + wire::u8(1) + wire::u8(1) + name
                                         + wire::u16(10) + wire::u16(0) + wire::u16(0) + wire::u8(0));
    std::string hullName = "Freighter";
    hullName.resize(40, '\0');
    std::string hullDetail = wire::u32(2501) + wire::u8(14) + hullName + wire::u8(3) + wire::u8(0) + wire::u8(0);
    for (int k = 1; k <= 11; ++k)
        hullDetail += wire::u16(k == 4 ? 480 : k == 5 ? 320 : 0);
    hullDetail += wire::u32(900) + wire::u16(0) + wire::u8(0) + wire::u32(0);
    testsupport::dispatchSegment(27, hullDetail);
    testsupport::dispatchSegment(3, "Ship Cargo: 30/500 kt");
    ASSERT_EQ(ships[playerSlot].hull_item, find_item(2501));

    const sf::Color calm = lerpColor(30.0f / 500.0f, colorPureGreen, colorPureRed);
    std::set<std::int32_t> steps;
    for (int frame = 0; frame < 60; ++frame) {
        updateGame(0.0f);
        steps.insert(request_cycle);
        ASSERT_EQ(bar.max, 500u) << frame;
        ASSERT_EQ(bar.fillColor, calm) << frame;
        ASSERT_EQ(text.text, "30?:?500") << frame;
    }
    EXPECT_EQ(cargo_capacity, 500);
    EXPECT_GE(steps.size(), 4u) << "the frames ran through the blink steps";

    // A capacity of 0 or words in place of the numbers: the hull still
    // decides the capacity by the next frame.
    for (const char* line : {"Ship Cargo: 30/0 kt", "Ship Cargo: thirty/lots kt"}) {
        testsupport::dispatchSegment(3, line);
        updateGame(0.0f);
        EXPECT_EQ(bar.max, 500u) << line;
        EXPECT_EQ(bar.fillColor, calm) << line;
    }

    // Over the hull's capacity the bar blinks yellow and red.
    testsupport::dispatchSegment(3, "Ship Cargo: 600/500 kt");
    std::set<std::uint32_t> colours;
    for (int frame = 0; frame < 60; ++frame) {
        updateGame(0.0f);
        colours.insert(bar.fillColor.toInteger());
    }
    EXPECT_EQ(bar.max, 500u);
    EXPECT_TRUE(colours.count(sf::Color(colorPureYellow).toInteger()) == 1);
    EXPECT_TRUE(colours.count(sf::Color(colorPureRed).toInteger()) == 1);
}

// The one capacity computation of the bar and the status window: num4 plus
// num5 shifted right by 4 (a negative num5 takes away), within int32.
TEST(HullCargoCapacity, IsNum4PlusNum5InSixteenths)
{
    struct Case {
        std::int32_t num4, num5, capacity;
    };
    for (const Case& c : {Case{480, 320, 500}, Case{0, 0, 0}, Case{100, 15, 100}, Case{100, -1, 99},
                          Case{100, -16, 99}, Case{100, -17, 98}, Case{INT32_MAX, 65535, INT32_MAX},
                          Case{INT32_MIN, -16, INT32_MIN}}) {
        ItemStructure hull;
        hull.num4 = c.num4;
        hull.num5 = c.num5;
        EXPECT_EQ(hull_cargo_capacity(hull), c.capacity) << c.num4 << " " << c.num5;
    }
}

TEST_F(GameFrame, AlternateTickStepsSlidesSteeringAndDebris)
{
    GameScreen::menuSlideState = 1;
    CVAClient::chatInputLine().inputState = 4;
    slide_states = {3, 0, 2};
    Hud::steerTurn = 2;
    auto* spark = new Spark;
    spark->life = 30;
    spark->vx = 100;
    spark->vy = -55;
    sparks = spark;

    // The menu's slide first, then the chat input's and the three others.
    const std::vector<std::array<std::int32_t, 5>> expected = {{2, 5, 3, 0, 3}, {3, 0, 3, 0, 3}, {3, 0, 3, 0, 3}};
    std::vector<std::size_t> sends;
    for (std::size_t call = 0; call < expected.size(); ++call) {
        update_alternate_tick();
        const std::array<std::int32_t, 5> states = {GameScreen::menuSlideState, CVAClient::chatInputLine().inputState,
                                                    slide_states[0], slide_states[1], slide_states[2]};
        EXPECT_EQ(states, expected[call]) << call;
        if (!inputs.empty()) {
            sends.push_back(call);
            inputs.clear();
        }
    }
    EXPECT_EQ(sends, (std::vector<std::size_t>{1}));
    EXPECT_EQ(Hud::steerTurn, 0);
    // The first step: life 29, velocities x 0.91 truncated, moved by a tenth.
    EXPECT_EQ(spark->life, 27);
    sparks->life = 30;
    sparks->vx = 100;
    sparks->vy = -55;
    sparks->x = sparks->y = 0;
    update_alternate_tick();
    EXPECT_EQ(spark->life, 29);
    EXPECT_EQ(spark->vx, 91);
    EXPECT_EQ(spark->vy, -50);
    EXPECT_EQ(spark->x, 9);
    EXPECT_EQ(spark->y, -5);
}

TEST_F(GameFrame, AlternateTickStepsTheShipsDrawingCounters)
{
    ItemStructure starbase;
    starbase.num2 = 2;
    starbase.num3 = 4;
    Ship& ship = ships[7];
    ship.hull_item = &starbase;
    ship.px = 10.0f;
    ship.target_px = 20.0f;
    ship.engine_frame = 3;
    ship.weapon_cooldown = {1.0f, 0.0f, -1.0f, 3.0f};
    update_alternate_tick();
    EXPECT_EQ(ship.station, 1);
    EXPECT_EQ(ship.engine_frame, 0);
    EXPECT_FLOAT_EQ(ship.weapon_cooldown[0], -0.33f);
    EXPECT_FLOAT_EQ(ship.weapon_cooldown[3], 1.67f);
    EXPECT_FLOAT_EQ(ship.weapon_cooldown[2], -1.0f);
}

// Once connected, in game (9) as during the logon (1 to 8), the popup shows
// and the client stays for its buttons; in game the loss is kept as the
// reason the client ends with. Before a connection (0) nothing is answered.
TEST_F(GameFrame, NetworkErrorWhileConnectedShowsThePopup)
{
    struct Row {
        std::int32_t state;
        bool popup;
        std::int32_t stateAfter;
        bool shown;
        bool kept;
    };
    const Row rows[] = {{9, true, 0, true, true},   {9, false, 0, false, true}, {1, true, 0, true, false},
                        {4, true, 0, true, false}, {8, true, 0, true, false},  {0, true, 0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + (row.popup ? " popup" : ""));
        makeRegistry();
        // The window manager owns the popup.
        auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
        widgetRegistry->root->addChild(manager);
        widgetRegistry->windowManager = manager;
        auto* popup = new CVClient::GuiWindowPopup();
        if (row.popup)
            widgetRegistry->add(popup, "PopupWindow");
        connectionLostReason.clear();
        connection_state = row.state;
        set_network_error_for_testing(10054, "ERROR: Lost connection with server.R2");
        gametest::LogRecorder log;
        updateFrame(0.0f);
        // A second frame still shows it: the player has time to read it.
        updateFrame(0.0f);
        EXPECT_EQ(connection_state, row.stateAfter);
        EXPECT_FALSE(exitPending);
        EXPECT_EQ(connectionLostReason, row.kept ? "ERROR: Lost connection with server.R2 (error 10054)" : "");
        EXPECT_EQ(manager->isOpen(popup->getWindowId()), row.shown);
        if (row.shown) {
            EXPECT_EQ(popup->title, "ERROR 0x10054");
            EXPECT_EQ(popup->getErrorText(), "ERROR: Lost connection with server.R2");
            EXPECT_EQ(log.texts("Client"),
                      (std::vector<std::string>{"Exited NetError #10054: ERROR: Lost connection with server.R2"}));
        } else {
            EXPECT_TRUE(log.texts("Client").empty());
        }
        gametest::resetConnection();
    }
}

// A server floods the incoming queue past its cap while the game is in
// progress: the input thread drops the connection, and the next game pass
// handles none of the queued segments (they belong to the lost connection),
// so the frame after it shows the popup and keeps the loss for the exit.
TEST_F(GameFrame, AQueueDroppedForItsCapIsAnsweredByTheNextFrame)
{
    testsupport::FakeGameServer server;
    logonServerAddress = "127.0.0.1";
    logonPort = server.port();
    logonUserName = "pilot";
    logonPassword = "s3cret";
    logon_to_server();
    ASSERT_EQ(connection_state, 1);
    ASSERT_TRUE(server.waitForClient());
    connection_state = 9;

    makeRegistry();
    auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
    widgetRegistry->root->addChild(manager);
    widgetRegistry->windowManager = manager;
    auto* popup = new CVClient::GuiWindowPopup();
    widgetRegistry->add(popup, "PopupWindow");

    // Planet segments of 250 bytes each, 8 MiB frames, 80 MiB in all.
    std::string payload;
    for (std::uint32_t id = 1; payload.size() < 8u * 1024u * 1024u; ++id)
        payload += testsupport::wire::segment(
            30, std::string{char(id), char(id >> 8), char(id >> 16), 0, 1, 0, 2, 0, 0, 0} + std::string(240, 'p'));
    const std::string frame = testsupport::wire::frame(payload);
    // The client stops reading at the drop, so the server's last sends wait
    // until the connection is closed.
    std::thread sender([&server, &frame] { server.sendChunks(std::vector<std::string>(10, frame)); });
    const bool dropped = gametest::waitFor([] { return network_lost(); }, std::chrono::seconds(60));
    if (dropped) {
        EXPECT_TRUE(network_incoming_dropped());
        updateGame(0.0f);
        updateFrame(0.0f);
    }
    const bool droppedForTheQueue = network_incoming_dropped();
    finish_threads();
    sender.join();
    // The flood's reads leave their measure behind; the traffic tests start from none.
    network_reset_receive_activity_for_testing();
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(droppedForTheQueue);
    EXPECT_EQ(planets, nullptr);
    EXPECT_FALSE(exitPending);
    EXPECT_EQ(connectionLostReason, "ERROR: Lost connection with server.R2 (error 10055)");
    EXPECT_EQ(connection_state, 0);
    EXPECT_TRUE(manager->isOpen(popup->getWindowId()));
    EXPECT_EQ(popup->title, "ERROR 0x10055");
    EXPECT_EQ(popup->getErrorText(), "ERROR: Lost connection with server.R2");
}

TEST_F(GameFrame, WorldLayersComeInTheirFixedOrder)
{
    struct Row {
        std::int32_t layer;
        std::int32_t countdown;
        std::int32_t mouseTaken;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> start = {"show_bsp",     "show_surrounding_stars", "move_stars",
                                            "show_stars",   "fill_tile_layer",        "fill_tile_layer",
                                            "fill_tile_layer", "show_things"};
    const std::vector<std::string> middle = {"show_planets", "show_piles", "show_bullets", "show_bolts",
                                             "show_missiles", "showfx",    "show_particles"};
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Row rows[] = {
        {2, 5, 0,
         join({start, {"show_pile_shadows", "show_ship_shadow"}, middle,
               {"steer_on_mouse_button", "fill_tile_layer", "show_countdown_meters", "show_player", "show_tracked_markers",
                "applyPostProcessing"}})},
        {0, 0, 1,
         join({start, middle, {"fill_tile_layer", "show_player", "show_tracked_markers", "applyPostProcessing"}})},
    };
    // The HUD's mouse handling reads the mouse from the window: row 750.
    auto backend = std::make_unique<FakeWindowBackend>();
    backend->mouse = {0, 750};
    setWindowBackend(std::move(backend));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        calls.clear();
        placePlayer(300, 300, row.layer);
        playerTileX = playerTileY = 300;
        game_in_progress = 1;
        progress_countdown = row.countdown;
        // The HUD's mouse handling takes the mouse in this frame.
        GameTickHooks::hasFocus = [] { return true; };
        Hud::trace = [&row](const char* name) {
            if (std::string(name) == "onButton")
                Hud::mouseTaken = row.mouseTaken;
        };
        gameTick().lastScreenHeight = 700;
        GameScreen::mouseY = 750;
        updateFrame(0.0f);
        const auto end = std::find(calls.begin(), calls.end(), "applyPostProcessing");
        ASSERT_NE(end, calls.end());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), end + 1), row.expected);
        EXPECT_EQ(pileMouseRow, 0);
        EXPECT_EQ(boltMouseRow, 750);
        EXPECT_EQ(GameScreen::mouseY, 750);
    }
    setWindowBackend(nullptr);
}

TEST_F(GameFrame, OverlaysFollowTheWorld)
{
    placePlayer(300, 300, 0);
    playerTileX = playerTileY = 300;
    game_in_progress = 1;
    CVAClient::chatInputLine().inputState = 1; // the input line is open
    Hud::radarZoom = 2;
    CVClient::GuiWindowRadar radar;
    makeRegistry();
    widgetRegistry->add(&radar, "radar");
    dialogMode = 23;
    area_map_overlay = 1;
    Hud::gameCursor = 1;
    updateFrame(0.0f);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "show_input"), calls.end());
    CVAClient::chatInputLine().inputState = 0;
    area_map_overlay = 0;
    const auto begin = std::find(calls.begin(), calls.end(), "applyPostProcessing");
    ASSERT_NE(begin, calls.end());
    // The HUD's radar window takes the zoom; no second radar is drawn, as
    // the HUD has no side panel to put one beside.
    EXPECT_EQ(std::vector<std::string>(begin + 1, calls.end()),
              (std::vector<std::string>{"draw_log_indicator", "show_chat_bubbles", "textout", "show_input",
                                        "show_text_panel_controls", "draw_pvp_button",
                                        "draw_instance_reset_button", "draw_hardcore_button", "drawAreaMap",
                                        "show_game_cursor"}));
    EXPECT_EQ(radar.zoom, 2);
    // With the zoom it gets the current range: the tick's two sweep counters.
    EXPECT_EQ(radar.pulse1, &gameTick().sweepA);
    EXPECT_EQ(radar.pulse2, &gameTick().sweepB);
    EXPECT_EQ(dialogMode, 0);
}

// The game cursor as the frames leave it, the mouse read from the window:
// over the open play area the move cursor (frames 3 to 6 in green, the
// newer interface's pointer hidden); over an open window of either
// interface, below the play area and over the player's ship the pointer
// (frame 1, the newer pointer shown).
TEST_F(GameFrame, TheMoveCursorOverThePlayAreaThePointerOverWindows)
{
    testsupport::StillGuiHost host;
    CVAClient::Gui::initialize(host);
    CVAClient::GuiWidget* pointerLayer = CVAClient::Gui::layer(4);
    ASSERT_NE(pointerLayer, nullptr);
    ASSERT_NE(CVAClient::Gui::Calculator, nullptr);

    placePlayer(300, 300, 0);
    playerTileX = playerTileY = 300;
    game_in_progress = 1;
    GameScreen::playerAreaHeight = 608;
    makeRegistry();
    auto* manager = new CVClient::GuiWindowManager(widgetRegistry->root);
    widgetRegistry->windowManager = manager;
    widgetRegistry->root->addChild(manager);
    auto* window = new CVClient::GuiWindow(nullptr, 600, 40, 200, 150, false, manager, nullptr);
    manager->open(window->windowId);
    SpriteSheet cursorSheet;
    auto* cursor = new CVClient::GuiWidgetCursor(&cursorSheet);
    widgetRegistry->cursor = cursor;
    widgetRegistry->root->addChild(cursor);
    Hud::gameCursor = 1; // build_hud's (HudBuild.WithTheCursorSheetTheCursorIsTheRootsLastChild)

    auto backend = std::make_unique<FakeWindowBackend>();
    FakeWindowBackend* mouse = backend.get();
    setWindowBackend(std::move(backend));
    GameTickHooks::hasFocus = [] { return true; };
    CVAClient::Gui::Calculator->setVisible(true, false);
    CVAClient::GuiWidget* calculator = CVAClient::Gui::Calculator;
    const sf::Vector2i overCalculator{calculator->getX(true) + calculator->getWidth() / 2,
                                      calculator->getY(true) + calculator->getHeight() / 2};
    ASSERT_FALSE(CVClient::GuiWindowManager::isInside(overCalculator.x, overCalculator.y, 600, 40, 200, 150));

    struct Row {
        const char* where;
        sf::Vector2i at;
        bool moveCursor;
    };
    const Row rows[] = {
        {"the open play area", {200, 450}, true},
        {"an open window of the older interface", {700, 100}, false},
        {"the play area again", {150, 500}, true},
        {"a window of the newer interface", overCalculator, false},
        {"below the play area", {200, 650}, false},
        {"the player's ship", {GameScreen::playerScreenX + 30, GameScreen::playerScreenY + 30}, false},
        {"a hovered widget of the newer interface", {250, 300}, false},
    };
    // A shown widget of the newer interface that has the mouse takes its
    // events from the older interface, wherever its window stands.
    auto* hovered = CVAClient::Gui::create<CVAClient::GuiWidget>("hovered", CVAClient::Gui::Calculator);
    ASSERT_FALSE(CVAClient::Gui::widgetContains(calculator, 250, 300, true));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        if (std::string(row.where) == "a hovered widget of the newer interface") {
            hovered->setVisible(true, false);
            CVAClient::Gui::Calculator->setEnabled(true, true);
            hovered->setHover(true);
        }
        mouse->mouse = row.at;
        std::vector<int> frames;
        for (int frame = 0; frame < 4; ++frame) {
            updateFrame(0.0f);
            frames.push_back(cursor->cursorFrame);
        }
        if (row.moveCursor) {
            for (const int frame : frames)
                EXPECT_TRUE(frame >= 3 && frame <= 6) << frame;
            EXPECT_GT(cursor->iconColor.g, cursor->iconColor.r);
            EXPECT_FALSE(pointerLayer->isOwnVisible());
        } else {
            EXPECT_EQ(frames, std::vector<int>(4, 1));
            EXPECT_EQ(cursor->itemIcon, 0);
            EXPECT_TRUE(pointerLayer->isOwnVisible());
        }
    }
    setWindowBackend(nullptr);
    delete widgetRegistry;
    widgetRegistry = nullptr;
    CVAClient::Gui::shutdown();
}

TEST_F(GameFrame, SplashShowsTheStatusTitleAndVersion)
{
    GameScreen::screenWidth = 1024;
    GameScreen::screenHeight = 768;
    splash_screen = 1;
    loadingStatusText = "Loading...";
    updateFrame(0.0f);
    const sf::Color green = colorGreen;
    const sf::Color darkGreen = colorDarkGreen;
    EXPECT_EQ(texts, (std::vector<Text>{{512, 728, green, false, "Loading..."},
                                        {512, 718, darkGreen, false, "Corvessa"},
                                        {512, 738, darkGreen, false, "Version 0.5 Beta"}}));
    // The version line went into the shared status text: the next frame's
    // green row shows it, until a new status is written there.
    EXPECT_EQ(loadingStatusText, "Version 0.5 Beta");
    const struct {
        const char* status; // written before the frame; null: none
        const char* greenRow;
    } frames[] = {{nullptr, "Version 0.5 Beta"}, {"Disconnected", "Disconnected"}, {nullptr, "Version 0.5 Beta"}};
    for (const auto& frame : frames) {
        texts.clear();
        if (frame.status != nullptr)
            loadingStatusText = frame.status;
        updateFrame(0.0f);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], (Text{512, 728, green, false, frame.greenRow}));
        EXPECT_EQ(texts[2], (Text{512, 738, darkGreen, false, "Version 0.5 Beta"}));
    }
}

TEST_F(GameFrame, NavigationTextAndRepeatedGoto)
{
    struct Row {
        std::int32_t navX, navY, state;
        std::vector<std::string> sent;
    };
    const Row rows[] = {{40, 50, 0x80, {"$goto 40 50 3"}}, {22, 26, 0x80, {}}, {40, 50, 0, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.navX);
        inputs.clear();
        texts.clear();
        placePlayer(10, 10, 3);
        ships[playerSlot].state = row.state;
        navigation_mode = 1;
        navigation_x = row.navX;
        navigation_y = row.navY;
        updateFrame(0.0f);
        EXPECT_EQ(inputs, row.sent);
        const std::string expectedText =
            "Navigating to " + std::to_string(row.navX) + " x " + std::to_string(row.navY);
        EXPECT_EQ(texts, (std::vector<Text>{{512, 32, colorPaleYellow, false, expectedText}}));
    }
    ships[5].gid = 55;
    ships[5].name = "Vessel";
    followed_ship_id = 55;
    texts.clear();
    updateFrame(0.0f);
    EXPECT_EQ(texts, (std::vector<Text>{{512, 32, colorPaleYellow, false, "Following Vessel"}}));
}

TEST_F(GameFrame, TrafficSamplesTheActivityOnce)
{
    nowMs = 100;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().samplingTime, 100u);
    network_set_receive_activity_for_testing(300);
    nowMs = 160;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().traffic.back(), 0);
    EXPECT_EQ(network_receive_activity_for_testing(), 300);
    nowMs = 161;
    updateGame(0.0f);
    EXPECT_EQ(gameTick().traffic.back(), 256);
    EXPECT_EQ(network_receive_activity_for_testing(), 0);
}

TEST_F(GameFrame, TrafficGraphLinesAndColours)
{
    GameScreen::screenWidth = 1024;
    gameTick().traffic.fill(-1);
    gameTick().traffic[0] = 256;
    gameTick().traffic[1] = 0;
    gameTick().traffic[2] = 257;
    gameTick().traffic[3] = 3;
    gameTick().traffic[5] = 2;
    struct Row {
        std::int32_t throttle;
        sf::Color zero, even, odd;
    };
    const Row rows[] = {{0, colorGreenA, colorGreenB, colorGreenC}, {1, colorYellowA, colorYellowB, colorYellowC}};
    for (const Row& row : rows) {
        throttle_count = row.throttle;
        const sf::VertexArray lines = traffic_graph_vertices();
        EXPECT_EQ(lines.getPrimitiveType(), sf::Lines);
        ASSERT_EQ(lines.getVertexCount(), 8u);
        // x, top, bottom, colour of each line
        const struct {
            float x, bottom;
            sf::Color colour;
        } expected[] = {{480, 26, row.even}, {481, 18, row.zero}, {483, 18, row.odd}, {485, 18, row.even}};
        for (std::size_t line = 0; line < 4; ++line) {
            const sf::Vertex& top = lines[2 * line];
            const sf::Vertex& bottom = lines[2 * line + 1];
            EXPECT_EQ(top.position, sf::Vector2f(expected[line].x, 17.0f)) << line;
            EXPECT_EQ(bottom.position, sf::Vector2f(expected[line].x, expected[line].bottom)) << line;
            EXPECT_EQ(top.color, expected[line].colour) << line;
            EXPECT_EQ(bottom.color, expected[line].colour) << line;
        }
    }
    EXPECT_EQ(sf::Color(colorGreenA), sf::Color(63, 232, 62));
}

TEST_F(GameFrame, TrafficGraphIsDrawnThroughTheCanvas)
{
    GameScreen::screenWidth = 1024;
    gameTick().traffic.fill(-1);
    gameTick().traffic[0] = 256;
    gameTick().traffic[1] = 0;
    GameScreen::mouseX = GameScreen::mouseY = 0;
    testsupport::CanvasRecorder canvas;
    draw_traffic_graph();
    const auto batches = canvas.of("batch");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.getPrimitiveType(), sf::Lines);
    EXPECT_EQ(batches[0].vertices.getVertexCount(), traffic_graph_vertices().getVertexCount());
}

TEST_F(GameFrame, TrafficGraphHoverShowsLatencyAndFps)
{
    latency = 41.6;
    gameTick().fps = 57;
    placePlayer(10, 10, 0);
    for (const int x : {480, 589, 590}) {
        texts.clear();
        GameScreen::mouseX = x;
        GameScreen::mouseY = 30;
        draw_traffic_graph();
        if (x < 590)
            EXPECT_EQ(texts, (std::vector<Text>{{510, 45, colorWhite, true, "Latency: 42ms"},
                                                {510, 60, colorWhite, true, "FPS: 57"}}));
        else
            EXPECT_TRUE(texts.empty());
    }
}

TEST_F(GameFrame, BuffPassRebuildsThePanelsOfExpiringLists)
{
    tick_interval = 0.01;
    const auto buffs = [](std::initializer_list<int> times) {
        ShipBuf* head = nullptr;
        ShipBuf** link = &head;
        for (int time : times) {
            *link = new ShipBuf;
            (*link)->time = time;
            link = &(*link)->next;
        }
        return head;
    };
    CVClient::GuiWindowShipBufs own;
    CVClient::GuiWindowScan scan;
    makeRegistry();
    widgetRegistry->add(&own, "client_buf");
    widgetRegistry->add(&scan, "scan_gui");
    ships[1].buffs = buffs({1, 5});
    ships[3].gid = 77;
    ships[3].buffs = buffs({1, 3});
    // The scan window's stack follows the selected ship.
    target_ship(77);
    gameTick().buffCycle = 11;
    updateGame(0.02f);
    EXPECT_EQ(testsupport::shownBuffTimes(own), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(testsupport::shownBuffTimes(*scan.buffs), (std::vector<std::int32_t>{2}));
    for (const int slot : {1, 3}) {
        delete ships[slot].buffs;
        ships[slot].buffs = nullptr;
    }
}

TEST_F(GameFrame, AttachedEffectsHeldOnlyByTheShipAreDropped)
{
    tick_interval = 0.01;
    auto alone = std::make_shared<CVClient::ParticleSystem>(0.0f, 0.0f, 1, false, 20);
    auto shared = std::make_shared<CVClient::ParticleSystem>(0.0f, 0.0f, 1, false, 20);
    const std::shared_ptr<CVClient::ParticleSystem> engineCopy = shared;
    auto last = std::make_shared<CVClient::ParticleSystem>(0.0f, 0.0f, 1, false, 20);
    ships[4999].attached_effects = {alone, shared, nullptr, last};
    alone.reset();
    shared.reset();
    last.reset();
    updateGame(0.02f);
    EXPECT_EQ(ships[4999].attached_effects, (std::vector<std::shared_ptr<CVClient::ParticleSystem>>{engineCopy}));
    ships[4999].attached_effects.clear();
}

TEST_F(GameFrame, SlowerStepsAgeFieldsAndActionCooldowns)
{
    Field active{.age = 1, .kind = 4};
    Field idle{.age = 1, .kind = 0};
    active.next = &idle;
    fields = &active;
    PlayerAction action;
    action.cooldown = 3;
    playerActions = &action;
    nowMs = 1201;
    updateGame(0.0f); // phase 0
    EXPECT_EQ(active.kind, 0);
    EXPECT_EQ(idle.age, 1);
    EXPECT_EQ(action.cooldown, 2);
    nowMs = 2401;
    updateGame(0.0f);
    EXPECT_EQ(action.cooldown, 2);
    nowMs = 2402;
    updateGame(0.0f);
    EXPECT_EQ(action.cooldown, 1);
    playerActions = nullptr;
    fields = nullptr;
}

// A ship that fires flashes: the attack through the dispatcher tints its
// hull, and the frames fade the tint, two frames of the flash's stage and
// fifteen of its steps, back to the hull's own paint; the hull animation's
// phase goes round 0 to 3 meanwhile.
TEST_F(GameFrame, AShootersHitFlashFadesBackToItsPaintFrameByFrame)
{
    namespace wire = testsupport::wire;
    GameTickHooks::frame = {};
    GameScreen::systemSpeed = 0;
    placePlayer(10, 10, 0);
    Ship& shooter = ships[2];
    shooter.gid = 200;
    shooter.x = 14;
    shooter.y = 10;
    shooter.px = shooter.target_px = 14 * 32;
    shooter.py = shooter.target_py = 10 * 32;
    shooter.paint_primary = 3;
    const sf::Color paint = hull_color(2);
    ASSERT_EQ(paint, paletteColor(3));

    const std::string attack = wire::u16(200) + wire::u32(1) + wire::u32(700) + wire::u16(10) + wire::u8(1)
                               + wire::u8(0);
    testsupport::dispatchSegment(5, attack);
    EXPECT_NE(hull_color(2), paint);

    std::vector<bool> tinted;
    std::vector<std::int32_t> phases;
    for (int frame = 0; frame < 20; ++frame) {
        updateGame(0.016f);
        tinted.push_back(hull_color(2) != paint);
        phases.push_back(shooter.animation.phase);
    }
    std::vector<bool> expected(20, false);
    std::fill(expected.begin(), expected.begin() + 16, true);
    EXPECT_EQ(tinted, expected);
    EXPECT_EQ(std::vector<std::int32_t>(phases.begin(), phases.begin() + 5),
              (std::vector<std::int32_t>{1, 2, 3, 0, 1}));
    free_projectiles();
}

// Right-click quick targeting as the player does it: the button through the
// window procedure, then whole game ticks with their frames. A request holds
// the next one back while the ship drawing counts its 20 frames down: a
// second hostile ship clicked 10 frames after the first is not asked for, one
// clicked 30 frames after it is.
TEST_F(GameFrame, ASecondQuickTargetThirtyFramesLaterReachesTheServer)
{
    GameTickHooks::frame = {};
    GameTickHooks::hasFocus = [] { return true; };
    GameScreen::systemSpeed = 0;
    FakeWindowBackend* backend = installFocusedFakeWindowBackend();
    const bool savedQuickTarget = CVAClient::Settings::gameplay::quickTarget.get();
    CVAClient::Settings::gameplay::quickTarget.set(true);
    placePlayer(300, 300, 0);
    playerTileX = playerTileY = 300;
    game_in_progress = 1;
    // Two hostile ships five tiles right and left of the player: their
    // quick-target boxes lie 160 + 10 pixels right and left of the player's
    // picture at (480, 240), 80 pixels wide and high.
    const auto hostile = [](std::size_t slot, std::int32_t id, std::int32_t x) {
        Ship& ship = ships[slot];
        ship.gid = id;
        ship.state = 0x400;
        ship.x = x;
        ship.y = 300;
        ship.px = ship.target_px = static_cast<float>(x * 32);
        ship.py = ship.target_py = 300.0f * 32;
    };
    hostile(5, 50, 305);
    hostile(6, 51, 295);
    // The player's ship stays where it is: each quick target also steers
    // toward the click, which would move the other boxes on the screen.
    int steers = 0;
    HudMouseCalls::steerToMouse = [&steers](std::int32_t, std::int32_t) { ++steers; };
    take_outgoing_packages_for_testing();

    const auto rightClick = [backend](int x, int y) {
        backend->mouse = {x, y};
        sf::Event press = testsupport::events::press(x, y, sf::Mouse::Right);
        handle_window_event(press, 0.016f);
        sf::Event release = testsupport::events::release(x, y, sf::Mouse::Right);
        handle_window_event(release, 0.016f);
    };
    const auto targetsSent = [] {
        std::vector<std::string> targets;
        for (const std::string& text : testsupport::takeOutgoingTexts())
            if (text.rfind("target ", 0) == 0)
                targets.push_back(text);
        return targets;
    };
    std::vector<std::string> sent;
    for (int frame = 0; frame <= 30; ++frame) {
        if (frame == 0)
            rightClick(480 + 160 + 50, 280);
        if (frame == 10 || frame == 30)
            rightClick(480 - 160 + 50, 280);
        updateGame(0.016f);
        for (const std::string& target : targetsSent())
            sent.push_back(std::to_string(frame) + ": " + target);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"0: target 50,1", "30: target 51,1"}));
    EXPECT_EQ(attack_request_ship, 51);
    EXPECT_EQ(steers, 2);

    HudMouseCalls::steerToMouse = nullptr;
    CVAClient::Settings::gameplay::quickTarget.set(savedQuickTarget);
    setWindowBackend(nullptr);
    take_outgoing_packages_for_testing();
}

// The help screen the server asks for (misc-string 9) lasts one frame: a
// planet clicked twice after it opens its options in the bottom panel, also
// when two such segments came in the same tick.
TEST_F(GameFrame, AfterTheHelpScreensFrameAPlanetsOptionsOpen)
{
    namespace wire = testsupport::wire;
    GameTickHooks::frame = {};
    GameTickHooks::hasFocus = [] { return true; };
    GameScreen::systemSpeed = 0;
    GameScreen::screenWidth = 1024;
    GameScreen::screenHeight = 768;
    GameScreen::playerAreaHeight = 608;
    FakeWindowBackend* backend = installFocusedFakeWindowBackend();
    const bool savedHelpTips = CVAClient::Settings::gameplay::helpTips.get();
    CVAClient::Settings::gameplay::helpTips.set(true);
    placePlayer(300, 300, 0);
    playerTileX = playerTileY = 300;
    game_in_progress = 1;
    // A starbase ten tiles left of the player: its 128-pixel picture from
    // (192, 272) on the screen.
    Planet station;
    station.id = 9;
    station.kind = 3;
    station.visible = 1;
    station.x = 290;
    station.y = 300;
    station.display_name = "Alpha Base";
    planets = &station;
    const auto leftClick = [backend](int x, int y) {
        backend->mouse = {x, y};
        sf::Event press = testsupport::events::press(x, y);
        handle_window_event(press, 0.016f);
        sf::Event release = testsupport::events::release(x, y);
        handle_window_event(release, 0.016f);
    };
    const std::string helpScreen = wire::segment(38, wire::u16(9) + wire::u16(0) + std::string("\0", 1));
    for (const int segments : {1, 2}) {
        SCOPED_TRACE(segments);
        selected_planet = nullptr;
        options_menu = 0;
        option_texts.fill("");
        testsupport::deliverSegments(std::vector<std::string>(static_cast<std::size_t>(segments), helpScreen));
        ASSERT_EQ(dialogMode, 23);
        updateGame(0.016f);
        EXPECT_EQ(dialogMode, 0);
        leftClick(250, 330);
        updateGame(0.016f);
        EXPECT_EQ(selected_planet, &station);
        leftClick(250, 330);
        updateGame(0.016f);
        EXPECT_EQ(options_menu, 1);
        EXPECT_EQ(option_texts[1], "Storage Depot");
    }
    planets = nullptr;
    selected_planet = nullptr;
    CVAClient::Settings::gameplay::helpTips.set(savedHelpTips);
    setWindowBackend(nullptr);
    take_outgoing_packages_for_testing();
}

} // namespace

namespace {

// The chat panel's item links: "[&i<id>]" shows as "[<id>]"; an id above 100
// gets a link region at its underline, one of 100 or less none. The newest
// line's baseline is 60 rows above the view's bottom while the bottom panel
// shows and the input line is closed, 92 otherwise; older lines go 15 rows
// up each; the hidden panel draws nothing.
TEST_F(GameFrame, TheChatPanelRecordsItemLinksWhereItsLinesStand)
{
    int savedWidths[glyphWidthCount];
    std::copy(std::begin(glyphWidths), std::end(glyphWidths), savedWidths);
    std::fill(std::begin(glyphWidths), std::end(glyphWidths), 6);
    GameScreen::playerAreaHeight = 608;
    ChatPanelControls::scrollOffset = 0;

    struct Row {
        std::int32_t mode;
        bool panel;
        int inputState;
        bool olderLine;
        std::vector<ChatItemLink> links;
    };
    // "Look " is 5 glyphs of 6 pixels: the link starts at 53 + 30; "[",
    // "12345" and "]" make its width 6 + 36 - 2.
    const Row rows[] = {
        {1, true, 0, false, {{83, 548 + 11, 40, 12345}}},
        {1, false, 0, false, {{83, 516 + 11, 40, 12345}}},
        {1, true, 1, false, {{83, 516 + 11, 40, 12345}}},
        {2, true, 0, true, {{83, 533 + 11, 40, 12345}}},
        {0, true, 0, false, {}},
    };
    bottompaneltest::BottomPanel panel(true);
    for (const Row& row : rows) {
        clear_text_log();
        print_text_color("Look [&i12345] or [&i50]", sf::Color(200, 200, 200));
        if (row.olderLine)
            print_text_color("a newer line", sf::Color(200, 200, 200));
        text_log_display_size = row.mode;
        panel.show(row.panel);
        CVAClient::chatInputLine().inputState = row.inputState;
        textout();
        ASSERT_EQ(ChatPanel::itemLinks.size(), row.links.size()) << row.mode << row.panel << row.inputState;
        for (std::size_t i = 0; i < row.links.size(); ++i) {
            EXPECT_EQ(ChatPanel::itemLinks[i].x, row.links[i].x);
            EXPECT_EQ(ChatPanel::itemLinks[i].y, row.links[i].y) << row.mode << row.panel << row.inputState;
            EXPECT_EQ(ChatPanel::itemLinks[i].width, row.links[i].width);
            EXPECT_EQ(ChatPanel::itemLinks[i].itemId, row.links[i].itemId);
        }
    }
    std::copy(std::begin(savedWidths), std::end(savedWidths), glyphWidths);
    clear_text_log();
    text_log_display_size = 1;
}

} // namespace
