// The radar through the canvas recorder: the view window and grid, what it
// shows at each zoom, the Shift-clicks, the requested target and the buttons.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/legacyui/palette.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_radar.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/player_input.h"
#include "client/stretch/screen_shared.h"
#include "client/stretch/world_effects.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "game_fixture.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {


// The corner lies away from zero and differs on the two axes, so a forgotten offset or swapped
// axes would show up in the expected positions.
constexpr int rx = 300; // the radar's corner
constexpr int ry = 200;

// Puts the player at (1000, 1000) on layer 0 with zoom 4 and records what draw_radar paints. At
// that zoom a pixel covers two map units and the view starts at 872, so a map position p lands on
// pixel (p - 872) / 2 and the player on 64. Most expected positions below follow from this sum.
class RadarFixture : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        gametest::GameFixture::SetUp();
        Ship& player = ships[playerSlot];
        player.gid = 7;
        player.x = 1000;
        player.y = 1000;
        player.z = 0;
        Hud::radarZoom = 4;
        Hud::radarSwitch = 0;
        gameTick().reset();
        // Keeps the mouse off the radar, so that no name or button reacts unless a test moves it
        // there.
        GameScreen::mouseX = GameScreen::mouseY = -1;
        Hud::leftClick = Hud::rightClick = 0;
        PlayerInput::shiftHeld = false;
        PlayerInput::pendingClick = 0;
        loaded_quadrant_x = loaded_quadrant_y = 3;
        // The solid map belongs to someone else, so it is put aside for the test and handed back
        // in TearDown.
        savedSolidMap = solid_map;
        solid_map = nullptr;
        // The tests tell symbols apart by the address of the sheet they were drawn from, so each
        // global gets a sheet of its own.
        graphic_text = &textSheet;
        graphic_frame_small = &frameSheet;
        graphic_asteroid = &asteroidSheet;
        graphic_radar = &radarSheet;
        player.hull_item = &hull;
    }
    void TearDown() override
    {
        // The nodes on these lists live in the fixture's deques or on a test's stack. The heads
        // are dropped without deleting anything, before that storage disappears.
        planets = nullptr;
        things = nullptr;
        piles = nullptr;
        fields = nullptr;
        scan_contacts = nullptr;
        solid_map = savedSolidMap;
        loaded_quadrant_x = loaded_quadrant_y = 0;
        Hud::radarZoom = 4;
        Hud::radarSwitch = 0;
        markerPosition = {};
        steering_active = steering_x = steering_y = 0;
        PlayerInput::shiftHeld = false;
        Hud::leftClick = Hud::rightClick = 0;
        graphic_text = graphic_frame_small = graphic_asteroid = graphic_radar = nullptr;
        // Set in just one test; for the others this deletes a null pointer, which does nothing.
        delete widgetRegistry;
        widgetRegistry = nullptr;
        gametest::GameFixture::TearDown();
    }

    void draw()
    {
        // Clears the record first, so the checks after a draw see that one frame and not the sum
        // of several.
        drawn.calls.clear();
        draw_radar(rx, ry);
    }
    std::vector<CanvasCall> framesOf(const SpriteSheet* sheet, int frame) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : drawn.on(sheet)) {
            if (call.frame == frame)
                found.push_back(call);
        }
        return found;
    }
    // The ship blips: their symbols on the radar sheet.
    std::vector<CanvasCall> blips() const { return drawn.on(&radarSheet); }
    // The filled or the outlined rectangles.
    std::vector<CanvasCall> rects(bool filled) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : drawn.of("rect")) {
            if (call.filled == filled)
                found.push_back(call);
        }
        return found;
    }
    // A real left click at a point of the screen.
    static void clickAt(int x, int y)
    {
        GameScreen::mouseX = x;
        GameScreen::mouseY = y;
        Hud::leftClick = 1;
    }
    // Puts a visible planet at the head of the global list and returns it, so that a test can
    // change it before drawing.
    Planet& addPlanet(std::int32_t kind, std::int32_t x, std::int32_t y)
    {
        Planet& planet = planetStore.emplace_back();
        planet.kind = kind;
        planet.x = x;
        planet.y = y;
        planet.visible = 1;
        planet.colour = 4;
        planet.display_name = "Vesta";
        planet.next = planets;
        planets = &planet;
        return planet;
    }
    // Makes a contact that is still bright (fade 31) and has its cross-hairs running (ping 1).
    // Tests that want a faded or quiet one change the returned reference.
    ScanContact& addContact(std::int32_t x, std::int32_t y)
    {
        ScanContact& contact = contactStore.emplace_back();
        contact.shown_x = x;
        contact.shown_y = y;
        contact.kind = 1;
        contact.fade = 31;
        contact.ping = 1;
        contact.next = scan_contacts;
        scan_contacts = &contact;
        return contact;
    }
    // The points of the tile map's batch (the first vertex batch): each
    // square's first vertex.
    std::vector<std::pair<sf::Vector2f, sf::Color>> tilePixels() const
    {
        const std::vector<CanvasCall> batches = drawn.of("vertices");
        std::vector<std::pair<sf::Vector2f, sf::Color>> pixels;
        if (batches.empty())
            return pixels;
        const sf::VertexArray& vertices = batches[0].vertices;
        // A square takes eight vertices in the batch, so stepping by eight gives one entry per
        // square. The bound leaves out an incomplete group at the end.
        for (std::size_t index = 0; index + 8 <= vertices.getVertexCount(); index += 8)
            pixels.emplace_back(vertices[index].position, vertices[index].color);
        return pixels;
    }

    // The centred texts drawn, the "Scan" button's label left out.
    std::vector<CanvasCall> labels() const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : drawn.of("textCentered"))
            if (call.text != "Scan")
                found.push_back(call);
        return found;
    }

    testsupport::CanvasRecorder drawn;
    SpriteSheet textSheet;
    SpriteSheet frameSheet;
    SpriteSheet asteroidSheet;
    SpriteSheet radarSheet;
    ItemStructure hull;
    // A deque keeps its elements in place when it grows at the end, so the next pointers, the list
    // heads and the references given to the tests stay valid. A vector could move them.
    std::deque<Planet> planetStore;
    std::deque<ScanContact> contactStore;
    SolidMap* savedSolidMap = nullptr;
};

