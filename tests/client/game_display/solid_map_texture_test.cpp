// The solid map's off-screen texture under a real display: made at the map's
// size and listed among the live render textures while the map lives.

#include "client/world/solid_map.h"
#include "client/stretch/render_texture.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

TEST(SolidMapTextureDisplay, ANewMapRegistersItsTextureUntilDeleted)
{
    if (!testsupport::holdDisplay())
        GTEST_SKIP() << "no X display";
    auto map = std::make_unique<SolidMap>();
    ASSERT_NE(map->renderTexture, nullptr);
    const RenderTexture* texture = map->renderTexture.get();
    EXPECT_EQ(texture->width, 384);
    EXPECT_EQ(texture->height, 384);
    EXPECT_EQ(texture->getTexture().getSize().x, 384u);
    EXPECT_EQ(texture->getTexture().getSize().y, 384u);
    const auto& live = liveRenderTexturesForTesting();
    EXPECT_EQ(std::count(live.begin(), live.end(), texture), 1);

    map.reset();
    EXPECT_EQ(std::count(live.begin(), live.end(), texture), 0);
}
