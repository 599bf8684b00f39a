// Sprite sheets with real textures (an OpenGL context is needed): the pages
// a numbered strip becomes, and what the frame draws put on a target.

#include "client/asset/sprite_sheet.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using testsupport::frameColour;
using testsupport::frameNumberOf;
using testsupport::makeNumberedStrip;

// Where drawToTestTarget sends the draws. While it is null, draws are counted but put nowhere.
sf::RenderTexture* drawTarget = nullptr;
int counted = 0;

// Stands in for the program's draw function for sheets. It adds the count passed with each draw,
// so tests can tell how many draws a sheet call was worth.
void drawToTestTarget(const sf::Drawable& drawable, const sf::RenderStates& states, int count)
{
    if (drawTarget)
        drawTarget->draw(drawable, states);
    counted += count;
}

// Fixture that fixes the texture limit, routes sheet draws to a target of the test's choice, and
// builds strips whose frames carry their number as a colour, so that a pixel read back tells which
// frame it belongs to.
class SheetDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        // A fixed answer of 8192, above every limit the tests ask for, keeps the page layout
        // independent of the real card.
        setCardMaxTextureSizeQueryForTesting([] { return 8192u; });
        setSheetDrawFunction(&drawToTestTarget);
        counted = 0;
    }
    void TearDown() override
    {
        setSheetDrawFunction(nullptr);
        // drawTarget points at a scene that is local to the test body and already destroyed by
        // now, so it must not be left set.
        drawTarget = nullptr;
        resetMaxTextureSizeForTesting();
        setCardMaxTextureSizeQueryForTesting({});
    }

    // A sheet of the strip at the given maximum texture size.
    static std::unique_ptr<SpriteSheet> strip(int frameSize, int frames, std::uint32_t maxSize, int extraRows = 0)
    {
        // The limit is reset and set before the pages are built, so each sheet is cut at its own
        // maximum even when a test makes several.
        resetMaxTextureSizeForTesting();
        setupMaxTextureSize(maxSize);
        auto sheet = std::make_unique<SpriteSheet>();
        sheet->name = "strip";
        sheet->buildPages(makeNumberedStrip(frameSize, frames, extraRows), frameSize);
        return sheet;
    }

    // The frame number shown at the centre of a rectangle of a page.
    static int frameOnPage(const SpriteSheet& sheet, int page, const sf::IntRect& rect)
    {
        // The centre is read because it is furthest from the neighbouring frames. The whole page
        // is copied back from the card on each call.
        const sf::Image image = sheet.pages[static_cast<std::size_t>(page)]->copyToImage();
        return frameNumberOf(image.getPixel(static_cast<unsigned>(rect.left + rect.width / 2),
                                            static_cast<unsigned>(rect.top + rect.height / 2)));
    }
};

TEST_F(SheetDisplay, OnePageAtMaximum4096)
{
    const auto sheet = strip(64, 200, 4096);
    ASSERT_EQ(sheet->pages.size(), 1u);
    // A column holds 4096 / 64 = 64 frames, and 200 frames need four columns: 4 * 64 = 256 wide.
    // The sheet's own width and height still describe the strip, 200 * 64 = 12800 high.
    EXPECT_EQ(sheet->pages[0]->getSize(), sf::Vector2u(256, 4096));
    EXPECT_EQ(sheet->frameCount, 200);
    EXPECT_EQ(sheet->frameSize, 64);
    EXPECT_EQ(sheet->width, 64);
    EXPECT_EQ(sheet->height, 12800);
    const FrameLocation last = sheet->locate(200);
    // Columns count from 0 and rows from 1: three full columns hold 192 frames, so frame 200 is
    // the eighth in column 3.
    EXPECT_EQ(last.column, 3);
    EXPECT_EQ(last.row, 8);
    for (int frame : {1, 64, 65, 192, 193, 200})
        EXPECT_EQ(frameOnPage(*sheet, 0, sheet->locate(frame).rect), frame) << frame;
}

TEST_F(SheetDisplay, FourPagesAtMaximum512)
{
    const auto sheet = strip(64, 200, 512);
    // A page holds 8 x 8 = 64 frames, so 200 frames fill three pages and leave 8 for a fourth,
    // which is one column wide.
    ASSERT_EQ(sheet->pages.size(), 4u);
    EXPECT_EQ(sheet->pages[0]->getSize(), sf::Vector2u(512, 512));
    EXPECT_EQ(sheet->pages[3]->getSize(), sf::Vector2u(64, 512));
    // Frame 65: bottom of page 1's first column; 72 its top; 128 the top of
    // page 1's last column.
    EXPECT_EQ(sheet->locate(65).rect, sf::IntRect(0, 448, 64, 64));
    EXPECT_EQ(sheet->locate(72).rect, sf::IntRect(0, 0, 64, 64));
    EXPECT_EQ(sheet->locate(128).rect, sf::IntRect(448, 0, 64, 64));
    for (int frame : {1, 64, 65, 72, 128, 129, 193, 200})
        EXPECT_EQ(frameOnPage(*sheet, sheet->pageOf(frame), sheet->locate(frame).rect), frame) << frame;
}