// --- View window and grid --------------------------------------------------------------------

struct ViewRow {
    // The player's position, layer and zoom, and from them the expected blip and grid lines. The
    // lines are pixel offsets from the radar's corner, and an empty list means that no line falls
    // inside the view.
    const char* name;
    std::int32_t px, py, pz, zoom;
    int blipX, blipY; // from the radar's corner
    std::vector<int> vertical, horizontal;
};

class RadarView : public RadarFixture, public ::testing::WithParamInterface<ViewRow> {};

TEST_P(RadarView, WindowFollowsThePlayerInsideTheMap)
{
    const ViewRow& row = GetParam();
    Ship& player = ships[playerSlot];
    player.x = row.px;
    player.y = row.py;
    player.z = row.pz;
    Hud::radarZoom = row.zoom;
    draw();
    const std::vector<CanvasCall> shown = blips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].colour, sf::Color(colorOffWhite)); // the player's own blip
    // The recorded position is the symbol's top-left corner, two pixels up and left of the ship: a
    // ship at pixel 64 has its blip at 62.
    EXPECT_EQ(std::make_pair(shown[0].x, shown[0].y), std::make_pair(rx + row.blipX, ry + row.blipY));
    std::vector<int> vertical, horizontal;
    for (const CanvasCall& line : drawn.of("line")) {
        EXPECT_EQ(line.colour, sf::Color(152, 67, 237));
        // For a line the recorder keeps the end point in w and h, so an equal x and w means that
        // the line is vertical.
        if (line.x == line.w) {
            vertical.push_back(line.x - rx);
            EXPECT_EQ(std::make_pair(line.y, line.h), std::make_pair(ry, ry + 127));
        } else {
            horizontal.push_back(line.y - ry);
        }
    }
    EXPECT_EQ(vertical, row.vertical);
    EXPECT_EQ(horizontal, row.horizontal);
    const std::vector<CanvasCall> background = rects(true);
    // The background is the first filled rectangle, as later ones would be painted over it.
    ASSERT_FALSE(background.empty());
    EXPECT_EQ(background[0].colour, sf::Color(40, 40, 255, 100));
}

// In the centre row the view starts at 872, so the grid line at 1024 falls on (1024 - 872) / 2 =
// 76. Near a border the view stops at the map's edge and the blip leaves the middle instead: a
// player at 10 is on pixel 5, with the blip at 3. The layer row asks for zoom 2 but must match the
// centre row.
INSTANTIATE_TEST_SUITE_P(Rows, RadarView,
                         ::testing::Values(ViewRow{"Centre", 1000, 1000, 0, 4, 62, 62, {76}, {76}},
                                           ViewRow{"TopLeft", 10, 10, 0, 4, 3, 3, {}, {}},
                                           ViewRow{"RightEdgeFar", 8100, 50, 0, 2, 114, 4, {31, 63, 95}, {32, 64, 96}},
                                           ViewRow{"LayerForcesZoom4", 1000, 1000, 1, 2, 62, 62, {76}, {76}},
                                           ViewRow{"FarCorner", 8191, 8191, 65535, 4, 125, 125, {}, {}}),
                         [](const ::testing::TestParamInfo<ViewRow>& info) { return std::string(info.param.name); });

