// The HUD radar: its view at the map's edges, grid, planets, local map dots,
// contacts, fields and ships, and its clicks.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/gui/gui_keyboard.h"
#include "client/legacyui/gui_window_radar.h"
#include "client/legacyui/hud_buttons.h"
#include "client/legacyui/hud_input.h"
#include "client/legacyui/hud_state.h"
#include "client/world/local_map.h"
#include "client/world/map.h"
#include "client/net/msgsin_ships.h"
#include "client/net/network.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "client/world/world_objects.h"
#include "legacy_widget_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using CVClient::GuiWindowRadar;

// The radar's corner on screen in these tests.
constexpr int radarX0 = 300;
// The two coordinates differ and neither is zero, so a forgotten offset or swapped axes would show
// in the expected positions.
constexpr int radarY0 = 400;

// Fixture that wires one radar to the global world lists and to its own marker sheet and pulse
// counters. Tests place ships or contacts, call drawRadar and read back the calls the canvas
// recorded. The globals it touches outlive a test, so SetUp gives them known values and TearDown
// empties the lists and maps.
class RadarWindow : public legacytest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        reset_ship_table_for_testing();
        take_outgoing_packages_for_testing();
        markers.frameSize = 8;
        radar.x = radarX0;
        radar.y = radarY0;
        radar.markerSheet = &markers;
        radar.planets = &planets;
        // The radar gets the address of the list head, not the head itself, so contacts a test
        // adds after SetUp are seen at the next draw.
        radar.contacts = &scan_contacts;
        radar.piles = &piles;
        radar.fields = &fields;
        radar.pulse1 = &pulseA;
        radar.pulse2 = &pulseB;
        radar.animationCounter = &counter;
        // A slot counts as holding a ship only with a gid other than 0; without this the radar
        // would draw nothing but its faint fill.
        ships[playerSlot].gid = 9;
        place(playerSlot, 1000, 1000);
        Hud::mouseState = CVClient::GuiMouseState{};
        // A mouse far outside the radar keeps hover texts and clicks out of the tests that do not
        // ask for them.
        Hud::mouseState.x = -100;
        Hud::mouseState.y = -100;
        Hud::radarZoom = 4;
        steering_active = 0;
        steering_x = 0;
        steering_y = 0;
        target_id = 0;
        attack_target_id = 0;
        loaded_quadrant_x = 1;
        loaded_quadrant_y = 1;
        // The source reads keys anew at each call, so a test can press or release shift between
        // two updates.
        CVAClient::GuiKeyboard::setSourceForTesting([this] { return keys; });
    }
    void TearDown() override
    {
        // The source holds a pointer to this fixture and must be gone before the fixture is.
        CVAClient::GuiKeyboard::setSourceForTesting(nullptr);
        free_world_objects();
        while (scan_contacts != nullptr) {
            // The next pointer has to be read before its node is deleted. Tests create contacts
            // with new and leave the deleting to this loop.
            ScanContact* next = scan_contacts->next;
            delete scan_contacts;
            scan_contacts = next;
        }
        std::memset(local_tiles, 0, sizeof local_tiles);
        std::memset(explored_map, 0, sizeof explored_map);
        reset_ship_table_for_testing();
        take_outgoing_packages_for_testing();
        WidgetTest::TearDown();
    }
    static void place(int slot, int x, int y)
    {
        ships[static_cast<std::size_t>(slot)].x = x;
        ships[static_cast<std::size_t>(slot)].y = y;
    }
    void drawRadar()
    {
        // Recorded calls pile up otherwise, and a second draw in the same test would be counted
        // together with the first.
        canvas.calls.clear();
        radar.draw(0.0f, 0, 0);
    }
    // The triangles drawn (the heading icons), in order.
    std::vector<CanvasCall> triangles() const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.of("vertices"))
            if (call.vertices.getPrimitiveType() == sf::Triangles)
                found.push_back(call);
        return found;
    }
    std::vector<CanvasCall> lineBatches() const
    {
        // Grid lines are recorded as "line" calls and do not appear here; this finds only vertex
        // arrays of lines, which hold the local map dots, the pulses and the bracket.
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.of("vertices"))
            if (call.vertices.getPrimitiveType() == sf::Lines)
                found.push_back(call);
        return found;
    }
    static sf::Vector2f topLeft(const sf::VertexArray& vertices)
    {
        // The start value lies beyond any screen position, so the first vertex replaces it. An
        // array without vertices would return it unchanged.
        sf::Vector2f corner(1e9f, 1e9f);
        for (std::size_t i = 0; i < vertices.getVertexCount(); ++i) {
            corner.x = std::min(corner.x, vertices[i].position.x);
            corner.y = std::min(corner.y, vertices[i].position.y);
        }
        return corner;
    }

    GuiWindowRadar radar;
    SpriteSheet markers;
    SpriteSheet graphic_asteroid_for_test;
    int pulseA = 40;
    int pulseB = 80;
    int counter = 5;
    CVAClient::KeyboardModifiers keys;
};

