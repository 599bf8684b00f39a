// The galaxy map's picture on a real render texture and the window on the
// screen: a random galaxy out of the game, the zone colour blended over the
// background, the level overlay hiding zones, a target of another size left
// alone, the export file, and a shown system removed before its name is
// drawn.

#include "gui_display_support.h"

#include "client/folders/working_directories.h"
#include "client/gui/feature/gui_feature_texturable.h"
#include "client/gui/gui.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/window/gui_window_map.h"
#include "client/runtime/launcher.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world_objects.h"
#include "support/client_log_capture.h"
#include "support/gui_events.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace {

using namespace CVAClient;
using guidisplay::near;

class GuiWindowMapDrawing : public guidisplay::GuiDisplay {
protected:
    void SetUp() override
    {
        GuiDisplay::SetUp();
        if (IsSkipped())
            return;
        reset_ship_table_for_testing();
        ships[playerSlot].x = 3200;
        ships[playerSlot].y = 3200;
        for (auto& column : quadrant_category)
            for (std::int32_t& kind : column)
                kind = 0;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            Launcher::destroy();
            for (auto& column : quadrant_category)
                for (std::int32_t& kind : column)
                    kind = 0;
            reset_ship_table_for_testing();
        }
        GuiDisplay::TearDown();
    }

    static sf::Image rendered(const bool& names, const bool& levels)
    {
        sf::RenderTexture texture;
        EXPECT_TRUE(texture.create(GuiWindowMap::textureSize, GuiWindowMap::textureSize));
        GuiWindowMap::renderGalaxy(texture, names, levels);
        texture.display();
        return texture.getTexture().copyToImage();
    }

    // The shown map's Home key, with the program and data folders at the
    // given folder (and what else is asked there); the folders are put back
    // afterwards.
    static void pressHomeWithFoldersAt(const std::string& folder, const std::function<void()>& alsoThere = {})
    {
        const std::string program = getProgramWorkingDirectory();
        const std::string data = getDataWorkingDirectory();
        setWorkingDirectories(folder, folder);
        Gui::Map->build();
        Gui::Map->show();
        if (alsoThere)
            alsoThere();
        Gui::events().emplace_back(testsupport::events::key(sf::Event::KeyReleased, sf::Keyboard::Home));
        Gui::processEvents(0.016f);
        setWorkingDirectories(program, data);
    }
};

TEST_F(GuiWindowMapDrawing, OutOfTheGameEveryRenderIsANewGalaxy)
{
    Launcher::create();
    Launcher::setRunning(true);
    const sf::Image first = rendered(false, false);
    const sf::Image second = rendered(false, false);
    ASSERT_EQ(first.getSize(), second.getSize());
    int differing = 0;
    for (unsigned y = 0; y < first.getSize().y; y += 4)
        for (unsigned x = 0; x < first.getSize().x; x += 4)
            differing += first.getPixel(x, y) != second.getPixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100);
}

TEST_F(GuiWindowMapDrawing, ZoneBlendsOverTheBackgroundUnlessLevelsShow)
{
    quadrant_category[0][0] = 2;
    const sf::Color zone = rendered(false, false).getPixel(10, 10);
    // (85, 255, 0) at 192 over (0, 0, 175).
    EXPECT_TRUE(near(zone, 64, 191, 44));
    const sf::Color plain = rendered(false, true).getPixel(10, 10);
    EXPECT_TRUE(near(plain, 0, 0, 175));
    EXPECT_EQ(plain.a, 96);
    // The grid line at the sector's edge.
    EXPECT_TRUE(near(rendered(false, false).getPixel(10, 32), 152, 67, 237));
}

TEST_F(GuiWindowMapDrawing, ATargetOfAnotherSizeStaysUntouched)
{
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(1022, 1022));
    texture.clear(sf::Color::Red);
    GuiWindowMap::renderGalaxy(texture, true, true);
    texture.display();
    EXPECT_EQ(texture.getTexture().copyToImage().getPixel(10, 10), sf::Color::Red);
}

TEST_F(GuiWindowMapDrawing, HomeExportsThePictureIntoScreenshots)
{
    testsupport::TempFolder folder("corvessa_mapexport");
    pressHomeWithFoldersAt(folder.path());
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(folder.path() + "/Screenshots/GuiWindowMapGalaxy.png"));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(1023, 1023));
    EXPECT_TRUE(near(picture.getPixel(1, 40), 0, 0, 175));
}

// A link at the export's name to a file of the user's: the picture takes
// the link's place, and the user's file stays as it was.
TEST_F(GuiWindowMapDrawing, TheExportReplacesALinkAndNeverWritesThroughIt)
{
    testsupport::TempFolder folder("corvessa_mapexport");
    testsupport::TempFolder user("corvessa_mapexport_user");
    testsupport::writeBytes(user / "precious", "precious");
    ASSERT_EQ(::mkdir((folder / "Screenshots").c_str(), 0755), 0);
    const std::string target = folder / "Screenshots/GuiWindowMapGalaxy.png";
    ASSERT_EQ(::symlink((user / "precious").c_str(), target.c_str()), 0);
    pressHomeWithFoldersAt(folder.path());
    EXPECT_EQ(testsupport::readBytes(user / "precious"), "precious");
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    sf::Image picture;
    EXPECT_TRUE(picture.loadFromFile(target));
    EXPECT_EQ(testsupport::entryNames(folder / "Screenshots"), std::vector<std::string>{"GuiWindowMapGalaxy.png"});
}

// A picture that cannot be saved (a file stands where the Screenshots
// folder should be) leaves the file as it was and no log line behind.
TEST_F(GuiWindowMapDrawing, AFailedExportIsNotReported)
{
    testsupport::ClientLogCapture capture(&Log::guiLogger);
    testsupport::TempFolder folder("corvessa_mapexport");
    testsupport::writeBytes(folder / "Screenshots", "not a folder");
    pressHomeWithFoldersAt(folder.path(), [] { EXPECT_FALSE(Gui::Map->exportImage("")); });
    EXPECT_EQ(testsupport::readBytes(folder / "Screenshots"), "not a folder");
    for (const std::string& line : capture.texts())
        EXPECT_EQ(line.find("GuiWindowMapGalaxy"), std::string::npos) << line;
}

TEST_F(GuiWindowMapDrawing, TheMapShowsOnTheScreenAndForgetsARemovedSystem)
{
    Planet* planet = find_or_create_planet(9101);
    ASSERT_NE(planet, nullptr);
    planet->kind = 2;
    planet->x = 3000;
    planet->y = 3000;
    planet->display_name = "Vega System";
    GuiWindowMap::registerSystem(planet);
    ASSERT_EQ(GuiWindowMap::galaxySystems[11][11], planet);
    GuiWindowMap* map = Gui::Map;
    map->build();
    map->show();
    keys_.alt = true;
    Gui::events().emplace_back(testsupport::events::key(sf::Event::KeyPressed, sf::Keyboard::LAlt));
    Gui::processEvents(0.016f);
    remove_planet(9101);
    EXPECT_EQ(GuiWindowMap::galaxySystems[11][11], nullptr);
    Gui::prepare(0.016f);
    Gui::execute(0.016f);
    const sf::Image screen = render();
    // The picture's background shows inside the image.
    GuiWidgetImage* image = map->getGalaxyImage();
    const sf::Color inside = screen.getPixel(static_cast<unsigned>(image->getX(true) + 5),
                                             static_cast<unsigned>(image->getY(true) + 40));
    EXPECT_GT(inside.b, inside.r + 40);
}

} // namespace