TEST_F(RadarFixture, RadarLayerAboveZeroKeepsZoomFour)
{
    ships[playerSlot].z = 1;
    Hud::radarZoom = 2;
    draw();
    EXPECT_EQ(Hud::radarZoom, 4);
    clickAt(rx + 14, ry + 129); // the zoom-out button
    draw();
    // The zoom is forced to 4 early in the draw and the buttons are handled after that, so the
    // click still takes it to 3. The next draw puts it back to 4.
    EXPECT_EQ(Hud::radarZoom, 3);
    EXPECT_EQ(Hud::leftClick, 0);
    draw();
    EXPECT_EQ(Hud::radarZoom, 4);
    EXPECT_EQ(drawn.of("vertices").size(), 1u); // the tile map, drawn at zoom 4
}

TEST_F(RadarFixture, RadarButtonsDrawTheirFramesAndLabel)
{
    // The mouse rests on the zoom-out button without a click, so the two buttons are drawn with
    // different frames: 13 under the mouse and 5 for the other.
    GameScreen::mouseX = rx + 15;
    GameScreen::mouseY = ry + 130;
    draw();
    std::vector<std::pair<int, int>> zoomFrames;
    for (const CanvasCall& call : drawn.of("frame"))
        if (call.sheet == graphic_frame_small)
            zoomFrames.emplace_back(call.x, call.frame);
    EXPECT_EQ(zoomFrames, (std::vector<std::pair<int, int>>{{rx + 14, 13}, {rx + 97, 5}}));
    std::vector<std::string> scan;
    for (const CanvasCall& call : drawn.of("textCentered"))
        if (call.text == "Scan")
            scan.push_back(call.text);
    EXPECT_EQ(scan.size(), 1u);
}

TEST_F(RadarFixture, RadarWithoutAPlayerIdDoesNothing)
{
    // An id of 0 and one of -1 both count as no player. The click lies on a real button, so an
    // unchanged zoom shows that the radar returned before it looked at its buttons.
    ships[playerSlot].gid = 0;
    clickAt(rx + 14, ry + 129); // on the zoom-out button
    draw();
    ships[playerSlot].gid = -1;
    draw();
    EXPECT_TRUE(drawn.calls.empty());
    EXPECT_EQ(Hud::radarZoom, 4);
    EXPECT_EQ(Hud::leftClick, 1); // the click is left for others
}

// --- Contents ---------------------------------------------------------------------------------

enum class SymbolSheet { none, text, frameSmall, asteroid };

// A planet kind at a zoom, with the symbol expected for it. With the sheet none, the frame,
// position and colour are not looked at.
struct SymbolRow {
    const char* name;
    std::int32_t kind;
    std::int32_t zoom;
    SymbolSheet sheet;
    int frame;
    int x, y; // from the radar's corner
    sf::Color colour;
};

class RadarSymbols : public RadarFixture, public ::testing::WithParamInterface<SymbolRow> {};

TEST_P(RadarSymbols, PlanetKindPicksItsSymbol)
{
    const SymbolRow& row = GetParam();
    // Lies at pixel (64, 34), since (940 - 872) / 2 = 34. The rows give the symbol's top-left
    // corner, which sits up to five pixels before that point depending on the symbol.
    addPlanet(row.kind, 1000, 940);
    Hud::radarZoom = row.zoom;
    draw();
    std::vector<CanvasCall> symbols;
    for (const CanvasCall& call : drawn.calls) {
        // The player's own blip is also a drawn symbol, so calls on the radar sheet are left out.
        if ((call.what == "tinted" || call.what == "sized") && call.sheet != &radarSheet)
            symbols.push_back(call);
    }
    if (row.sheet == SymbolSheet::none) {
        EXPECT_TRUE(symbols.empty());
        return;
    }
    const SpriteSheet* sheet = row.sheet == SymbolSheet::text         ? &textSheet
                               : row.sheet == SymbolSheet::frameSmall ? &frameSheet
                                                                      : &asteroidSheet;
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].sheet, sheet);
    EXPECT_EQ(symbols[0].frame, row.frame);
    EXPECT_EQ(std::make_pair(symbols[0].x, symbols[0].y), std::make_pair(rx + row.x, ry + row.y));
    EXPECT_EQ(symbols[0].colour, row.colour);
    if (symbols[0].what == "sized") {
        EXPECT_EQ(std::make_pair(symbols[0].w, symbols[0].h), std::make_pair(5, 5));
    }
}

