// The HUD built from generated sheets in the real game window at 1024 x 768
// and drawn through its root: the bottom panel slides in and shows its two
// panels, the experience bar shows its fill and its background, and an
// examine window its portrait at 128 x 128, read back; and the icon buttons,
// which take their hit box from their sheet, clicked at their centre with
// the modifier keys held.

#include "client/asset/asset_image_hulls.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/hud_callbacks_fixture.h"
#include "client/legacyui/hud_click_support.h"
#include "client/folders/working_directories.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_container_animate.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/gui_window_scan.h"
#include "client/legacyui/gui_window_sector_map.h"
#include "client/legacyui/hud.h"
#include "client/legacyui/hud_state.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/game_menu.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_texture.h"
#include "client/stretch/tileset_table.h"
#include "client/stretch_display/game_window_suite.h"
#include "support/graphics/hud_sheets.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Suites named after the window they read back.
class RadarWindowDisplay : public HudDisplay {};
class SectorMapDisplay : public HudDisplay {};
class ScanWindowDisplay : public HudDisplay {};

TEST_F(RadarWindowDisplay, AWallCellShowsAsARedDot)
{
    ships[playerSlot].gid = 9;
    ships[playerSlot].x = 300;
    ships[playerSlot].y = 300;
    ships[playerSlot].z = 0;
    loaded_quadrant_x = 1;
    loaded_quadrant_y = 1;
    local_tiles[0][160][150] = 20;
    auto* radar = find_widget<CVClient::GuiWindowRadar>("radar");
    ASSERT_NE(radar, nullptr);
    radar->zoom = 4;
    sceneTexture->clear(clearColour);
    radar->draw(frameSeconds, 0, 0);
    const sf::Image picture = scenePicture();
    local_tiles[0][160][150] = 0;
    ships[playerSlot] = Ship{};
    // Cell (160, 150) is world (320, 300): 74 and 64 pixels into the radar at (296, 5).
    EXPECT_EQ(pixel(picture, 296 + 74, 5 + 64), colourText(sf::Color(200, 0, 40)));
    EXPECT_NE(pixel(picture, 296 + 75, 5 + 64), colourText(sf::Color(200, 0, 40)));
    EXPECT_NE(pixel(picture, 296 + 10, 5 + 100), colourText(clearColour));
}

TEST_F(SectorMapDisplay, EachExploredTileShowsInItsShrunkenSquare)
{
    // A strip of four 64-pixel frames, each its own colour, the first at
    // the bottom.
    const sf::Color frameColours[] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
    sf::Image strip;
    strip.create(64, 256);
    for (unsigned frame = 0; frame < 4; ++frame)
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x)
                strip.setPixel(x, 256 - 64 * (frame + 1) + y, frameColours[frame]);
    SpriteSheet tiles;
    tiles.buildPages(strip, 64);
    ASSERT_EQ(tiles.pages.size(), 1u);
    ASSERT_EQ(tiles.framesPerColumn, 4);
    reset_tileset_table();
    add_tile_range("tiles", 100, 4, 1);
    CVClient::GuiWindowMap map({{"tiles", &tiles}});
    ships[playerSlot].z = 1;
    explored_map[128 * localMapSize + 128] = 1;
    local_tiles[0][128][128] = 100;
    explored_map[129 * localMapSize + 128] = 1;
    local_tiles[0][129][128] = 101;

    // The map's place in the centred 730 x 730 window at 1024 x 768.
    sceneTexture->clear(clearColour);
    map.draw(frameSeconds, 147, 19);
    const sf::Image picture = scenePicture();
    explored_map[128 * localMapSize + 128] = 0;
    explored_map[129 * localMapSize + 128] = 0;
    local_tiles[0][128][128] = 0;
    local_tiles[0][129][128] = 0;
    ships[playerSlot] = Ship{};
    reset_tileset_table();

    // Cell (128, 128) covers x 153.1 .. 158.7 and y 36.1 .. 41.5, its
    // neighbour to the right x 158.7 .. 164.3.
    EXPECT_EQ(pixel(picture, 155, 38), colourText(frameColours[0]));
    EXPECT_EQ(pixel(picture, 157, 40), colourText(frameColours[0]));
    EXPECT_EQ(pixel(picture, 161, 38), colourText(frameColours[1]));
    for (const auto& [x, y] : {std::pair{151u, 38u}, {166u, 38u}, {155u, 34u}, {155u, 43u}})
        EXPECT_EQ(pixel(picture, x, y), colourText(clearColour)) << x << ", " << y;
}

