// The galaxy map without a display: its geometry and texts as pure
// functions (offsets, click tiles, the marker toggle, title, hover text,
// level colours), and its input driven through the interface's event entry
// points (modifiers, keys, clicks, drags, the view switch on leaving open
// space).

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/chat/level_table.h"
#include "client/world/game_core.h"
#include "client/gui/feature/gui_feature_tooltip.h"
#include "client/gui/widget/gui_widget_image.h"
#include "client/gui/window/gui_window_map.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "support/gui_events.h"
#include "support/wire_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;

// Returns the planet by value. The galaxySystems table holds plain pointers, so a test keeps the
// result in a named local and enters that local's address. Coordinates are tiles with 256 to a
// sector: 3 * 256 + 10 lies in sector 3.
Planet mapTestSystem(std::int32_t x, std::int32_t y, const std::string& displayName)
{
    Planet planet;
    planet.kind = 2;
    planet.x = x;
    planet.y = y;
    planet.display_name = displayName;
    return planet;
}

class MapGeometry : public ::testing::Test {
protected:
    // The table is static and outlives the tests, while the planets entered in it are locals of a
    // test body and are already gone here. Clearing every column keeps a dangling pointer from
    // reaching the next test.
    void TearDown() override
    {
        for (auto& column : GuiWindowMap::galaxySystems)
            column.fill(nullptr);
    }
};

// The offset is tile / 8 - 320, which puts the followed tile in the middle of a 640 pixel view,
// held within 0 to 383. Tile 4000 gives 500 - 320 = 180, 2559 gives 319 - 320 and is raised to 0,
// and 8191 gives 703 and is cut to 383. The two INT32 limits check that extreme input still ends
// on a bound.
TEST_F(MapGeometry, FollowedOffsetsStayInsideThePicture)
{
    struct Row {
        std::int32_t tile, offset;
    };
    for (const Row& row : std::vector<Row>{{0, 0}, {2559, 0}, {2568, 1}, {4000, 180}, {8191, 383}, {-50, 0},
                                           {INT32_MAX, 383}, {INT32_MIN, 0}}) {
        SCOPED_TRACE(row.tile);
        EXPECT_EQ(GuiWindowMap::followOffsetForTesting(row.tile), row.offset);
    }
}

// A click becomes (offset + mouse - image corner) * 8, and the clamp is a separate step that keeps
// the tile within 31 to 8161. In the last row x is (383 + 639) * 8 = 8176, cut to 8161, while y is
// (0 + 3) * 8 = 24, raised to 31, so the axes are clamped independently.
TEST_F(MapGeometry, ClickTilesCountFromTheShownPartAndClamp)
{
    struct Row {
        std::int32_t offsetX, offsetY, mouseX, mouseY, tileX, tileY;
    };
    // The image at (192, 80) on the screen.
    for (const Row& row : std::vector<Row>{
             {0, 0, 192, 80, 31, 31},          // the picture's corner clamps up
             {100, 50, 202, 90, 880, 480},     // (100 + 10) * 8, (50 + 10) * 8
             {383, 383, 831, 719, 8161, 8161}, // the far corner clamps down
             {383, 0, 192 + 639, 80 + 3, 8161, 31}}) {
        SCOPED_TRACE(testing::Message() << row.mouseX << "," << row.mouseY);
        const MapPoint tile = GuiWindowMap::clickTile(row.offsetX, row.offsetY, 192, 80, row.mouseX, row.mouseY);
        EXPECT_EQ(GuiWindowMap::clampClickTile(tile.x), row.tileX);
        EXPECT_EQ(GuiWindowMap::clampClickTile(tile.y), row.tileY);
    }
}

