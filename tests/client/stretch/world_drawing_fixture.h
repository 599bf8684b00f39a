/*
 * Drives the world drawing through global state: SetUp points the globals at objects the fixture
 * owns and hangs recorders on the hooks, a test places ships and draws, and TearDown takes the
 * globals back before those objects die. Draws land in calls, sounds in sounds and effects in
 * spawned(), while syncs and targets are decoded from the outgoing queue only when a test asks for
 * them. A test that overrides SetUp or TearDown has to call these as well, since the pointers and
 * hooks would otherwise be missing or outlive the fixture.
 */
#pragma once
// A world for the ship, player and effects drawing without a window: empty
// sheets in every slot the drawing reads (their draws are recorded, not
// shown), a hull set and crawl collections with numbered sheets, the
// direction and distance tables, a 1024 x 768 screen, a seeded random draw
// and recorders for sounds, targets, syncs (read from the messages queued
// for the server) and fatal errors.

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/bolts.h"
#include "client/config/render_switches.h"
#include "client/legacyui/hud_state.h"
#include "client/net/clientmsgs.h"
#include "client/net/network.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"
#include "support/canvas_recorder.h"

#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace worldtest {

// The handler's third argument, a bool, is not kept.
struct Fatal {
    std::string message;
    std::string source;
};

struct Sound {
    std::int32_t sound, x, y;
};

class WorldScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_distance_tables();
        init_game_variables();
        // The sheets go into a deque because its elements stay where they are as more are added;
        // the slots keep these addresses.
        for (SpriteSheet** slot : sheetSlots())
            *slot = &sheets.emplace_back();
        // Names follow the order of sheetSlots, so graphic_target gets "sheet0" and
        // graphic_explosion "sheet9".
        std::uint32_t key = 0;
        for (SpriteSheet& sheet : sheets)
            sheet.name = "sheet" + std::to_string(key++);
        // Hull pictures 0..9 (1 is the default hull), crawl pictures 0..9,
        // big crawl pictures 0..1, drive pictures 0..4.
        for (std::uint32_t hull = 0; hull < 10; ++hull)
            hulls.sheets[hull] = framed(64);
        for (std::uint32_t crawl = 0; crawl < 10; ++crawl)
            crawls.sheets[crawl] = framed(64);
        for (std::uint32_t crawl = 0; crawl < 2; ++crawl)
            bigCrawls.sheets[crawl] = framed(256);
        for (std::uint32_t drive = 0; drive < 5; ++drive)
            drives.sheets[drive] = framed(64);
        graphic_hulls = &hulls;
        graphic_crawl = &crawls;
        graphic_bigcrawl = &bigCrawls;
        graphic_drive = &drives;

        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 768;
        GameScreen::paddedWidth = 1024 + 128;
        GameScreen::paddedHeight = 768 + 128;
        // The player's place is half a 64-pixel frame left of and above the middle of the screen:
        // 512 - 32 and 384 - 32.
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 352;
        // Far off the screen, so no ship lies under the mouse unless a test moves it there.
        GameScreen::mouseX = -1000;
        GameScreen::mouseY = -1000;
        GameScreen::menuSlideState = 0;

        std::uint32_t seed = 12345;
        // The lambda owns its copy of the seed, so each test gets the same numbers from the start.
        // The unsigned product wraps at 32 bits, and bits 16 to 30 become a draw from 0 to 32767;
        // the first one is 21468.
        set_game_draw15_for_testing([seed]() mutable {
            seed = seed * 1103515245u + 12345u;
            return static_cast<std::int32_t>((seed >> 16) & 0x7fff);
        });
        CVAClient::setFatalErrorHandler([this](const std::string& message, const std::string& source, bool) {
            fatals.push_back({message, source});
        });
        // The result is dropped on purpose: taking the packages empties the queue, so that
        // sentSyncs and sentTargets do not report what was queued earlier.
        take_outgoing_packages_for_testing();
        WorldEffectHooks::sound = [this](std::int32_t sound, std::int32_t x, std::int32_t y) {
            sounds.push_back({sound, x, y});
        };
        set_effect_recorder_for_testing(&recordEffect);
        // This list is static and outlives the fixture, so it would still hold the effects of the
        // test before.
        spawned().clear();
        label_toggle = 0;
        quick_target_count = 0;
        quick_targets.fill(0);
        target_id = attack_target_id = last_attack_target = 0;
        navigation_x = navigation_y = 0;
        group_flag = 0;
        second_countdown = progress_countdown = progress_total = 0;
        sync_pending = 0;
        drawShipWeaponDelay = false;
        drawExhaustInDriveColor = false;
        ShipView::reticleHold = 0;
        ShipView::actionInProgress = 0;
        Hud::steerTurn = Hud::steerSpeed = 0;
        gameTick().reset();
        reset_ship_table_for_testing();
        // Comes after the table reset, so the player is written into a fresh ship table. placeShip
        // copies this position.
        placePlayer(100, 100);
    }

    void TearDown() override
    {
        // Ships hold pointers to hulls in items, which dies with the fixture, so the ship table is
        // reset while those hulls still exist.
        reset_ship_table_for_testing();
        for (SpriteSheet** slot : sheetSlots())
            *slot = nullptr;
        graphic_hulls = nullptr;
        graphic_crawl = nullptr;
        graphic_bigcrawl = nullptr;
        graphic_drive = nullptr;
        // The hooks for fatal errors and sounds capture this, so they are emptied here along with
        // the random draw.
        set_game_draw15_for_testing({});
        CVAClient::setFatalErrorHandler({});
        take_outgoing_packages_for_testing();
        WorldEffectHooks::sound = {};
        set_effect_recorder_for_testing(nullptr);
        for (Effect& effect : effects)
            effect = Effect{};
        things = nullptr;
        sparks = nullptr;
        label_toggle = 0;
        quick_target_count = 0;
        drawShipWeaponDelay = false;
        GameScreen::screenWidth = 1024;
        // The height goes to 704 and not to the 768 of SetUp, so code that runs after this fixture
        // must not count on the scene's screen size.
        GameScreen::screenHeight = 704;
        GameScreen::paddedWidth = 1024 + 128;
        GameScreen::paddedHeight = 704 + 128;
        GameScreen::playerScreenX = 0;
        GameScreen::playerScreenY = 0;
        gameTick().reset();
    }

    // Gives the addresses of the slots, so that SetUp can fill them and TearDown can null them
    // from one list. The order fixes the sheet names; a slot put in the middle renames those after
    // it.
    static std::vector<SpriteSheet**> sheetSlots()
    {
        return {&graphic_target, &graphic_star,      &graphic_radar,    &graphic_pointer,     &graphic_exhaust,
                &graphic_bar,    &graphic_stuff,     &graphic_platform, &graphic_starbase,    &graphic_explosion,
                &graphic_trash1, &graphic_trash2,    &graphic_trash3,   &graphic_trash4,      &graphic_shield_anim,
                &graphic_shield_anim128, &graphic_shield_anim256, &graphic_panel3, &graphic_frame_small};
    }

    // The sheet is exactly one frame wide, so a row holds a single frame. The caller receives a
    // new heap object.
    static SpriteSheet* framed(int size)
    {
        auto* sheet = new SpriteSheet;
        sheet->frameSize = size;
        sheet->width = size;
        return sheet;
    }

    // The player at tile (x, y), pixel position 32 times that.
    static void placePlayer(std::int32_t x, std::int32_t y)
    {
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.x = x;
        player.y = y;
        // Tile 100 gives pixel 3200. Drawing reads the tile and the pixel position from separate
        // fields, so a test that moves the player should set both.
        player.px = static_cast<float>(x * 32);
        player.py = static_cast<float>(y * 32);
        player.detail_state = 1;
        player.visibility = 1;
    }

    // A known ship with a hull item in a slot.
    ItemStructure* placeShip(std::int32_t slot, std::int32_t gid, std::int32_t style = 0, std::int32_t image = 4,
                             std::int32_t size = 64)
    {
        Ship& ship = ships[static_cast<std::size_t>(slot)];
        ship.gid = gid;
        ship.detail_state = 1;
        ship.visibility = 1;
        ship.heading = 1;
        // The ship starts on the player's own tile, so the player must be placed first; a test
        // moves the ship afterwards if it needs a distance.
        ship.x = ships[playerSlot].x;
        ship.y = ships[playerSlot].y;
        // Hulls live in a deque so that the pointer kept in the ship and the one returned stay
        // valid when more ships are placed.
        ItemStructure& hull = items.emplace_back();
        hull.num2 = style;
        hull.num3 = image;
        hull.num4 = size;
        ship.hull_item = &hull;
        return &hull;
    }

    // Runs show_ship with fresh batches; the batches stay readable.
    bool show(std::int32_t slot, std::int32_t x, std::int32_t y)
    {
        lines.clear();
        quads.clear();
        // The slot comes first in show but third in show_ship. Recorded canvas calls are not
        // cleared here, so those of several calls add up.
        return show_ship(x, y, slot, lines, quads, glyphs);
    }

    std::vector<CanvasCall> of(const std::string& what) const { return canvas.of(what); }
    std::vector<CanvasCall> on(const SpriteSheet* sheet) const { return canvas.on(sheet); }

    // A function static rather than a member, because recordEffect is static and has no fixture to
    // write to.
    static std::vector<EffectCall>& spawned()
    {
        static std::vector<EffectCall> list;
        return list;
    }
    static void recordEffect(const EffectCall& call) { spawned().push_back(call); }

    // What readSent decodes from a target package; it always stores 0 in the last field.
    struct Target {
        std::int32_t id, kind, unused;
    };

    std::deque<SpriteSheet> sheets;
    CVAClient::AssetImageHulls hulls;
    CVAClient::AssetImageCollection crawls;
    CVAClient::AssetImageCollection bigCrawls;
    CVAClient::AssetImageCollection drives;
    std::deque<ItemStructure> items;
    testsupport::CanvasRecorder canvas;
    // A short name for the recorder's own list, not a copy. It refers into canvas and so is
    // declared after it.
    std::vector<CanvasCall>& calls = canvas.calls;
    std::vector<Fatal> fatals;
    std::vector<std::int32_t> syncs;
    std::vector<Target> targets;
    // The syncs and targets sent to the server so far, in order.
    const std::vector<std::int32_t>& sentSyncs()
    {
        // New packages are added to those read before, so a later call returns the whole history
        // and not just what is new.
        readSent();
        return syncs;
    }
    const std::vector<Target>& sentTargets()
    {
        readSent();
        return targets;
    }
    void readSent()
    {
        // Taking empties the queue, so both lists are filled in the same pass; packages of other
        // types are dropped and cannot be read afterwards.
        for (const Package& package : take_outgoing_packages_for_testing()) {
            const std::vector<std::uint8_t>& b = package.bytes;
            // Type and exact length must both match. The value is big-endian in bytes 2 and 3, so
            // 1 and 44 give 300; byte 1 is not looked at.
            if (package.length == 4 && b[0] == kOutSync)
                syncs.push_back(b[2] << 8 | b[3]);
            else if (package.length == 7 && b[0] == kOutTarget)
                targets.push_back({static_cast<std::int32_t>(std::uint32_t{b[2]} << 24 | b[3] << 16 | b[4] << 8 | b[5]),
                                   b[6], 0});
        }
    }
    std::vector<Sound> sounds;
    // A line takes two vertices and a quad four, so a test that counts vertices divides by these.
    sf::VertexArray lines{sf::Lines};
    sf::VertexArray quads{sf::Quads};
    CGraphicsBatcher glyphs{nullptr};
};

// The channels are compared one by one, so a failure names the one that differs.
inline void expect_rgba(const sf::Color& colour, int r, int g, int b, int a)
{
    EXPECT_EQ(colour.r, r);
    EXPECT_EQ(colour.g, g);
    EXPECT_EQ(colour.b, b);
    EXPECT_EQ(colour.a, a);
}

} // namespace worldtest