// The asteroid is listed at three zooms because it is shown at zoom 4 alone, and kind 0 has no
// symbol at all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RadarSymbols,
    ::testing::Values(SymbolRow{"Planet", 1, 4, SymbolSheet::text, 107, 62, 32, sf::Color(85, 170, 255)},
                      SymbolRow{"Star", 2, 4, SymbolSheet::frameSmall, 37, 59, 29, sf::Color(255, 235, 100)},
                      SymbolRow{"Station", 5, 4, SymbolSheet::text, 109, 62, 32, sf::Color::White},
                      SymbolRow{"LargeStation", 9, 4, SymbolSheet::text, 126, 63, 33, sf::Color::White},
                      SymbolRow{"Asteroid", 12, 4, SymbolSheet::asteroid, 3, 64, 34, sf::Color(85, 170, 255)},
                      SymbolRow{"AsteroidZoom3", 12, 3, SymbolSheet::none, 0, 0, 0, sf::Color()},
                      SymbolRow{"AsteroidZoom2", 12, 2, SymbolSheet::none, 0, 0, 0, sf::Color()},
                      SymbolRow{"NoKind", 0, 4, SymbolSheet::none, 0, 0, 0, sf::Color()}),
    [](const ::testing::TestParamInfo<SymbolRow>& info) { return std::string(info.param.name); });

TEST_F(RadarFixture, RadarPlanetOnTheMarginNamesItselfAfterTheTileMap)
{
    // At x 878 the planet falls on pixel 3, too close to the border for its symbol, yet its name
    // must still appear when the mouse is near.
    addPlanet(3, 878, 1000);
    GameScreen::mouseX = rx + 1;
    GameScreen::mouseY = ry + 64;
    draw();
    EXPECT_TRUE(framesOf(&textSheet, 109).empty());
    // Both indexes start at the number of calls, which means not found. The extra condition on the
    // vertices keeps the first batch, the tile map, and a name that was never drawn fails the
    // assertion below.
    std::size_t squares = drawn.calls.size();
    std::size_t name = drawn.calls.size();
    for (std::size_t index = 0; index < drawn.calls.size(); ++index) {
        if (drawn.calls[index].what == "vertices" && squares == drawn.calls.size())
            squares = index;
        if (drawn.calls[index].what == "textCentered" && drawn.calls[index].text == "Vesta")
            name = index;
    }
    ASSERT_LT(name, drawn.calls.size());
    // A later call paints over an earlier one, so the name has to follow the tile map or the
    // squares could cover it.
    EXPECT_GT(name, squares);
    EXPECT_EQ(std::make_pair(drawn.calls[name].x, drawn.calls[name].y), std::make_pair(rx + 2, ry + 52));

    Hud::radarZoom = 3;
    draw();
    EXPECT_TRUE(labels().empty());
}

// A tile code with the colour of its square; drawn is false for codes that leave the radar empty.
struct TileRow {
    std::int32_t code;
    bool drawn;
    sf::Color colour;
};

class RadarTiles : public RadarFixture, public ::testing::WithParamInterface<TileRow> {};

TEST_P(RadarTiles, OneCellCodeGivesItsPixel)
{
    const TileRow& row = GetParam();
    local_tiles[0][250][250] = row.code;
    draw();
    // The batch is sent even when it holds no square, so the empty rows still find one batch here.
    ASSERT_EQ(drawn.of("vertices").size(), 1u);
    const auto pixels = tilePixels();
    if (!row.drawn) {
        EXPECT_TRUE(pixels.empty());
        return;
    }
    ASSERT_EQ(pixels.size(), 1u);
    // With the loaded quadrant at 3, cell 250 stands at map position 1012, and (1012 - 872) / 2 =
    // 70. A cell is two map units wide, so the neighbouring cell falls on the next pixel.
    EXPECT_EQ(pixels[0].first, sf::Vector2f(rx + 70, ry + 70));
    EXPECT_EQ(pixels[0].second, row.colour);
}

