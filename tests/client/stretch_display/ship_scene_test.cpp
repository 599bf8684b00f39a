// A scripted world in the real game window: ships drawn into the scene
// texture through show_mobs and show_player from generated sheets, then read
// back pixel by pixel.

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_movement.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/ship_drawing.h"
#include "client/stretch/stretch_map.h"
#include "client/stretch/world_draws.h"
#include "client/world/world.h"
#include "support/canvas_recorder.h"
#include "support/graphics/generated_images.h"
#include "game_window_suite.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

namespace {

// Draws hand-placed ships with show_mobs and show_mob_shadows into the scene texture, then checks
// single pixels or the number of draws. The fixture points the global graphic slots at sheets it
// owns and puts the player at a fixed tile and screen position, so expected pixels follow from
// plain arithmetic. A test places ships with place(), adjusts their fields, runs the drawing and
// reads the result through shot(). The scene keeps what was drawn until it is cleared, so a test
// that draws several cases must clear it in between.
const sf::Color hullWhite(255, 255, 255);

class ShipDrawingScene : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        // A plain return here does not keep gtest from running the test body, so each test repeats
        // this check before it touches the scene.
        if (!ready())
            return;
        init_distance_tables();
        // Must run before the font sheet is built below, because it fills in the glyph widths
        // copied there.
        init_game_variables();
        // Hull pictures 0 to 4: one white 64 x 64 frame each.
        for (std::uint32_t key = 0; key < 5; ++key) {
            auto* sheet = new SpriteSheet;
            sheet->buildPages(testsupport::makePlainImage(64, 64, hullWhite), 64);
            hulls.sheets[key] = sheet;
        }
        graphic_hulls = &hulls;
        // In a numbered strip the colour of a pixel tells its frame, which lets a test find out
        // which star frame was drawn.
        star.buildPages(testsupport::makeNumberedStrip(16, 16), 16);
        graphic_star = &star;
        target.buildPages(testsupport::makeNumberedStrip(64, 20), 64);
        graphic_target = &target;
        radar.buildPages(testsupport::makeNumberedStrip(16, 30), 16);
        graphic_radar = &radar;
        std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
        font.buildPages(testsupport::makeGlyphSheet(widths, 16), 16);
        setBitmapFontSheet(&font);

        reset_ship_table_for_testing();
        Ship& player = ships[playerSlot];
        player.gid = 1;
        player.x = player.y = 300;
        // x and y count tiles, px and py pixels at 32 to a tile: tile 300 lies at pixel 9600.
        player.px = player.py = 300.0f * 32.0f;
        player.detail_state = 1;
        player.visibility = 1;
        GameScreen::playerScreenX = 480;
        GameScreen::playerScreenY = 352;
        GameScreen::viewLeft = GameScreen::viewTop = 250;
        GameScreen::viewRight = GameScreen::viewBottom = 350;
        // Parks the mouse far off the screen so that no ship lies under it.
        GameScreen::mouseX = GameScreen::mouseY = -1000;
        label_toggle = 0;
        drawToWindow = false;
        // Black is the background the tests compare against wherever nothing should have been
        // drawn.
        sceneTexture->clear(sf::Color::Black);
    }

    // The slots point at members of this fixture, so they are cleared before those members are
    // destroyed. The label and window switches return to the values that later tests start from.
    void TearDown() override
    {
        reset_ship_table_for_testing();
        graphic_hulls = nullptr;
        graphic_star = graphic_target = graphic_radar = nullptr;
        setBitmapFontSheet(nullptr);
        label_toggle = 0;
        drawToWindow = true;
    }

    // A known ship with hull picture 4 whose frame lands at screen (x, y).
    Ship& place(std::int32_t slot, std::int32_t x, std::int32_t y)
    {
        Ship& ship = ships[static_cast<std::size_t>(slot)];
        ship.gid = 100 + slot;
        ship.detail_state = 1;
        ship.visibility = 1;
        ship.heading = 1;
        ItemStructure& hull = items.emplace_back();
        hull.num3 = 4;
        hull.num4 = 64;
        ship.hull_item = &hull;
        const Ship& player = ships[playerSlot];
        // Turns the wanted screen position into a world position relative to the player. For x =
        // 200 the offset is 200 - 480 = -280, so px becomes 9600 - 280 = 9320.
        ship.px = player.px + static_cast<float>(x - GameScreen::playerScreenX);
        ship.py = player.py + static_cast<float>(y - GameScreen::playerScreenY);
        // The tile stays the player's own wherever the picture lands, so the ship counts as
        // distance 0 and within the view. Tests about distance change x afterwards.
        ship.x = player.x;
        ship.y = player.y;
        return ship;
    }

    sf::Image shot()
    {
        // SFML needs display() before the texture is read, or the latest draws may be missing from
        // it.
        sceneTexture->display();
        return sceneTexture->getTexture().copyToImage();
    }

    CVAClient::AssetImageHulls hulls;
    SpriteSheet star;
    SpriteSheet target;
    SpriteSheet radar;
    SpriteSheet font;
    // Ships keep pointers to these items. A deque leaves references to its elements valid when it
    // grows at the end; a vector could move them.
    std::deque<ItemStructure> items;
};

