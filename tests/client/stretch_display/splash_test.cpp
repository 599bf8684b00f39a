// The loading screen under a display: one frame with the splash and its
// texts, answered by a screenshot that shows them in the saved picture.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/screenshot_request.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/palette.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/world.h"
#include "support/graphics/generated_images.h"
#include "support/temp_folder.h"
#include "game_window_suite.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs one frame of the loading screen with a screenshot pending, then loads the saved picture and
// checks the splash colour and where the version line starts. The fixture leaves no game in
// progress, so updateFrame draws the loading screen. Sheets, clock and status text reach it
// through globals, which must be set before that call and are reset in TearDown.
class Splash : public GameWindowSuite {
protected:
    // This hides the base class's static function of the same name, so the base version has to be
    // called explicitly.
    static void SetUpTestSuite()
    {
        GameWindowSuite::SetUpTestSuite();
        init_game_variables(); // the glyph widths among them
    }
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        ships[playerSlot] = Ship();
        game_in_progress = 0;
    }
    void TearDown() override
    {
        // Both sheets were locals of the test body and are gone by now, so the pointers must be
        // cleared before anything draws again.
        graphic_splash = nullptr;
        bitmapFontSheet = nullptr;
        splash_screen = 1;
        loadingStatusText.clear();
        screenshotPending = false;
        setScreenshotClockForTesting({});
    }
};

TEST_F(Splash, TheScreenshotShowsTheSplashAndTheVersion)
{
    const sf::Color splashColour(40, 60, 200);
    SpriteSheet splash;
    splash.loadFromImage(testsupport::makePlainImage(256, 256, splashColour));
    graphic_splash = &splash;
    std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
    SpriteSheet font;
    font.buildPages(testsupport::makeGlyphSheet(widths, 8), 8);
    // Smoothing would mix neighbouring texels and break the exact colour comparisons below.
    for (auto& page : font.pages)
        page->setSmooth(false);
    setBitmapFontSheet(&font);

    testsupport::TempFolder data("splash_display");
    setWorkingDirectories(data.path(), data.path());
    // The fixed time makes the file name predictable: 1772719629 read as UTC becomes
    // 20260305_140709.
    setScreenshotClockForTesting([] { return static_cast<std::time_t>(1772719629); });
    splash_screen = 1;
    loadingStatusText = "Loading...";
    screenshotPending = true;
    updateFrame(0.0f);

    sf::Image saved;
    // Fatal checks, since getPixel on an empty or smaller image would read out of bounds.
    ASSERT_TRUE(saved.loadFromFile(data / "Screenshots/Screenshot_20260305_140709.png"));
    ASSERT_EQ(saved.getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(saved.getPixel(512, 384), splashColour);
    const int versionStart = 512 - text_width("Version 0.5 Beta") / 2;
    const sf::Color darkGreen = colorDarkGreen;
    EXPECT_EQ(saved.getPixel(static_cast<unsigned>(versionStart), 738), darkGreen);
    EXPECT_EQ(saved.getPixel(static_cast<unsigned>(versionStart + 1), 742), darkGreen);
    // The column before the first glyph must differ, which pins the centred text to its exact
    // start.
    EXPECT_NE(saved.getPixel(static_cast<unsigned>(versionStart - 1), 738), darkGreen);
}

} // namespace
