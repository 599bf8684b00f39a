// The status and help windows drawn on a real window and read back: the
// overloaded cargo bar blinks on the screen, the portrait's settings button
// draws its frame around its picture, and the help
// window's page pane holds the welcome page's text.

#include "gui_display_support.h"

#include "client/asset/asset_image_render.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_colorizable.h"
#include "client/gui/widget/gui_widget_button.h"
#include "client/gui/window/gui_window_action_bar.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_progress_bar.h"
#include "client/gui/widget/gui_widget_text_block.h"
#include "client/gui/window/gui_window_info_help.h"
#include "client/gui/window/gui_window_info_status.h"
#include "client/world/starnet_ships.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace CVAClient;
using guidisplay::near;

class InfoWindowsDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        saved_ = statusWorld();
        statusWorld().ship = &ship_;
        statusWorld().cargoLoad = &load_;
        statusWorld().cargoCapacity = &capacity_;
        statusWorld().animationPhase = &phase_;
        previous_ = getCurrentWorkingDirectory();
        setCurrentWorkingDirectory(folder_.path());
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            statusWorld() = saved_;
            setCurrentWorkingDirectory(previous_);
        }
        GuiDisplay::TearDown();
    }

    // One whole frame of the interface, then the picture.
    sf::Image frame()
    {
        Gui::prepare(0.016f);
        Gui::processEvents(0.016f);
        Gui::execute(0.016f);
        const sf::Image picture = render();
        Gui::tick(0.016f);
        return picture;
    }

    StatusWorld saved_;
    Ship ship_;
    std::int32_t load_ = 120;
    std::int32_t capacity_ = 100;
    std::int32_t phase_ = 3;
    testsupport::TempFolder folder_{"corvessa_infodraw"};
    std::string previous_;
};

TEST_F(InfoWindowsDrawing, GuiWindowInfoStatusCargoBarBlinksOnScreen)
{
    GuiWindowInfoStatus* status = Gui::InfoStatus;
    status->build();
    status->show();
    status->setActive(true);
    auto* cargo = dynamic_cast<GuiWidgetProgressBar*>(Gui::findWidget(status, "prgStatusCargo"));
    ASSERT_NE(cargo, nullptr);
    // A point inside the filled part, clear of the caption in its middle.
    const int x = cargo->getX(true) + 4;
    const int y = cargo->getY(true) + cargo->getHeight() / 2;
    frame();
    EXPECT_TRUE(near(frame().getPixel(x, y), 255, 0, 0));
    phase_ = 1;
    EXPECT_TRUE(near(frame().getPixel(x, y), 255, 255, 0));
}

TEST_F(InfoWindowsDrawing, GuiWindowInfoStatusSettingsButtonHasItsFrameAndBackground)
{
    // The painted pictures, as the start-up load makes them, before the
    // window is built.
    const bool ownProvider = !AssetProvider::exists();
    if (ownProvider)
        AssetProvider::create();
    GuiWindowActionBar::installPainters();
    AssetLoader::renderTextures();
    AssetProvider::loadQueued();
    ASSERT_NE(AssetProvider::get<AssetImageRender>("render_GuiWindowActionBarButtonSettings"), nullptr);
    GuiWindowInfoStatus* status = Gui::InfoStatus;
    status->build();
    status->show();
    status->setActive(true);
    auto* settings = dynamic_cast<GuiWidgetButton*>(Gui::findWidget(status, "btnSettings"));
    ASSERT_NE(settings, nullptr);
    frame();
    const sf::Image picture = frame();
    const int x = settings->getX(true);
    const int y = settings->getY(true);
    GuiFeatureColorizable* colours = settings->getColorizable();
    // The frame's top and bottom lines lie just outside the 13 x 13 picture,
    // which stands one pixel down of the button.
    int framed = 0;
    for (int column = x + 1; column < x + settings->getWidth() - 1; ++column)
        for (const int row : {y, y + settings->getHeight() + 1})
            framed += static_cast<bool>(near(picture.getPixel(column, row), colours->getCurrent(true, true, true)));
    EXPECT_EQ(framed, 2 * (settings->getWidth() - 2));
    for (const std::string& name : AssetLoader::renderNamesForTesting())
        AssetLoader::setPainter(name, {});
    if (ownProvider)
        AssetProvider::destroy();
}

TEST_F(InfoWindowsDrawing, GuiWindowInfoHelpShowsThePageText)
{
    std::filesystem::create_directories(folder_ / "Data/HelpPlain");
    testsupport::writeBytes(folder_ / "Data/HelpPlain/0.Welcome.txt", "WWWWWWWW");
    GuiWindowInfoHelp* help = Gui::InfoHelp;
    help->build();
    help->show();
    frame();
    const sf::Image picture = frame();
    EXPECT_EQ(help->getTitle(), "Help > Welcome");
    GuiWidgetTextBlock* text = help->getTextBlock();
    // The glyph blocks of the first line lie inside the pane.
    int lit = 0;
    for (int px = text->getX(true); px < text->getX(true) + 80; ++px)
        for (int py = text->getY(true); py < text->getY(true) + 14; ++py) {
            const sf::Color colour = picture.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
            if (colour.r > 150 && colour.g > 150)
                ++lit;
        }
    EXPECT_GT(lit, 20);
}

} // namespace