TEST_F(RadarWindow, ViewsFollowThePlayerAndStayOnTheMap)
{
    struct Case {
        int x, y, zoom;
        float left, top, right;
    };
    // The view spans 255 units at zoom 4, 511 at 3 and 1023 at 2, and zooms 0 and 7 act like 4. At
    // x 1000 and zoom 3 the left edge is 1000 - 256 = 744. At x 8190 and zoom 2 the right edge
    // stops at 8192, so the left one is 8192 - 1023 = 7169.
    for (const Case& c : {Case{10, 10, 4, 0, 0, 255}, Case{8190, 100, 2, 7169, 0, 8192},
                          Case{1000, 1000, 3, 744, 744, 1255}, Case{5000, 5000, 7, 4872, 4872, 5127},
                          Case{5000, 5000, 0, 4872, 4872, 5127}}) {
        const CVClient::RadarView view = CVClient::radarView(c.x, c.y, c.zoom);
        EXPECT_EQ(view.left, c.left) << c.x << "," << c.zoom;
        EXPECT_EQ(view.top, c.top) << c.x << "," << c.zoom;
        EXPECT_EQ(view.right, c.right) << c.x << "," << c.zoom;
    }

    place(playerSlot, 10, 10);
    drawRadar();
    ASSERT_EQ(triangles().size(), 1u);
    // At zoom 4 a pixel covers 2 units, so position 10 lies 5 pixels in, and the icon reaches 2
    // pixels further left and up: 5 - 2 = 3.
    EXPECT_EQ(topLeft(triangles()[0].vertices), sf::Vector2f(radarX0 + 3, radarY0 + 3));

    place(playerSlot, 8190, 100);
    radar.zoom = 2;
    drawRadar();
    std::vector<int> columns;
    // A recorded line keeps its end point in w and h, so an equal x and w picks out the vertical
    // ones.
    for (const CanvasCall& line : canvas.of("line"))
        if (line.x == line.w) {
            columns.push_back(line.x - radarX0);
            EXPECT_EQ(line.colour, sf::Color(170, 85, 255, 128));
            EXPECT_EQ(line.y, radarY0);
            EXPECT_EQ(line.h, radarY0 + 127);
        }
    // The columns fit map lines at multiples of 256 with 8 units to a pixel. The line at 7424 is
    // 7424 - 7169 = 255 units in, and 255 / 8 gives 31; the next two give 511 / 8 = 63 and 767 / 8
    // = 95.
    EXPECT_EQ(columns, (std::vector<int>{31, 63, 95}));

    // With z at 1 the draw itself puts the zoom back to 4, whatever was asked for, and the view
    // follows.
    ships[playerSlot].z = 1;
    radar.zoom = 2;
    drawRadar();
    EXPECT_EQ(radar.zoom, 4);
    EXPECT_EQ(radar.view.zoom, 4);
}

TEST_F(RadarWindow, NothingButTheFaintFillWithoutAShipOrOnNegativePositions)
{
    ships[playerSlot].gid = 0;
    drawRadar();
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].colour, sf::Color(40, 40, 255, 10));
    ships[playerSlot].gid = 9;
    // A ship at a negative position gets one call more than no ship at all, and the draw ends
    // there.
    place(playerSlot, -5, 40);
    drawRadar();
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[1].colour, sf::Color(40, 40, 255, 100));
}