TEST_F(MapGeometry, MarkerTogglesEachCoordinateOnItsOwn)
{
    struct Row {
        const char* label;
        MapPoint click;
        MapPoint expected;
    };
    // The marker is carried from row to row, so the rows are one sequence and their order matters.
    // A coordinate equal to the click becomes -1, otherwise it takes the clamped click. In the
    // last row x stays 31 because 8 is compared with the stored 31, while y matches at 1600 and is
    // cleared.
    MapPoint marker;
    for (const Row& row : std::vector<Row>{
             {"set", {800, 1600}, {800, 1600}},
             {"same pixel clears", {800, 1600}, {-1, -1}},
             {"set again", {800, 1600}, {800, 1600}},
             {"same x only", {800, 2400}, {-1, 2400}},
             {"near the edge: clamped", {8, 1600}, {31, 1600}},
             // The stored value is the clamped one, the comparison uses the click.
             {"near the edge: not cleared", {8, 1600}, {31, -1}}}) {
        SCOPED_TRACE(row.label);
        marker = GuiWindowMap::toggleMarker(marker, row.click);
        EXPECT_EQ(marker, row.expected);
    }
}

// The sector is the tile divided by 256 and clamped to 0 to 31, so 812 x 1290 falls in [3,5] and
// 9000 in 31, yet the coordinates are printed as given, even -5. The ending " System" is cut only
// with its leading space: "System" alone stays whole, and a name with nothing left before the
// ending reads as Unknown.
TEST_F(MapGeometry, TitleNamesTheSectorsFirstSystem)
{
    Planet alpha = mapTestSystem(3 * 256 + 10, 5 * 256 + 3, "Alpha System");
    Planet bare = mapTestSystem(2 * 256, 2 * 256, " System");
    Planet plain = mapTestSystem(4 * 256, 4 * 256, "System");
    GuiWindowMap::galaxySystems[3][5] = &alpha;
    GuiWindowMap::galaxySystems[2][2] = &bare;
    GuiWindowMap::galaxySystems[4][4] = &plain;
    struct Row {
        std::int32_t x, y;
        const char* title;
    };
    for (const Row& row : std::vector<Row>{{812, 1290, "Map @ [3,5] Alpha 812 x 1290"},
                                           {0, 0, "Map @ [0,0] Unknown 0 x 0"},
                                           {600, 600, "Map @ [2,2] Unknown 600 x 600"},
                                           {1100, 1100, "Map @ [4,4] System 1100 x 1100"},
                                           {-5, 9000, "Map @ [0,31] Unknown -5 x 9000"}}) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(GuiWindowMap::titleText(row.x, row.y), row.title);
    }
}

// The first two arguments are map pixels, so 101 and 162 become tiles 808 and 1296 in sector
// [3,5]. Unlike the title, this text prints clamped tiles: -40 shows as 0 and 5000 as 8191. Only
// locations of the same sector are listed, a level range of 0 to 0 drops the "Lv." part, and
// without a match the "Locations:" heading is left out as well.
TEST_F(MapGeometry, HoverTextListsTheSectorsLocations)
{
    Planet alpha = mapTestSystem(3 * 256 + 10, 5 * 256 + 3, "Alpha System");
    GuiWindowMap::galaxySystems[3][5] = &alpha;
    const std::vector<LevelLocation> locations = {
        LevelLocation(LevelSector::Unknown, "Nebula", 3, 5, false, 3, 7),
        LevelLocation(LevelSector::Unknown, "Elsewhere", 4, 5, false, 1, 2),
        LevelLocation(LevelSector::Unknown, "Outpost", 3, 5, false, 0, 0),
    };
    EXPECT_EQ(GuiWindowMap::hoverText(101, 162, locations),
              "[3x5] Alpha 808x1296\nLocations:\n    Lv. 3 - 7 = Nebula\n    Outpost\n");
    EXPECT_EQ(GuiWindowMap::hoverText(-40, 5000, locations), "[0x31] Unknown 0x8191\n");
    EXPECT_EQ(GuiWindowMap::hoverText(101, 162, {}), "[3x5] Alpha 808x1296\n");
}

// Differences from -3 to 2 each have a colour of their own with the same alpha of 191. The ends
// differ: -4 is fully transparent, while 50 keeps the colour of 2.
TEST_F(MapGeometry, LevelColoursByDifference)
{
    struct Row {
        std::int32_t difference;
        sf::Color colour;
    };
    for (const Row& row : std::vector<Row>{{-4, sf::Color::Transparent},
                                           {-3, {50, 220, 50, 191}},
                                           {-2, {170, 255, 170, 191}},
                                           {-1, {40, 40, 255, 191}},
                                           {0, {255, 255, 255, 191}},
                                           {1, {220, 220, 110, 191}},
                                           {2, {200, 0, 40, 191}},
                                           {50, {200, 0, 40, 191}}}) {
        SCOPED_TRACE(row.difference);
        EXPECT_EQ(GuiWindowMap::levelColour(row.difference), row.colour);
    }
}

