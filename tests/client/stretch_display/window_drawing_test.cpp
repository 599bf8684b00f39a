// The real game window under a display: creation, screenshots, and where the
// batcher, the tile renderer, the primitives and the bitmap text draw.

#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/glyph_widths.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/game_window.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <memory>
#include <vector>

namespace {

using testsupport::frameNumberOf;

// What the window shows now.
sf::Image windowPicture()
{
    sf::RenderWindow& window = *windowBackend().window();
    sf::Texture copy;
    copy.create(window.getSize().x, window.getSize().y);
    // The copy is read from the window's own context and takes what has been drawn so far, so the
    // tests need not call display() on the window first.
    window.setActive(true);
    copy.update(window);
    return copy.copyToImage();
}

sf::Image scenePicture()
{
    // Finishes the pending drawing into the texture; read before this, the picture could lack the
    // latest draws. The scene can still be drawn to afterwards.
    sceneTexture->display();
    return sceneTexture->getTexture().copyToImage();
}

// One window serves all the tests here, opened once for the suite, because the targets and the
// draw counter are globals. Each test begins with a black scene and a count of zero, and must
// leave the window at its usual size for the next.
class WindowDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaves opened false; SetUp then skips each test.
        if (!testsupport::holdDisplay())
            return;
        // Asks for less than the 1024 by 768 the tests expect, so the window does not simply take
        // the configured size.
        CVAClient::Settings::video::resolutionWidth.set(800);
        CVAClient::Settings::video::resolutionHeight.set(600);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
        // A fixed answer of 8192 keeps the limit independent of the machine's graphics card. The
        // reset drops a size settled earlier, and 512 then bounds the pages that buildPages makes.
        setCardMaxTextureSizeQueryForTesting([] { return 8192u; });
        resetMaxTextureSizeForTesting();
        setupMaxTextureSize(512);
        init_game_variables();
    }
    static void TearDownTestSuite()
    {
        free_world_lists();
        windowBackend().close();
        // It pointed at the backend's window, which has just been closed.
        windowTarget = nullptr;
        resetMaxTextureSizeForTesting();
        // An empty function takes the fixed answer away again.
        setCardMaxTextureSizeQueryForTesting({});
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        // With a display present, a window that did not open is a failure and not a reason to
        // skip.
        ASSERT_TRUE(opened);
        drawToWindow = false;
        sceneTexture->clear(sf::Color::Black);
        drawCalls = 0;
    }
    // One test switches the target midway, so both SetUp and this set it outright.
    void TearDown() override { drawToWindow = true; }

    static std::unique_ptr<SpriteSheet> strip(int frameSize, int frames)
    {
        auto sheet = std::make_unique<SpriteSheet>();
        sheet->buildPages(testsupport::makeNumberedStrip(frameSize, frames), frameSize);
        // Smoothing could blend neighbouring pixels, and frameNumberOf needs the exact colour of a
        // frame.
        for (auto& page : sheet->pages)
            page->setSmooth(false);
        return sheet;
    }

    static inline bool opened = false;
};

TEST_F(WindowDrawing, TheWindowOpensAt1024x768WithItsTargets)
{
    EXPECT_EQ(windowBackend().size(), sf::Vector2u(1024, 768));
    EXPECT_EQ(windowTarget, windowBackend().window());
    ASSERT_TRUE(sceneTexture);
    EXPECT_EQ(sceneTexture->getSize(), sf::Vector2u(1024, 768));
    ASSERT_TRUE(effectTexture);
    EXPECT_EQ(GameScreen::screenWidth, 1024);
}

TEST_F(WindowDrawing, ScreenshotReadsBackTheWindow)
{
    testsupport::TempFolder data("screenshot_display");
    // Sends the Screenshots folder into the temporary folder, where the picture is looked up
    // below.
    setWorkingDirectories(data.path(), data.path());
    // This count of seconds falls at 14:07:09 UTC, the 140709 in the expected name.
    setScreenshotClockForTesting([] { return static_cast<std::time_t>(1772719629); });
    windowBackend().window()->clear(sf::Color(10, 200, 30));
    const std::string name = takeScreenshot();
    // Put back before the first ASSERT, which would leave the test on failure with the clock still
    // fixed.
    setScreenshotClockForTesting({});
    ASSERT_EQ(name, "Screenshot_20260305_140709.png");
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(data / ("Screenshots/" + name)));
    EXPECT_EQ(saved.getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(saved.getPixel(500, 400), sf::Color(10, 200, 30));
}

