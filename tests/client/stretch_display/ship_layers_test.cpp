// Ships drawn in layers across ships (their sprites, bars, points and lines
// joined by sheet) leave every pixel as the ships drawn one after the other:
// crowds spread, overlapping, stacked on one point, at the screen's edges,
// with and without names, bars and weapon arcs, turned every way, with the
// rarer overlays on, indoors with their shadows. And the draw calls of a spread crowd do not grow with
// its ships.

#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/render_switches.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_map.h"
#include "client/world/world.h"
#include "support/graphics/generated_images.h"
#include "game_window_suite.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames whose every texel differs in colour and alpha from its neighbours
// and from the same texel of the other frames: a texel off by one, a corner
// placed elsewhere or two translucent draws in the other order show.
sf::Image layerPatternStrip(unsigned size, unsigned frames, unsigned seed)
{
    sf::Image image;
    // The frames stand one below the other, so y runs on through all of them: with a size of 64,
    // the first row of frame 1 is y = 64 and its red there is 64 * 3 = 192 higher than in frame 0.
    // The casts to eight bits wrap the sums. Alpha stays between 60 and 249, so no texel is fully
    // clear or fully opaque and the order of overlapping draws shows.
    image.create(size, size * frames);
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 11 + y * 3 + seed * 40),
                                     static_cast<sf::Uint8>(y * 7 + x * 5 + seed * 17),
                                     static_cast<sf::Uint8>((x ^ y) * 9 + seed),
                                     static_cast<sf::Uint8>(60 + (x * y + seed * 13) % 190)));
    return image;
}

// One ship of a crowd: where its frame lands, how it is turned and what it
// shows.
struct CrowdShip {
    // In window pixels; stage() turns it into a world position relative to the player's place on
    // the screen.
    int x = 0;
    int y = 0;
    int angle = 0;
    // A key into the fixture's hull sheets, which exist for 0 to 4.
    int hull = 4;
    int size = 64;
    // The three percentages become current values against maxima of 100 in stage().
    int hullPercent = 60;
    int shieldPercent = 40;
    int crewPercent = 100;
    bool armed = true;
    bool named = true;
    // Copied unchanged into the ship's state bits.
    std::int32_t state = 0;
    int speed = 0;
    int marks = 0;
    bool sun = false;
    // Gives the ship detail state 2 instead of 1.
    bool placeholder = false;
    bool shield = false;
};

// Filled by position in crowds(), so a new field belongs at the end, with a default that leaves
// the existing crowds as they are.
struct Crowd {
    const char* name;
    std::vector<CrowdShip> ships;
    // The value label_toggle gets while this crowd is drawn.
    int labels = 2;
    // Indoors: the ships cast shadows.
    bool indoors = false;
};

// A linear congruential step that advances the caller's state and returns 15 bits of it, 0 to
// 32767. The arithmetic is unsigned, so overflow wraps and the sequence is the same on every
// machine: state 1 becomes 1103527590 and yields 18046.
std::uint32_t crowdDraw(std::uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0x7fff;
}

// A grid at a pitch of 120 pixels, which leaves 56 between frames of the default size 64. Angle,
// hull and bars follow from the index alone: index 7 gets angle 259 % 256 = 3, hull 2 of 5 and
// hull percentage 10 + 91 % 85 = 16. The number of hulls must not be zero.
std::vector<CrowdShip> spreadCrowd(int columns, int rows, int hulls)
{
    std::vector<CrowdShip> crowd;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CrowdShip ship;
            const int index = row * columns + column;
            ship.x = 20 + column * 120;
            ship.y = 30 + row * 120;
            ship.angle = (index * 37) % 256;
            ship.hull = index % hulls;
            ship.hullPercent = 10 + (index * 13) % 85;
            ship.shieldPercent = 5 + (index * 29) % 90;
            crowd.push_back(ship);
        }
    }
    return crowd;
}