TEST_F(ShipDrawingScene, PlaceholderOfAShipWhoseDetailsAreRequested)
{
    if (!ready())
        return;
    // Overrides the state 1 that place() sets. The 64-pixel frame at 200 covers 200 to 263, so 263
    // is its last pixel and 265 lies outside.
    place(2, 200, 200).detail_state = 2;
    show_mobs();
    const sf::Image image = shot();
    EXPECT_EQ(image.getPixel(201, 201), sf::Color(85, 255, 255));
    EXPECT_EQ(image.getPixel(263, 263), sf::Color(85, 255, 255));
    EXPECT_EQ(image.getPixel(265, 265), sf::Color::Black);
}

TEST_F(ShipDrawingScene, CloakedShipsShimmerByDistance)
{
    if (!ready())
        return;
    struct Row {
        std::int32_t distance;
        std::int32_t state;
        std::int32_t offset; // of the star frame; 0: nothing at all
    };
    // Distance 10 still shimmers and 11 does not, unless bit 0x800 is set, which also moves the
    // star from 16 pixels inside the frame to 8 pixels outside its corner.
    const Row rows[] = {{10, shipStateCloaked, 16}, {11, shipStateCloaked, 0}, {11, shipStateCloaked | 0x800, -8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        sceneTexture->clear(sf::Color::Black);
        Ship& ship = place(2, 300, 300);
        ship.state = row.state;
        ship.x = ships[playerSlot].x + row.distance;
        show_mobs();
        const sf::Image image = shot();
        // The three probes cover the star at offset 16, the hull's middle and the star at offset
        // -8, so none of the three drawings can slip through.
        if (row.offset == 0) {
            EXPECT_EQ(image.getPixel(316, 316), sf::Color::Black);
            EXPECT_EQ(image.getPixel(332, 332), sf::Color::Black);
            EXPECT_EQ(image.getPixel(293, 293), sf::Color::Black);
            continue;
        }
        // Probes one pixel inside the star. For offset 16 the star covers 316 to 331, so 317 is
        // read here and 333, just past it, must be black. Which of the 16 frames shows is left
        // open.
        const int frame = testsupport::frameNumberOf(image.getPixel(300 + row.offset + 1, 300 + row.offset + 1));
        EXPECT_GE(frame, 1);
        EXPECT_LE(frame, 16);
        // Only the shimmer: the hull's own pixels stay dark.
        EXPECT_EQ(image.getPixel(300 + row.offset + 17, 300 + row.offset + 17), sf::Color::Black);
        EXPECT_EQ(image.getPixel(362, 362), sf::Color::Black);
    }
}

TEST_F(ShipDrawingScene, RevealedCloakedShipIsTranslucentAndCastsNoShadowIndoors)
{
    if (!ready())
        return;
    Ship& ship = place(2, 300, 300);
    ship.state = shipStateCloaked | 0x800;
    ship.x = ships[playerSlot].x + 9;
    ships[playerSlot].z = ship.z = 1;
    show_mob_shadows();
    sf::Image image = shot();
    EXPECT_EQ(image.getPixel(340, 340), sf::Color::Black);
    show_mobs();
    image = shot();
    // The middle of the hull frame, clear of both star positions of the shimmer test (292 to 307
    // and 316 to 331). White at about half opacity over black gives 255 / 2, roughly 127; the
    // slack absorbs rounding.
    const sf::Color hull = image.getPixel(332, 332);
    EXPECT_NEAR(hull.r, 127, 2);
    EXPECT_NEAR(hull.g, 127, 2);
    EXPECT_NEAR(hull.b, 127, 2);
}

TEST_F(ShipDrawingScene, ALargeCrawlerOfTheSmallCollectionShowsNearTheRightEdge)
{
    if (!ready())
        return;
    // Crawl picture 1 (of the small collection) at size 300 is drawn scaled
    // from 117 pixels left of the ship's frame, also where a big crawl
    // picture of that size would be left out (x + 22 + 130 reaches 1152).
    CVAClient::AssetImageCollection crawls;
    for (std::uint32_t key = 0; key < 2; ++key) {
        auto* sheet = new SpriteSheet;
        sheet->buildPages(testsupport::makePlainImage(64, 64, hullWhite), 64);
        crawls.sheets[key] = sheet;
    }
    graphic_crawl = &crawls;
    Ship& crawler = place(2, 1000, 200);
    // place() gives an ordinary hull. These fields make it a crawler with picture 1 at size 300.
    crawler.hull_item->num2 = 2;
    crawler.hull_item->num3 = 1;
    crawler.hull_item->num4 = 300;
    show_mobs();
    const sf::Image image = shot();
    // The collection is a local and TearDown does not clear this slot, so nothing above may leave
    // the test early.
    graphic_crawl = nullptr;
    // The left edge is 1000 - 117 = 883, probed two pixels to either side. Unscaled, the 64-pixel
    // picture would end at 946, so white at 1000 shows that it was stretched.
    EXPECT_EQ(image.getPixel(1000 - 117 + 2, 250), hullWhite);
    EXPECT_EQ(image.getPixel(1000, 250), hullWhite);
    EXPECT_EQ(image.getPixel(1000 - 117 - 2, 250), sf::Color::Black);
}

TEST_F(ShipDrawingScene, LabelBackdropBlendsOverTheBackground)
{
    if (!ready())
        return;
    Ship& ship = place(2, 300, 300);
    ship.name = "Scout";
    label_toggle = 3;
    // No status bars: every value at its maximum.
    show_mobs();
    const sf::Image image = shot();
    const int width = text_width("Scout");
    // The backdrop's first column lies left of the first glyph.
    const sf::Color backdrop = image.getPixel(static_cast<unsigned>(330 - width / 2), 288);
    // A channel of 16 at alpha 150 over black: 2400 / 255, cut to 9.
    const int blended = 16 * 150 / 255;
    EXPECT_NEAR(backdrop.r, blended, 1);
    EXPECT_NEAR(backdrop.g, blended, 1);
    EXPECT_NEAR(backdrop.b, blended, 1);
    // A glyph pixel of the label is white.
    EXPECT_EQ(image.getPixel(static_cast<unsigned>(332 - width / 2), 292), sf::Color::White);
}

TEST_F(ShipDrawingScene, LabelsCostOneDrawPerBatchNotPerShip)
{
    if (!ready())
        return;
    for (std::int32_t slot = 2; slot < 14; ++slot) {
        // Steps of 70 leave 6 pixels between the 64-pixel frames, from x = 100 to x = 870, so no
        // two hulls overlap.
        Ship& ship = place(slot, 100 + 70 * (slot - 2), 300);
        ship.name = "Ship " + std::to_string(slot);
    }
    label_toggle = 3;
    testsupport::CanvasRecorder canvas;
    // The counter runs on across draws, so only the difference belongs to this call.
    const int before = drawCalls;
    show_mobs();
    const int drawn = drawCalls - before;
    int ownDraws = 0;
    for (const CanvasCall& call : canvas.calls)
        if (call.what != "batchedText" && call.what != "batch")
            ++ownDraws;
    // The canvas still sees one call per hull. The joining shows only in the draw counter checked
    // next.
    EXPECT_EQ(ownDraws, 12);
    // The twelve hulls (one sheet, apart) join into one call; then the arcs'
    // lines, the label backdrops and one call per glyph page.
    EXPECT_EQ(drawn, 1 + 1 + 1 + static_cast<int>(font.pages.size()));
}

} // namespace