TEST_F(RadarWindow, ShipsWithin119UnitsShowTheirHeadingInTheirStandingsColour)
{
    for (int slot : {2, 3, 4}) {
        ships[static_cast<std::size_t>(slot)].gid = 100 + slot;
        ships[static_cast<std::size_t>(slot)].visibility = 1;
    }
    // Slot 2 is 119 units from the player and still shown, slot 3 is 120 away and left out, slot 4
    // is well inside at 50. The icons follow the player's in slot order.
    place(2, 1119, 1000);
    place(3, 1000, 880);
    place(4, 1000, 1050);
    ships[2].state = shipStateSecondContact;
    ships[4].visibility = 2;
    drawRadar();
    const std::vector<CanvasCall> icons = triangles();
    ASSERT_EQ(icons.size(), 3u); // the player, slot 2 and slot 4
    // Slot 2 is drawn in red for its state and at alpha 64 with visibility 1; slot 4, with
    // visibility 2, comes out at alpha 128.
    EXPECT_EQ(icons[1].vertices[0].color, sf::Color(200, 0, 40, 64));
    EXPECT_EQ(icons[2].vertices[0].color, sf::Color(128, 128, 250, 128));
}

TEST_F(RadarWindow, TileCodesPickTheirDotColours)
{
    struct Case {
        std::uint32_t code;
        bool local, explored;
        std::optional<sf::Color> colour;
    };
    const sf::Color red(200, 0, 40), blue(40, 40, 255), grey(140, 140, 140), green(50, 220, 50);
    // An empty colour means no dot. The pairs 47 and 48, and 224 and 225, sit on either side of a
    // change. With the local flag set, exploration decides: code 20 loses its red dot while
    // unexplored, and code 0 gets a grey one once explored.
    for (const Case& c :
         {Case{20, false, false, red}, Case{215, false, false, blue}, Case{100, false, false, std::nullopt},
          Case{47, false, false, red}, Case{48, false, false, grey}, Case{130, false, false, grey},
          Case{162, false, false, green}, Case{224, false, false, red}, Case{225, false, false, std::nullopt},
          Case{0, false, false, std::nullopt}, Case{0, true, true, grey}, Case{20, true, false, std::nullopt},
          Case{300, false, false, std::nullopt}}) {
        EXPECT_EQ(CVClient::radarTileColour(c.code, 0, 5, 5, c.local, c.explored), c.colour) << c.code;
    }
}

TEST_F(RadarWindow, TheLocalMapReachesTheSeamAsOneBatchOfDots)
{
    // SetUp leaves the layers unset, so only the tests that set them here get map dots; the
    // contact test relies on that when it counts a single line batch.
    radar.layer0 = local_tiles[0];
    radar.layer1 = local_tiles[1];
    radar.explored = explored_map;
    for (auto& column : local_tiles[0])
        for (std::int32_t& cell : column)
            cell = 20;
    place(playerSlot, 300, 300);
    drawRadar();
    const std::vector<CanvasCall> batches = lineBatches();
    ASSERT_EQ(batches.size(), 1u);
    // The view is 256 units wide and a cell 2 units, so 128 by 128 cells are visible. Each dot
    // takes 8 vertices, which is four lines.
    EXPECT_EQ(batches[0].vertices.getVertexCount(), 128u * 128u * 8u);
    EXPECT_EQ(batches[0].vertices[0].color, sf::Color(200, 0, 40));

    // Far from the local map's cells nothing is read.
    place(playerSlot, 7000, 7000);
    drawRadar();
    EXPECT_TRUE(lineBatches().empty());
}