TEST_F(SheetDisplay, DrawnFramesShowTheirOwnColour)
{
    const auto sheet = strip(64, 200, 512);
    // Smoothing is turned off so that a pixel keeps the exact colour its frame number is decoded
    // from.
    for (auto& page : sheet->pages)
        page->setSmooth(false);
    sf::RenderTexture scene;
    ASSERT_TRUE(scene.create(400, 100));
    scene.clear(sf::Color::Black);
    drawTarget = &scene;
    const int frames[] = {1, 65, 72, 128, 200};
    // Frames are 64 wide and set 70 apart, which leaves gaps of 6. Their centres are at x = i * 70
    // + 32 and y = 10 + 32 = 42.
    for (int i = 0; i < 5; ++i)
        sheet->draw(i * 70, 10, frames[i]);
    scene.display();
    EXPECT_EQ(counted, 5);
    const sf::Image shot = scene.getTexture().copyToImage();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frameNumberOf(shot.getPixel(static_cast<unsigned>(i * 70 + 32), 42)), frames[i]) << frames[i];
}

TEST_F(SheetDisplay, ColumnsOf48PixelFramesEndAtThePageBottom)
{
    const auto sheet = strip(48, 200, 512);
    ASSERT_EQ(sheet->pages.size(), 2u);
    const sf::Image page = sheet->pages[0]->copyToImage();
    // Ten whole frames fit a column, 480 of 512 pixels. Columns are filled from the bottom, so
    // frame 10 begins at y 32, the 32 rows above stay black, and frame 1 ends at y 511.
    EXPECT_EQ(frameNumberOf(page.getPixel(10, 32)), 10);
    EXPECT_EQ(page.getPixel(10, 31), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(frameNumberOf(page.getPixel(10, 511)), 1);
}

TEST_F(SheetDisplay, PlainImageDrawsWholeForAnyFrame)
{
    // This sheet is not made by strip, so the limit has to be set here.
    resetMaxTextureSizeForTesting();
    setupMaxTextureSize(512);
    SpriteSheet sheet;
    sheet.loadFromImage(testsupport::makePlainImage(300, 200, sf::Color(200, 100, 50)));
    // A 300 x 200 picture is no strip of squares: frameSize takes the height and no frames are
    // counted. Any frame number must then draw the whole picture.
    EXPECT_TRUE(sheet.nonSquare);
    EXPECT_EQ(sheet.frameSize, 200);
    EXPECT_EQ(sheet.frameCount, 0);
    sf::RenderTexture scene;
    ASSERT_TRUE(scene.create(320, 220));
    drawTarget = &scene;
    for (int frame : {1, 0, 5, -3}) {
        scene.clear(sf::Color::Black);
        sheet.draw(0, 0, frame);
        scene.display();
        EXPECT_EQ(sheet.sprite.getTextureRect(), sf::IntRect(0, 0, 300, 200)) << frame;
        const sf::Image shot = scene.getTexture().copyToImage();
        EXPECT_EQ(shot.getPixel(299, 199), sf::Color(200, 100, 50)) << frame;
        EXPECT_EQ(shot.getPixel(300, 200), sf::Color::Black) << frame;
    }
}

TEST_F(SheetDisplay, FrameNumbersOutOfRangeStayOnAPage)
{
    // With 4 and 200 frames, the numbers 0, -5, 201 and 1000000 are out of range for both sheets.
    const auto onePage = strip(64, 4, 512);
    const auto fourPages = strip(64, 200, 512);
    for (SpriteSheet* sheet : {onePage.get(), fourPages.get()}) {
        for (int frame : {0, -5, 201, 1000000}) {
            sheet->selectFrame(frame);
            const sf::Texture* shown = sheet->sprite.getTexture();
            // The sprite must still point at one of the sheet's own pages, whichever that is;
            // anything else would be a texture the sheet does not own.
            bool known = false;
            for (const auto& page : sheet->pages)
                known = known || page.get() == shown;
            EXPECT_TRUE(known) << frame;
        }
    }
    // Both a number too high and one below zero are expected to show the rectangle of frame 1.
    onePage->selectFrame(201);
    EXPECT_EQ(onePage->sprite.getTextureRect(), onePage->locate(1).rect);
    fourPages->selectFrame(-5);
    EXPECT_EQ(fourPages->sprite.getTextureRect(), fourPages->locate(1).rect);
}

TEST_F(SheetDisplay, BadImagesLoadWithoutCrashing)
{
    resetMaxTextureSizeForTesting();
    setupMaxTextureSize(512);
    // An empty image fails as a texture.
    SpriteSheet empty;
    empty.name = "empty.png";
    ::testing::internal::CaptureStdout();
    // Output is captured around this one call, so the message must be exactly this line. It names
    // the sheet, as there is no path.
    empty.loadFromImage(sf::Image());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed to load [empty.png]\n");
    EXPECT_TRUE(empty.pages.empty());

    // An unreadable file fails with its path.
    SpriteSheet unreadable;
    ::testing::internal::CaptureStdout();
    unreadable.loadImageFile("/nonexistent/corvessa/picture.png", true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed to load [/nonexistent/corvessa/picture.png]\n");
    EXPECT_TRUE(unreadable.pages.empty());

    // Rows above the last whole frame are no frame.
    const auto uneven = strip(64, 10, 512, 20);
    EXPECT_EQ(uneven->frameCount, 10);
    EXPECT_EQ(frameOnPage(*uneven, 0, uneven->locate(10).rect), 10);

    // 10 000 frames one pixel wide.
    const auto thin = strip(1, 10000, 512);
    ASSERT_EQ(thin->pages.size(), 1u);
    EXPECT_EQ(thin->pages[0]->getSize(), sf::Vector2u(20, 512));
    EXPECT_EQ(thin->frameCount, 10000);
    EXPECT_EQ(frameNumberOf(thin->pages[0]->copyToImage().getPixel(0, 511)), 1);
}

// The draw calls share the sheet's one sprite. What a call changes for itself, such as colour,
// scale or origin, has to be put back, or it would show in the next draw.
TEST_F(SheetDisplay, DrawsRestoreTheSprite)
{
    const auto sheet = strip(64, 4, 512);
    sf::RenderTexture scene;
    ASSERT_TRUE(scene.create(200, 200));
    drawTarget = &scene;
    const sf::Color before = sheet->sprite.getColor();
    sheet->drawRotated(50, 50, 2, 30.0f, sf::Color::Red, 1, 2);
    EXPECT_EQ(sheet->sprite.getColor(), before);
    EXPECT_EQ(sheet->sprite.getRotation(), 0.0f);
    EXPECT_EQ(sheet->sprite.getOrigin(), sf::Vector2f(0, 0));

    sheet->drawRotatedGhost(50, 50, 2, 30.0f, 0, 0);
    EXPECT_EQ(sheet->sprite.getRotation(), 30.0f); // this one keeps its rotation
    EXPECT_EQ(sheet->sprite.getColor(), before);

    sheet->drawScaled(10, 10, 50, 200, 1, sf::Color::Green);
    EXPECT_EQ(sheet->sprite.getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(sheet->sprite.getColor(), before);

    counted = 0;
    // A size of zero must not reach the draw function at all.
    sheet->drawScaledTinted(10, 10, 0, 0, 1, sf::Color::Green);
    EXPECT_EQ(counted, 0);
    sheet->drawScaledRotatedCentre(10, 10, 100, 100, 1, 10.0f, sf::Color::Green);
    // This call counts as two draws, and the stretched one below adds one, giving 3.
    EXPECT_EQ(counted, 2);
    sheet->drawStretched(0, 0, 100, 30, 3, sf::Color::White);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(sheet->sprite.getScale(), sf::Vector2f(1, 1));
}

TEST_F(SheetDisplay, ShapeAndVertexDrawsCoverTheirArea)
{
    const auto sheet = strip(32, 4, 512);
    for (auto& page : sheet->pages)
        page->setSmooth(false);
    sf::RenderTexture scene;
    ASSERT_TRUE(scene.create(300, 200));
    scene.clear(sf::Color::Black);
    drawTarget = &scene;
    // Covers x 10 to 109 and y 10 to 39. The probes (12, 12) and (108, 38) lie just inside
    // opposite corners, and x 112 is outside.
    sheet->drawStretched(10, 10, 100, 30, 3, sf::Color::White);
    // Covers x 150 to 213 and y 10 to 41, twice as wide as the 32-pixel frame, so (212, 40) is
    // still inside and x 216 is not.
    sheet->drawSized(150, 10, 64, 32, 2);
    scene.display();
    const sf::Image shot = scene.getTexture().copyToImage();
    EXPECT_EQ(frameNumberOf(shot.getPixel(12, 12)), 3);
    EXPECT_EQ(frameNumberOf(shot.getPixel(108, 38)), 3);
    EXPECT_EQ(shot.getPixel(112, 20), sf::Color::Black);
    EXPECT_EQ(frameNumberOf(shot.getPixel(152, 12)), 2);
    EXPECT_EQ(frameNumberOf(shot.getPixel(212, 40)), 2);
    EXPECT_EQ(shot.getPixel(216, 20), sf::Color::Black);
    EXPECT_EQ(sheet->sprite.getScale(), sf::Vector2f(1, 1));
    EXPECT_EQ(sheet->sprite.getOrigin(), sf::Vector2f(0, 0));

    // Two tones: the second colour lies over the first.
    SpriteSheet white;
    // White is used because a sprite's colour is multiplied with its texture, so the tone comes
    // out unchanged. The 32 x 64 image gives two frames.
    white.buildPages(testsupport::makePlainImage(32, 64, sf::Color::White), 32);
    scene.clear(sf::Color::Black);
    white.drawTwoTone(50, 50, 2, sf::Color::Red, sf::Color::Green, 0.0f, 0, 0);
    scene.display();
    EXPECT_EQ(scene.getTexture().copyToImage().getPixel(60, 60), sf::Color::Green);
}

} // namespace
