// The older interface's window frames drawn into the game window's scene from
// a generated frame sheet whose frames each have their own colour, read back
// and compared with a picture painted from the frame's tile list.

#include "client/asset/sprite_sheet.h"
#include "client/world/starnet.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/render_texture.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using CVClient::FrameTile;
using CVClient::GuiWindow;

// Checks window frames pixel by pixel: GuiWindow draws into the scene texture, and the picture
// read back must equal one painted on the CPU. Both sides start from the same clear colour. The
// expected picture is built from windowFrameTiles, so these tests cover how the listed tiles are
// drawn and not whether the list itself is right. Each test clears, draws, reads back and
// compares, in that order, and the frame sheet is built once and shared by the suite.
const sf::Color windowClearColour(0, 0, 0);

// The tiles painted in list order over a cleared picture of the scene's size.
sf::Image paintedReference(const std::vector<FrameTile>& tiles, sf::Vector2u size)
{
    sf::Image picture;
    picture.create(size.x, size.y, windowClearColour);
    // A later tile overwrites an earlier one where they overlap, so list order matters. The max
    // and min clip each 32-pixel tile to the picture, since setPixel does no bounds check: in a
    // picture 1024 wide, a tile at x 1010 paints columns 1010 to 1023.
    for (const FrameTile& tile : tiles)
        for (int y = std::max(tile.y, 0); y < std::min<int>(tile.y + 32, static_cast<int>(size.y)); ++y)
            for (int x = std::max(tile.x, 0); x < std::min<int>(tile.x + 32, static_cast<int>(size.x)); ++x)
                picture.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                                 testsupport::frameColour(tile.frame));
    return picture;
}

// The first pixel where the pictures differ, as text; "" when they agree.
std::string firstDifference(const sf::Image& shot, const sf::Image& reference)
{
    // Scans row by row, so the topmost differing pixel is reported. The shot must be at least as
    // large as the reference, because getPixel is not bounds-checked either.
    for (unsigned y = 0; y < reference.getSize().y; ++y)
        for (unsigned x = 0; x < reference.getSize().x; ++x)
            if (shot.getPixel(x, y) != reference.getPixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): frame " +
                       std::to_string(testsupport::frameNumberOf(shot.getPixel(x, y))) + " instead of " +
                       std::to_string(testsupport::frameNumberOf(reference.getPixel(x, y)));
    return "";
}

class LegacyWindowDrawing : public GameWindowSuite {
protected:
    static void SetUpTestSuite()
    {
        GameWindowSuite::SetUpTestSuite();
        if (!opened)
            return;
        init_game_variables();
        // The "graphic_frame_big" tiles: 25 frames of 32 pixels.
        frames = std::make_unique<SpriteSheet>();
        frames->buildPages(testsupport::makeNumberedStrip(32, 25), 32);
        // The comparison is exact, and smoothing could blend neighbouring texels into colours that
        // belong to no frame.
        for (auto& page : frames->pages)
            page->setSmooth(false);
    }
    static void TearDownTestSuite()
    {
        frames.reset();
        GameWindowSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        drawToWindow = false;
        sceneTexture->clear(windowClearColour);
        widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer(0, 0));
    }
    void TearDown() override
    {
        delete widgetRegistry;
        // The registry pointer is global, so it must not keep pointing at the deleted object after
        // the test.
        widgetRegistry = nullptr;
        drawToWindow = true;
    }

    static inline std::unique_ptr<SpriteSheet> frames;
};

TEST_F(LegacyWindowDrawing, EachStyleShowsItsTilesInListOrder)
{
    // Window positions are in screen coordinates while the reference takes the scene's size, so
    // the two must match for pixels to line up.
    ASSERT_EQ(sceneTexture->getSize(),
              sf::Vector2u(static_cast<unsigned>(GameScreen::screenWidth),
                           static_cast<unsigned>(GameScreen::screenHeight)));
    struct Placement {
        int style;
        int x;
        int y;
        int w;
        int h;
    };
    // The last one runs off the right and bottom edges.
    for (const Placement& p : {Placement{1, 30, 40, 256, 192}, Placement{2, 300, 20, 256, 200},
                               Placement{3, 100, 260, 300, 230}, Placement{2, 850, 620, 300, 250}}) {
        SCOPED_TRACE(p.style);
        // Without this, pixels of the previous placement would remain and count as differences.
        sceneTexture->clear(windowClearColour);
        GuiWindow window(frames.get(), p.x, p.y, p.w, p.h, p.style, false, nullptr, nullptr);
        // The counter keeps running, so the difference is checked: one call per sheet page,
        // however many tiles the window has.
        const int callsBefore = drawCalls;
        window.draw(0.0f, 0, 0);
        EXPECT_EQ(drawCalls - callsBefore, static_cast<int>(frames->pages.size()));
        const sf::Image reference =
            paintedReference(CVClient::windowFrameTiles(p.style, p.x, p.y, p.w, p.h), sceneTexture->getSize());
        EXPECT_EQ(firstDifference(scenePicture(), reference), "");
    }
}

TEST_F(LegacyWindowDrawing, ChildrenDrawOverTheFrameAtTheWindowsCorner)
{
    GuiWindow window(frames.get(), 50, 60, 200, 150, 1, false, nullptr, nullptr);
    auto* inner = new GuiWindow(frames.get(), 40, 40, 64, 64, 1, false, nullptr, nullptr);
    window.addChild(inner);
    window.draw(0.0f, 0, 0);
    std::vector<FrameTile> tiles = CVClient::windowFrameTiles(1, 50, 60, 200, 150);
    // The child's position is relative to its parent: 50 + 40 = 90 and 60 + 40 = 100. Its tiles go
    // last in the list so that they cover the parent's.
    const std::vector<FrameTile> innerTiles = CVClient::windowFrameTiles(1, 90, 100, 64, 64);
    tiles.insert(tiles.end(), innerTiles.begin(), innerTiles.end());
    EXPECT_EQ(firstDifference(scenePicture(), paintedReference(tiles, sceneTexture->getSize())), "");
}

} // namespace
