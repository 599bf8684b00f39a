// The HUD built from generated sheets in the real game window at 1024 x 768
// and drawn through its root: the bottom panel slides in and shows its two
// panels, the experience bar shows its fill and its background, read back.

#include "client/db.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/hud.h"
#include "client/starnet.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_texture.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using CVClient::GuiWidgetContainerAnimate;

const float frameSeconds = 1.0f / 60.0f;
const sf::Color clearColour(0, 0, 0);

std::string colourText(const sf::Color& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

class HudDisplay : public GameWindowSuite {
protected:
    void SetUp() override
    {
        GameWindowSuite::SetUp();
        if (!ready())
            return;
        init_game_variables();
        setWorkingDirectories(folder.path(), folder.path());
        sheets = std::make_unique<testsupport::GeneratedHudSheets>();
        drawToWindow = false;
        build_hud();
        ASSERT_NE(widgetRegistry, nullptr);
    }
    void TearDown() override
    {
        delete widgetRegistry;
        widgetRegistry = nullptr;
        sheets.reset();
        drawToWindow = true;
        GameScreen::panelOffset = 0;
        skills[experienceSkill] = 0;
    }

    // One frame of the HUD tree into the cleared scene.
    static void drawFrame()
    {
        sceneTexture->clear(clearColour);
        widgetRegistry->root->draw(frameSeconds, 0, 0);
    }
    static std::string pixel(const sf::Image& picture, unsigned x, unsigned y)
    {
        return colourText(picture.getPixel(x, y));
    }

    static constexpr std::size_t experienceSkill = 45;
    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::GeneratedHudSheets> sheets;
};

TEST_F(HudDisplay, BottomPanelSlidesInAndShowsItsPanels)
{
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    ASSERT_NE(panel, nullptr);
    panel->toggle();
    int frames = 0;
    while (panel->atRest == 0 && frames < 20) {
        drawFrame();
        ++frames;
    }
    EXPECT_NE(panel->atRest, 0) << "still sliding after " << frames << " frames";
    EXPECT_EQ(panel->x, 0);
    EXPECT_EQ(panel->y, 608);
    EXPECT_EQ(GameScreen::panelOffset, 0);
    EXPECT_TRUE(panel->visible);

    drawFrame();
    const sf::Image picture = scenePicture();
    EXPECT_EQ(pixel(picture, 4, 612), colourText(testsupport::hudSheetColour("graphic_panel6")));
    EXPECT_EQ(pixel(picture, 400, 612), colourText(testsupport::hudSheetColour("graphic_panel8")));
    // The hidden panel left the bottom rows to the scene before the slide.
    EXPECT_EQ(pixel(picture, 4, 600), colourText(clearColour));
}

TEST_F(HudDisplay, ExperienceBarShowsItsFillUpToTheProgress)
{
    skills[experienceSkill] = 512;
    drawFrame();
    const sf::Image picture = scenePicture();
    EXPECT_EQ(pixel(picture, 700, 12), colourText(sf::Color(220, 220, 110)));
    EXPECT_EQ(pixel(picture, 800, 12), colourText(sf::Color::White));
    // Left of the bar is the cleared scene.
    EXPECT_EQ(pixel(picture, 630, 12), colourText(clearColour));
}

TEST_F(HudDisplay, HiddenPanelDrawsNothingAtTheBottom)
{
    drawFrame();
    const sf::Image picture = scenePicture();
    EXPECT_EQ(pixel(picture, 4, 760), colourText(clearColour));
    EXPECT_EQ(pixel(picture, 400, 760), colourText(clearColour));
    EXPECT_EQ(GameScreen::panelOffset, 160);
}

} // namespace