// --- Input -------------------------------------------------------------------------------------

class GuiWindowMapInput : public guitest::GuiFixture {
protected:
    // The host is replaced before the base set-up runs, so that the 1024 by 768 screen is already
    // in place. The ship is placed before the map is shown and the first frame runs, because the
    // followed view depends on it: 3200 gives the offset 80 that the tests below count from.
    // Taking the outgoing packages last leaves an empty queue, so a test sees only what it caused
    // itself.
    void SetUp() override
    {
        host_ = guitest::HeadlessHost(1024, 768);
        GuiFixture::SetUp();
        reset_ship_table_for_testing();
        ships[playerSlot].x = 3200;
        ships[playerSlot].y = 3200;
        ships[playerSlot].z = 0;
        map_ = Gui::Map;
        map_->build();
        map_->show();
        frame({});
        image_ = map_->getGalaxyImage();
        take_outgoing_packages_for_testing();
    }
    // Ships, group, marker, navigation and targets are globals shared by all tests, so each is put
    // back before the base fixture is torn down. Tests such as the right click one rely on
    // starting from zero.
    void TearDown() override
    {
        reset_ship_table_for_testing();
        // A new ship's hull and drive records.
        free_records(item_list);
        group_member_id.fill(0);
        markerPosition = MapPoint();
        navigation_x = navigation_y = navigation_mode = 0;
        mapKeyConsumed = 0;
        target_id = requested_target_id = 0;
        take_outgoing_packages_for_testing();
        GuiFixture::TearDown();
    }
    // Turns a distance from the image's corner into a screen position for an event. Values below 0
    // or from 640 up name points beside the image, which some tests use on purpose.
    int imageX(int dx) const { return image_->getX(true) + dx; }
    int imageY(int dy) const { return image_->getY(true) + dy; }

    GuiWindowMap* map_ = nullptr;
    GuiWidgetImage* image_ = nullptr;
};

TEST_F(GuiWindowMapInput, BuildsItsTabsAroundTheFollowedShip)
{
    ASSERT_NE(image_, nullptr);
    EXPECT_EQ(map_->getWidth(), 648);
    EXPECT_EQ(map_->getHeight(), 684);
    EXPECT_EQ(image_->getWidth(), 640);
    EXPECT_EQ(map_->getView(), 0);
    EXPECT_TRUE(map_->getFollow());
    EXPECT_EQ(map_->getOffsetX(), 80); // 3200 / 8 - 320
    EXPECT_EQ(map_->getOffsetY(), 80);
    frame(ev::move(10, 10)); // the title follows with the next event
    EXPECT_EQ(map_->getTitle(), "Map @ [12,12] Unknown 3200 x 3200");
    EXPECT_NE(Gui::findWidget(map_, "tabIndoorImgMap"), nullptr);
}

// The title is the map's event work: opening leaves it as it was, and the
// map's next event names the player's place.
TEST_F(GuiWindowMapInput, TheTitleNamesThePlayersSectorWithTheMapsNextEvent)
{
    // The set-up has already opened the map, so it is hidden first to make the command do the
    // opening. The title is still "Map" because the set-up's own frame carried no event either.
    map_->hide();
    ships[playerSlot].x = 812;
    ships[playerSlot].y = 1290;
    ChatFactory::execute("/map");
    ASSERT_TRUE(map_->isVisible());
    frame({}); // a frame without a single event
    EXPECT_EQ(map_->getTitle(), "Map");
    frame(ev::move(10, 10));
    EXPECT_EQ(map_->getTitle(), "Map @ [3,5] Unknown 812 x 1290");
}