TEST_F(RadarWindow, TheLocalMapIsWalkedRowAfterRow)
{
    radar.layer0 = local_tiles[0];
    radar.layer1 = local_tiles[1];
    radar.explored = explored_map;
    place(playerSlot, 300, 300);
    // The player's own cell and, of its two neighbours, the one to the right
    // in the same row and the one below in the next column's row.
    const int column = 300 / 2;
    // Two units make one cell, so position 300 is cell 150. The view starts at 300 - 128 = 172,
    // which puts that cell at pixel (300 - 172) / 2 = 64.
    const int row = 300 / 2;
    local_tiles[0][column + 1][row] = 20;  // red, same row
    local_tiles[0][column][row + 1] = 215; // blue, next row
    drawRadar();
    const std::vector<CanvasCall> batches = lineBatches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.getVertexCount(), 2u * 8u);
    // The tiles are stored by column first, and a walk in that order would meet the blue cell
    // before the red one. Red coming first shows that a whole row is finished before the next
    // begins. Vertex 8 is the start of the second dot.
    EXPECT_EQ(batches[0].vertices[0].color, sf::Color(200, 0, 40));
    EXPECT_EQ(batches[0].vertices[8].color, sf::Color(40, 40, 255));
    EXPECT_EQ(batches[0].vertices[0].position, sf::Vector2f(radarX0 + 64 + 1, radarY0 + 64));
    EXPECT_EQ(batches[0].vertices[8].position, sf::Vector2f(radarX0 + 64, radarY0 + 64 + 1));
}

TEST_F(RadarWindow, APlanetUnderTheMouseShowsItsOwnName)
{
    Planet* planet = create_new_planet();
    planet->kind = 3;
    planet->visible = 1;
    planet->x = 1010;
    planet->y = 1010;
    planet->name = "NEW HAVEN";
    planet->display_name = "New Haven";
    // The planet is 10 units from the player on both axes, which is 5 pixels at zoom 4, so the
    // mouse lies right on it.
    Hud::mouseState.x = radarX0 + 64 + 5;
    Hud::mouseState.y = radarY0 + 64 + 5;
    drawRadar();
    const std::vector<CanvasCall> texts = canvas.of("textCentered");
    ASSERT_EQ(texts.size(), 1u);
    // The label uses name and not display_name, set 1 pixel left of the planet and 12 above it.
    EXPECT_EQ(texts[0].text, "NEW HAVEN");
    EXPECT_EQ(texts[0].x, radarX0 + 64 + 5 - 1);
    EXPECT_EQ(texts[0].y, radarY0 + 64 + 5 - 12);
    EXPECT_EQ(texts[0].colour, sf::Color(255, 255, 255));
}

TEST_F(RadarWindow, ContactsShowTheirKindAndCloseTheirBracket)
{
    radar.beacon = true;
    auto* contact = new ScanContact;
    contact->id = 555;
    contact->shown_x = 1020;
    contact->shown_y = 1000;
    contact->kind = 1;
    contact->fade = 10;
    contact->ping = 21;
    // From here the list holds the contact, and TearDown deletes it.
    scan_contacts = contact;
    drawRadar();
    const std::vector<CanvasCall> marks = canvas.on(&markers);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame, 122);
    EXPECT_EQ(marks[0].colour, sf::Color(128, 128, 250, 80));

    // With ping 21 the left arm runs from 5 to 2 pixels before the centre, 45 to 48, and the right
    // arm mirrors it from 55 to 52. The last four arguments are the box the arms must stay in:
    // around centre 3 the left arm would start at 3 - 5 = -2, so it is held at 0.
    const CVClient::RadarBracket bracket = CVClient::radarBracket(50, 60, 21, 0, 0, 127, 127);
    EXPECT_EQ(bracket.arms[0].fromX, 45);
    EXPECT_EQ(bracket.arms[0].toX, 48);
    EXPECT_EQ(bracket.arms[1].fromX, 55);
    EXPECT_EQ(bracket.arms[1].toX, 52);
    EXPECT_EQ(bracket.arms[3].toY, 62);
    const CVClient::RadarBracket clipped = CVClient::radarBracket(3, 60, 1, 0, 0, 127, 127);
    EXPECT_EQ(clipped.arms[0].toX, 0);
    EXPECT_EQ(clipped.arms[0].fromX, 0);
    // The pulses and the bracket go out in one batch.
    ASSERT_EQ(lineBatches().size(), 1u);
    EXPECT_EQ(lineBatches()[0].vertices.getVertexCount(), 2u * 8u + 4u * 2u);
}

