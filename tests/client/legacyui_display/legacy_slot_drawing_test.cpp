// Item slots drawn into the game window's scene and read back: the slot
// frame, the tinted item picture and the hover highlight.

#include "client/asset/sprite_sheet.h"
#include "client/db.h"
#include "client/legacyui/gui_widget_item_slot.h"
#include "client/starnet_items.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Item pictures: every frame white in its centre 16 x 16, transparent around.
sf::Image makeItemStrip(int frames)
{
    sf::Image image;
    image.create(32, 32 * frames, sf::Color::Transparent);
    for (int frame = 0; frame < frames; ++frame)
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(32 * frame + y), sf::Color::White);
    return image;
}

class LegacySlotDrawing : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        init_game_variables();
        drawToWindow = false;
        sceneTexture->clear(sf::Color::Black);
        frames.buildPages(testsupport::makeNumberedStrip(32, 20), 32);
        items.buildPages(makeItemStrip(10), 32);
    }
    void TearDown() override { drawToWindow = true; }

    SpriteSheet frames;
    SpriteSheet items;
};

TEST_F(LegacySlotDrawing, CargoSlotShowsFrameTintedItemAndHover)
{
    if (!ready())
        return;
    CVClient::GuiWidgetItemSlotCollection cargo(&frames, &items, 0, 0, 5, 3, CVClient::SLOTS_CARGO, 3, 0);
    ItemStructure gem;
    gem.id = 7;
    gem.type = 3;
    gem.name = "Gem";
    gem.image_num = 7;
    gem.image_color = 4;
    cargo.setItem(5, &gem);
    GameScreen::mouseX = 0;
    GameScreen::mouseY = 0;
    cargo.draw(0.0f, 100, 100);
    sf::Image shot = scenePicture();
    EXPECT_EQ(testsupport::frameNumberOf(shot.getPixel(136, 136)), 13);
    EXPECT_EQ(shot.getPixel(151, 151), sf::Color(85, 170, 255));

    CVClient::GuiMouseState mouse;
    mouse.x = 140;
    mouse.y = 140;
    cargo.update(0.0f, &mouse, 100, 100);
    sceneTexture->clear(sf::Color::Black);
    cargo.draw(0.0f, 100, 100);
    shot = scenePicture();
    EXPECT_EQ(testsupport::frameNumberOf(shot.getPixel(136, 136)), 14);
}

} // namespace