TEST_F(GuiWindowMapInput, ModifiersSwitchTheOverlaysAndTheFollow)
{
    struct Row {
        const char* label;
        sf::Event event;
        bool control, alt;
        bool levels, names, follow;
    };
    const auto pressed = [](sf::Keyboard::Key key) { return ev::key(sf::Event::KeyPressed, key); };
    const auto released = [](sf::Keyboard::Key key) { return ev::key(sf::Event::KeyReleased, key); };
    // The rows run in order on one map. The two flags are the held state the map reads, and the
    // event is what makes it read them: a right alt release ends the names although the left key
    // went down. The insert row shows the overlays refreshed by another key while the follow stays
    // on despite the held ctrl.
    const std::vector<Row> rows = {
        {"ctrl down", pressed(sf::Keyboard::LControl), true, false, true, false, false},
        {"alt down too", pressed(sf::Keyboard::LAlt), true, true, true, true, false},
        {"ctrl up, alt held", released(sf::Keyboard::LControl), false, true, false, true, false},
        {"alt up", released(sf::Keyboard::RAlt), false, false, false, false, true},
        {"insert with ctrl held", released(sf::Keyboard::Insert), true, false, true, false, true},
        {"right ctrl up", released(sf::Keyboard::RControl), false, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        keys_.control = row.control;
        keys_.alt = row.alt;
        // This idle frame uses up the redraw left by the row before, so the redraw expected at the
        // end of the loop can only come from this row's event.
        frame({});
        EXPECT_FALSE(map_->getRedraw()); // the frame's prepare rendered it
        frame(row.event);
        EXPECT_EQ(map_->getShowLevels(), row.levels);
        EXPECT_EQ(map_->getShowNames(), row.names);
        EXPECT_EQ(map_->getFollow(), row.follow);
        EXPECT_TRUE(map_->getRedraw());
    }
}

TEST_F(GuiWindowMapInput, MReleasedClosesTheMapAndTellsTheGame)
{
    frame(ev::key(sf::Event::KeyReleased, sf::Keyboard::M));
    EXPECT_FALSE(map_->isVisible());
    EXPECT_EQ(mapKeyConsumed, 1);
}

TEST_F(GuiWindowMapInput, DragWithCtrlMovesTheViewAgainstTheMouse)
{
    // The pass without ctrl comes first and must leave the view at 80, which is where the second
    // pass starts.
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control);
        keys_.control = control;
        // The key event makes the map take in the held state. With ctrl held it stops following
        // the ship, which would otherwise keep the view centred on it at 80.
        frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::LControl));
        const int x = imageX(300);
        const int y = imageY(300);
        frame(ev::press(x, y));
        frame(ev::move(x + 10, y + 5));
        frame(ev::move(x + 20, y + 10));
        frame(ev::release(x + 20, y + 10));
        // The mouse goes 20 right and 10 down in all, and the view goes twice as far the other
        // way: 80 - 40 = 40 across and 80 - 20 = 60 down.
        EXPECT_EQ(map_->getOffsetX(), control ? 80 - 40 : 80);
        EXPECT_EQ(map_->getOffsetY(), control ? 80 - 20 : 80);
    }
}

TEST_F(GuiWindowMapInput, ADragPastTheEdgeStopsTheViewThere)
{
    keys_.control = true;
    frame(ev::key(sf::Event::KeyPressed, sf::Keyboard::LControl));
    const int x = imageX(20);
    const int y = imageY(20);
    frame(ev::press(x, y));
    frame(ev::move(x + 300, y + 300));
    frame(ev::release(x + 300, y + 300));
    EXPECT_EQ(map_->getOffsetX(), 0);
    EXPECT_EQ(map_->getOffsetY(), 0);
    // Starts from the offset 0 reached by the first drag. The mouse travels 590 pixels up and
    // left, more than the whole range of 383, so the view must stop at the upper bound.
    frame(ev::press(imageX(600), imageY(600)));
    frame(ev::move(imageX(10), imageY(10)));
    frame(ev::release(imageX(10), imageY(10)));
    EXPECT_EQ(map_->getOffsetX(), 383);
    EXPECT_EQ(map_->getOffsetY(), 383);
}

TEST_F(GuiWindowMapInput, RightReleaseInsideTheImageNavigates)
{
    // One pixel left of the image must change nothing. This comes before the valid click, while
    // the navigation values are still zero.
    frame(ev::release(imageX(-1), imageY(10), sf::Mouse::Right));
    EXPECT_EQ(navigation_mode, 0);
    EXPECT_EQ(navigation_x, 0);
    frame(ev::release(imageX(20), imageY(30), sf::Mouse::Right));
    EXPECT_EQ(navigation_x, (80 + 20) * 8);
    EXPECT_EQ(navigation_y, (80 + 30) * 8);
    EXPECT_EQ(navigation_mode, 1);
}