TEST_F(WindowDrawing, DrawsLandInTheSceneOrInTheWindow)
{
    windowBackend().window()->clear(sf::Color::Black);
    drawToWindow = false;
    drawBox(10, 10, 20, 20, true, sf::Color::Red);
    EXPECT_EQ(drawCalls, 1);
    EXPECT_EQ(scenePicture().getPixel(15, 15), sf::Color::Red);
    // The window was cleared but never drawn to, so red here would mean the box went to both
    // targets.
    EXPECT_EQ(windowPicture().getPixel(15, 15), sf::Color::Black);

    drawToWindow = true;
    // A second place, x 40 to 60, keeps this box apart from the red one still in the scene.
    drawBox(40, 10, 20, 20, true, sf::Color::Green);
    EXPECT_EQ(drawCalls, 2);
    EXPECT_EQ(windowPicture().getPixel(45, 15), sf::Color::Green);
    EXPECT_EQ(scenePicture().getPixel(45, 15), sf::Color::Black);
}

TEST_F(WindowDrawing, BatcherDrawsOnePerPage)
{
    // A 512 page holds 8 by 8 frames of 64 pixels, so 150 frames split into 64, 64 and 22.
    const auto sheet = strip(64, 150); // three pages at 512
    ASSERT_EQ(sheet->pages.size(), 3u);
    CGraphicsBatcher batcher(sheet.get());
    ASSERT_EQ(batcher.arrays.size(), 3u);
    EXPECT_EQ(batcher.count, 3);
    // Frame numbers count from one: (130 - 1) / 64 is page 2 with remainder 1, its second frame.
    batcher.addTile(100, 100, 130); // page 2, second frame
    batcher.addTile(200, 100, 1, sf::Color::White);
    ASSERT_EQ(batcher.arrays[2]->getVertexCount(), 4u);
    EXPECT_EQ(batcher.arrays[1]->getVertexCount(), 0u);
    const sf::IntRect rect = sheet->locate(130).rect;
    const sf::VertexArray& quad = *batcher.arrays[2];
    EXPECT_EQ(quad[0].position, sf::Vector2f(100, 100));
    EXPECT_EQ(quad[0].texCoords, sf::Vector2f(static_cast<float>(rect.left), static_cast<float>(rect.top)));
    // Vertex 2 is the corner opposite vertex 0, so both its position and its texture point lie 64
    // further on each axis.
    EXPECT_EQ(quad[2].position, sf::Vector2f(164, 164));
    EXPECT_EQ(quad[2].texCoords, sf::Vector2f(static_cast<float>(rect.left + 64), static_cast<float>(rect.top + 64)));
    // The tile was added without a colour, so white is the default.
    EXPECT_EQ(quad[1].color, sf::Color::White);

    // Pages are counted whether or not they hold quads; page 1 has none and still makes the third
    // call.
    EXPECT_EQ(batcher.draw(), 3);
    EXPECT_EQ(drawCalls, 3);
    EXPECT_EQ(batcher.draw(), 3);
    EXPECT_EQ(drawCalls, 6);
    const sf::Image shot = scenePicture();
    // 132 is 100 + 32, the middle of a 64 pixel tile, well away from its edges.
    EXPECT_EQ(frameNumberOf(shot.getPixel(132, 132)), 130);
    EXPECT_EQ(frameNumberOf(shot.getPixel(232, 132)), 1);
}

TEST_F(WindowDrawing, TileRendererDrawsEachTilesetAndEmptiesIt)
{
    const auto first = strip(32, 4);
    const auto second = strip(32, 6);
    TileRenderer tiles({{"first", first.get()}, {"second", second.get()}});
    EXPECT_EQ(tiles.arrays.size(), 2u);
    tiles.addTile(0, 0, 3, "first");
    tiles.addTile(64, 0, 5, "second");
    // A name without a sheet is dropped: no third array is drawn and no third call counted.
    tiles.addTile(128, 0, 1, "unknown");
    tiles.draw();
    EXPECT_EQ(drawCalls, 2);
    for (const auto& [name, array] : tiles.arrays)
        EXPECT_EQ(array->getVertexCount(), 0u) << name;
    const sf::Image shot = scenePicture();
    EXPECT_EQ(frameNumberOf(shot.getPixel(16, 16)), 3);
    EXPECT_EQ(frameNumberOf(shot.getPixel(80, 16)), 5);
    // The arrays are empty by now, yet each tile set still costs a call, taking the count from 2
    // to 4.
    tiles.draw();
    EXPECT_EQ(drawCalls, 4);
}

TEST_F(WindowDrawing, ShadowedTextIsOneCountedBatch)
{
    std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
    SpriteSheet font;
    font.buildPages(testsupport::makeGlyphSheet(widths, 8), 8);
    // The batch count depends on this, since glyphs spread over several pages would need more than
    // one draw.
    ASSERT_EQ(font.pages.size(), 1u);
    for (auto& page : font.pages)
        page->setSmooth(false);
    setBitmapFontSheet(&font);

    draw_text(100, 50, sf::Color::White, true, "Hi");
    EXPECT_EQ(drawCalls, 1);
    const sf::Image shot = scenePicture();
    // "H" is 8 wide from x 100, "i" 4 wide from 108.
    EXPECT_EQ(shot.getPixel(101, 53), sf::Color::White);
    EXPECT_EQ(shot.getPixel(109, 53), sf::Color::White);
    // "i" ends at x 112, so 113 is past the text; a shadow may fall there but no white.
    EXPECT_NE(shot.getPixel(113, 53), sf::Color::White);

    drawCalls = 0;
    draw_small_text_centered(50, 100, sf::Color::Green, "abc");
    draw_text_scaled(10, 200, 100, 100, sf::Color::Red, true, "A");
    draw_text(0, 0, sf::Color::White, true, "");
    // Three text calls add just one to the counter, so drawCalls is not a count of the text calls
    // made.
    EXPECT_EQ(drawCalls, 1);
    // The sheet is a local of this test, so the global must not keep pointing at it.
    bitmapFontSheet = nullptr;
}