TEST_F(ScanWindowDisplay, TheTargetsHullSitsCentredBesideItsGauges)
{
    // A 32-pixel hull frame in four quarters of their own colour: the scan
    // panel draws it at twice its size, 64 x 64.
    const sf::Color quarters[] = {{220, 60, 60}, {60, 220, 60}, {60, 60, 220}, {220, 220, 60}};
    sf::Image frame;
    frame.create(32, 32);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            frame.setPixel(x, y, quarters[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)]);
    CVAClient::AssetImageHulls hulls;
    auto* sheet = new SpriteSheet;
    sheet->buildPages(frame, 32);
    hulls.sheets[3] = sheet;
    CVAClient::AssetImageHulls* const savedHulls = graphic_hulls;
    SpriteSheet* const savedTarget = graphic_target;
    graphic_hulls = &hulls;
    // Without the level marker, which would cover the picture's corner.
    graphic_target = nullptr;
    ItemStructure hull;
    hull.type = 14;
    hull.name = "Corvette";
    hull.num2 = 0;
    hull.num3 = 3;
    ships[7] = Ship{};
    ships[7].gid = 300;
    ships[7].name = "Vega";
    ships[7].detail_state = 1;
    ships[7].hull_item = &hull;
    ships[7].max_hull = ships[7].hull = 100;
    target_id = 300;
    auto* scan = find_widget<CVClient::GuiWindowScan>("scan_gui");
    ASSERT_NE(scan, nullptr);

    sceneTexture->clear(clearColour);
    scan->draw(frameSeconds, 200, 300);
    const sf::Image picture = scenePicture();
    target_id = 0;
    ships[7] = Ship{};
    graphic_hulls = savedHulls;
    graphic_target = savedTarget;

    const int cx = 200 + scan->x + 180;
    const int cy = 300 + scan->y + 84;
    const auto at = [&](int x, int y) { return pixel(picture, static_cast<unsigned>(x), static_cast<unsigned>(y)); };
    EXPECT_EQ(at(cx - 20, cy - 20), colourText(quarters[0]));
    EXPECT_EQ(at(cx + 20, cy - 20), colourText(quarters[1]));
    EXPECT_EQ(at(cx - 20, cy + 20), colourText(quarters[2]));
    EXPECT_EQ(at(cx + 20, cy + 20), colourText(quarters[3]));
    // The quarters meet at the centre (blended there by the scaling), and
    // the picture covers 32 pixels to each side.
    EXPECT_EQ(at(cx - 2, cy - 2), colourText(quarters[0]));
    EXPECT_EQ(at(cx + 1, cy + 1), colourText(quarters[3]));
    EXPECT_EQ(at(cx - 2, cy + 1), colourText(quarters[2]));
    EXPECT_EQ(at(cx + 1, cy - 2), colourText(quarters[1]));
    EXPECT_EQ(at(cx - 32, cy - 32), colourText(quarters[0]));
    EXPECT_EQ(at(cx + 31, cy + 31), colourText(quarters[3]));
    for (const auto& [x, y] : {std::pair{cx - 33, cy - 20}, {cx + 32, cy - 20}, {cx - 20, cy - 33}, {cx + 20, cy + 32}})
        for (const sf::Color& quarter : quarters)
            EXPECT_NE(at(x, y), colourText(quarter)) << x - cx << ", " << y - cy;
}

