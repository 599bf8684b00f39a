// Joined draws on a real window: sprites kept in runs inside a DrawBatch leave
// every pixel as the same sprites drawn one by one, in fewer calls, and a run
// is drawn before anything that does not join it.

#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Frames of 24 pixels whose every pixel differs in colour and alpha, so that
// a texel off by one, a corner placed elsewhere or a blend in another order
// shows.
sf::Image batchPatternStrip(int frames)
{
    const unsigned size = 24;
    sf::Image image;
    image.create(size, size * static_cast<unsigned>(frames));
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 10 + y), static_cast<sf::Uint8>(y * 7 + x * 3),
                                     static_cast<sf::Uint8>((x ^ y) * 9), static_cast<sf::Uint8>(40 + (x * y) % 216)));
    return image;
}

class DrawBatchPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::holdDisplay())
            return;
        CVAClient::Settings::video::resolutionWidth.set(640);
        CVAClient::Settings::video::resolutionHeight.set(480);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
        init_game_variables();
        if (!opened)
            return;
        sharp = std::make_unique<SpriteSheet>();
        sharp->buildPages(batchPatternStrip(6), 24);
        smooth = std::make_unique<SpriteSheet>();
        smooth->buildPages(batchPatternStrip(4), 24);
        for (auto& page : smooth->pages)
            page->setSmooth(true);
    }
    static void TearDownTestSuite()
    {
        sharp.reset();
        smooth.reset();
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        drawToWindow = false;
    }
    void TearDown() override { drawToWindow = true; }

    // The scene after draw, made with or without a batch; its calls in calls.
    static sf::Image sceneAfter(const std::function<void()>& draw, bool batched, int& calls)
    {
        sceneTexture->clear(sf::Color(30, 60, 90));
        drawCalls = 0;
        if (batched) {
            DrawBatch batch;
            draw();
        } else {
            draw();
        }
        calls = drawCalls;
        sceneTexture->display();
        return sceneTexture->getTexture().copyToImage();
    }

    static int differingPixels(const sf::Image& a, const sf::Image& b)
    {
        int differing = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                differing += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
        return differing;
    }

    static inline bool opened = false;
    static inline std::unique_ptr<SpriteSheet> sharp;
    static inline std::unique_ptr<SpriteSheet> smooth;
};

TEST_F(DrawBatchPixels, JoinedSpritesLeaveEveryPixelAsDrawnOneByOne)
{
    // Each row's draws, and whether any of them join (the last row's sheet
    // changes at every draw: each run is one sprite, drawn as two triangles).
    struct Row {
        const char* name;
        std::function<void()> draw;
        bool joins = true;
    };
    const sf::Color tint(200, 120, 255, 180);
    const std::vector<Row> rows = {
        {"overlapping frames of one sheet",
         [] {
             for (int i = 0; i < 40; ++i)
                 sharp->draw(13 + i * 11, 17 + (i % 7) * 9, 1 + i % 6);
         }},
        {"tinted, half-pixel places",
         [&tint] {
             for (int i = 0; i < 30; ++i)
                 sharp->drawTinted(10.5f + static_cast<float>(i) * 13.25f, 40.75f + static_cast<float>(i % 5) * 7.5f,
                                   1 + i % 6, tint);
         }},
        {"rotated about offset centres",
         [&tint] {
             for (int i = 0; i < 36; ++i)
                 sharp->drawRotated(40 + i * 15, 120 + (i % 4) * 10, 1 + i % 6, static_cast<float>(i) * 10.7f,
                                    tint, i % 5, -(i % 3));
         }},
        {"scaled shadows and smooth scaled rotations",
         [&tint] {
             for (int i = 0; i < 24; ++i)
                 sharp->drawScaledTinted(20 + i * 21, 200, 128, 128, 1 + i % 6, sf::Color(0, 0, 0, 255));
             for (int i = 0; i < 24; ++i)
                 smooth->drawScaledRotated(25 + i * 21, 230, 37 + i * 9, 150 - i * 3, 1 + i % 4,
                                           static_cast<float>(i) * 23.0f, tint);
         }},
        {"stretched and two-tone, runs broken by boxes",
         [] {
             for (int i = 0; i < 20; ++i) {
                 sharp->drawStretched(10 + i * 29, 300, 17 + i, 9 + i * 2, 1 + i % 6, sf::Color(255, 255, 255, 200),
                                      static_cast<float>(i) * 4.0f);
                 smooth->drawTwoTone(30 + i * 29, 360, 1 + i % 4, sf::Color(255, 0, 0, 128),
                                     sf::Color(0, 255, 0, 128), static_cast<float>(i) * 17.0f, 3, 5);
                 if (i % 4 == 0)
                     drawBox(20 + i * 29, 320, 30, 30, true, sf::Color(255, 255, 0, 100));
             }
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int oneByOne = 0;
        int joined = 0;
        const sf::Image expected = sceneAfter(row.draw, false, oneByOne);
        const sf::Image drawn = sceneAfter(row.draw, true, joined);
        EXPECT_EQ(differingPixels(expected, drawn), 0);
        if (row.joins) {
            EXPECT_LT(joined, oneByOne);
        }
        EXPECT_GT(joined, 0);
    }
}

TEST_F(DrawBatchPixels, ARunOfOneSheetIsOneCall)
{
    int calls = 0;
    sceneAfter(
        [] {
            for (int i = 0; i < 50; ++i)
                sharp->draw(i * 12, 10, 1 + i % 6);
        },
        true, calls);
    EXPECT_EQ(calls, 1);
    // Two sheets in turn make a run each time the sheet changes.
    sceneAfter(
        [] {
            for (int i = 0; i < 10; ++i)
                (i % 2 == 0 ? sharp : smooth)->draw(i * 12, 10, 1);
        },
        true, calls);
    EXPECT_EQ(calls, 10);
}

TEST_F(DrawBatchPixels, AKeptRunIsDrawnBeforeWhatTheCallerDrawsItself)
{
    int calls = 0;
    const sf::Image drawn = sceneAfter(
        [] {
            sharp->draw(100, 100, 1);
            // Whoever draws on the current target itself comes after the run.
            sf::RectangleShape cover(sf::Vector2f(24.0f, 24.0f));
            cover.setPosition(100.0f, 100.0f);
            cover.setFillColor(sf::Color(0, 255, 0));
            currentTarget()->draw(cover);
            // So does a paint into a texture, and the run after it.
            sf::RenderTexture painted;
            ASSERT_TRUE(painted.create(24, 24));
            painted.clear(sf::Color::Transparent);
            sharp->draw(200, 100, 2);
            paintInto(painted, [] { sharp->draw(0, 0, 3); });
            painted.display();
            EXPECT_NE(painted.getTexture().copyToImage().getPixel(12, 12), sf::Color::Transparent);
            drawBox(200, 100, 24, 24, true, sf::Color(0, 0, 255));
        },
        true, calls);
    EXPECT_EQ(drawn.getPixel(112, 112), sf::Color(0, 255, 0));
    EXPECT_EQ(drawn.getPixel(212, 112), sf::Color(0, 0, 255));
}

} // namespace
