// Cached layers on a real window: a layer drawn from its pictures leaves every
// pixel, frame after frame, as its draws made one by one over the same varied
// background, whatever blends, alphas, smoothing and overlaps its draws have;
// it is drawn in fewer calls once its draws repeat; and it draws anew when
// what it shows or a texture it shows changes.

#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/layer_cache.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames of 24 pixels. Varied: every pixel differs in colour and alpha.
// Cut-out: opaque colours on fully transparent holes.
sf::Image layerPatternStrip(int frames, bool cutOut)
{
    const unsigned size = 24;
    sf::Image image;
    // Frames are stacked in one column, so a strip of 6 is 24 by 144 pixels and y runs on through
    // the frames.
    image.create(size, size * static_cast<unsigned>(frames));
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < size; ++x) {
            // Cut-out pixels have alpha 0 where x + y is a multiple of 5 and 255 elsewhere. Varied
            // alphas stay within 30 to 255, so none is a full hole and the cast loses nothing: x =
            // 20, y = 12 gives 240 % 226 = 14, so 44.
            const auto alpha = static_cast<sf::Uint8>(cutOut ? ((x + y) % 5 == 0 ? 0 : 255) : 30 + (x * y) % 226);
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 10 + y), static_cast<sf::Uint8>(y * 7 + x * 3),
                                     static_cast<sf::Uint8>((x ^ y) * 9), alpha));
        }
    return image;
}

// The window and the sheets are made once for the whole suite, while each test gets its own
// layers. Tests share the globals sceneTexture, drawCalls, drawToWindow and layerCachingOn, so
// whatever a test switches must be put back for the next one.
class CachedLayerPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaves opened false; SetUp then skips each test before it checks opened.
        if (!testsupport::holdDisplay())
            return;
        CVAClient::Settings::video::resolutionWidth.set(640);
        CVAClient::Settings::video::resolutionHeight.set(480);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
        init_game_variables();
        // The sheets stay null here. The assertion in SetUp fails each test before its body can
        // use them.
        if (!opened)
            return;
        varied = std::make_unique<SpriteSheet>();
        varied->buildPages(layerPatternStrip(6, false), 24);
        cutOut = std::make_unique<SpriteSheet>();
        cutOut->buildPages(layerPatternStrip(6, true), 24);
        smoothCutOut = std::make_unique<SpriteSheet>();
        smoothCutOut->buildPages(layerPatternStrip(4, true), 24);
        // Smoothing blends neighbouring texels, so the hard edges of the holes turn into partial
        // alphas when scaled, rotated or placed off the pixel grid. It is a property of the page
        // textures, hence set after buildPages.
        for (auto& page : smoothCutOut->pages)
            page->setSmooth(true);
        // The background: every pixel of the scene a little different.
        background = std::make_unique<sf::Texture>();
        background->loadFromImage(testsupport::makeVariedGround());
        // framesOf stretches this texture ten times; smoothing turns each step between texels into
        // a gradient instead of flat blocks of 10 by 10.
        background->setSmooth(true);
    }
    static void TearDownTestSuite()
    {
        // These statics would otherwise keep their textures until the program exits. They are
        // released here, while the window is still open.
        varied.reset();
        cutOut.reset();
        smoothCutOut.reset();
        background.reset();
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        // A display without a window is a failure, not a reason to skip.
        ASSERT_TRUE(opened);
        // The tests read their pictures back from sceneTexture, so drawing to the window is off
        // while they run.
        drawToWindow = false;
    }
    void TearDown() override
    {
        drawToWindow = true;
        layerCachingOn = true;
    }

    // pictures[i] and calls[i] belong to frame i; reuses and builds are the layer's totals over
    // the whole run.
    struct Frames {
        std::vector<sf::Image> pictures;
        std::vector<int> calls;
        int reuses = 0;
        int builds = 0;
    };

    // Frames 0 .. count-1 of paint(frame) as a layer over the background,
    // with the pictures on or off.
    static Frames framesOf(const std::function<void(int)>& paint, int count, bool caching)
    {
        layerCachingOn = caching;
        // A new layer for each run, so no picture or count carries over from an earlier one.
        CachedLayer layer;
        Frames frames;
        for (int frame = 0; frame < count; ++frame) {
            // Every frame starts from the same pixels. Without this, translucent draws would pile
            // up from frame to frame.
            sceneTexture->clear(sf::Color(30, 60, 90));
            sf::Sprite ground(*background);
            ground.setScale(10.0f, 10.0f);
            sceneTexture->draw(ground);
            // Reset after the ground is drawn, so the count covers the layer's own drawing.
            drawCalls = 0;
            {
                // The inner block ends the batch before drawCalls is read and the picture is
                // taken, so whatever the batch does at its end still belongs to this frame.
                DrawBatch batch;
                layer.draw([&] { paint(frame); });
            }
            frames.calls.push_back(drawCalls);
            // A render texture must be displayed before its texture is read. copyToImage makes a
            // separate copy, which later frames don't overwrite.
            sceneTexture->display();
            frames.pictures.push_back(sceneTexture->getTexture().copyToImage());
        }
        frames.reuses = layer.reuses;
        frames.builds = layer.builds;
        layerCachingOn = true;
        return frames;
    }

    // Compares exactly, alpha included: a channel off by one counts as a differing pixel. Both
    // images must have the same size, as getPixel doesn't check its coordinates.
    static int differingPixels(const sf::Image& a, const sf::Image& b)
    {
        int differing = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                differing += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
        return differing;
    }

    // Draws cached and not, and expects the same pixels in every frame.
    static Frames expectSamePixels(const std::function<void(int)>& paint, int count)
    {
        // paint runs through all frames twice, so what it draws must depend on the frame number
        // alone.
        const Frames plain = framesOf(paint, count, false);
        const Frames cached = framesOf(paint, count, true);
        for (int frame = 0; frame < count; ++frame)
            EXPECT_EQ(differingPixels(plain.pictures[static_cast<std::size_t>(frame)],
                                      cached.pictures[static_cast<std::size_t>(frame)]),
                      0)
                << "frame " << frame;
        // Shows that the reference pictures came from the draws themselves and not from a stored
        // picture.
        EXPECT_EQ(plain.reuses, 0);
        return cached;
    }

    static inline bool opened = false;
    static inline std::unique_ptr<SpriteSheet> varied;
    static inline std::unique_ptr<SpriteSheet> cutOut;
    static inline std::unique_ptr<SpriteSheet> smoothCutOut;
    static inline std::unique_ptr<sf::Texture> background;
};