TEST_F(RadarWindow, AsteroidsOnlyAtTheClosestZoom)
{
    Planet* rock = create_new_planet();
    rock->kind = 12;
    rock->visible = 1;
    rock->x = 1010;
    rock->y = 1010;
    graphic_asteroid_for_test.frameSize = 32;
    // The asteroid sheet is a global pointer. It is swapped for a member of this fixture so that
    // its draws can be picked out, and must be put back before the fixture goes away.
    SpriteSheet* saved = graphic_asteroid;
    graphic_asteroid = &graphic_asteroid_for_test;
    drawRadar();
    EXPECT_EQ(canvas.on(&graphic_asteroid_for_test).size(), 1u);
    EXPECT_EQ(canvas.on(&graphic_asteroid_for_test)[0].frame, 3);
    radar.zoom = 3;
    drawRadar();
    EXPECT_TRUE(canvas.on(&graphic_asteroid_for_test).empty());
    graphic_asteroid = saved;
}

TEST_F(RadarWindow, ShiftRightPressNextToThePlayerClearsTheDestination)
{
    // The draw sets radar.view for a player at 1000, with its left and top edges at 872; the
    // expected destinations below count from there.
    drawRadar();
    steering_x = 500;
    steering_y = 500;
    keys.shift = true;
    CVClient::GuiMouseState mouse;
    // Two pixels are 4 units from the player, near enough to count as the player's own place. The
    // destination is then cleared to 0, yet steering_active is still set.
    mouse.x = radarX0 + 64 + 2;
    mouse.y = radarY0 + 64;
    mouse.rightEvent = 1;
    radar.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(steering_x, 0);
    EXPECT_EQ(steering_y, 0);
    EXPECT_EQ(steering_active, 1);

    steering_active = 0;
    mouse.x = radarX0 + 100;
    radar.update(0.0f, &mouse, 0, 0);
    // Pixel 100 is 100 * 2 = 200 units from the view's edge, so x becomes 1072. Pixel 64 gives 872
    // + 128 = 1000 for y.
    EXPECT_EQ(steering_x, 872 + (100 << 1));
    EXPECT_EQ(steering_y, 1000);
    EXPECT_EQ(steering_active, 1);

    keys.shift = false;
    steering_active = 0;
    // The same right press without shift leaves the steering alone.
    radar.update(0.0f, &mouse, 0, 0);
    EXPECT_EQ(steering_active, 0);
}

TEST_F(RadarWindow, LeftPressOnAShipTargetsIt)
{
    ships[5].gid = 200;
    ships[5].visibility = 1;
    place(5, 1040, 1000);
    selectedContainer = 3;
    Planet* planet = create_new_planet();
    selected_planet = planet;
    // The ship is 40 units right of the player, which is 20 pixels at zoom 4.
    Hud::mouseState.x = radarX0 + 64 + 20 - 2 + 2;
    Hud::mouseState.y = radarY0 + 64 - 2 + 2;
    // This press is taken from Hud::mouseState during the draw; radar.update is not called here.
    Hud::mouseState.leftHeld = 1;
    drawRadar();
    const std::vector<Package> sent = take_outgoing_packages_for_testing();
    ASSERT_EQ(sent.size(), 1u);
    // The ship's gid 200 appears as 0xC8. The package names the ship by gid, not by its table slot
    // 5.
    EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0x6A, 0x05, 0x00, 0x00, 0x00, 0xC8, 0x00}));
    EXPECT_EQ(radar.lastTargeted, 200);
    // Targeting a ship also drops the selected cargo slot and planet, so that they do not compete
    // with the new target.
    EXPECT_EQ(selectedContainer, 0);
    EXPECT_EQ(selected_planet, nullptr);
    EXPECT_EQ(canvas.of("textCentered").size(), 1u);
}

TEST_F(RadarWindow, ZoomButtonsStepTheOneZoomTheFrameCopies)
{
    Hud::radarZoom = 4;
    // The buttons change only Hud::radarZoom, and the radar draws with its own copy, so the new
    // zoom shows once that copy is renewed. Button 0 goes from 4 straight to 2, and button 2 goes
    // straight back.
    radar_button_clicked(0);
    EXPECT_EQ(Hud::radarZoom, 2);
    radar.zoom = Hud::radarZoom; // what the frame does before drawing
    drawRadar();
    EXPECT_EQ(radar.view.zoom, 2);
    radar_button_clicked(2);
    EXPECT_EQ(Hud::radarZoom, 4);
}

} // namespace