// Ships at pseudo-random places in the rectangle, whose width and height must be positive. The
// seed is a copy, so the same arguments give the same crowd again. Each property takes its draw in
// a statement of its own, which fixes the order; adding or moving a draw changes all the values
// after it.
std::vector<CrowdShip> scatteredCrowd(int count, int left, int top, int width, int height, std::uint32_t seed)
{
    std::vector<CrowdShip> crowd;
    for (int index = 0; index < count; ++index) {
        CrowdShip ship;
        ship.x = left + static_cast<int>(crowdDraw(seed) % static_cast<std::uint32_t>(width));
        ship.y = top + static_cast<int>(crowdDraw(seed) % static_cast<std::uint32_t>(height));
        ship.angle = static_cast<int>(crowdDraw(seed) % 256);
        ship.hull = static_cast<int>(crowdDraw(seed) % 5);
        ship.hullPercent = 1 + static_cast<int>(crowdDraw(seed) % 99);
        ship.shieldPercent = static_cast<int>(crowdDraw(seed) % 101);
        ship.crewPercent = 50 + static_cast<int>(crowdDraw(seed) % 51);
        // About two ships in three are armed and, below, three in four named, so neighbours differ
        // in which parts they draw.
        ship.armed = crowdDraw(seed) % 3 != 0;
        ship.named = crowdDraw(seed) % 4 != 0;
        crowd.push_back(ship);
    }
    return crowd;
}

// The cases both ways of drawing are compared on, built from fixed seeds and formulas so that a
// difference can be reproduced.
std::vector<Crowd> crowds()
{
    std::vector<Crowd> all;
    all.push_back({"spread", spreadCrowd(8, 6, 5)});
    // 70 frames of 64 pixels with their corners in 420 by 320 pixels must cover one another, so
    // the order between ships matters here.
    all.push_back({"overlapping", scatteredCrowd(70, 200, 150, 420, 320, 7)});
    {
        Crowd stacked{"stacked on one point", {}};
        // The angles go from 0 to 240 in steps of 16 and the hull percentages from 5 to 95, so
        // ships on the same point still look different.
        for (int index = 0; index < 16; ++index) {
            CrowdShip ship;
            ship.x = 480;
            ship.y = 350;
            ship.angle = index * 16;
            ship.hull = index % 5;
            ship.hullPercent = 5 + index * 6;
            stacked.ships.push_back(ship);
        }
        all.push_back(stacked);
    }
    {
        Crowd edges{"at the screen's edges", {}};
        const int xs[] = {-150, -100, -60, -20, 990, 1000, 1040, 1100, 1140};
        const int ys[] = {-140, -70, -30, 760, 800, 850, 890};
        // Runs on through both loops: the nine ships placed by x take 0 to 8 and the seven placed
        // by y take 9 to 15, so the second group continues the variation in angle and hull.
        int index = 0;
        for (int x : xs) {
            CrowdShip ship;
            ship.x = x;
            ship.y = 100 + 70 * (index % 8);
            ship.angle = index * 29 % 256;
            ship.hull = index % 5;
            edges.ships.push_back(ship);
            ++index;
        }
        for (int y : ys) {
            CrowdShip ship;
            ship.x = 100 + 110 * (index % 8);
            ship.y = y;
            ship.angle = index * 41 % 256;
            ship.hull = index % 5;
            edges.ships.push_back(ship);
            ++index;
        }
        all.push_back(edges);
    }
    {
        Crowd plain{"without names, bars or arcs", scatteredCrowd(50, 0, 0, 950, 700, 3), 0};
        for (CrowdShip& ship : plain.ships) {
            ship.armed = false;
            ship.named = false;
            ship.hullPercent = ship.shieldPercent = ship.crewPercent = 100;
        }
        all.push_back(plain);
    }
    {
        Crowd overlays{"with rings, reticles, marks, sparks, exhausts, shields, large hulls, sun and placeholders",
                       scatteredCrowd(60, 0, 0, 900, 650, 11), 1};
        int index = 0;
        for (CrowdShip& ship : overlays.ships) {
            // Ten cases over 60 ships give each overlay six ships, scattered among ships with
            // other overlays.
            switch (index % 10) {
            case 0: ship.state = 0x40; break;
            case 1: ship.state = 0x1000; break;
            case 2: ship.marks = 1 + index % 2; break;
            case 3: ship.state = 0x100; break;
            case 4: ship.state = 0x200; break;
            case 5: ship.speed = 3; break;
            case 6: ship.shield = true; break;
            case 7: ship.size = 160; break;
            case 8: ship.sun = true; break;
            default: ship.placeholder = true; break;
            }
            ++index;
        }
        all.push_back(overlays);
    }
    {
        Crowd indoors{"indoors, with shadows", scatteredCrowd(60, 0, 0, 900, 650, 5), 2, true};
        int index = 0;
        for (CrowdShip& ship : indoors.ships) {
            // The two conditions are independent: ship 0 is both large and a placeholder, ship 7
            // only large, ship 11 only a placeholder.
            if (index % 7 == 0)
                ship.size = 160;
            if (index % 11 == 0)
                ship.placeholder = true;
            ++index;
        }
        all.push_back(indoors);
    }
    return all;
}