// Codes 20 and 224 share one colour, while 100 and 300 give no square.
INSTANTIATE_TEST_SUITE_P(Codes, RadarTiles,
                         ::testing::Values(TileRow{20, true, sf::Color(200, 0, 40)},
                                           TileRow{50, true, sf::Color(140, 140, 140)},
                                           TileRow{162, true, sf::Color(50, 220, 50)},
                                           TileRow{215, true, sf::Color(40, 40, 255)},
                                           TileRow{224, true, sf::Color(200, 0, 40)},
                                           TileRow{100, false, sf::Color()},
                                           TileRow{300, false, sf::Color()}));

TEST_F(RadarFixture, RadarTilesIndoorsShowOnlyExploredCells)
{
    // Above layer 0 the explored map decides what is shown. Cell 250 has a tile but is unexplored
    // and stays hidden, 251 has both and shows its tile's colour, and 252 is explored without a
    // tile and turns grey. The first index is the column, as the step from 250 to 251 moves the
    // square right.
    ships[playerSlot].z = 1;
    local_tiles[0][250][250] = 20;
    local_tiles[0][251][250] = 20;
    explored_map[251 * localMapSize + 250] = 1;
    explored_map[252 * localMapSize + 250] = 1; // explored but empty: grey
    draw();
    const auto pixels = tilePixels();
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0].first, sf::Vector2f(rx + 71, ry + 70));
    EXPECT_EQ(pixels[0].second, sf::Color(200, 0, 40));
    EXPECT_EQ(pixels[1].second, sf::Color(140, 140, 140));
}

TEST_F(RadarFixture, RadarTilesOutsideTheLocalWindowReadNothing)
{
    loaded_quadrant_x = loaded_quadrant_y = 20; // a window far from the player
    // The tile is set but belongs to the far window, so it must not appear in the player's view.
    // Cells outside the loaded window have no entry to read.
    local_tiles[0][0][0] = 20;
    draw();
    EXPECT_TRUE(tilePixels().empty());
}

TEST_F(RadarFixture, RadarContactsWithClosingCrossHairs)
{
    addContact(1000, 1020);
    draw();
    const std::vector<CanvasCall> symbols = framesOf(&textSheet, 122);
    ASSERT_EQ(symbols.size(), 1u);
    // The contact is at pixel (64, 74), since (1020 - 872) / 2 = 74, and its symbol starts two
    // pixels up and left of that.
    EXPECT_EQ(std::make_pair(symbols[0].x, symbols[0].y), std::make_pair(rx + 62, ry + 72));
    EXPECT_EQ(symbols[0].colour, sf::Color(128, 128, 250, 248));
    const std::vector<CanvasCall> batches = drawn.of("vertices");
    ASSERT_EQ(batches.size(), 2u); // the tile map, then the cross-hairs
    const sf::VertexArray& lines = batches[1].vertices;
    ASSERT_EQ(lines.getVertexCount(), 8u);
    // The order is left, right, up, down. A segment starts 5 pixels from the contact and ends 42
    // pixels away: on the left 64 - 5 = 59 and 64 - 42 = 22.
    const std::vector<std::pair<sf::Vector2f, sf::Vector2f>> expected = {
        {{rx + 59.0f, ry + 74.0f}, {rx + 22.0f, ry + 74.0f}},
        {{rx + 69.0f, ry + 74.0f}, {rx + 106.0f, ry + 74.0f}},
        {{rx + 64.0f, ry + 69.0f}, {rx + 64.0f, ry + 32.0f}},
        {{rx + 64.0f, ry + 79.0f}, {rx + 64.0f, ry + 116.0f}},
    };
    for (std::size_t segment = 0; segment < expected.size(); ++segment) {
        EXPECT_EQ(lines[2 * segment].position, expected[segment].first) << segment;
        EXPECT_EQ(lines[2 * segment + 1].position, expected[segment].second) << segment;
        EXPECT_EQ(lines[2 * segment].color, sf::Color(50, 220, 50));
    }
}

TEST_F(RadarFixture, RadarContactAtTheEdgeClipsItsCrossHair)
{
    // Falls on pixel (1100 - 872) / 2 = 114, so the right arm would run from 119 to 156 and has to
    // be cut at 127, the last pixel of the radar.
    addContact(1100, 1000);
    ScanContact& second = addContact(1000, 1000);
    second.ping = 0;
    second.fade = -1; // faded out: not shown at all
    draw();
    ASSERT_EQ(framesOf(&textSheet, 122).size(), 1u);
    // Copied on purpose: of() returns a temporary vector, and a reference into it would dangle
    // after this statement.
    const sf::VertexArray lines = drawn.of("vertices").at(1).vertices;
    ASSERT_EQ(lines.getVertexCount(), 8u);
    // Vertex 3 is the outer end of the right arm, the second segment.
    EXPECT_EQ(lines[3].position.x, rx + 127.0f);
    for (std::size_t index = 0; index < lines.getVertexCount(); ++index) {
        EXPECT_GE(lines[index].position.x, rx);
        EXPECT_LE(lines[index].position.x, rx + 127);
    }
}