// The tile is (80 + 20) * 8 = 800 by (80 + 30) * 8 = 880. A second click on the same pixel matches
// both coordinates and clears them, which gives the default MapPoint. The third lies past the 640
// pixel width and must not set a marker.
TEST_F(GuiWindowMapInput, MiddleReleaseSetsAndClearsTheMarker)
{
    frame(ev::release(imageX(20), imageY(30), sf::Mouse::Middle));
    EXPECT_EQ(markerPosition, (MapPoint{800, 880}));
    frame(ev::release(imageX(20), imageY(30), sf::Mouse::Middle));
    EXPECT_EQ(markerPosition, MapPoint());
    frame(ev::release(imageX(700), imageY(30), sf::Mouse::Middle)); // outside the image
    EXPECT_EQ(markerPosition, MapPoint());
}

TEST_F(GuiWindowMapInput, MiddleReleaseOnAGroupBlipTargetsTheMember)
{
    // Four different bytes make their order visible in the package compared at the end, where they
    // appear highest first.
    const std::int32_t member = 0x01020304;
    const std::int32_t slot = add_ship(member, 3200 + 8 * 40, 3200 + 8 * 50);
    ASSERT_GT(slot, 1);
    // The member stands last, so the search has to get past an id without a ship and the player's
    // own entry before it finds the blip.
    group_member_id[0] = 77;     // no ship slot
    group_member_id[1] = ships[playerSlot].gid;
    group_member_id[2] = member;
    Planet planet;
    // A planet is selected beforehand so that the test can see the selection being dropped when a
    // ship is targeted.
    selected_planet = &planet;
    // The blip's origin: the image corner + (400 + 40 - 80, 400 + 50 - 80).
    frame(ev::release(imageX(360 + 7), imageY(370 - 2), sf::Mouse::Middle));
    // The click is 7 and 2 pixels off the blip's origin and still counts as a hit. A hit replaces
    // the usual marker toggle, so the marker stays unset.
    EXPECT_EQ(target_id, member);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(markerPosition, MapPoint());
    std::vector<std::string> sent;
    for (const Package& package : take_outgoing_packages_for_testing())
        sent.push_back(testsupport::wire::hex(std::string(package.bytes.begin(), package.bytes.end())));
    EXPECT_EQ(sent, std::vector<std::string>{"6A 05 01 02 03 04 00"});
}

TEST_F(GuiWindowMapInput, LeavingOpenSpaceHidesTheMapAndKeepsItShut)
{
    // Any frame with z other than 0 here has to switch the view to 1 and hide the map, without an
    // input event. While z is 3 even an explicit show leaves it hidden; back at 0, show and one
    // more frame restore view 0.
    ships[playerSlot].z = 3;
    frame({});
    EXPECT_FALSE(map_->isVisible());
    EXPECT_EQ(map_->getView(), 1);
    map_->show();
    EXPECT_FALSE(map_->isVisible());
    ships[playerSlot].z = 0;
    map_->show();
    frame({});
    EXPECT_TRUE(map_->isVisible());
    EXPECT_EQ(map_->getView(), 0);
}

TEST_F(GuiWindowMapInput, HoverTextFollowsTheMouse)
{
    Planet alpha = mapTestSystem(12 * 256, 12 * 256, "Alpha System");
    GuiWindowMap::galaxySystems[12][12] = &alpha;
    // The middle of the image is (80 + 320) * 8 = 3200, the ship's own tile, in sector 3200 / 256
    // = 12.
    frame(ev::move(imageX(320), imageY(320)));
    const std::string text = image_->getTooltip()->getText();
    // Only the first line is compared, since location lines may follow it for this sector.
    EXPECT_EQ(text.substr(0, text.find('\n')), "[12x12] Alpha 3200x3200");
    // The entry points to a local of this test, so it is taken out of the static table before that
    // local goes away.
    GuiWindowMap::galaxySystems[12][12] = nullptr;
}

} // namespace