// Draws one staged crowd in either way and compares the pictures. The game's state is global, so
// SetUp points it at the fixture's own sheets, stage() rewrites it before each drawing, and
// TearDown takes the pointers away before the members they lead to are destroyed.
class ShipLayerPixels : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        // The tests repeat this check, since returning from here does not keep their bodies from
        // running.
        if (!ready())
            return;
        init_distance_tables();
        init_game_variables();
        // Five keys, matching the hull numbers 0 to 4 the crowds use. Each sheet has a seed of its
        // own, so a ship drawn from the wrong sheet changes the picture.
        for (std::uint32_t key = 0; key < 5; ++key) {
            auto* sheet = new SpriteSheet;
            sheet->buildPages(layerPatternStrip(64, 2, key), 64);
            hulls.sheets[key] = sheet;
        }
        graphic_hulls = &hulls;
        bar.buildPages(layerPatternStrip(8, 8, 7), 8);
        graphic_bar = &bar;
        target.buildPages(layerPatternStrip(64, 20, 8), 64);
        graphic_target = &target;
        exhaust.buildPages(layerPatternStrip(32, 8, 9), 32);
        graphic_exhaust = &exhaust;
        shieldAnimation.buildPages(layerPatternStrip(64, 4, 10), 64);
        graphic_shield_anim = &shieldAnimation;
        std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
        font.buildPages(testsupport::makeGlyphSheet(widths, 16), 16);
        setBitmapFontSheet(&font);
        // The game draws its random numbers from the fixture's generator, which stage() restarts.
        // The callback holds this fixture, so TearDown has to remove it.
        set_game_draw15_for_testing([this] { return static_cast<std::int32_t>(crowdDraw(randomState)); });
        drawToWindow = false;
    }

    void TearDown() override
    {
        reset_ship_table_for_testing();
        gameTick().shieldAnimations.clear();
        graphic_hulls = nullptr;
        graphic_bar = graphic_target = graphic_exhaust = graphic_shield_anim = nullptr;
        setBitmapFontSheet(nullptr);
        set_game_draw15_for_testing(nullptr);
        label_toggle = 0;
        last_attack_target = 0;
        drawShipWeaponDelay = false;
        drawInLayers = true;
        drawToWindow = true;
    }

    // Sets the world to the crowd, the same for every drawing of it.
    void stage(const Crowd& crowd)
    {
        // The ships go before the items, because their hull_item pointers lead into that deque.
        reset_ship_table_for_testing();
        items.clear();
        gameTick().shieldAnimations.clear();
        // Both drawings of a crowd start from the same random sequence; without this the second
        // would carry on where the first stopped.
        randomState = 1;
        ShipView::reticleHold = 0;
        ShipView::reticleFrame = 3;
        ShipView::actionInProgress = 0;
        draw_counter_a = 3;
        label_toggle = crowd.labels;
        drawShipWeaponDelay = true;
        // Far outside the window, so the pointer is over no ship.
        GameScreen::mouseX = GameScreen::mouseY = -1000;
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.x = player.y = 300;
        player.px = player.py = 300.0f * 32.0f;
        player.z = crowd.indoors ? 1 : 0;
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 352;
        GameScreen::viewLeft = GameScreen::viewTop = 250;
        GameScreen::viewRight = GameScreen::viewBottom = 350;
        // Ships fill consecutive slots from 2 in crowd order; the slot also decides the gid,
        // heading, name and attack target below.
        std::int32_t slot = 2;
        for (const CrowdShip& placed : crowd.ships) {
            Ship& ship = ships[static_cast<std::size_t>(slot)];
            ship.gid = 100 + slot;
            ship.detail_state = placed.placeholder ? 2 : 1;
            ship.visibility = 1;
            ship.heading = 1 + slot % 16;
            ship.angle = placed.angle;
            // A deque keeps references to its elements valid when it grows at the end. In a
            // vector, a later ship could move the items the earlier ships point to.
            ItemStructure& hull = items.emplace_back();
            hull.num3 = placed.hull;
            hull.num4 = placed.size;
            ship.hull_item = &hull;
            // Every ship shares the player's x, y and z; the pixel positions px and py alone
            // spread the crowd.
            ship.x = player.x;
            ship.y = player.y;
            ship.z = player.z;
            // For a ship at x = 20 this is 9600 + (20 - 480) = 9140, which is 460 pixels left of
            // the player.
            ship.px = player.px + static_cast<float>(placed.x - GameScreen::playerScreenX);
            ship.py = player.py + static_cast<float>(placed.y - GameScreen::playerScreenY);
            ship.name = placed.named ? "Ship " + std::to_string(slot) : "";
            ship.max_hull = 100;
            ship.hull = placed.hullPercent;
            ship.max_shields = 100;
            ship.shield = placed.shieldPercent;
            ship.max_crew = 100;
            ship.crew = placed.crewPercent;
            if (placed.armed) {
                ship.weapon_cooldown = {3.0f, 20.0f, 5.0f, 0.0f};
                ship.weap_status = {2, 1, 1, 0};
            }
            ship.state = placed.state;
            ship.speed = placed.speed;
            ship.markCount = placed.marks;
            if (placed.sun) {
                ship.dock_x = ship.dock_y = 301;
                ship.paint_primary = -1;
            }
            if (placed.shield)
                gameTick().shieldAnimations.push_back({slot, 2, placed.angle, 4});
            // The last match stays the target: the 48 ships of the spread crowd use slots 2 to 49,
            // so slot 45 with gid 145 ends up with it.
            if (slot % 9 == 0)
                last_attack_target = ship.gid;
            ++slot;
        }
    }

    // The crowd drawn into the scene texture as the frame driver draws the
    // world (in a batch), in layers or ship after ship; its calls in calls.
    // Indoors, its shadows first.
    sf::Image drawn(const Crowd& crowd, bool inLayers, int& calls)
    {
        stage(crowd);
        drawInLayers = inLayers;
        sceneTexture->clear(sf::Color(40, 70, 100));
        drawCalls = 0;
        {
            // The block ends the batch before the calls and the picture are read, so whatever the
            // batch does on ending is counted and visible.
            DrawBatch batch;
            show_mob_shadows();
            show_mobs();
        }
        calls = drawCalls;
        drawInLayers = true;
        return scenePicture();
    }

    static int differingPixels(const sf::Image& a, const sf::Image& b)
    {
        // Compares exactly, alpha included, over the size of the first picture; the second must be
        // at least as large.
        int differing = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                differing += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
        return differing;
    }

    CVAClient::AssetImageHulls hulls;
    SpriteSheet bar;
    SpriteSheet target;
    SpriteSheet exhaust;
    SpriteSheet shieldAnimation;
    SpriteSheet font;
    std::deque<ItemStructure> items;
    std::uint32_t randomState = 1;
};