// The scanned ship's name line is centred about its place (with the
// centred text's shift of 8 pixels): read back, its lit pixels spread to
// both sides of that point, not only to its right.
TEST_F(ScanWindowDisplay, TheScannedShipsNameIsCentredOverThePanel)
{
    ItemStructure hull;
    hull.type = 14;
    hull.name = "Corvette";
    ships[7] = Ship{};
    ships[7].gid = 300;
    ships[7].name = "Vega Intrepid Explorer";
    ships[7].detail_state = 1;
    ships[7].hull_item = &hull;
    ships[7].max_hull = ships[7].hull = 100;
    target_id = 300;
    auto* scan = find_widget<CVClient::GuiWindowScan>("scan_gui");
    ASSERT_NE(scan, nullptr);

    // The panel takes the new target's texts during its first frame; the
    // second shows them.
    scan->draw(frameSeconds, 200, 300);
    sceneTexture->clear(clearColour);
    scan->draw(frameSeconds, 200, 300);
    const sf::Image picture = scenePicture();
    target_id = 0;
    ships[7] = Ship{};
    ASSERT_EQ(scan->shipName, "Vega Intrepid Explorer");

    const CVClient::GuiWidget* page = scan->childList.at(0);
    const int centre = 200 + page->x + 64 + 8;
    const int top = 300 + page->y - 20;
    int left = 100000;
    int right = -1;
    for (int y = top + 2; y < top + 8; ++y)
        for (int x = centre - 120; x < centre + 120; ++x)
            if (pixel(picture, static_cast<unsigned>(x), static_cast<unsigned>(y)) != colourText(clearColour)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the name line is drawn";
    EXPECT_LT(left, 200 + page->x + 64 - 30) << "the line starts well left of its place";
    EXPECT_NEAR((left + right) / 2, centre, 6);
}

// A hovered weapon's class on the scan panel's item page is the older
// windows' short name: " Bolt" is drawn, and nothing of the longer
// " Bolt weapon" past it.
TEST_F(ScanWindowDisplay, AWeaponsClassReadsItsShortName)
{
    ItemStructure weapon;
    weapon.id = 41;
    weapon.type = 1;
    weapon.name = "Laser";
    weapon.num1 = 2;
    weapon.num4 = 30;
    weapon.num9 = 15;
    SpriteSheet* const savedObjects = graphic_object;
    graphic_object = nullptr; // no item picture over the rows
    hoveredItem = &weapon;
    auto* scan = find_widget<CVClient::GuiWindowScan>("scan_gui");
    ASSERT_NE(scan, nullptr);
    // The first frame fills the rows, the second draws them.
    scan->draw(frameSeconds, 200, 300);
    sceneTexture->clear(clearColour);
    scan->draw(frameSeconds, 200, 300);
    const sf::Image picture = scenePicture();
    hoveredItem = nullptr;
    graphic_object = savedObjects;

    ASSERT_EQ(scan->rowValues[0], "Bolt");
    // Row 0 of the item page: the page at (102, 38), the row at (-3, 17),
    // its value 90 pixels right of its label.
    const int valueX = 200 + scan->x + 102 - 3 + 90;
    const int rowY = 300 + scan->y + 38 + 17 + 2;
    const int shortEnd = valueX + text_width(" Bolt");
    const int longEnd = valueX + text_width(" Bolt weapon");
    ASSERT_GT(longEnd, shortEnd + 8);
    const auto at = [&](int x) { return pixel(picture, static_cast<unsigned>(x), static_cast<unsigned>(rowY)); };
    EXPECT_NE(at(valueX + 1), colourText(clearColour));
    EXPECT_NE(at(shortEnd - 2), colourText(clearColour));
    for (int x = shortEnd + 2; x < longEnd; ++x)
        EXPECT_EQ(at(x), colourText(clearColour)) << "ink " << x - valueX << " pixels into the value";
}

TEST_F(HudDisplay, HiddenPanelDrawsNothingAtTheBottom)
{
    drawFrame();
    const sf::Image picture = scenePicture();
    EXPECT_EQ(pixel(picture, 4, 760), colourText(clearColour));
    EXPECT_EQ(pixel(picture, 400, 760), colourText(clearColour));
    EXPECT_EQ(GameScreen::panelOffset, 160);
}

TEST_F(HudDisplay, ExaminedShipShowsItsWindowWithTheScaledPortrait)
{
    ships[7] = Ship{};
    ships[7].name = "Vell Orun";
    ships[7].group_marker = 5;
    open_examine_window(7, "CAPT");
    drawFrame();
    const sf::Image picture = scenePicture();
    // The 62-pixel portrait fills 128 x 128 from (435, 180) in the window at
    // (400, 150); the frame shows beside it.
    EXPECT_EQ(pixel(picture, 436, 181), colourText(testsupport::hudPortraitColour));
    EXPECT_EQ(pixel(picture, 561, 306), colourText(testsupport::hudPortraitColour));
    EXPECT_EQ(pixel(picture, 410, 250), colourText(testsupport::hudSheetColour("graphic_frame_big")));
    EXPECT_EQ(pixel(picture, 399, 250), colourText(clearColour));
    ships[7] = Ship{};
}

struct IconClick {
    const char* label;
    // Makes the button reachable and returns it.
    std::function<CVClient::GuiWidget*()> prepare;
    bool shift = false;
    bool control = false;
    std::vector<std::string> sent;
    // Checked after the click.
    std::function<void()> check;
};

// The open window's child at (x, y).
CVClient::GuiWidget* childAt(const char* windowName, int x, int y)
{
    auto* window = find_widget<CVClient::GuiWindow>(windowName);
    window->open();
    for (CVClient::GuiWidget* child : window->childList)
        if (child->x == x && child->y == y)
            return child;
    return nullptr;
}

// A radar button with the panel out and the radar at the zoom given.
CVClient::GuiWidget* radarButton(std::size_t index, int zoom)
{
    auto* panel = find_widget<GuiWidgetContainerAnimate>("bottom_panel");
    panel->visible = true;
    panel->y = GameScreen::screenHeight - 160;
    find_widget<CVClient::GuiWindowRadar>("radar")->zoom = zoom;
    Hud::radarZoom = zoom;
    return find_widget<CVClient::GuiWidgetContainer>("radar_buttons")->childList.at(index);
}

void expectZoom(int zoom)
{
    EXPECT_EQ(find_widget<CVClient::GuiWindowRadar>("radar")->zoom, zoom);
    EXPECT_EQ(Hud::radarZoom, zoom);
}

class HudIconClicks : public HudDisplay, public ::testing::WithParamInterface<IconClick> {
protected:
    void SetUp() override
    {
        HudDisplay::SetUp();
        if (!ready())
            return;
        take_outgoing_packages_for_testing();
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
    }
    void TearDown() override
    {
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        take_outgoing_packages_for_testing();
        HudDisplay::TearDown();
    }
    CVAClient::KeyboardModifiers keys;
};

TEST_P(HudIconClicks, ClickAtTheCentre)
{
    const IconClick& row = GetParam();
    CVClient::GuiWidget* button = row.prepare();
    ASSERT_NE(button, nullptr) << row.label;
    EXPECT_EQ(button->w, 16) << "the icon's frame size";
    keys.shift = row.shift;
    keys.control = row.control;
    ASSERT_TRUE(legacytest::clickCentre(button)) << row.label;
    EXPECT_EQ(legacytest::sentTexts(), row.sent) << row.label;
    if (row.check)
        row.check();
}

INSTANTIATE_TEST_SUITE_P(
    Icons, HudIconClicks,
    ::testing::Values(
        IconClick{"add small", [] { return childAt("trade", 98, 140); }, false, false, {"#ADDTRADE 1"}, {}},
        IconClick{"add small, Shift", [] { return childAt("trade", 98, 140); }, true, false, {"#ADDTRADE 10"}, {}},
        IconClick{"add small, Ctrl", [] { return childAt("trade", 98, 140); }, false, true, {"#ADDTRADE 100"}, {}},
        IconClick{"add small, Shift and Ctrl", [] { return childAt("trade", 98, 140); }, true, true,
                  {"#ADDTRADE 100"}, {}},
        IconClick{"add large, Ctrl", [] { return childAt("trade", 98, 162); }, false, true, {"#ADDTRADE 1000"}, {}},
        IconClick{"add large, Shift", [] { return childAt("trade", 98, 162); }, true, false, {"#ADDTRADE 10000"},
                  {}},
        IconClick{"subtract small, Shift", [] { return childAt("trade", 15, 140); }, true, false, {"#SUBTRADE 10"},
                  {}},
        IconClick{"zoom in from 4", [] { return radarButton(0, 4); }, false, false, {}, [] { expectZoom(2); }},
        IconClick{"zoom in from 3", [] { return radarButton(0, 3); }, false, false, {}, [] { expectZoom(4); }},
        IconClick{"zoom out from 3", [] { return radarButton(2, 3); }, false, false, {}, [] { expectZoom(2); }},
        IconClick{"zoom out from 2", [] { return radarButton(2, 2); }, false, false, {}, [] { expectZoom(4); }}));

} // namespace