TEST_F(RadarFixture, RadarContactNameUnderTheMouse)
{
    ScanContact& contact = addContact(1000, 1020);
    // The contact is at (64, 74), so the mouse is two pixels off on both axes, which still counts
    // as near. It has no name yet, so "Unknown" is shown, with the same alpha of 248 as its
    // symbol.
    GameScreen::mouseX = rx + 66;
    GameScreen::mouseY = ry + 72;
    draw();
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].text, "Unknown");
    EXPECT_EQ(labels()[0].colour, sf::Color(255, 255, 255, 248));
    contact.name = "Scout";
    GameScreen::mouseX = rx + 67; // three pixels off: not strictly near
    draw();
    EXPECT_TRUE(labels().empty());
}

TEST_F(RadarFixture, RadarFieldFillsItsSquareDarkenedByThePhase)
{
    Field field;
    field.kind = 4;
    field.radius = 10;
    // Radius 10 is five pixels at zoom 4, so the square reaches from 64 - 5 = 59 to 64 + 5 = 69.
    field.x = field.y = 1000;
    fields = &field;
    // Phase 3 takes 16 off red and blue compared with phase 0 (192 to 176, 32 to 16). Green is
    // already 0 and stays there, and the alpha doesn't change.
    for (const auto& [phase, colour] :
         {std::pair{3, sf::Color(176, 0, 16, 155)}, std::pair{0, sf::Color(192, 0, 32, 155)}}) {
        gameTick().phase = phase;
        draw();
        const std::vector<CanvasCall> fills = rects(true);
        ASSERT_EQ(fills.size(), 2u); // the background, then the field
        EXPECT_EQ(std::make_pair(fills[1].x, fills[1].x + fills[1].w), std::make_pair(rx + 59, rx + 69));
        EXPECT_EQ(fills[1].colour, colour);
    }
    // A negative radius gives no square, which leaves the background as the one filled rectangle.
    field.radius = -3;
    draw();
    EXPECT_EQ(rects(true).size(), 1u);
}

TEST_F(RadarFixture, RadarScanRangesWhileTheBeaconIsOn)
{
    draw();
    EXPECT_TRUE(rects(false).empty());
    Hud::radarSwitch = 1;
    draw();
    const std::vector<CanvasCall> squares = rects(false);
    ASSERT_EQ(squares.size(), 2u);
    // The two squares are centred on the ship's pixel 64, reaching 23 and 43 pixels to the side,
    // so the first is 46 wide.
    EXPECT_EQ(squares[0].x, rx + 64 - 23);
    EXPECT_EQ(squares[0].w, 46);
    EXPECT_EQ(squares[1].x, rx + 64 - 43);
    EXPECT_EQ(squares[1].colour, sf::Color(110, 255, 110));

    // Near the map's corner the ship is at pixel 5, and squares of this size would stick out of
    // the radar, so neither is drawn.
    ships[playerSlot].x = ships[playerSlot].y = 10;
    draw();
    EXPECT_TRUE(rects(false).empty());
}

TEST_F(RadarFixture, RadarOtherShipsNearby)
{
    Ship& other = ships[2];
    other.gid = 55;
    other.visibility = 1;
    other.x = 1040;
    other.y = 1000;
    other.name = "Raider";
    other.hull_item = &hull;
    // The other ship is at pixel (1040 - 872) / 2 = 84, right under the mouse, so its name is
    // shown too. The label sits 12 pixels above the blip's corner: 62 - 12 = 50.
    GameScreen::mouseX = rx + 84;
    GameScreen::mouseY = ry + 64;
    draw();
    const std::vector<CanvasCall> shown = blips();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].colour, sf::Color(colorOffWhite)); // not the player's
    EXPECT_EQ(std::make_pair(shown[1].x, shown[1].y), std::make_pair(rx + 82, ry + 62));
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].x, rx + 82);
    EXPECT_EQ(labels()[0].y, ry + 50);

    // Pixel 124 is still inside the view, so the ship disappears because of its distance of 120
    // from the player, not because the window cuts it off.
    other.x = 1120;
    draw();
    EXPECT_EQ(blips().size(), 1u);
    other.x = 1040;
    // Back at the distance where it was shown before, so the cloak alone must hide it.
    other.state = shipStateCloaked;
    draw();
    EXPECT_EQ(blips().size(), 1u);
}

