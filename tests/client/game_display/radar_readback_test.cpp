// The radar drawn into the scene texture of a real window: background, grid
// and one tile pixel read back.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_radar.h"
#include "client/world/starnet_ships.h"
#include "client/legacyui/hud_state.h"
#include "client/stretch/render_target.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether the picture holds the colour within one pixel of (x, y), each
// channel within one.
bool colourNear(const sf::Image& picture, int x, int y, const sf::Color& colour)
{
    // The point has to lie at least one pixel inside the picture: sf::Image::getPixel() does not
    // check its coordinates, and -1 turned unsigned would be a huge index.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const sf::Color found = picture.getPixel(static_cast<unsigned>(x + dx), static_cast<unsigned>(y + dy));
            // The channels are promoted to int before the subtraction, so a negative difference is
            // handled properly by std::abs.
            if (std::abs(found.r - colour.r) <= 1 && std::abs(found.g - colour.g) <= 1 &&
                std::abs(found.b - colour.b) <= 1)
                return true;
        }
    }
    return false;
}

class RadarReadback : public GameWindowSuite {};

TEST_F(RadarReadback, RadarDrawsBackgroundGridAndTilePixel)
{
    if (!ready())
        return;
    SpriteSheet symbols;
    symbols.buildPages(testsupport::makeNumberedStrip(8, 130), 8);
    // The local sheet is lent to the global pointer and must be taken out again before the test
    // returns and destroys it.
    SpriteSheet* savedSymbols = graphic_text;
    graphic_text = &symbols;

    reset_ship_table_for_testing();
    Ship& player = ships[playerSlot];
    player.gid = 7;
    player.x = 1000;
    player.y = 1000;
    Hud::radarZoom = 4;
    reset_map_state_for_testing();
    // Set after the map reset, which would otherwise wipe it. It is the one tile the test places.
    local_tiles[0][250][250] = 20;
    loaded_quadrant_x = loaded_quadrant_y = 3;

    drawToWindow = false;
    sceneTexture->clear(sf::Color::Black);
    draw_radar(100, 100);
    // SFML requires display() before a render texture's content is read; without it the copy may
    // not hold what was just drawn.
    sceneTexture->display();
    const sf::Image picture = sceneTexture->getTexture().copyToImage();
    drawToWindow = true;
    // The picture is already a copy in memory, so the global state can be put back before the
    // pixels are examined.
    graphic_text = savedSymbols;
    reset_map_state_for_testing();
    reset_ship_table_for_testing();

    EXPECT_TRUE(colourNear(picture, 110, 110, sf::Color(16, 16, 100)));
    EXPECT_TRUE(colourNear(picture, 176, 120, sf::Color(152, 67, 237)));
    EXPECT_TRUE(colourNear(picture, 170, 170, sf::Color(200, 0, 40)));
    // The tile's colour must show at its own place only; a radar filled with it would pass the
    // check above but fail here.
    EXPECT_FALSE(colourNear(picture, 140, 140, sf::Color(200, 0, 40)));
}

} // namespace