TEST_F(ShipLayerPixels, EveryCrowdShowsThePixelsOfShipsDrawnOneAfterTheOther)
{
    if (!ready())
        return;
    int none = 0;
    // The scene without a crowd, against which each reference must differ. Otherwise two equally
    // blank pictures would pass as identical.
    const sf::Image empty = drawn(Crowd{"none", {}}, false, none);
    for (const Crowd& crowd : crowds()) {
        SCOPED_TRACE(crowd.name);
        int alone = 0;
        int layered = 0;
        const sf::Image reference = drawn(crowd, false, alone);
        const sf::Image picture = drawn(crowd, true, layered);
        // The crowd is on screen at all.
        EXPECT_GT(differingPixels(reference, empty), 5000);
        EXPECT_EQ(differingPixels(reference, picture), 0);
        EXPECT_LT(layered, alone);
        std::printf("%s: %d -> %d draw calls\n", crowd.name, alone, layered);
    }
}

TEST_F(ShipLayerPixels, ASpreadCrowdCostsTheSameCallsForTenShipsAsForForty)
{
    if (!ready())
        return;
    int calls[2] = {};
    int index = 0;
    for (int rows : {2, 5}) {
        Crowd crowd{"spread", spreadCrowd(8, rows, 5)};
        // Two rows make 16 ships. The first ten are kept and still use all five hulls, twice each,
        // and reach slot 9, which sets an attack target, so the small crowd needs the same kinds
        // of draws as the one of forty.
        if (rows == 2)
            crowd.ships.resize(10);
        int alone = 0;
        drawn(crowd, true, calls[index]);
        drawn(crowd, false, alone);
        // Ship after ship, the cost does grow: at least 50 calls for ten ships and 200 for forty.
        // This shows that the equal counts below come from the layers.
        EXPECT_GE(alone, static_cast<int>(crowd.ships.size()) * 5);
        ++index;
    }
    EXPECT_EQ(calls[0], calls[1]);
    // Five hull sheets, the reticle, the bars and the arcs' points; then the
    // arcs' lines, the label backdrops and the glyph pages.
    EXPECT_EQ(calls[1], 5 + 1 + 1 + 1 + 1 + 1 + static_cast<int>(font.pages.size()));
}

} // namespace