TEST_F(CachedLayerPixels, APictureLeavesEveryPixelAsTheDrawsThemselves)
{
    // Each row's draws; repeats: whether the layer draws its repeated frames
    // from its pieces (false where the drawing code draws on the target
    // itself).
    struct Row {
        const char* name;
        std::function<void()> draw;
        bool repeats = true;
    };
    const sf::Color half(200, 120, 255, 128);
    const std::vector<Row> rows = {
        {"cut-out frames overlapping, opaque and half-transparent boxes",
         [] {
             drawBox(5, 5, 300, 200, true, sf::Color(10, 20, 30));
             // Steps of 9 pixels with frames of 24 make each frame cover part of the ones before
             // it.
             for (int i = 0; i < 60; ++i)
                 cutOut->draw(13 + i * 9, 17 + (i % 7) * 9, 1 + i % 6);
             drawBox(400, 300, 100, 50, true, sf::Color(255, 255, 0, 100));
         }},
        {"half-transparent frames overlapping",
         [] {
             for (int i = 0; i < 40; ++i)
                 varied->draw(13 + i * 11, 17 + (i % 7) * 9, 1 + i % 6);
         }},
        {"tinted half-transparent sprites apart, at half pixels",
         [&half] {
             // Steps of 30.25 keep the sprites apart and change the fraction of x: 10.5, 40.75,
             // 71.0, 101.25.
             for (int i = 0; i < 20; ++i)
                 cutOut->drawTinted(10.5f + static_cast<float>(i) * 30.25f, 40.75f, 1 + i % 6, half);
         }},
        {"translucent boxes over translucent boxes",
         [] {
             // Each box is shifted by 15 and 7 against a size of 60 by 40, so it overlaps at least
             // the next three and the blends stack up.
             for (int i = 0; i < 10; ++i)
                 drawBox(20 + i * 15, 300 + i * 7, 60, 40, true, sf::Color(255, 40 * (i % 6), 0, 90));
         }},
        {"smooth scaled and rotated sprites, overlapping",
         [&half] {
             for (int i = 0; i < 24; ++i)
                 smoothCutOut->drawScaledRotated(25 + i * 21, 230, 37 + i * 9, 150 - i * 3, 1 + i % 4,
                                                 static_cast<float>(i) * 23.0f, half);
             for (int i = 0; i < 20; ++i)
                 smoothCutOut->draw(20 + i * 20, 400, 1 + i % 4);
         }},
        {"stretched rectangles and lines, translucent",
         [] {
             for (int i = 0; i < 20; ++i) {
                 cutOut->drawStretched(10 + i * 29, 300, 17 + i, 9 + i * 2, 1 + i % 6, sf::Color(255, 255, 255, 200),
                                       static_cast<float>(i) * 4.0f);
                 drawLine(10 + i * 29, 290, 40 + i * 29, 350, sf::Color(0, 255, 0, 120));
             }
         }},
        {"an added blend between alpha-blended draws",
         [] {
             cutOut->draw(100, 100, 1);
             sf::VertexArray glow(sf::Quads);
             for (const sf::Vector2f& corner : {sf::Vector2f(90, 90), {140, 90}, {140, 140}, {90, 140}})
                 glow.append(sf::Vertex(corner, sf::Color(80, 40, 20, 200)));
             // Adding and alpha blending don't commute, so the order must survive: the glow
             // brightens the first sprite and the second covers the glow. Its red adds about 80 *
             // 200 / 255 = 63.
             drawToCurrentTarget(glow, sf::RenderStates(sf::BlendAdd));
             cutOut->draw(110, 110, 2);
         }},
        {"rotated draws between cut-out draws, some meeting them",
         [] {
             // Another sheet, so each rotated draw is a call of its own.
             for (int i = 0; i < 12; ++i) {
                 cutOut->draw(10 + i * 40, 100, 1 + i % 6);
                 // Even i places the draw at y = 110, among the cut-out draws near 100; odd i
                 // places it at 170, clear of them.
                 varied->drawRotated(20 + i * 40, 110 + (i % 2) * 60, 1 + i % 6, 30.0f + static_cast<float>(i),
                                     sf::Color::White, 0, 0);
                 cutOut->draw(14 + i * 40, 104, 2);
             }
         }},
        {"a caller that draws on the target itself",
         [] {
             cutOut->draw(100, 100, 1);
             sf::RectangleShape cover(sf::Vector2f(24.0f, 24.0f));
             cover.setPosition(110.0f, 100.0f);
             cover.setFillColor(sf::Color(0, 255, 0, 128));
             // Goes straight to the target instead of through drawToCurrentTarget. The cover
             // overlaps both sprites, so a wrong order would show in the pixels.
             currentTarget()->draw(cover);
             cutOut->draw(120, 100, 2);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A plain run of its own, because expectSamePixels returns only the cached frames and the
        // call counts are compared below.
        const Frames plain = framesOf([&](int) { row.draw(); }, 4, false);
        const Frames cached = expectSamePixels([&](int) { row.draw(); }, 4);
        if (row.repeats) {
            // Made at the second frame, used from then on.
            EXPECT_EQ(cached.builds, 1);
            // The frame that builds the picture counts as a reuse too: frame 0 is drawn directly,
            // frame 1 builds and uses, frames 2 and 3 use.
            EXPECT_EQ(cached.reuses, 3);
            EXPECT_LE(cached.calls[3], plain.calls[3]);
        } else {
            EXPECT_EQ(cached.reuses, 0);
        }
    }
}

// Three frames are the fewest that reach a pure reuse: frame 0 draws, frame 1 builds, and frame 2,
// whose calls are checked, only uses the picture.
TEST_F(CachedLayerPixels, CutOutDrawsBecomeOnePictureInAtMostTwoCalls)
{
    const Frames cached = expectSamePixels(
        [](int) {
            drawBox(5, 5, 300, 200, true, sf::Color(10, 20, 30));
            for (int i = 0; i < 100; ++i)
                cutOut->draw(i * 6, 10 + (i % 9) * 5, 1 + i % 6);
            drawBox(400, 300, 100, 50, true, sf::Color(255, 255, 0, 100));
        },
        3);
    // Its opaque tiles copied, the others blended.
    EXPECT_LE(cached.calls[2], 2);
    // A layer that draws nothing would also meet the upper limit.
    EXPECT_GT(cached.calls[2], 0);
}

TEST_F(CachedLayerPixels, ChangedDrawsAreDrawnAnew)
{
    // Moves every third frame: drawn as it is at each move, from a new
    // picture once it rests.
    const Frames cached = expectSamePixels(
        [](int frame) {
            for (int i = 0; i < 30; ++i)
                cutOut->draw(10 + i * 9 + (frame / 3) * 7, 40, 1 + i % 6);
        },
        9);
    // frame / 3 gives offsets 0, 7 and 14, each held for three frames. Of each three, the first is
    // drawn directly, the second builds and uses, the third uses: 3 builds and 3 * 2 = 6 reuses.
    EXPECT_EQ(cached.builds, 3);
    EXPECT_EQ(cached.reuses, 6);
}

TEST_F(CachedLayerPixels, ATexturePaintedSinceThePictureIsShownAsItIsNow)
{
    sf::RenderTexture painted;
    ASSERT_TRUE(painted.create(48, 48));
    // The layer's draws stay the same while the texture it shows is painted
    // anew, outside the layer, before every second frame.
    const auto framesWith = [&](bool caching, CachedLayer& layer) {
        layerCachingOn = caching;
        std::vector<sf::Image> pictures;
        for (int frame = 0; frame < 4; ++frame) {
            if (frame % 2 == 0) {
                painted.clear(sf::Color::Transparent);
                // Frame 0 paints sprite 1 at x = 0 and frame 2 paints sprite 3 at x = 10, so the
                // two paintings differ in place and image.
                paintInto(painted, [&] { cutOut->draw(frame * 5, 12, 1 + frame); });
                painted.display();
            }
            sceneTexture->clear(sf::Color(30, 60, 90));
            layer.draw([&] {
                cutOut->draw(200, 200, 3);
                // The same texture object at the same place in every frame, so nothing but its
                // contents tells the layer that its picture is out of date.
                sf::Sprite shown(painted.getTexture());
                shown.setPosition(100.0f, 100.0f);
                drawToCurrentTarget(shown);
            });
            sceneTexture->display();
            pictures.push_back(sceneTexture->getTexture().copyToImage());
        }
        layerCachingOn = true;
        return pictures;
    };
    // Declared outside the lambda so that one layer lives through all four frames and its counts
    // can be read afterwards.
    CachedLayer plainLayer;
    CachedLayer cachedLayer;
    const std::vector<sf::Image> plain = framesWith(false, plainLayer);
    const std::vector<sf::Image> cached = framesWith(true, cachedLayer);
    for (std::size_t frame = 0; frame < plain.size(); ++frame)
        EXPECT_EQ(differingPixels(plain[frame], cached[frame]), 0) << "frame " << frame;
    // Frames 1 and 2 lie on either side of the second painting. If they looked alike, the
    // comparison above would pass even with an outdated picture.
    EXPECT_NE(differingPixels(plain[1], plain[2]), 0);
    // The frames after a paint draw anew; the ones without reuse.
    EXPECT_EQ(cachedLayer.builds, 2);
    // Frames 0 and 2 follow a painting and are drawn directly; frames 1 and 3 each build a picture
    // and use it.
    EXPECT_EQ(cachedLayer.reuses, 2);
}

} // namespace