TEST_F(WindowDrawing, TooltipFrameDrawsTwiceCountsOnce)
{
    drawTooltipFrame(100, 100, 50, 20);
    // The frame consists of two vertex arrays, bevels and bands, that are counted together as one.
    EXPECT_EQ(drawCalls, 1);
    const sf::Image shot = scenePicture();
    // The frame reaches outside the given box: x 93, seven pixels left of it, is coloured, while x
    // 91 is black. Below, the box ends at y 120 and 123 is black again.
    EXPECT_EQ(shot.getPixel(91, 110), sf::Color::Black);
    EXPECT_NE(shot.getPixel(93, 110), sf::Color::Black);
    EXPECT_NE(shot.getPixel(120, 94), sf::Color::Black);
    EXPECT_EQ(shot.getPixel(120, 123), sf::Color::Black);
}

TEST_F(WindowDrawing, FullscreenAndBackOnTheRealDisplay)
{
    toggle_fullscreen();
    // The fullscreen size depends on the display, so only an open window and a set target are
    // checked here.
    EXPECT_TRUE(windowBackend().isOpen());
    EXPECT_NE(windowTarget, nullptr);
    toggle_fullscreen();
    EXPECT_FALSE(GameScreen::fullscreen);
    EXPECT_TRUE(windowBackend().isOpen());
    EXPECT_EQ(windowBackend().size(), sf::Vector2u(1024, 768));
    EXPECT_EQ(GameScreen::screenWidth, 1024);
    EXPECT_EQ(GameScreen::screenHeight, 768);
    ASSERT_TRUE(sceneTexture);
    // The scene must match the window again, as the tests that follow share both.
    EXPECT_EQ(sceneTexture->getSize(), sf::Vector2u(1024, 768));
}

// The frame around (10, 10, 50, 20) in a 72 x 40 texture against the golden
// picture beside this file. CORVESSA_WRITE_GOLDEN=1 writes the picture anew.
TEST_F(WindowDrawing, TooltipFrameMatchesItsGoldenPicture)
{
    // A texture of its own keeps the picture independent of the window's size and of the shared
    // scene.
    sf::RenderTexture small;
    ASSERT_TRUE(small.create(72, 40));
    small.clear(sf::Color::Black);
    const TooltipFrame frame = tooltipFrameVertices(18, 18, 50, 20);
    small.draw(frame.bevels);
    // Drawn second, the bands cover the bevels wherever the two overlap.
    small.draw(frame.bands);
    small.display();
    const sf::Image drawn = small.getTexture().copyToImage();
    const std::string golden = std::string(CORVESSA_STRETCH_GOLDEN) + "/tooltip_frame.png";
    // After writing, the test goes on to compare with the new file, so such a run also checks that
    // the picture survives saving and loading. Values other than "1" write nothing.
    if (const char* write = std::getenv("CORVESSA_WRITE_GOLDEN"); write && std::string(write) == "1") {
        ASSERT_TRUE(drawn.saveToFile(golden));
    }
    sf::Image expected;
    ASSERT_TRUE(expected.loadFromFile(golden));
    // The loops use the drawn size for both pictures, so unequal sizes must stop the test before
    // getPixel reads outside the golden one.
    ASSERT_EQ(expected.getSize(), drawn.getSize());
    int differing = 0;
    // Each comparison adds 0 or 1, so a failure reports how many of the 2880 pixels differ instead
    // of one message per pixel.
    for (unsigned y = 0; y < drawn.getSize().y; ++y)
        for (unsigned x = 0; x < drawn.getSize().x; ++x)
            differing += drawn.getPixel(x, y) != expected.getPixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(WindowDrawing, RenderTextureWrapperHasItsSize)
{
    ::RenderTexture wrapper(120, 80);
    // Given only a size, the wrapper creates its texture itself and marks it as owned.
    EXPECT_EQ(wrapper.owned, 1);
    EXPECT_EQ(wrapper.width, 120);
    EXPECT_EQ(wrapper.height, 80);
    EXPECT_EQ(wrapper.getTexture().getSize(), sf::Vector2u(120, 80));
    // Equal handles show that getTexture gives the very texture being drawn to, not a copy.
    EXPECT_EQ(wrapper.texture->getTexture().getNativeHandle(), wrapper.getTexture().getNativeHandle());
}

} // namespace