// --- Clicks, target and buttons ---------------------------------------------------------------

TEST_F(RadarFixture, RadarShiftLeftClickSetsTheSteeringTarget)
{
    PlayerInput::shiftHeld = true;
    // Pixel 100 turns back into a map position as 872 + 2 * 100 = 1072. The second click is two
    // pixels from the player's own place and gives the target (0, 0), though steering still
    // becomes active.
    const struct {
        int mx, my;
        MapPoint target;
    } rows[] = {{rx + 100, ry + 64, {1072, 1000}}, {rx + 66, ry + 62, {0, 0}}};
    for (const auto& row : rows) {
        GameScreen::mouseX = row.mx;
        GameScreen::mouseY = row.my;
        Hud::leftClick = 1;
        PlayerInput::pendingClick = 1;
        steering_active = 0;
        draw();
        EXPECT_EQ((MapPoint{steering_x, steering_y}), row.target);
        EXPECT_EQ(steering_active, 1);
        // The radar takes the pending click as well, so the same press isn't handled a second time
        // elsewhere.
        EXPECT_EQ(PlayerInput::pendingClick, 0);
    }
    Hud::leftClick = 0;
    draw();
    EXPECT_TRUE(framesOf(&textSheet, 123).empty());

    steering_active = 0;
    // Column 127 is on the radar's edge and must not steer, even with Shift held. The point tried
    // after that is well inside, but there Shift is released.
    GameScreen::mouseX = rx + 127;
    GameScreen::mouseY = ry + 10;
    Hud::leftClick = 1;
    draw();
    EXPECT_EQ(steering_active, 0);
    PlayerInput::shiftHeld = false;
    GameScreen::mouseX = rx + 100;
    draw();
    EXPECT_EQ(steering_active, 0);
}

TEST_F(RadarFixture, RadarShiftRightClickTogglesTheMarker)
{
    PlayerInput::shiftHeld = true;
    GameScreen::mouseX = rx + 100;
    GameScreen::mouseY = ry + 64;
    // Right clicks on one spot set the marker, remove it as (-1, -1), and set it again.
    const MapPoint expected[] = {{1072, 1000}, {-1, -1}, {1072, 1000}};
    for (const MapPoint& marker : expected) {
        Hud::rightClick = 1;
        draw();
        EXPECT_EQ(markerPosition, marker);
    }
    ASSERT_EQ(framesOf(&textSheet, 123).size(), 0u); // drawn before the click
    // The marker is painted before the click is handled, so it shows one draw later. The button is
    // released first, or this draw would toggle the marker off again.
    Hud::rightClick = 0;
    draw();
    ASSERT_EQ(framesOf(&textSheet, 123).size(), 1u);
    EXPECT_EQ(framesOf(&textSheet, 123)[0].colour, sf::Color(255, 0, 255));

    // One pixel from the player's own place, a right click resets the marker to a default MapPoint
    // instead of setting it there.
    GameScreen::mouseX = rx + 65;
    GameScreen::mouseY = ry + 63;
    Hud::rightClick = 1;
    draw();
    EXPECT_EQ(markerPosition, MapPoint{});
}

TEST_F(RadarFixture, RadarButtonsZoomAndScan)
{
    auto* root = new CVClient::GuiWidgetContainer(0, 0);
    // The registry is built on the root that holds the radar window, and the test later deletes
    // the registry alone. The radar pointer is not read after that.
    widgetRegistry = new GuiWidgetRegistry(root);
    auto* radar = new CVClient::GuiWindowRadar();
    root->addChild(radar);
    widgetRegistry->add(radar, "radar");

    // Each click lands on its button's top-left pixel, then just outside it.
    Hud::radarZoom = 2;
    clickAt(rx + 14, ry + 129); // zoom out: from 2 round to 4
    draw();
    EXPECT_EQ(Hud::radarZoom, 4);
    clickAt(rx + 97, ry + 129); // zoom in: from 4 round to 2
    draw();
    EXPECT_EQ(Hud::radarZoom, 2);
    clickAt(rx + 36, ry + 129); // "Scan"
    draw();
    EXPECT_EQ(Hud::radarSwitch, 1);
    // The switch is mirrored into the widget's beacon flag when a widget named "radar" is
    // registered.
    EXPECT_TRUE(radar->beacon);
    EXPECT_EQ(Hud::leftClick, 0);
    // These points miss a button by one pixel, three to the left and one above. The click must
    // stay at 1 so that others can still use it, and zoom and switch keep their values.
    for (const auto& [x, y] : {std::pair{rx + 13, ry + 129}, std::pair{rx + 96, ry + 129}, std::pair{rx + 35, ry + 129},
                               std::pair{rx + 36, ry + 128}}) {
        clickAt(x, y);
        draw();
        EXPECT_EQ(Hud::leftClick, 1) << x << "," << y;
    }
    EXPECT_EQ(Hud::radarZoom, 2);
    EXPECT_EQ(Hud::radarSwitch, 1);

    delete widgetRegistry; // without the widget the switch still toggles
    // Both the radar and TearDown look at this global, so leaving the old address would mean
    // reading or deleting a freed object.
    widgetRegistry = nullptr;
    clickAt(rx + 36, ry + 129);
    draw();
    EXPECT_EQ(Hud::radarSwitch, 0);
}

// A target's level and the colour its texts should take next to a player of level 20.
struct LevelRow {
    std::int32_t level;
    sf::Color colour;
};

// Gives the player level 20 and requests ship 600 as the target, with 300 of 1000 hull and no crew
// out of 50. The request is by ship id, not by slot.
class RadarTarget : public RadarFixture, public ::testing::WithParamInterface<LevelRow> {
protected:
    void SetUp() override
    {
        RadarFixture::SetUp();
        ships[playerSlot].level = 20;
        Ship& target = ships[2];
        target.gid = 600;
        target.name = "Raider";
        target.hull = 300;
        target.max_hull = 1000;
        target.crew = 0;
        target.max_crew = 50;
        requested_target_id = 600;
    }
};

TEST_P(RadarTarget, LevelColoursTheTargetTexts)
{
    ships[2].level = GetParam().level;
    draw();
    const std::vector<CanvasCall> texts = labels();
    // The three texts are the name with the level, the hull and the crew, and they share one
    // colour.
    ASSERT_EQ(texts.size(), 3u);
    for (const CanvasCall& text : texts)
        EXPECT_EQ(text.colour, GetParam().colour);
}

// The colour follows the gap to level 20: 23 is yellowish and 30 red, 18 is white, 17 blue and 14
// light green. Level 0 has a colour of its own instead of that of a very weak ship. The largest
// 32-bit level must still come out as red, so the comparison may not overflow.
INSTANTIATE_TEST_SUITE_P(Levels, RadarTarget,
                         ::testing::Values(LevelRow{30, sf::Color(200, 0, 40)}, LevelRow{14, sf::Color(170, 255, 170)},
                                           LevelRow{18, sf::Color::White}, LevelRow{23, sf::Color(220, 220, 110)},
                                           LevelRow{17, sf::Color(40, 40, 255)}, LevelRow{0, sf::Color(50, 220, 50)},
                                           LevelRow{2147483647, sf::Color(200, 0, 40)}));

TEST_F(RadarTarget, RadarTargetShowsLevelHullAndCrew)
{
    ships[2].level = 30;
    draw();
    EXPECT_EQ(ships[2].con, 3);
    const std::vector<CanvasCall> texts = labels();
    ASSERT_EQ(texts.size(), 3u);
    // The name is centred under the radar at 64. Hull and crew stand 75 pixels to either side of
    // that, at -11 and 139, which is outside the map square.
    EXPECT_EQ(std::make_tuple(texts[0].text, texts[0].x, texts[0].y), std::make_tuple(std::string("[L30] Raider"), rx + 64, ry + 147));
    EXPECT_EQ(std::make_tuple(texts[1].text, texts[1].x, texts[1].y), std::make_tuple(std::string("H 30.0"), rx - 11, ry + 133));
    EXPECT_EQ(std::make_tuple(texts[2].text, texts[2].x, texts[2].y), std::make_tuple(std::string("C 0.0"), rx + 139, ry + 133));

    // A maximum of zero or less must read as 0.0, since a share of it can't be worked out and zero
    // would be a division by zero.
    ships[2].max_hull = 0;
    ships[2].max_crew = -5;
    draw();
    EXPECT_EQ(labels().at(1).text, "H 0.0");
    EXPECT_EQ(labels().at(2).text, "C 0.0");

    // No ship has this id, so the texts disappear even though ship 600 is still there.
    requested_target_id = 601;
    draw();
    EXPECT_TRUE(labels().empty());
}

} // namespace
